#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "BuildingMission.h"
#include "RecordingViewManager.h"
#include "media/MediaLock.h"
#include "media/RecordingSoundManager.h"
#include "media/SoundConst.h"
#include "mission/Mission.h"
#include "veltmark/actor/database/ActorsDataBase.h"
#include "veltmark/tdengine/actor/Building.h"
#include "veltmark/tdengine/actor/Item.h"
#include "veltmark/tdengine/actor/Obstacle.h"
#include "veltmark/tdengine/actor/Projectile.h"

// The fixture of the building, item and obstacle views' tests: the mission of
// BuildingMission.h, a view manager that records what it is asked for, and
// sound managers that record what is played.
namespace actorview::testing {

class BuildingWorldTest : public ::testing::Test {
 protected:
  // One tick of the mission.
  static constexpr double STEP = 1.0 / 30;

  BuildingWorldTest() {
    media::MediaLock::bind({});
    media::SoundConst::create(std::make_shared<media::SoundRouter>(gui, game));
  }
  ~BuildingWorldTest() override {
    world->dispose();
    media::SoundConst::destroy();
  }

  template <class T>
  std::shared_ptr<T> make(const std::string& type, const std::string& subName, double x = 5, double y = 7) {
    auto actor = std::dynamic_pointer_cast<T>(world->createActor(type, subName));
    if (!actor) throw std::runtime_error("no " + type + " " + subName);
    actor->setPosition(x, y, 0);
    return actor;
  }
  std::shared_ptr<veltmark::tdengine::Building> makeBuilding(const std::string& subName, double x = 5,
                                                             double y = 7) {
    return make<veltmark::tdengine::Building>("building", subName, x, y);
  }
  std::shared_ptr<veltmark::tdengine::Item> makeItem(const std::string& subName, double x = 5, double y = 7) {
    return make<veltmark::tdengine::Item>("item", subName, x, y);
  }
  std::shared_ptr<veltmark::tdengine::Projectile> makeProjectile(const std::string& subName) {
    return make<veltmark::tdengine::Projectile>("projectile", subName);
  }

  // One seize step as the mission takes it: a structure point less, then the
  // building's step turns it into its next level.
  void seize(veltmark::tdengine::Building& building) {
    building.seize();
    building.process(STEP);
  }

  // The game sounds played since the last call.
  std::vector<int> takeSounds() {
    std::vector<int> ids = game->ids();
    game->plays.clear();
    return ids;
  }

  mission::test::MissionProgress progress;
  std::shared_ptr<media::testing::RecordingSoundManager> gui =
      veltmark::core::create<media::testing::RecordingSoundManager>();
  std::shared_ptr<media::testing::RecordingSoundManager> game =
      veltmark::core::create<media::testing::RecordingSoundManager>();
  std::shared_ptr<mission::Mission> world = makeBuildingMission(progress);
  std::shared_ptr<RecordingViewManager> manager = veltmark::core::create<RecordingViewManager>();
};

}  // namespace actorview::testing
