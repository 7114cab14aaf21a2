// The level window of level 12 and the results of a won and of a lost
// mission in the running game, headless, over the built art, each kept as a
// picture in the build's test artifacts: the window shows level 12's own
// preview and its start buttons the stars won, the won results the three
// marks, the lost ones empty sockets; every text reads on the art behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "e2e/Legibility.h"
#include "gui/FlagElem.h"
#include "gui/GameCapture.h"
#include "gui/ProfileButton.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "hud/HudCapture.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "tools/AtlasReader.h"
#include "veltmark/graphic/IVltAnimation.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace fs = std::filesystem;

int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

// How far a pixel of the capture (0xAARRGGBB) lies from a picture's pixel
// (0xRRGGBBAA), over the three colours.
int colourDistance(std::uint32_t argb, std::uint32_t rgba) {
  return std::abs(channel(argb, 16) - channel(rgba, 24)) + std::abs(channel(argb, 8) - channel(rgba, 16)) +
         std::abs(channel(argb, 0) - channel(rgba, 8));
}

bool isGold(std::uint32_t argb) {
  return channel(argb, 16) > 170 && channel(argb, 8) > 110 && channel(argb, 0) < 120;
}

// Gold pixels of the capture about a mark of the rating whose view stands
// at `at`, `dx` to its side (the marks stand a third of its width apart).
int goldAbout(const platform::display::BitmapData& shot, const platform::display::Point& at, int dx) {
  int found = 0;
  for (int y = -8; y <= 8; ++y)
    for (int x = -4; x <= 4; ++x)
      found += isGold(shot.getPixel32(static_cast<int>(at.x) + dx + x, static_cast<int>(at.y) + y));
  return found;
}

int frameOf(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
  auto* animation = dynamic_cast<veltmark::graphic::IVltAnimation*>(view.get());
  return animation ? animation->get_currentFrame() : 0;
}

class LevelWindowAndRatingCapture : public test::GameCapture {
 protected:
  void SetUp() override {
    GameCapture::SetUp();
    // The encyclopedia windows a level opens over its mission have their
    // own captures.
    options.screens.grimoralia = &noEncyclopedia;
  }
  std::filesystem::path userFolder() const override { return storage.path(); }

  // Level 1 by day from the map, ended at once with the result (0 a defeat,
  // 1 to 3 the marks won), up to the results with their buttons shown.
  std::shared_ptr<ScreenStatistic> resultsOfLevelOne(const std::string& result) {
    auto map = mapOfANewGame();
    if (!map) return nullptr;
    EXPECT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
    click(map->m_flags[0]->btnFlag->get_image());
    EXPECT_TRUE(runUntil([&] { return !map->m_tween; }));
    click(map->m_btnStartDay->get_image());
    EXPECT_TRUE(runUntil([&] {
      auto mission = std::dynamic_pointer_cast<ScreenMission>(top());
      return mission && mission->missionApp && !app::StartScreen::m_gameApp->transitionOn;
    }));
    auto mission = std::dynamic_pointer_cast<ScreenMission>(top());
    if (!mission) return nullptr;
    stage->runFrames(5, FRAME_MS);
    EXPECT_TRUE(mission->processCommand("win", result));
    EXPECT_TRUE(runUntil(
        [&] {
          auto results = std::dynamic_pointer_cast<ScreenStatistic>(top());
          return results && results->m_btnOk && results->m_btnOk->get_image()->get_visible();
        },
        900));
    return std::dynamic_pointer_cast<ScreenStatistic>(top());
  }

  render::test::TempFolder storage;
};

TEST_F(LevelWindowAndRatingCapture, TheLevelWindowOfLevelTwelveShowsItsOwnPreviewAndItsStars) {
  auto map = mapOfANewGame();
  ASSERT_TRUE(map);
  // Levels 1 to 12 won with three stars by day and by night.
  map->processCommand("openlevel", "12");
  // Night mode has just opened: its message comes first.
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(runUntil([&] {
    message = std::dynamic_pointer_cast<ScreenMessage>(top());
    return message && !message->m_lockOK;
  }));
  click(message->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] { return top() == map; }));
  // The badges the twelve levels unlocked are announced one by one; the
  // window is taken once they are all gone.
  ASSERT_TRUE(
      runUntil([&] { return game().m_achivements.empty() && !game().m_spAchivement->get_visible(); }, 6000));
  FlagElem& flag = *map->m_flags[11];
  ASSERT_TRUE(runUntil([&] { return flag.btnFlag->get_image()->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);
  click(flag.btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  stage->runFrames(2, FRAME_MS);
  const auto shot = keep("map-level12.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(map->m_txtHeader->get_text().substr(0, 4), "12. ");
  EXPECT_EQ(frameOf(map->m_anInfoPreview), 12);
  EXPECT_EQ(frameOf(map->m_startDayFaceUp), 4) << "three stars by day";
  EXPECT_EQ(frameOf(map->m_startNightFaceUp), 4) << "three stars by night";
  EXPECT_TRUE(map->m_btnStartNight->get_image()->get_enable());

  // The preview on the screen is level 12's picture, and not its
  // neighbour's: probed on a grid inside the frame's rim.
  const atlas_reader::Atlas scrmap =
      atlas_reader::readAtlas(fs::path(VELTMARK_ASSET_DIR) / "imgIPadRetina", "scrmap");
  const auto own = atlas_reader::framePicture(scrmap, "LevelPreviewSetClass", 11);
  const auto other = atlas_reader::framePicture(scrmap, "LevelPreviewSetClass", 10);
  const auto origin = e2e::textOnStage(map->m_anInfoPreview->localToGlobal({0, 0}));
  int nearOwn = 0, nearOther = 0, probes = 0;
  for (int y = 20; y < own.height - 20; y += 24)
    for (int x = 20; x < own.width - 20; x += 24) {
      const std::uint32_t seen =
          shot->getPixel32(static_cast<int>(origin.x) + x, static_cast<int>(origin.y) + y);
      nearOwn += colourDistance(seen, own.pixel(x, y)) < 60;
      nearOther += colourDistance(seen, other.pixel(x, y)) < 60;
      ++probes;
    }
  EXPECT_GT(nearOwn, probes * 8 / 10) << "of " << probes << " probes";
  EXPECT_GT(nearOwn, nearOther + probes / 10);

  // The start buttons' stars: gold on the day face, right of its sun.
  const auto day = map->m_btnStartDay->get_image();
  const auto dayAt = e2e::textOnStage(day->localToGlobal({0, 0}));
  int gold = 0;
  for (int x = 80; x < 190; ++x)
    gold += isGold(shot->getPixel32(static_cast<int>(dayAt.x) + x, static_cast<int>(dayAt.y) + 30));
  EXPECT_GT(gold, 20) << "the day button's stars";
  EXPECT_TRUE(e2e::legible(*shot, map->m_spWndInfo));

  // The description's well is cut into the parchment, not a flat black box:
  // down from under the text's last line, black, then the lit lower wall,
  // then the dark rim of the cut, then the sheet.
  const auto field = map->m_txtInfo;
  const auto box = field->getBounds(field.get());
  const auto under = e2e::textOnStage(field->localToGlobal({box.x + box.width / 2, box.y + box.height + 2}));
  const int x = static_cast<int>(under.x);
  const auto luma = [&](int y) {
    const std::uint32_t p = shot->getPixel32(x, y);
    return (((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114) / 1000;
  };
  int y = static_cast<int>(under.y);
  while (y < shot->height() - 1 && luma(y) < 40) ++y;
  int wall = 0, rimAt = -1, sheetAt = -1;
  for (int at = y; at < std::min(shot->height(), y + 16); ++at) {
    const auto l = luma(at);
    if (rimAt < 0 && l > 90)
      wall = std::max<int>(wall, static_cast<int>(l));
    else if (wall > 0 && rimAt < 0 && l < 70)
      rimAt = at;
    else if (rimAt >= 0 && l > 150) {
      sheetAt = at;
      break;
    }
  }
  EXPECT_GT(wall, 90) << "the lit wall at the well's foot, from y " << y;
  EXPECT_GE(rimAt, 0) << "the dark rim below the wall";
  EXPECT_GT(sheetAt, rimAt) << "the parchment below the rim";
}

// The lowest flags of the map (levels 15 to 17, over the footer's height)
// stand whole with their day and night stars, clear of the footer.
TEST_F(LevelWindowAndRatingCapture, TheLowestFlagsAndTheirStarsShowAboveTheFooter) {
  auto map = mapOfANewGame();
  ASSERT_TRUE(map);
  map->processCommand("openlevel", "18");
  std::shared_ptr<ScreenMessage> closing;
  ASSERT_TRUE(runUntil(
      [&] {
        for (const int i : {14, 15, 16})
          if (!map->m_flags[i]->flagNightStars->get_parent()) return false;
        // The badges the command earns have shown and gone, and the night
        // mode's message it opens is closed.
        // (Escape once: each press starts its hiding anew.)
        if (auto message = topAs<ScreenMessage>()) {
          if (!message->m_lockOK && message != closing) {
            closing = message;
            stage->injectKey(false, 27);
          }
          return false;
        }
        return top() == map && game().m_achivements.empty() && !game().m_spAchivement->get_visible();
      },
      6000))
      << "the badges still showing: " << game().m_achivements.size();
  stage->runFrames(3, FRAME_MS);
  const auto shot = keep("map-lowest-flags.png");
  ASSERT_TRUE(shot);
  namespace capture = hud::test::capture;
  for (const int i : {14, 15, 16}) {
    const auto& flag = *map->m_flags[i];
    const std::string name = "LevelIcon_" + std::to_string(i + 1) + "level";
    const auto cloth = flag.root->localToGlobal({6, -40});
    EXPECT_GT(capture::shareOfArt(*shot, capture::boxAround(cloth, 2), capture::artPaletteOf("scrmap", name)),
              0.5)
        << "the flag of level " << i + 1;
    for (const auto& [stars, id] : {std::pair{flag.flagDayStars, "LevelIconDayStar"},
                                    std::pair{flag.flagNightStars, "LevelIconNightStar"}}) {
      const auto row = test::stageRect(stars);
      EXPECT_GT(
          capture::shareOfArt(*shot, capture::boxAround({row.x + row.width / 2, row.y + row.height / 2}, 3),
                              capture::artPaletteOfFrames("scrmap", id)),
          0.5)
          << id << " of level " << i + 1;
    }
  }
}

TEST_F(LevelWindowAndRatingCapture, TheResultsOfAWonMissionShowThreeMarks) {
  auto results = resultsOfLevelOne("3");
  ASSERT_TRUE(results);
  stage->runFrames(10, FRAME_MS);
  const auto shot = keep("results-won.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(results->m_ratingStopFrame, 54);
  EXPECT_FALSE(results->m_anRatingAnimation->get_visible());
  ASSERT_TRUE(results->m_anRatingAnimation2->get_visible());
  const auto at = e2e::textOnStage(results->m_anRatingAnimation2->localToGlobal({0, 0}));
  for (const int dx : {-29, 0, 29}) EXPECT_GT(goldAbout(*shot, at, dx), 30) << "the mark at " << dx;
  EXPECT_TRUE(e2e::legible(*shot, results->m_spWnd));

  // The page ends above the screen's bottom rail with its lower frame in
  // sight, and holds the OK and help buttons and the marks inside its frame.
  ASSERT_FALSE(results->m_spWnd->children().empty());
  const auto paper = test::stageRect(results->m_spWnd->children().front());
  EXPECT_LE(paper.bottom(), 768 - 18) << "the page's foot";
  // Its top frame in sight below the screen's top rail (24 high), not cut
  // by the screen's edge.
  EXPECT_GE(paper.y, 24) << "the page's head";
  EXPECT_GE(paper.bottom(), 768 - 40) << "the page reaches down to the buttons";
  using ViewPtr = std::shared_ptr<veltmark::graphic::VltViewObject>;
  for (const auto& [view, what] :
       {std::pair<ViewPtr, const char*>{results->m_btnOk->get_image(), "OK"},
        std::pair<ViewPtr, const char*>{results->m_btnHelp->get_image(), "help"},
        std::pair<ViewPtr, const char*>{results->m_anRatingAnimation2, "the marks"}}) {
    EXPECT_TRUE(test::inside(test::stageRect(view), paper, 10)) << what << " inside the page's frame";
  }
  const auto ok = test::stageRect(results->m_btnOk->get_image());
  const auto paperAt = [&](double x, double y) {
    return hud::test::capture::shareOfArt(*shot, hud::test::capture::boxAround({x, y}, 2),
                                          hud::test::capture::artPaletteOf("scrstatistic", "WndStatistic"));
  };
  EXPECT_GT(paperAt(ok.x + ok.width / 2, ok.bottom() + 5), 0.5) << "the page below OK";
  EXPECT_GT(paperAt(ok.right() + 5, ok.y + ok.height / 2), 0.5) << "the page right of OK";
  EXPECT_GT(paperAt(paper.x + paper.width / 2, paper.bottom() - 4), 0.5) << "the page's lower frame";
  EXPECT_GT(paperAt(paper.x + 40, paper.bottom() - 4), 0.5) << "the frame's left end, over the HUD's book";
  EXPECT_GT(paperAt(paper.x + paper.width / 2, paper.y + 4), 0.5) << "the page's upper frame";
}

TEST_F(LevelWindowAndRatingCapture, TheResultsOfALostMissionShowEmptySockets) {
  auto results = resultsOfLevelOne("0");
  ASSERT_TRUE(results);
  stage->runFrames(10, FRAME_MS);
  const auto shot = keep("results-lost.png");
  ASSERT_TRUE(shot);
  EXPECT_EQ(results->m_ratingStopFrame, 1);
  EXPECT_EQ(frameOf(results->m_anRatingAnimation), 1);
  EXPECT_FALSE(results->m_anRatingAnimation2->get_visible());
  const auto at = e2e::textOnStage(results->m_anRatingAnimation->localToGlobal({0, 0}));
  for (const int dx : {-29, 0, 29}) EXPECT_EQ(goldAbout(*shot, at, dx), 0) << "no mark at " << dx;
  EXPECT_TRUE(e2e::legible(*shot, results->m_spWnd));
}

}  // namespace
}  // namespace gui
