// The skills screen and the two ends of the badges' pages from start-up,
// headless over the built assets, each kept as a picture in the build's test
// artifacts and probed at known places: the skill and race icons where the
// layout puts them, an earned and a locked badge cell, the page dots; every
// text reads on the art behind it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameApp.h"
#include "badges/Badges.h"
#include "e2e/Legibility.h"
#include "gui/GameCapture.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenTitle.h"
#include "gui/item/ScrollLimiter.h"
#include "hud/HudCapture.h"
#include "progress/Profile.h"
#include "progress/XPConverter.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace capture = hud::test::capture;

class MeritCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  template <class Screen>
  std::shared_ptr<Screen> readyTop() {
    std::shared_ptr<Screen> screen;
    EXPECT_TRUE(runUntil([&] {
      screen = topAs<Screen>();
      return screen && screen->state == app::GameScreen::STATE_READY && !game().transitionOn;
    }));
    stage->runFrames(3, FRAME_MS);
    return screen;
  }
  // The share of a small box around (x, y) drawn in the colours of the art.
  static double artShare(const platform::display::BitmapData& frame, double x, double y,
                         const std::string& atlas, const std::string& id, bool frames = false) {
    return capture::shareOfArt(
        frame, capture::boxAround({x, y}, 3),
        frames ? capture::artPaletteOfFrames(atlas, id) : capture::artPaletteOf(atlas, id));
  }

  static int brightness(std::uint32_t argb) {
    return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
  }

  // Whether the badges' texts read: every text by the median colour of
  // its box (e2e::legible), except the names and descriptions in the
  // cells, whose thin strokes never reach their colour and mix with what
  // lies under them in any box round them: those are read by their colour
  // against the colour of their band or field beside them.
  static ::testing::AssertionResult badgeTextsLegible(const platform::display::BitmapData& frame,
                                                      const ScreenBadges& badges,
                                                      const badges::Badges& list) {
    struct CellText {
      std::shared_ptr<veltmark::graphic::VltTextFieldNME> field;
      platform::display::Point beside;  // in the cell
    };
    std::vector<CellText> cellTexts;
    std::function<void(const std::shared_ptr<veltmark::graphic::VltViewObject>&)> find =
        [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
          if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view)) {
            for (std::int32_t i = 0; i < list.get_count(); ++i) {
              const auto badge = list.getBadgeByIndex(i);
              if (badge && field->get_text() == badge->name) cellTexts.push_back({field, {432, 34}});
              if (badge && field->get_text() == badge->description) cellTexts.push_back({field, {425, 100}});
            }
          } else if (auto container =
                         std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view)) {
            for (const auto& child : container->children()) find(child);
          }
        };
    find(badges.renderLayer);
    for (const auto& text : cellTexts) text.field->set_visible(false);
    auto result = e2e::legible(frame, badges.renderLayer);
    for (const auto& text : cellTexts) text.field->set_visible(true);
    if (!result) return result;
    int read = 0;
    for (const auto& [field, beside] : cellTexts) {
      auto* cell = field->get_parent();
      if (!cell || !cell->get_parent() || !cell->get_parent()->get_visible()) continue;
      const auto at = e2e::textOnStage(cell->localToGlobal(beside));
      const std::uint32_t back = frame.getPixel32(static_cast<int>(at.x), static_cast<int>(at.y)) & 0xFFFFFF;
      const double ratio =
          e2e::contrast(static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF, back);
      if (ratio < 4.5)
        return ::testing::AssertionFailure() << field->get_text() << ": " << ratio << " on " << back;
      ++read;
    }
    if (read < 2 * 5)
      return ::testing::AssertionFailure() << "only " << read << " names and descriptions on the page";
    return ::testing::AssertionSuccess();
  }

  // The game on the campaign map with a profile of rank 6 whose first and
  // last badges of the list are earned.
  std::shared_ptr<ScreenMap> startOnMap() {
    stage = &app::ApplicationEntry::main(options);
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && topAs<ScreenTitle>() &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    profile = veltmark::core::create<progress::Profile>(true);
    profile->path = "kx5_profile1";
    profile->set_xp(progress::XPConverter::getXpByRank(6));
    profile->stopXPAnimation();
    profile->get_badges()->__openBadge(0);
    profile->get_badges()->__openBadge(profile->get_badges()->get_count() - 1);
    game().onScreenTitleStart(profile);
    auto map = readyTop<ScreenMap>();
    stage->runFrames(10, FRAME_MS);
    return map;
  }

  render::test::TempFolder storage;
  std::shared_ptr<progress::Profile> profile;
};

TEST_F(MeritCapture, SkillsScreenShowsTheTreesIconsAndReadableTexts) {
  auto map = startOnMap();
  ASSERT_TRUE(map);
  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  click(skills->m_iconsUndead[0]->root);
  click(skills->m_btnIncSkill->get_image());
  stage->runFrames(2, FRAME_MS);
  const auto shot = keep("merit-skills.png");

  // The trees: icons where the layout puts them (the first skill's root at
  // the band's origin + the second row's offset).
  // Open skills without a point lie under their tree's shade; the one with
  // a point shows its art bare, the locked last skill of each tree greyed.
  const auto pointed = skills->m_iconsUndead[0]->root->localToGlobal({40, 55});
  EXPECT_GT(artShare(*shot, pointed.x, pointed.y, "scrskills", "AllSkillsIconsClass", true), 0.5);
  for (const auto& icons : {skills->m_iconsOrc, skills->m_iconsUndead, skills->m_iconsDemon}) {
    const auto last = icons[9]->root->localToGlobal({40, 50});
    EXPECT_GT(artShare(*shot, last.x, last.y, "scrskills", "AllSkillsIconsDisabled", true), 0.5);
  }
  EXPECT_EQ(static_cast<int>(skills->m_iconsOrc[0]->root->localToGlobal({0, 0}).x), 200 - 25);
  // The race icons, and the level marker over the skill that got a point.
  for (const auto& [race, id] :
       {std::pair{skills->m_raceOrcs, "SkillsOrcs"}, std::pair{skills->m_raceUndead, "SkillsUndead"},
        std::pair{skills->m_raceDemons, "SkillsDemons"}}) {
    const auto at = race->spRoot->localToGlobal({48, 20});
    EXPECT_GT(artShare(*shot, at.x, at.y, "scrskills", id), 0.5) << id;
  }
  const auto marker = skills->m_iconsUndead[0]->root->localToGlobal({-2 + 72 * 0.2, 1 + 8});
  EXPECT_GT(artShare(*shot, marker.x, marker.y, "scrskills", "SkillsUpgradeMarker", true), 0.5)
      << "the first gem lit";
  // The race names, written up the left edge, on their pale banners.
  EXPECT_GT(brightness(shot->getPixel32(38, 170)), 500) << "the orcs' banner";
  EXPECT_TRUE(e2e::legible(*shot, skills->renderLayer));
  profile.reset();
}

// Nothing on the skills screen is cut, covered or unlabelled: each race's
// bonus stands on its plate, the lowest row of skills clears the bottom
// rail, the fifth column clears the info panel, and the reset button shows
// its sign beside the free points, not under them.
TEST_F(MeritCapture, SkillsScreenShowsEveryPartWhole) {
  auto map = startOnMap();
  ASSERT_TRUE(map);
  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  click(skills->m_iconsDemon[0]->root);
  click(skills->m_btnIncSkill->get_image());
  // The tutorial's "click to improve" under the add button grows to its size.
  stage->runFrames(20, FRAME_MS);
  const auto shot = keep("merit-skills-whole.png");

  // The bonus counters: each text's ink with its plate's colours on both sides.
  const std::tuple<std::shared_ptr<veltmark::graphic::VltTextFieldNME>, const char*> counters[] = {
      {skills->m_txtOrcsBonusCounter, "OrcsRaceBonusCounter"},
      {skills->m_txtUndeadBonusCounter, "UndeadRaceBonusCounter"},
      {skills->m_txtDemonsBonusCounter, "DemonsRaceBonusCounter"}};
  for (const auto& [field, plate] : counters) {
    const auto ink = test::inkRect(*shot, field);
    ASSERT_GT(ink.width, 0) << plate;
    const double mid = ink.y + ink.height / 2;
    EXPECT_GT(artShare(*shot, ink.x - 5, mid, "scrskills", plate), 0.5)
        << plate << ": left of " << field->get_text();
    EXPECT_GT(artShare(*shot, ink.right() + 5, mid, "scrskills", plate), 0.5)
        << plate << ": right of the text";
    EXPECT_GT(artShare(*shot, ink.x + ink.width / 2, ink.y - 5, "scrskills", plate), 0.4)
        << plate << ": above it";
  }

  // The lowest row (the demons' even skills): the plate's foot shows above
  // the bottom rail, and the rail stays below it.
  for (std::size_t i = 0; i < 10; i += 2) {
    const auto foot = skills->m_iconsDemon[i]->root->localToGlobal({-2 + 36, 1 + 72 - 4});
    EXPECT_GT(artShare(*shot, foot.x, foot.y, "scrskills", "AllSkillsIconsDisabled", true) +
                  artShare(*shot, foot.x, foot.y, "scrskills", "AllSkillsIconsClass", true),
              0.5)
        << "the foot of demon skill " << i << " at " << foot.y;
    EXPECT_LE(foot.y + 6, 768 - 8) << "the rail's top";
  }

  // The fifth column's upper skills end left of the info panel, and the
  // tutorial's panel under the add button leaves the demons' one whole.
  const auto panel = test::stageRect(skills->m_voPanelRed);
  ASSERT_TRUE(skills->m_voPanelRed->get_visible()) << "a demon skill chosen";
  for (const auto& icons : {skills->m_iconsOrc, skills->m_iconsUndead, skills->m_iconsDemon}) {
    const auto icon = test::stageRect(icons[9]->icon);
    EXPECT_LT(icon.right(), panel.x) << "the fifth column's upper skill at " << icon.right();
    const auto edge = icons[9]->root->localToGlobal({-2 + 72 - 3, 1 + 36});
    EXPECT_GT(artShare(*shot, edge.x, edge.y, "scrskills", "AllSkillsIconsDisabled", true), 0.5)
        << "the skill's right edge shows";
  }
  EXPECT_GT(artShare(*shot, panel.x + 3, panel.y + 300, "scrskills", "SkillsPanelRed"), 0.5)
      << "the panel's rail";
  // Its texts stand inside the panel.
  for (const auto& field : {skills->m_txtSkillName, skills->m_txtSkillDescription}) {
    const auto ink = test::inkRect(*shot, field);
    ASSERT_GT(ink.width, 0) << field->get_text();
    EXPECT_TRUE(test::inside(ink, panel, 4)) << field->get_text() << " at " << ink.x << ".." << ink.right();
  }

  // RESET: a gold button with its sign (light ink on the face's middle),
  // clear of the free points and inside the panel.
  const auto reset = test::stageRect(skills->m_btnReset->get_image());
  EXPECT_FALSE(test::overlap(reset, test::stageRect(skills->m_spFreePoints)))
      << "the free points beside RESET";
  EXPECT_TRUE(test::inside(reset, panel, 4)) << "RESET inside the panel";
  int sign = 0;
  for (int y = static_cast<int>(reset.y + reset.height * 0.3); y < reset.y + reset.height * 0.7; ++y)
    for (int x = static_cast<int>(reset.x + reset.width * 0.3); x < reset.x + reset.width * 0.7; ++x)
      sign += capture::nearRgb(shot->getPixel32(x, y), 0xF0E0B8, 24);
  EXPECT_GT(sign, 40) << "the reset sign's light ink";
  profile.reset();
}

TEST_F(MeritCapture, BadgesFirstAndLastPagesShowEarnedAndLockedCells) {
  auto map = startOnMap();
  ASSERT_TRUE(map);
  click(map->m_btnBadges->get_image());
  auto badges = readyTop<ScreenBadges>();
  ASSERT_TRUE(badges);
  const auto first = keep("merit-badges-first.png");
  // A dot's middle, in its atlas's pixels (the view shows them at half size).
  const auto dotCentre = [&](std::size_t i) { return badges->m_dots[i]->localToGlobal({16, -24}); };

  // Cell 1 earned: its icon bare in its socket; cell 2 locked: the mask over it.
  EXPECT_GT(artShare(*first, 56 + 70, 100 + 75, "scrbadges", "AllBadgeIcons", true), 0.5) << "an earned icon";
  EXPECT_GT(artShare(*first, 517 + 70, 100 + 75 - 30, "scrbadges", "BadgeMaskDisabled"), 0.5) << "the mask";
  EXPECT_GT(artShare(*first, 56 + 300, 100 + 20, "scrbadges", "BadgeFrame", true), 0.5) << "the name's band";
  const auto current = dotCentre(0), other = dotCentre(1);
  EXPECT_GT(artShare(*first, current.x, current.y, "scrbadges", "NavigateDot", true), 0.5);
  EXPECT_GT(brightness(first->getPixel32(static_cast<int>(current.x), static_cast<int>(current.y))),
            brightness(first->getPixel32(static_cast<int>(other.x), static_cast<int>(other.y))) + 100)
      << "the current page's dot is lit";
  EXPECT_TRUE(badgeTextsLegible(*first, *badges, *profile->get_badges())) << "the first page";

  for (std::size_t page = 1; page < badges->m_dots.size(); ++page) click(badges->m_btnRight->get_image());
  stage->runFrames(2, FRAME_MS);
  const auto last = keep("merit-badges-last.png");
  EXPECT_EQ(badges->m_scroller->get_pageX(), badges->m_scroller->getPageCount() - 1);
  // The last page holds the rest of the list; its last cell is earned.
  const int place = (profile->get_badges()->get_count() - 1) % 8;
  const double cx = (place % 2 == 0 ? 56 : 517) + 70, cy = 100 + (place / 2) * 160 + 75;
  EXPECT_GT(artShare(*last, cx, cy, "scrbadges", "AllBadgeIcons", true), 0.5) << "the last badge, earned";
  EXPECT_GT(artShare(*last, 56 + 70, 100 + 75 - 30, "scrbadges", "BadgeMaskDisabled"), 0.5) << "a locked one";
  const auto lastDot = dotCentre(badges->m_dots.size() - 1);
  EXPECT_GT(brightness(last->getPixel32(static_cast<int>(lastDot.x), static_cast<int>(lastDot.y))),
            brightness(last->getPixel32(static_cast<int>(current.x), static_cast<int>(current.y))) + 100);
  EXPECT_TRUE(badgeTextsLegible(*last, *badges, *profile->get_badges())) << "the last page";
  profile.reset();
}

}  // namespace
}  // namespace gui
