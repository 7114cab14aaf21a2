// A tower built through the build window by the stage's own mouse events:
// the pointer device and the HUD's icons hear the same injected presses the
// player's mouse would make.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/MouseDeviceControl.h"
#include "hud/HudFixture.h"
#include "hud/item/HWCompleteSmartIcon.h"
#include "hud/item/HWConfirmIcon.h"
#include "hud/item/HWSmartIcon.h"
#include "hud/item/IconAndText.h"
#include "hud/win/BuildHudWindow.h"
#include "media/MediaLock.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundConst.h"
#include "veltmark/core/parameter/Parameter.h"
#include "veltmark/graphic/IVltTextField.h"
#include "veltmark/signal/VltSlot.h"
#include "veltmark/tdengine/actor/Tower.h"

namespace hud::test {
namespace {

using media::testing::RecordingSoundManager;
using veltmark::core::create;

// The free upland of the field's top-left corner.
constexpr int SPOT_COL = 9;
constexpr int SPOT_ROW = 4;

// The field's options with a media lock that answers false at each call; the click counts below
// rely on sounds getting through.
MissionRunnerOptions withSounds() {
  MissionRunnerOptions options = HudMission::fieldOptions();
  options.mediaLock = [] { return false; };
  return options;
}

// Runs a mission whose pointer device listens to the stage. An injected event reaches the device,
// which is processed ahead of each frame, and the mission then acts on it in that frame. Sounds
// and placed towers are recorded for the checks.
class BuildByInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // The static sound constants are set up before the mission and destroyed after it, so they
    // exist for its whole life.
    media::SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
    hud = std::make_unique<HudMission>(withSounds());
    mouse = create<app::MouseDeviceControl>(hud->runner().visualManager()->root);
    hud->runner().def().deviceControl = mouse;
    // Runs ahead of the frame, so a press injected between two frames already counts in the next
    // one.
    hud->runner().beforeFrame = [this](MissionRunner&) { mouse->process(HudMission::TICK); };
    hud->mission().signalTowerPlacedOnMap.addSlot(
        veltmark::signal::VltSlot<veltmark::tdengine::Tower*>::closure(
            [this](veltmark::tdengine::Tower* tower) { built.push_back(tower->get_def()->subName); }));
    hud->runner().frame();
  }
  // The mission goes first, because it holds the mouse as its device and its frame hook calls it.
  void TearDown() override {
    hud.reset();
    mouse->dispose();
    media::SoundConst::destroy();
  }

  // A press and a release at a stage point, a frame after each.
  void click(double x, double y) {
    // The move comes before the press, so the pointer is already over its target when the button
    // goes down.
    hud->stage().injectMouseMove(x, y);
    hud->stage().injectMouseButton(true, 0, x, y);
    hud->runner().frame();
    hud->stage().injectMouseButton(false, 0, x, y);
    hud->runner().frame();
  }
  void click(const platform::display::Point& point) { click(point.x, point.y); }

  platform::display::Point stagePointOf(const item::HWCompleteSmartIcon& button) {
    return button.image->localToGlobal({0, 0});
  }
  // Counts sound 101 on the interface's manager since the start of the test; the record is not
  // emptied between clicks.
  int clicks() const {
    const std::vector<int> ids = gui->ids();
    return static_cast<int>(std::count(ids.begin(), ids.end(), 101));
  }
  // An icon without text gives an empty string, so a comparison with a price fails plainly instead
  // of reading through a null pointer.
  static std::string labelOf(const item::HWIcon& icon) {
    return icon.icText ? icon.icText->textField()->get_text() : std::string();
  }

  std::shared_ptr<RecordingSoundManager> gui = create<RecordingSoundManager>();
  std::shared_ptr<RecordingSoundManager> game = create<RecordingSoundManager>();
  std::unique_ptr<HudMission> hud;
  std::shared_ptr<app::MouseDeviceControl> mouse;
  std::vector<std::string> built;
};

TEST_F(BuildByInput, AClickOnAFreeSpotOpensTheWindowAndTwoOnTheDenIconBuildIt) {
  mission::Mission& mission = hud->mission();
  // The half added to each index aims at the middle of the tile: (9.5, 4.5).
  ASSERT_TRUE(mission.checkNearCellForBuildTower(SPOT_COL + 0.5, SPOT_ROW + 0.5, "denTower"));
  win::BuildHudWindow& window = *hud->manager().winBuild;

  click(hud->tileCentre(SPOT_COL, SPOT_ROW));
  ASSERT_TRUE(window.isShowed()) << "a free spot opens the build window";
  EXPECT_EQ(hud->manager().curWindow.get(), &window);
  EXPECT_NE(hud->manager().buildMask, 0);
  const struct {
    // A pointer to member lets one loop check all three buttons of the window.
    std::shared_ptr<item::HWCompleteSmartIcon> win::BuildHudWindow::*button;
    const char* race;
  } offers[] = {{&win::BuildHudWindow::butGreen, "Orcs"},
                {&win::BuildHudWindow::butBlue, "Undead"},
                {&win::BuildHudWindow::butRed, "Demons"}};
  for (const auto& offer : offers) {
    const auto& button = window.*offer.button;
    // Hidden offers are skipped, as their labels are not on show.
    if (!button->image->get_visible()) continue;
    EXPECT_EQ(labelOf(*button->smartIcon), std::to_string(mission.getTowerCost(offer.race))) << offer.race;
  }
  ASSERT_TRUE(window.butGreen->image->get_visible()) << "the upland takes a den";
  const int price = mission.getTowerCost("Orcs");
  const double gold = mission.get_gold();
  // Copied while the window is open, because the tower is looked up by this cell after it has
  // closed.
  const int cellCol = window.col;
  const int cellRow = window.row;

  click(stagePointOf(*window.butGreen));
  EXPECT_TRUE(window.butGreen->get_selected()) << "the first tap selects the den";
  EXPECT_TRUE(window.butGreen->m_iconConfirm->image->get_visible()) << "its confirm mark shows";
  EXPECT_TRUE(window.butGreen->m_iconConfirm->get_enable());
  EXPECT_EQ(labelOf(*window.butGreen->m_iconConfirm), std::to_string(price));
  EXPECT_TRUE(hud->hints().IsVisible(GameHints::HUD_HINT_TOWER_L)) << "the tower hint";
  // The count covers the whole test so far: opening the window and selecting the den make one
  // click between them.
  EXPECT_EQ(clicks(), 1);
  EXPECT_TRUE(built.empty());

  click(stagePointOf(*window.butGreen));
  ASSERT_EQ(built, std::vector<std::string>{"denTower"});
  // Takes the last object in the cell as the new tower. The assertion above ends the test first if
  // nothing was built.
  const auto tower =
      mission.getActorByMapObject(mission.get_map()->getObjectsInTile(cellCol, cellRow).back().get());
  ASSERT_TRUE(tower) << "the tower stands on the window's cell";
  EXPECT_EQ(mission.get_gold(), gold - price);
  EXPECT_FALSE(window.isShowed());
  EXPECT_EQ(hud->manager().buildMask, 0);
  EXPECT_EQ(clicks(), 1) << "confirming makes no click";
  // The release frame after the command ran locked.
  EXPECT_TRUE(hud->root().get_deviceLock());
}

TEST_F(BuildByInput, WithTooLittleGoldTheMarkStaysDisabledAndNothingIsBuilt) {
  mission::Mission& mission = hud->mission();
  const int price = mission.getTowerCost("Orcs");
  // One gold short, the closest amount that must still be refused.
  hud->manager().get_goldParameter()->set_value(price - 1);
  ASSERT_EQ(mission.get_gold(), price - 1);
  win::BuildHudWindow& window = *hud->manager().winBuild;

  click(hud->tileCentre(SPOT_COL, SPOT_ROW));
  ASSERT_TRUE(window.isShowed());
  EXPECT_FALSE(window.butGreen->isEnable());
  click(stagePointOf(*window.butGreen));
  // A button that is not enabled can still be selected, which shows the player the price; only the
  // confirming tap is refused.
  ASSERT_TRUE(window.butGreen->get_selected());
  EXPECT_FALSE(window.butGreen->m_iconConfirm->get_enable()) << "the mark shows disabled";
  click(stagePointOf(*window.butGreen));
  EXPECT_TRUE(built.empty());
  // The second tap neither builds nor clears the selection, and the gold below stays as it was
  // set.
  EXPECT_TRUE(window.butGreen->get_selected()) << "a disabled mark ignores the tap";
  EXPECT_EQ(mission.get_gold(), price - 1);
}

}  // namespace
}  // namespace hud::test
