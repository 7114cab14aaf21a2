// The tutorial's campaign-map steps in the running game, headless over the
// built assets from a new slot: "START HERE!" beside level 1's flag, then at
// rank 2 "LEARN NEW SKILLS!" above the skills button, anchored on a larger
// window and gone once the button is pressed, and the completed step saved
// with the slot. Each view is kept as a picture in the build's artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/ApplicationEntry.h"
#include "app/GameApp.h"
#include "app/Main.h"
#include "app/ScreenManager.h"
#include "app/StartScreen.h"
#include "app/base/ScreenConst.h"
#include "data/LayoutTables.h"
#include "gui/GameCapture.h"
#include "gui/ScreenFlow.h"
#include "gui/ScreenMap.h"
#include "gui/ScreenSkills.h"
#include "gui/ScreenTitle.h"
#include "gui/item/TextButton.h"
#include "platform/Clock.h"
#include "platform/Storage.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/steam/Steam.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "progress/XPConverter.h"
#include "render/RenderFixtures.h"
#include "render/RenderLayerNME.h"
#include "tutorial/PanelProbe.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialStep.h"
#include "tutorial/steps/TutorialView.h"
#include "veltmark/graphic/VltTextFieldNME.h"
#include "veltmark/gui/VltButton.h"
#include "veltmark/signal/VltSlot.h"

// Its own namespace keeps its helpers apart in a unity build.
namespace gui::tutorial_capture {
namespace {

namespace probe = ::tutorial::test::panel;

class TutorialCapture : public test::GameCapture {
 protected:
  std::filesystem::path userFolder() const override { return storage.path(); }

  ::tutorial::TutorialManager& tutorials() const { return *game().profile->tutorialManager; }
  std::shared_ptr<::tutorial::TutorialView> panel(std::int32_t id) const {
    const auto step = std::dynamic_pointer_cast<::tutorial::TutorialStep>(tutorials().getTutorial(id));
    return step ? step->get_tutorialView() : nullptr;
  }

  // The game's views lie in a root that a window larger than the layout
  // centres on the stage.
  static platform::display::Point onStage(platform::display::Point point) {
    return {point.x - app::ScreenConst::screen_window.x, point.y - app::ScreenConst::screen_window.y};
  }

  void click(const std::shared_ptr<veltmark::graphic::VltViewObject>& view) {
    clickAt(onStage(centre(view)));
  }

  // From the title's menu through the first slot to the campaign map.
  std::shared_ptr<ScreenMap> openSlot() {
    EXPECT_TRUE(runUntil([&] {
      return app::StartScreen::m_gameApp && std::dynamic_pointer_cast<ScreenTitle>(top()) &&
             top()->state == app::GameScreen::STATE_READY && !game().transitionOn;
    }));
    auto title = std::dynamic_pointer_cast<ScreenTitle>(top());
    for (int i = 0; i < 2 && title->m_show != ScreenTitle::SHOW_MENU; ++i) {
      stage->injectKey(false, 32);
      runUntil([&] { return title->m_show == ScreenTitle::SHOW_MENU; });
    }
    stage->runFrames(3, FRAME_MS);
    click(title->m_btnStart->get_image());
    EXPECT_TRUE(runUntil([&] { return title->m_show == ScreenTitle::SHOW_OPEN && !title->m_tween; }));
    click(title->m_profilesButtons[0]->btnWnd);
    EXPECT_TRUE(runUntil([&] {
      auto map = std::dynamic_pointer_cast<ScreenMap>(top());
      return map && map->state == app::GameScreen::STATE_READY && !game().transitionOn;
    }));
    return std::dynamic_pointer_cast<ScreenMap>(top());
  }

  // The stage point of a spot of the panel's art that no text covers (its
  // lower left corner), while the panel stands.
  static platform::display::Point backSpot(const ::tutorial::TutorialView& view) {
    const auto art = view.imageTutorView->getChildAt(0);
    const auto bounds = art->getBounds(view.imageTutorView.get());
    return onStage(view.imageTutorView->localToGlobal({bounds.x + 10, bounds.y + bounds.height - 8}));
  }
  // Where the capture shows the panel's picture best, in its own colours.
  static probe::Sight sight(const platform::display::BitmapData& frame,
                            const ::tutorial::TutorialView& view) {
    return probe::sight(frame, view, onStage);
  }

  std::vector<std::int32_t> savedShowed() const {
    const auto bytes = platform::steam::Steam::remoteFolder() / "kx5_profile1";
    std::ifstream in(bytes, std::ios::binary);
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const nlohmann::json map = progress::ProfileHelper::decode(data);
    return map.at("tutman").at("showed").get<std::vector<std::int32_t>>();
  }

  render::test::TempFolder storage;
};

TEST_F(TutorialCapture, MapStepsFromANewSlot) {
  stage = &app::ApplicationEntry::main(options);
  auto map = openSlot();
  ASSERT_TRUE(map);
  EXPECT_EQ(tutorials().getTutorialIds(), (std::vector<std::int32_t>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11}));

  // 1. Rank 1: "START HERE!" with the flags, right of level 1's flag, swaying.
  ASSERT_TRUE(runUntil([&] { return panel(1) && panel(1)->get_scale() == 1; }));
  const auto start = panel(1);
  EXPECT_EQ(start->image->get_parent(), map->m_back.get());
  std::vector<double> xs;
  for (int i = 0; i < 12; ++i) {
    stage->runFrames(1, FRAME_MS);
    xs.push_back(start->imageTutorView->get_x());
  }
  EXPECT_GE(*std::max_element(xs.begin(), xs.end()) - *std::min_element(xs.begin(), xs.end()), 6);
  const auto startShot = keep("tutorial-map-start-here.png");
  const auto spot = backSpot(*start);
  EXPECT_GT(sight(*startShot, *start).share, 0.5) << "the panel's picture";
  const auto flag = map->m_flags[0]->btnFlag->get_image()->localToGlobal({0, 0});
  EXPECT_GT(spot.x + 10, flag.x) << "right of the flag";
  EXPECT_EQ(panel(2), nullptr);

  // Back to the title and in again at rank 2.
  // (The title reads the slots from their files.)
  game().profile->set_xp(progress::XPConverter::getXpByRank(2));
  progress::ProfileHelper::saveProfile(game().profile);
  click(map->m_btnQuit->get_image());
  map = openSlot();
  ASSERT_TRUE(map);
  ASSERT_TRUE(runUntil([&] { return panel(2) && panel(2)->get_scale() == 1; }));
  EXPECT_EQ(panel(1)->image->get_parent(), map->renderLayer.get());
  stage->runFrames(2, FRAME_MS);
  const auto skillsShot = keep("tutorial-map-learn-new-skills.png");
  const auto skillsSpot = backSpot(*panel(2));
  EXPECT_GT(sight(*skillsShot, *panel(2)).share, 0.5) << "the panel's picture";
  const auto button = map->m_btnSkills->get_image()->localToGlobal({0, 0});
  EXPECT_LT(skillsSpot.y, button.y) << "above the skills button";

  // 6. A 1280 x 800 window: the panel is anchored as its record says.
  stage->resizeWindow(1280, 800);
  stage->runFrames(2, FRAME_MS);
  EXPECT_EQ(panel(2)->image->get_x(), 102);
  const auto wideShot = keep("tutorial-map-learn-new-skills-1280.png");
  const auto wide = sight(*wideShot, *panel(2));
  EXPECT_GT(wide.share, 0.5) << "the panel's picture";

  // 7. Full screen on a 16:9 desktop: the map stands centred between wooden
  // sides, and the panel, with the button, stays on the map: its picture
  // and its texts end inside the map's picture, not on the wood beside it.
  app::Main::config["full_screen"] = true;
  app::Main::UpdateResolution();
  stage->runFrames(2, FRAME_MS);
  const auto fullShot = keep("tutorial-map-learn-new-skills-1920.png");
  ASSERT_EQ(fullShot->width(), 1920);
  {
    const auto mapPicture = map->m_back->getChildAt(0);
    const auto mapBox = mapPicture->getBounds(map->m_back.get());
    const auto mapLeft = probe::toPixels(onStage(map->m_back->localToGlobal({mapBox.x, mapBox.y})));
    const auto mapRight =
        probe::toPixels(onStage(map->m_back->localToGlobal({mapBox.right(), mapBox.bottom()})));
    const auto& view = *panel(2)->imageTutorView;
    for (int i = 0; i < view.get_numChildren(); ++i) {
      const auto child = view.getChildAt(i);
      auto box = child->getBounds(child.get());
      // A text's picture keeps room round its lines for glows: its lines.
      if (auto* field = dynamic_cast<veltmark::graphic::VltTextFieldNME*>(child.get())) {
        field->measureText();
        const double hd = field->get_hdScale() > 0 ? field->get_hdScale() : 1;
        const double inset = std::floor(field->get_textRealWidth() * 0.25 + field->c_margin + 0.5);
        box = {inset * hd, std::floor(field->c_margin + 0.5) * hd, field->get_textRealWidth() * hd,
               field->get_textRealHeight() * hd};
      }
      const auto from = probe::toPixels(onStage(child->localToGlobal({box.x, box.y})));
      const auto to = probe::toPixels(onStage(child->localToGlobal({box.right(), box.bottom()})));
      EXPECT_GE(std::min(from.x, to.x), mapLeft.x - 1) << "piece " << i << " of the panel";
      EXPECT_LE(std::max(from.x, to.x), mapRight.x + 1) << "piece " << i << " of the panel";
    }
  }
  app::Main::config["full_screen"] = false;
  app::Main::UpdateResolution();
  stage->runFrames(2, FRAME_MS);

  // The skills button: the panel shrinks away and the step is saved at once.
  int pressed = 0;
  tutorials().signalMapSkillButton.addSlot(veltmark::signal::VltSlot<>::closure([&] { ++pressed; }));
  click(map->m_btnSkills->get_image());
  EXPECT_EQ(pressed, 1);
  ASSERT_TRUE(runUntil([&] { return tutorials().checkShowed(2); }, 30));
  stage->runFrames(2, FRAME_MS);
  const auto goneShot = keep("tutorial-map-skills-pressed.png");
  EXPECT_FALSE(probe::stillShows(*goneShot, wide)) << "the panel has gone";
  EXPECT_EQ(savedShowed(), (std::vector<std::int32_t>{2}));

  // The skills screen the button opened leaves by its OK button; started
  // again on that slot, the step is not made.
  std::shared_ptr<ScreenSkills> skills;
  ASSERT_TRUE(runUntil([&] {
    return (skills = std::dynamic_pointer_cast<ScreenSkills>(top())) &&
           skills->state == app::GameScreen::STATE_READY && !game().transitionOn;
  }));
  click(skills->m_btnOk->get_image());
  ASSERT_TRUE(runUntil([&] { return top() == map && !game().transitionOn; }));
  click(map->m_btnQuit->get_image());
  map = openSlot();
  ASSERT_TRUE(map);
  EXPECT_EQ(tutorials().getTutorialIds(), (std::vector<std::int32_t>{1, 3, 4, 5, 7, 8, 9, 10, 11}));
}

}  // namespace
}  // namespace gui::tutorial_capture
