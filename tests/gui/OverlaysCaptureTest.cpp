// The overlays of the campaign map from start-up, headless, over the built
// assets: the options window and its resolution list, the map after the
// switch to full screen, the skills screen with its reset question, the
// badges screen and the small settings window. Each view is kept as a
// picture in the build's test artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/GlobalSettings.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "data/LayoutTables.h"
#include "gui/GameCapture.h"
#include "gui/ScreenBadges.h"
#include "gui/ScreenFit.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenMissionMenu.h"
#include "gui/ScreenSettings.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenTitle.h"
#include "gui/SettingsSliders.h"
#include "gui/item/ScrollLimiter.h"
#include "gui/item/SliderBar.h"
#include "gui/item/WndYesNo.h"
#include "hud/HudCapture.h"
#include "media/MusicConst.h"
#include "media/SoundConst.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "progress/Profile.h"
#include "progress/XPConverter.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"

namespace gui {
namespace {

class OverlaysCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }
  void TearDown() override {
    GameCapture::TearDown();
    app::Main::config = app::Main::defaultConfig();
  }

  template <class Screen>
  std::shared_ptr<Screen> readyTop() {
    std::shared_ptr<Screen> screen;
    EXPECT_TRUE(runUntil([&] {
      screen = std::dynamic_pointer_cast<Screen>(top());
      return screen && screen->state == app::GameScreen::STATE_READY && !game().transitionOn;
    }));
    stage->runFrames(3, FRAME_MS);
    return screen;
  }
  static int brightness(std::uint32_t argb) {
    return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF);
  }
  static std::uint32_t rgb(std::uint32_t argb) { return argb & 0xFFFFFF; }
  // Whether most of a small box around (x, y) shows the colours the picture is drawn with.
  static bool showsArt(const platform::display::BitmapData& frame, double x, double y,
                       const std::string& atlas, const std::string& id) {
    namespace capture = hud::test::capture;
    return capture::shareOfArt(frame, capture::boxAround({x, y}, 2), capture::artPaletteOf(atlas, id)) > 0.5;
  }

  render::test::TempFolder storage;
};

TEST_F(OverlaysCapture, OptionsListFullScreenMapSkillsResetBadgesAndSettings) {
  stage = &app::ApplicationEntry::main(options);
  ASSERT_TRUE(runUntil([&] {
    return app::StartScreen::m_gameApp && std::dynamic_pointer_cast<ScreenTitle>(top()) &&
           top()->state == app::GameScreen::STATE_READY;
  }));
  // The knobs are probed at full volume, whatever an earlier case of this
  // process left in the sound settings.
  media::SoundConst::set_volume(1.0);
  media::MusicConst::set_volume(1.0);
  auto profile = veltmark::core::create<progress::Profile>(true);
  profile->path = "kx5_profile1";
  profile->set_xp(progress::XPConverter::getXpByRank(6));
  profile->stopXPAnimation();
  game().onScreenTitleStart(profile);
  auto map = readyTop<ScreenMap>();
  ASSERT_TRUE(map);
  stage->runFrames(10, FRAME_MS);

  // The options window over the map.
  click(map->m_btnSettings->get_image());
  auto menu = readyTop<ScreenMissionMenu>();
  ASSERT_TRUE(menu);
  const auto options = keep("options.png");
  EXPECT_EQ(menu->resolution_combo_->get_text(), "1024x768 (WINDOWED)");
  EXPECT_EQ(menu->m_tap->get_state(), item::TabButton::STATE_DOWN);
  // The chosen speed mode reads as chosen: its tab is ringed in gold, the
  // other one is not.
  const auto goldRing = [&](const item::TabButton& tab) {
    const auto centre = tab.get_image()->localToGlobal({0, 0});
    int gold = 0;
    for (int y = static_cast<int>(centre.y) - 40; y < centre.y + 40; ++y)
      for (int x = static_cast<int>(centre.x) - 75; x < centre.x + 75; ++x) {
        const std::uint32_t p = options->getPixel32(x, y);
        gold += ((p >> 16) & 0xFF) > 220 && ((p >> 8) & 0xFF) > 170 && (p & 0xFF) < 130;
      }
    return gold;
  };
  EXPECT_GT(goldRing(*menu->m_tap), 200) << "SWITCH, the chosen mode";
  EXPECT_LT(goldRing(*menu->m_hold), 20) << "HOLD";
  EXPECT_FALSE(menu->m_btnResume->get_image()->get_visible());
  // The sound knob at full volume: the right end of its track.
  const auto knob = menu->m_settingsSliders->m_sliderSound->get_slider()->localToGlobal({0, 20});
  EXPECT_EQ(static_cast<int>(knob.x), 85 + 195 + 48 + 350);
  EXPECT_TRUE(showsArt(*options, knob.x + 7, knob.y, "interface", "SettingsSlider")) << "the knob";
  // Each track runs level with the middles of its two volume buttons, not
  // above them.
  for (const auto& [slider, low] :
       {std::pair{menu->m_settingsSliders->m_sliderSound, menu->m_settingsSliders->m_btnSoundLow},
        std::pair{menu->m_settingsSliders->m_sliderMusic, menu->m_settingsSliders->m_btnMusicLow}}) {
    const auto button = low->get_image()->localToGlobal({20, 20});
    const auto track = slider->image->localToGlobal({180, 0});
    EXPECT_TRUE(showsArt(*options, track.x, button.y, "interface", "SettingsProgress"))
        << "the track at " << button.y;
    EXPECT_FALSE(showsArt(*options, track.x, button.y - 21, "interface", "SettingsProgress")) << "above it";
  }
  // OK at its place, and no Resume where the pause menu would show it.
  EXPECT_GT(brightness(options->getPixel32(705, 605 + 20)),
            brightness(options->getPixel32(735 + 105, 605 + 20)));

  click(menu->resolution_combo_->get_image());
  stage->runFrames(2, FRAME_MS);
  const auto list = keep("options-list.png");
  EXPECT_TRUE(menu->resolutions_wnd_->get_visible());
  EXPECT_TRUE(showsArt(*list, 540 + 5, 425 + 2, "interface_2", "resolutions_wnd")) << "the list's back";

  click(menu->m_resolutionButtons[0]->get_image());
  stage->runFrames(2, FRAME_MS);
  EXPECT_TRUE(stage->isFullScreen());
  stage->injectKey(false, 27);
  ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ScreenMap>(top()) != nullptr; }));
  stage->runFrames(5, FRAME_MS);
  const auto full = keep("map-fullscreen.png");
  EXPECT_EQ(full->width(), 1920);
  EXPECT_EQ(full->height(), 1080);
  // The map scaled to the height and centred between sides of dark wood
  // planks (not bare black); the quit button at the window's left edge, the
  // encyclopedia at its right one, the footer across the whole width.
  EXPECT_GT(brightness(full->getPixel32(100, 500)), 30);
  EXPECT_LT(brightness(full->getPixel32(100, 500)), 140);
  EXPECT_GT(brightness(full->getPixel32(960, 500)), 60);
  const auto brightest = [&full](int cx, int cy) {
    int most = 0;
    for (int y = cy - 10; y <= cy + 10; ++y)
      for (int x = cx - 10; x <= cx + 10; ++x) most = std::max(most, brightness(full->getPixel32(x, y)));
    return most;
  };
  EXPECT_GT(brightest(69, 996), 120) << "QUIT";
  EXPECT_GT(brightest(1813, 996), 120) << "GRIMORALIA";
  // The footer's wood at both ends: its mean colour over a patch, as the
  // grain's dark lines fall anywhere in it.
  const auto meanRgb = [&full](int cx, int cy) {
    std::uint32_t sum[3] = {0, 0, 0}, count = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
      for (int x = cx - 40; x <= cx + 40; ++x, ++count)
        for (int c = 0; c < 3; ++c) sum[c] += (full->getPixel32(x, y) >> (16 - 8 * c)) & 0xFF;
    return (sum[0] / count) << 16 | (sum[1] / count) << 8 | sum[2] / count;
  };
  EXPECT_TRUE(hud::test::capture::nearRgb(meanRgb(300, 1070), meanRgb(1620, 1070), 12))
      << "the footer, its wood at both ends";

  // Back to a window for the rest.
  app::Main::config["full_screen"] = false;
  app::Main::config["width"] = 1024;
  app::Main::config["height"] = 768;
  app::Main::UpdateResolution();
  stage->runFrames(5, FRAME_MS);

  click(map->m_btnSkills->get_image());
  auto skills = readyTop<ScreenSkills>();
  ASSERT_TRUE(skills);
  click(skills->m_iconsOrc[0]->root);
  stage->runFrames(2, FRAME_MS);
  const auto skillsPicture = keep("skills.png");
  EXPECT_EQ(skills->m_txtFreePoints->get_text(), "15");
  EXPECT_TRUE(skills->m_txtNextSkillDescription->get_visible());
  const auto firstOrc = skills->m_iconsOrc[0]->root->localToGlobal({40, 40});
  EXPECT_NE(rgb(skillsPicture->getPixel32(static_cast<int>(firstOrc.x), static_cast<int>(firstOrc.y))),
            0x2A2A38u)
      << "an icon, not the back";

  click(skills->m_btnIncSkill->get_image());
  click(skills->m_btnReset->get_image());
  stage->runFrames(2, FRAME_MS);
  const auto reset = keep("skills-reset.png");
  EXPECT_TRUE(showsArt(*reset, 300 + 10, 150 + 10, "interface_2", "MissionSkillsReset"))
      << "the question's window";
  {
    // The tick and the cross stand at one height: the middle rows of their
    // light ink on the two faces match.
    const auto signRow = [&](const std::shared_ptr<item::TextButton>& button) {
      const auto face = test::stageRect(button->get_image());
      double rows = 0, count = 0;
      for (int y = static_cast<int>(face.y); y < face.y + face.height; ++y)
        for (int x = static_cast<int>(face.x + face.width * 0.25); x < face.x + face.width * 0.75; ++x)
          if (hud::test::capture::nearRgb(reset->getPixel32(x, y), 0xF0E0B8, 24)) rows += y, ++count;
      EXPECT_GT(count, 20) << "the sign's ink";
      return count > 0 ? rows / count : 0.0;
    };
    const double tick = signRow(skills->m_wndReset->m_btnYes), cross = signRow(skills->m_wndReset->m_btnNo);
    EXPECT_NEAR(tick, cross, 1.5) << "the tick's row and the cross's row";
    const auto yes = test::stageRect(skills->m_wndReset->m_btnYes->voFaceUp);
    const auto no = test::stageRect(skills->m_wndReset->m_btnNo->voFaceUp);
    EXPECT_NEAR(yes.y + yes.height / 2, no.y + no.height / 2, 1) << "the faces' middles";
  }
  click(skills->m_wndReset->m_btnNo->get_image());
  stage->runFrames(2, FRAME_MS);
  click(skills->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] { return std::dynamic_pointer_cast<ScreenMap>(top()) != nullptr; }));

  click(map->m_btnBadges->get_image());
  auto badges = readyTop<ScreenBadges>();
  ASSERT_TRUE(badges);
  const auto badgesPicture = keep("badges.png");
  EXPECT_EQ(std::dynamic_pointer_cast<veltmark::graphic::VltTextFieldNME>(badges->m_title)->get_text(),
            "BADGES - 0/53")
      << "the hidden badges are not counted";
  EXPECT_FALSE(badges->m_btnLeft->get_image()->get_visible());
  EXPECT_EQ(badges->m_dots.size(), 7u);
  // The eighth cell of the first page: its frame's colour.
  EXPECT_NE(rgb(badgesPicture->getPixel32(517 + 440, 100 + 480 + 140)), 0x282430u);
  // The screen's decor, drawn above everything, leaves the title's caps and
  // the close button whole: the title's gold reaches the top rows of its
  // letters.
  int capsGold = 0;
  for (int y = 10; y < 18; ++y)
    for (int x = 335; x < 600; ++x)
      capsGold += hud::test::capture::nearRgb(badgesPicture->getPixel32(x, y), 0xFECB32, 40);
  EXPECT_GT(capsGold, 40) << "the title's letters under the top decor";
  // The title's plate holds the title: it runs round the letters, as far
  // left of them as right, and leaves no empty plate below them.
  {
    int left = 1024, right = 0;
    for (int y = 15; y < 40; ++y)
      for (int x = 300; x < 720; ++x)
        if (hud::test::capture::nearRgb(badgesPicture->getPixel32(x, y), 0xFECB32, 40)) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    ASSERT_LT(left, right);
    // The plate, laid on the screen right after its back.
    const auto plate = badges->m_title->get_parent()->getChildAt(1);
    const auto local = plate->getBounds(plate.get());
    const auto top = plate->localToGlobal({local.x, local.y});
    const auto bottom = plate->localToGlobal({local.right(), local.bottom()});
    EXPECT_LT(top.y, 10) << "the plate reaches above the letters";
    EXPECT_LT(bottom.y, 64) << "no empty plate under the title";
    EXPECT_NEAR((top.x + bottom.x) / 2, (left + right) / 2.0, 15) << "its middle on theirs";
  }

  badges->onClickSettings(nullptr, 0, 0, 0);
  auto settings = readyTop<ScreenSettings>();
  ASSERT_TRUE(settings);
  const auto settingsPicture = keep("settings.png");
  EXPECT_TRUE(showsArt(*settingsPicture, 215 + 10, 130 + 10, "interface", "ScrSettingsBack"))
      << "the window's back";
  click(settings->m_btnOk->get_image());
  EXPECT_TRUE(settings->get_disposed());
  profile.reset();
}

}  // namespace
}  // namespace gui
