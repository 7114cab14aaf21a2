// The front end from start-up, headless, over the built assets with a fresh
// user folder: the title (intro skipped with Space), its profile window, the
// campaign map after a new game, the level window and the night-level
// message. Each view is kept as a picture in the build's test artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "e2e/Legibility.h"
#include "gui/GameCapture.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMessage.h"
#include "gui/ScreenMission.h"
#include "gui/ScreenMissionMenu.h"
#include "gui/ScreenStatistic.h"
#include "gui/ScreenTitle.h"
#include "hud/HudCapture.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/steam/Steam.h"
#include "progress/ProfileHelper.h"
#include "render/KX5VisualManager.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/graphic/VltViewObjectContainer.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

namespace fs = std::filesystem;

class FrontEndCapture : public test::GameCapture {
 protected:
  void SetUp() override {
    GameCapture::SetUp();
    // The encyclopedia windows a level opens over its mission have their
    // own captures.
    options.screens.grimoralia = &noEncyclopedia;
  }
  std::filesystem::path userFolder() const override { return storage.path(); }

  // Starts the game, skips the title's intro, opens the slots and clicks the
  // first slot's NEW GAME.
  void newGameInTheFirstSlot() {
    stage = &app::ApplicationEntry::main(options);
    ASSERT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && std::dynamic_pointer_cast<ScreenTitle>(top()) &&
             top()->state == app::GameScreen::STATE_READY;
    }));
    auto title = std::dynamic_pointer_cast<ScreenTitle>(top());
    stage->injectKey(false, 32);
    stage->injectKey(false, 32);
    ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
    click(title->m_btnStart->get_image());
    ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
    click(title->m_profilesButtons[0]->btnWnd);
  }

  // A new game in the first slot, then from the map's level 1 by day into
  // its running mission.
  void intoLevelOneByDay(std::shared_ptr<ScreenMission>& mission) {
    newGameInTheFirstSlot();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(runUntil([&] {
      auto map = std::dynamic_pointer_cast<ScreenMap>(top());
      return map && !app::StartScreen::m_gameApp->transitionOn;
    }));
    auto map = std::dynamic_pointer_cast<ScreenMap>(top());
    ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
    click(map->m_flags[0]->btnFlag->get_image());
    ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
    click(map->m_btnStartDay->get_image());
    ASSERT_TRUE(runUntil([&] {
      mission = std::dynamic_pointer_cast<ScreenMission>(top());
      return mission && mission->missionApp && !app::StartScreen::m_gameApp->transitionOn;
    }));
  }

  render::test::TempFolder storage;
};

bool isDark(std::uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF) < 60; }

// The gold pixels (lit or shaded, deeper in hue than the tan of a lit
// wall) where the black plaque under a text ends, walking from (x, y)
// beside the text's ink by step past the plaque's own wall: a plaque set
// in a gilt bezel shows them, a bare black box ends in its rim.
int bezelGold(const platform::display::BitmapData& shot, int x, int y, int step) {
  while (x > 0 && x < shot.width() - 1 && isDark(shot.getPixel32(x, y))) x += step;
  int gold = 0;
  for (int i = 0; i < 16 && x > 0 && x < shot.width() - 1; ++i, x += step) {
    const std::uint32_t p = shot.getPixel32(x, y);
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    gold += r > 90 && g > 60 && (r - b) * 2 > r;
  }
  return gold;
}

TEST_F(FrontEndCapture, TitleSlotsNewGameMapLevelWindowAndNightMessage) {
  stage = &app::ApplicationEntry::main(options);
  ASSERT_TRUE(runUntil([&] {
    return app::StartScreen::m_gameApp && std::dynamic_pointer_cast<ScreenTitle>(top()) &&
           top()->state == app::GameScreen::STATE_READY;
  }));
  auto title = std::dynamic_pointer_cast<ScreenTitle>(top());
  stage->runFrames(2, FRAME_MS);
  stage->injectKey(false, 32);
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
  // The second press skips the rest.
  stage->injectKey(false, 32);
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; }));
  stage->runFrames(3, FRAME_MS);
  const auto menu = keep("title-menu.png");
  ASSERT_TRUE(menu);
  EXPECT_EQ(title->m_btnStart->get_image()->get_x(), 512);
  EXPECT_EQ(title->m_btnStart->get_image()->get_y(), 637);
  EXPECT_FALSE(isDark(menu->getPixel32(512, 637))) << "START";
  EXPECT_FALSE(isDark(menu->getPixel32(50, 710))) << "QUIT";
  EXPECT_FALSE(isDark(menu->getPixel32(40, 50))) << "Settings";

  click(title->m_btnStart->get_image());
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  const auto slots = keep("title-slots.png");
  EXPECT_TRUE(title->renderLayer2->get_visible());
  ASSERT_EQ(title->m_profilesButtons.size(), 3u);
  for (const auto& slot : title->m_profilesButtons) EXPECT_TRUE(slot->btnWnd) << "a NEW GAME slot";

  click(title->m_profilesButtons[0]->btnWnd);
  ASSERT_TRUE(runUntil([&] {
    auto map = std::dynamic_pointer_cast<ScreenMap>(top());
    return map && !app::StartScreen::m_gameApp->transitionOn;
  }));
  auto map = std::dynamic_pointer_cast<ScreenMap>(top());
  // The first flag appears, then stands with its new-level marker.
  ASSERT_TRUE(runUntil([&] { return map->m_flags[0]->flagNew->get_parent() != nullptr; }));
  stage->runFrames(2, FRAME_MS);
  const auto first = keep("map-first.png");
  EXPECT_EQ(map->m_txtRank->get_text(), "RANK  1");
  EXPECT_EQ(map->m_txtXP->get_text(), "0 / 300");
  EXPECT_EQ(map->m_flags[1]->root->get_parent(), nullptr) << "only level 1 is open";
  EXPECT_TRUE(fs::exists(platform::steam::Steam::remoteFolder() / "kx5_profile1"));
  EXPECT_FALSE(fs::exists(platform::steam::Steam::remoteFolder() / "kx5_profile2"));

  click(map->m_flags[0]->btnFlag->get_image());
  ASSERT_TRUE(runUntil([&] { return !map->m_tween; }));
  const auto level = keep("map-level.png");
  // The map is dimmed under the window: the footer's quit button darker than before.
  const auto brightness = [](std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
  };
  EXPECT_LT(brightness(level->getPixel32(50, 700)), brightness(first->getPixel32(50, 700)));
  EXPECT_EQ(map->m_txtHeader->get_text().substr(0, 3), "1. ");
  {
    // The description's black plaque is set in a gilt bezel.
    const auto ink = test::inkRect(*level, map->m_txtInfo);
    ASSERT_GT(ink.width, 0) << "the description is drawn";
    EXPECT_GE(bezelGold(*level, static_cast<int>(ink.x) - 3, static_cast<int>(ink.y + 6), -1), 2)
        << "gold left of the description's plaque";
  }
  EXPECT_FALSE(map->m_btnStartNight->get_image()->get_enable());
  EXPECT_EQ(map->m_txtNightComplete->get_text(), "COMPLETE\nMISSION 3\nTO UNLOCK");
  // The night lock's text stands on the parchment, clear of the description's
  // well above it.
  {
    const auto field = map->m_txtNightComplete;
    const auto box = field->getBounds(field.get());
    const auto from = e2e::textOnStage(field->localToGlobal({box.x, box.y}));
    const auto to = e2e::textOnStage(field->localToGlobal({box.x + box.width, box.y + box.height}));
    const std::uint32_t ink = static_cast<std::uint32_t>(field->get_textFormat()->color) & 0xFFFFFF;
    int top = static_cast<int>(to.y), bottom = static_cast<int>(from.y), left = static_cast<int>(to.x),
        right = static_cast<int>(from.x);
    for (int y = static_cast<int>(from.y); y < to.y; ++y)
      for (int x = static_cast<int>(from.x); x < to.x; ++x)
        if (hud::test::capture::nearRgb(level->getPixel32(x, y), ink, 10)) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    ASSERT_LT(top, bottom) << "the night lock's text is drawn";
    // The well's black inside ends well above the first line: its lit wall
    // and rim, then a margin of parchment.
    int wellBottom = 0;
    for (int y = top - 1; y > top - 80 && wellBottom == 0; --y)
      for (int x = left; x <= right; ++x)
        if (brightness(level->getPixel32(x, y)) < 40) wellBottom = y;
    ASSERT_GT(wellBottom, 0) << "the well above the night lock";
    EXPECT_GE(top - wellBottom, 12) << "the well's bottom at " << wellBottom << ", the first line at " << top;
  }

  stage->injectKey(false, 27);
  ASSERT_TRUE(runUntil([&] { return !map->renderLayer2->get_visible(); }));
  map->processCommand("openlevel", "3");
  ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ScreenMessage>(top()) != nullptr; }));
  auto message = std::dynamic_pointer_cast<ScreenMessage>(top());
  ASSERT_TRUE(runUntil([&] { return !message->m_lockOK; }));
  const auto night = keep("message-night.png");
  EXPECT_FALSE(isDark(night->getPixel32(512, 384 + 102))) << "OK";
  // The message reads at 4.5:1 on what lies round its letters (the title
  // reads through its light glow).
  int texts = 0;
  for (const auto& view : message->m_message->children()) {
    const auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view);
    if (!field || !field->get_multiline() || field->get_text().empty()) continue;
    EXPECT_GE(test::contrastBehind(*night, field), 4.5) << field->get_text();
    // The black it reads on is a plaque in a gilt bezel.
    const auto ink = test::inkRect(*night, field);
    EXPECT_GE(bezelGold(*night, static_cast<int>(ink.right()) + 3, static_cast<int>(ink.y + 6), 1), 2)
        << "gold right of the message's plaque";
    ++texts;
  }
  EXPECT_EQ(texts, 1) << "the message";
  // The caption, brown letters in a pale glow, reads as a heading (3:1) on
  // the parchment band under it, not on the window's black.
  int captions = 0;
  for (const auto& view : message->m_message->children()) {
    const auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view);
    if (!field || field->get_multiline() || field->get_text().empty()) continue;
    EXPECT_GE(test::contrastBehind(*night, field), 3.0) << field->get_text();
    ++captions;
  }
  EXPECT_EQ(captions, 1) << "the caption";
  // The badge pop-up shown with it: its red ribbon runs under the
  // "BADGE UNLOCKED!" line, through no letter of the badge's description.
  const auto description =
      std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(game().m_txtAchivementDescription);
  ASSERT_TRUE(description && description->get_visible());
  const auto lines = test::inkRect(*night, description);
  ASSERT_GT(lines.width, 0) << "the badge's description is drawn";
  int ribbon = 0;
  for (int y = static_cast<int>(lines.y); y < lines.y + lines.height; ++y)
    for (int x = static_cast<int>(lines.x); x < lines.x + lines.width; ++x) {
      const std::uint32_t p = night->getPixel32(x, y);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      ribbon += r > 150 && g < 90 && b < 90;
    }
  EXPECT_EQ(ribbon, 0) << "red ribbon pixels over the badge's description";
  EXPECT_TRUE(e2e::legible(*night, message->m_message));
}

// A slot that holds a profile with levels won: its rank and figures stand
// whole on its plate, the figures' feet above the plate's lower edge.
TEST_F(FrontEndCapture, AnOccupiedSlotShowsItsFiguresWhole) {
  newGameInTheFirstSlot();
  if (HasFatalFailure()) return;
  std::shared_ptr<ScreenMap> map;
  ASSERT_TRUE(runUntil([&] {
    map = std::dynamic_pointer_cast<ScreenMap>(top());
    return map && !app::StartScreen::m_gameApp->transitionOn;
  }));
  map->processCommand("openlevel", "2");
  stage->runFrames(5, FRAME_MS);
  click(map->m_btnQuit->get_image());
  std::shared_ptr<ScreenTitle> title;
  ASSERT_TRUE(runUntil([&] {
    title = std::dynamic_pointer_cast<ScreenTitle>(top());
    return title && title->state == app::GameScreen::STATE_READY &&
           !app::StartScreen::m_gameApp->transitionOn && title->m_show == ScreenTitle::SHOW_MENU;
  }));
  click(title->m_btnStart->get_image());
  ASSERT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
  stage->runFrames(2, FRAME_MS);
  const auto shot = keep("title-slot-figures.png");
  ASSERT_TRUE(shot);

  // The slot's face as drawn: its plate (the first picture) and its texts.
  std::shared_ptr<veltmark::graphic::VltViewObject> plate;
  std::vector<std::shared_ptr<veltmark::graphic::VltTextFieldNME>> fields;
  std::vector<std::shared_ptr<veltmark::graphic::VltViewObject>> pictures;
  std::function<void(const std::shared_ptr<veltmark::graphic::VltViewObject>&)> visit =
      [&](const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
        if (!view || !view->get_visible()) return;
        if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(view)) {
          fields.push_back(field);
        } else if (auto container =
                       std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(view)) {
          for (const auto& child : container->children()) visit(child);
        } else if (!plate) {
          plate = view;
        } else {
          pictures.push_back(view);
        }
      };
  ASSERT_TRUE(title->m_profilesButtons[0]->btnWnd) << "the first slot holds the profile";
  visit(title->m_profilesButtons[0]->btnWnd);
  ASSERT_TRUE(plate);
  const auto back = test::stageRect(plate);
  int figures = 0;
  for (const auto& field : fields) {
    const auto ink = test::inkRect(*shot, field);
    ASSERT_GT(ink.width, 0) << field->get_text();
    EXPECT_TRUE(test::inside(ink, back, 4))
        << field->get_text() << ": its ink to y " << ink.bottom() << ", the plate to " << back.bottom();
    if (field->get_text().find('/') == std::string::npos) continue;
    ++figures;
    EXPECT_GT(hud::test::capture::shareOfArt(
                  *shot, hud::test::capture::boxAround({ink.x + ink.width / 2, ink.bottom() + 3}, 1),
                  hud::test::capture::artPaletteOf("scrtitle1", "SlotGame")),
              0.5)
        << "the plate under " << field->get_text();
  }
  EXPECT_EQ(figures, 3) << "levels, stars and badges";
  // Each figure's sign stands above it, clear of its digits.
  for (const auto& view : pictures) {
    const auto sign = test::stageRect(view);
    for (const auto& field : fields)
      EXPECT_FALSE(test::overlap(sign, test::inkRect(*shot, field))) << "a sign over " << field->get_text();
  }
  EXPECT_EQ(pictures.size(), 3u) << "the three signs";
  EXPECT_EQ(fields.size(), 5u) << "RANK, the rank and the three figures";
}

// NEW GAME where the profiles cannot be written (a file stands in place of
// their folder): the map opens and the message says where and why.
TEST_F(FrontEndCapture, SaveFailedMessageOverTheMap) {
  const fs::path remote = platform::steam::Steam::remoteFolder();
  fs::remove_all(remote);
  fs::create_directories(remote.parent_path());
  std::ofstream(remote) << "in the way";
  newGameInTheFirstSlot();
  if (HasFatalFailure()) return;
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(runUntil([&] {
    message = std::dynamic_pointer_cast<ScreenMessage>(top());
    return message && !message->m_lockOK;
  }));
  const auto shot = keep("message-save-failed.png");
  ASSERT_TRUE(shot);
  EXPECT_FALSE(isDark(shot->getPixel32(512, 384 + 102))) << "OK";
  fs::remove(remote);
}

// A player whose folder is long, has a name without a break point and
// Chinese letters: the save-failure window shows all of it inside the
// window, the letters as letters.
class SaveFailedCapture : public FrontEndCapture {
 protected:
  std::filesystem::path userFolder() const override {
    return storage.path() / "我的游戏存档" / std::string(150, 'x') / "saves";
  }
};

TEST_F(SaveFailedCapture, ALongFolderWrapsInsideTheWindow) {
  const fs::path remote = platform::steam::Steam::remoteFolder();
  fs::remove_all(remote);
  fs::create_directories(remote.parent_path());
  std::ofstream(remote) << "in the way";
  newGameInTheFirstSlot();
  if (HasFatalFailure()) return;
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(runUntil([&] {
    message = std::dynamic_pointer_cast<ScreenMessage>(top());
    return message && !message->m_lockOK;
  }));
  const auto shot = keep("message-save-failed-long-folder.png");
  ASSERT_TRUE(shot);
  std::shared_ptr<veltmark::graphic::VltTextFieldNME> body;
  for (int i = 0; i < message->m_message->get_numChildren(); ++i) {
    auto field =
        std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(message->m_message->getChildAt(i));
    if (field && field->get_text().find("xxxx") != std::string::npos) body = field;
  }
  ASSERT_TRUE(body);
  EXPECT_NE(body->get_text().find("我的游戏存档"), std::string::npos);
  const auto& text = body->get_textField();
  // Every line within the field's width, and more lines than the text has
  // breaks: the folder was cut to fit.
  EXPECT_LE(text->get_textWidth(), text->get_width()) << body->get_text();
  platform::display::Point origin;
  const auto drawn = text->rasterize(1.0, origin);
  ASSERT_TRUE(drawn) << "the body shows";
  platform::display::TextField line;
  line.set_defaultTextFormat(text->get_defaultTextFormat());
  line.set_text("A");
  EXPECT_GE(text->get_textHeight(), 6 * line.get_textHeight())
      << "four lines of text, the folder's cut in three";
  // Set small enough to stay above OK, and no smaller than it takes.
  const double okTop = message->m_btnOk->get_image()->getBounds(message->m_message.get()).y;
  EXPECT_GE(body->get_y() + body->get_textRealHeight(), okTop - 2 * line.get_textHeight());
  EXPECT_LE(body->get_y() + body->get_textRealHeight(),
            message->m_btnOk->get_image()->getBounds(message->m_message.get()).y);
  fs::remove(remote);
}

// A folder of 700 or 4,046 letters: the text wraps within the window's
// width and is cut above OK, inside the window; the wheel over the window
// brings its last line into view and its first line back.
TEST_F(FrontEndCapture, AVeryLongSaveFailureIsCutAboveOkAndScrolls) {
  newGameInTheFirstSlot();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ScreenMap>(top()) && settled(); }));
  for (const std::size_t length : {std::size_t{700}, std::size_t{4046}}) {
    SCOPED_TRACE(length);
    std::string folder;
    while (folder.size() < length) folder += "/" + std::string(60, 'd');
    folder.resize(length);
    const auto message =
        ScreenMessage::createSaveFailedMessage(game().m_def->vManager, folder, "Read-only file system", true);
    game().addScreen(message);
    ASSERT_TRUE(runUntil([&] { return !message->m_lockOK; }));
    // The body, wherever it hangs in the window.
    std::shared_ptr<veltmark::graphic::VltTextFieldNME> body;
    std::function<void(veltmark::graphic::VltViewObjectContainer&)> find = [&](auto& container) {
      for (int i = 0; i < container.get_numChildren(); ++i) {
        const auto child = container.getChildAt(i);
        if (auto field = std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(child);
            field && field->get_text().find("dddd") != std::string::npos)
          body = field;
        if (auto inner = std::dynamic_pointer_cast<veltmark::graphic::VltViewObjectContainer>(child))
          find(*inner);
      }
    };
    find(*message->m_message);
    ASSERT_TRUE(body);
    EXPECT_LE(body->get_textField()->get_textWidth(), body->get_textField()->get_width());
    // About 60 letters a line: every letter has its place in the lines.
    EXPECT_GE(body->get_textRealHeight(), static_cast<double>(length) / 80 * 8);
    const double okTop = message->m_btnOk->get_image()->getBounds(message->m_message.get()).y;
    const double top = body->get_y();
    // What shows of the body: its lines cut at the clip of the container
    // that holds it, if any.
    const auto clip = [&]() -> std::optional<platform::display::Rectangle> {
      const auto* box = body->get_parent();
      return box != nullptr ? box->clipRect : std::nullopt;
    };
    const auto shownBottom = [&] {
      const double bottom = body->get_y() + body->get_textRealHeight();
      return clip() ? std::min(bottom, clip()->bottom()) : bottom;
    };
    const auto first = keep("message-save-failed-" + std::to_string(length) + ".png");
    ASSERT_TRUE(first);
    EXPECT_LE(shownBottom(), okTop) << "nothing under OK";
    EXPECT_GT(body->get_y() + body->get_textRealHeight(), okTop) << "more than the room: it scrolls";
    // Below OK, between it and the window's lower edge, the window's dark
    // inside shows, no letters.
    const auto ok = test::stageRect(message->m_btnOk->get_image());
    int lit = 0;
    for (int x = static_cast<int>(ok.x) - 150; x < static_cast<int>(ok.x) - 20; x += 2)
      lit += !isDark(first->getPixel32(x, static_cast<int>(ok.y + ok.height / 2)));
    EXPECT_LT(lit, 4) << "no text beside OK";
    const auto centre = test::stageRect(message->m_message);
    for (int turn = 0; turn < 400; ++turn)
      stage->injectWheel(centre.x + centre.width / 2, centre.y + centre.height / 2, -1);
    stage->runFrames(2, FRAME_MS);
    EXPECT_LE(body->get_y() + body->get_textRealHeight(), shownBottom()) << "the last line in view";
    EXPECT_GE(body->get_y() + body->get_textRealHeight(), shownBottom() - 4) << "and no further";
    ASSERT_TRUE(keep("message-save-failed-" + std::to_string(length) + "-end.png"));
    for (int turn = 0; turn < 400; ++turn)
      stage->injectWheel(centre.x + centre.width / 2, centre.y + centre.height / 2, 1);
    stage->runFrames(2, FRAME_MS);
    EXPECT_EQ(body->get_y(), top) << "back to the first line";
    click(message->m_btnOk->get_image());
    ASSERT_TRUE(runUntil([&] { return message->get_disposed(); }));
  }
}

// A won level on a full disk (here the profiles' folder made unwritable once
// the mission runs) saves several times: during the battle, at its end, on
// the map's count-up. The player is asked once, and not during the battle.
TEST_F(FrontEndCapture, AWonLevelOnAFullDiskAsksOnceAndNotDuringTheBattle) {
  int shown = 0;
  bool duringBattle = false;
  const auto factory = options.screens.saveFailedMessage;
  options.screens.saveFailedMessage = [&](app::GameApp& app, const progress::SaveResult& failure) {
    ++shown;
    duringBattle = duringBattle || topAs<ScreenMission>() != nullptr;
    return factory(app, failure);
  };
  std::shared_ptr<ScreenMission> mission;
  intoLevelOneByDay(mission);
  if (HasFatalFailure()) return;

  const fs::path remote = platform::steam::Steam::remoteFolder();
  const fs::path kept = remote.string() + ".before";
  fs::rename(remote, kept);
  std::ofstream(remote) << "the disk is full";
  // A save in the battle (a tutorial step, a badge's prize) fails: the
  // battle goes on under no window.
  EXPECT_FALSE(progress::ProfileHelper::saveProfile(game().profile));
  stage->runFrames(60, FRAME_MS);
  EXPECT_EQ(top(), mission);
  EXPECT_EQ(shown, 0);

  ASSERT_TRUE(mission->processCommand("win", "3"));
  std::shared_ptr<ScreenMessage> message;
  ASSERT_TRUE(runUntil(
      [&] {
        message = std::dynamic_pointer_cast<ScreenMessage>(top());
        return message && !message->m_lockOK;
      },
      900));
  EXPECT_TRUE(onStack<ScreenStatistic>()) << "shown over the results";
  click(message->m_btnOk->get_image());
  ASSERT_TRUE(runUntil(
      [&] {
        auto results = std::dynamic_pointer_cast<ScreenStatistic>(top());
        return results && results->m_btnOk && results->m_btnOk->get_image()->get_visible();
      },
      900));
  click(std::dynamic_pointer_cast<ScreenStatistic>(top())->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] {
    auto back = std::dynamic_pointer_cast<ScreenMap>(top());
    return back && !app::StartScreen::m_gameApp->transitionOn;
  }));
  // The map counts the experience up and saves again.
  stage->runFrames(240, FRAME_MS);
  EXPECT_TRUE(topAs<ScreenMap>());
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(duringBattle);
  fs::remove(remote);
  fs::rename(kept, remote);
}

// From the map's level 1 by day into its mission under the HUD, then its
// results over the mission (the level ended by the debug command), and OK
// back to the map.
TEST_F(FrontEndCapture, LevelOneMissionResultsAndBackToTheMap) {
  std::shared_ptr<ScreenMission> mission;
  intoLevelOneByDay(mission);
  if (HasFatalFailure()) return;
  stage->runFrames(30, FRAME_MS);
  const auto playing = keep("mission-level1.png");
  EXPECT_FALSE(isDark(playing->getPixel32(300, 300))) << "the map is drawn";

  ASSERT_TRUE(mission->processCommand("win", "3"));
  ASSERT_TRUE(runUntil(
      [&] {
        auto results = std::dynamic_pointer_cast<ScreenStatistic>(top());
        return results && results->m_btnOk && results->m_btnOk->get_image()->get_visible();
      },
      900));
  auto results = std::dynamic_pointer_cast<ScreenStatistic>(top());
  stage->runFrames(5, FRAME_MS);
  const auto shown = keep("mission-results.png");
  EXPECT_FALSE(isDark(shown->getPixel32(850, 700))) << "OK";
  EXPECT_FALSE(isDark(shown->getPixel32(512, 384))) << "the paper";

  click(results->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] {
    auto back = std::dynamic_pointer_cast<ScreenMap>(top());
    return back && !app::StartScreen::m_gameApp->transitionOn;
  }));
  EXPECT_EQ(app::StartScreen::m_gameApp->screenManager->m_screensPool.size(), 1u);
}

// A badge unlocked while the pause menu is up (a rank reached by the
// prize of another, a metric counted as the menu opens) waits: the menu
// stays as it was, and the badge is shown whole once the game goes on.
TEST_F(FrontEndCapture, ABadgeUnlockedUnderThePauseMenuWaitsForTheGame) {
  std::shared_ptr<ScreenMission> mission;
  intoLevelOneByDay(mission);
  ASSERT_TRUE(mission);
  app::GameApp& game = *app::StartScreen::m_gameApp;
  stage->injectKey(false, 27);
  ASSERT_TRUE(readyTop<ScreenMissionMenu>());
  stage->runFrames(10, FRAME_MS);
  const auto clean = keep("pause-menu-clean.png");
  ASSERT_TRUE(clean);

  game.m_achivements.push_back({"BADGE_1", "Defeat the first boss.", 100, 1});
  // The frames in which the pop-up would stand at its fullest.
  stage->runFrames(20, FRAME_MS);
  const auto after = keep("pause-menu-badge-waits.png");
  EXPECT_FALSE(game.m_spAchivement->get_visible()) << "no toast over the pause menu";
  int changed = 0;
  for (int y = 0; y < after->height(); y += 4)
    for (int x = 0; x < after->width(); x += 4)
      changed +=
          hud::test::capture::nearRgb(after->getPixel32(x, y), clean->getPixel32(x, y) & 0xFFFFFF, 8) ? 0 : 1;
  EXPECT_LT(changed, 20) << "the pause menu's picture stays as it was";

  stage->injectKey(false, 27);
  ASSERT_TRUE(runUntil([&] { return topAs<ScreenMission>() != nullptr; }, 120));
  ASSERT_TRUE(runUntil([&] { return game.m_spAchivement->get_visible(); }, 60)) << "the badge comes after";
  EXPECT_TRUE(game.m_achivements.empty());
}

}  // namespace
}  // namespace gui
