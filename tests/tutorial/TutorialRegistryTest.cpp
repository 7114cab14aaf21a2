/*
 * Checks how the manager makes, holds, completes and drops its steps, and how the completed list
 * is saved. Ids already in the list are left out at registration, and completing a step disposes
 * it, records its id and calls for a save. Further tests cover the data records, a completion in
 * the middle of a tick and the manager's disposal. The last one takes the list through a profile
 * written to a store in memory and loaded again.
 */
#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"
#include "support/MemoryProfileStore.h"
#include "tutorial/ITutorial.h"
#include "tutorial/steps/TutorialMapStartHere.h"
#include "veltmark/core/VltBaseObject.h"

namespace tutorial::test {
namespace {

using Ids = std::vector<std::int32_t>;

class TutorialRegistryTest : public TutorialFixture {};

TEST_F(TutorialRegistryTest, RegistrationMakesTheStepsNotCompleted) {
  struct Case {
    std::string showed;
    Ids live;
  };
  const std::vector<Case> cases = {
      {"[]", {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}},
      {"[1, 2]", {3, 4, 5, 7, 8, 9, 10, 11}},
      {"[1, 3]", {2, 4, 5, 7, 8, 9, 10, 11}},
      // Ids without a step (6, 12) change nothing.
      {"[6, 12, 11, 10, 9, 8, 7, 5, 4, 3, 2, 1]", {}},
  };
  // One manager runs all the cases, so registering must also drop live steps the new list names:
  // from the second case to the third, step 2 is made and step 3 goes.
  for (const Case& c : cases) {
    manager->deserializeMap(nlohmann::json{{"showed", nlohmann::json::parse(c.showed)}});
    manager->registerTutorials();
    EXPECT_EQ(manager->getTutorialIds(), c.live) << c.showed;
  }
}

TEST_F(TutorialRegistryTest, SetCompletedDisposesSavesAndRecordsOnce) {
  manager->registerTutorials();
  // Holding the pointer keeps the step readable after the manager lets go of it.
  const auto step5 = manager->getTutorial(5);
  manager->setCompleted(5);
  EXPECT_TRUE(std::dynamic_pointer_cast<veltmark::core::VltBaseObject>(step5)->get_disposed());
  EXPECT_EQ(manager->getTutorial(5), nullptr);
  EXPECT_EQ(saves, 1);
  manager->setCompleted(5);
  // A second completion saves again, though the step is gone and the list still holds 5 once.
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(manager->serializeMap(), nlohmann::json::parse(R"({"showed":[5]})"));
  // Completed steps are not made again, one by one or all at once.
  manager->registerTutorial(5);
  EXPECT_EQ(manager->getTutorial(5), nullptr);
  manager->registerTutorials();
  EXPECT_EQ(manager->getTutorialIds(), (Ids{1, 2, 3, 4, 7, 8, 9, 10, 11}));
}

TEST_F(TutorialRegistryTest, RegisterTutorialMakesOnlyStepIdsNotYetLive) {
  // None of these ids has a step, and asking for one is no error.
  for (const std::int32_t id : {6, 0, 12, -1}) manager->registerTutorial(id);
  EXPECT_TRUE(manager->getTutorialIds().empty());
  manager->registerTutorial(3);
  const auto step3 = manager->getTutorial(3);
  manager->registerTutorial(3);
  // The same pointer shows that a live step is kept, with its state, rather than made anew.
  EXPECT_EQ(manager->getTutorial(3), step3);
  manager->disposeTutorial(3);
  // The second call finds no step and does nothing.
  manager->disposeTutorial(3);
  EXPECT_TRUE(manager->getTutorialIds().empty());
}

TEST_F(TutorialRegistryTest, TableRecordsOfTheSteps) {
  // The records can be read without any step being registered.
  const nlohmann::json* meteor = manager->getTutorialData(11);
  ASSERT_NE(meteor, nullptr);
  EXPECT_EQ(meteor->at("name"), "MISSION_1_NEW_SPELL_METEOR");
  EXPECT_EQ(manager->getTutorialData(14), nullptr);
  EXPECT_EQ(manager->getTitleData(), nullptr);
  EXPECT_EQ(manager->getInfoData(), nullptr);
  for (const std::int32_t id : TutorialManager::STEP_ORDER)
    EXPECT_NE(manager->getTutorialData(id), nullptr) << id;
}

// A step that completes itself on its first tick, disposing itself through
// the manager in the middle of the manager's walk.
class SelfCompleting : public veltmark::core::VltBaseObject, public virtual ITutorial {
 public:
  SelfCompleting(TutorialManager& manager, std::int32_t id, std::vector<std::int32_t>& ticks)
      : m_manager(manager), m_id(id), m_ticks(ticks) {}
  void resize() override {}

 protected:
  void customProcess(double) override {
    m_ticks.push_back(m_id);
    m_manager.setCompleted(m_id);
    // Still valid after its own disposal.
    m_ticks.push_back(get_disposed() ? -m_id : m_id);
  }

 private:
  TutorialManager& m_manager;
  std::int32_t m_id;
  std::vector<std::int32_t>& m_ticks;
};

TEST_F(TutorialRegistryTest, AStepCompletingMidTickLeavesTheOthersTicked) {
  manager->registerTutorials();
  // Step 1's panel shrinks away: it completes during a tick, while the
  // steps after it in the walk are still to be ticked.
  const auto layer = newLayer();
  // Rank 2 gives both step 1 and step 2 a panel, so there is a step to complete and one behind it
  // to watch.
  mapLayer(layer, 2);
  playLevel(1);
  skillsLayer(newLayer());
  // Twelve ticks shrink panel 1; the completion falls inside one of these fourteen walks over the
  // steps.
  tick(14);
  EXPECT_TRUE(manager->checkShowed(1));
  // Step 2 (made after step 1) was ticked all along: its panel stands.
  ASSERT_TRUE(panel(2));
  // Scale 1 is full size; a step that missed its ticks would not have grown to it.
  EXPECT_EQ(panel(2)->get_scale(), 1);
  EXPECT_EQ(panel(3)->get_scale(), 1);
}

TEST_F(TutorialRegistryTest, TheManagersDisposalDropsStepsAndSignals) {
  manager->registerTutorials();
  // Taken before the disposal, after which the manager no longer gives the step out.
  const auto step = manager->getTutorial(1);
  // TearDown disposes the same manager again, so a repeated call has to be harmless.
  manager->dispose();
  EXPECT_TRUE(std::dynamic_pointer_cast<veltmark::core::VltBaseObject>(step)->get_disposed());
  EXPECT_TRUE(manager->signalMapLayer.isDisposed());
  EXPECT_TRUE(manager->signalStatisticLayer.isDisposed());
  EXPECT_TRUE(manager->getTutorialIds().empty());
}

using CountingStore = veltmark::testing::MemoryProfileStore;

TEST_F(TutorialRegistryTest, TheCompletedListTravelsWithTheProfile) {
  const auto store = std::make_shared<CountingStore>();
  progress::ProfileHelper::setStore(store);
  const std::string slot = progress::ProfileHelper::SLOTS[1];
  {
    auto profile = veltmark::core::create<progress::Profile>();
    progress::ProfileHelper::_saveProfile(profile, slot);
    // The first save has written already, so completions are counted from here.
    const int writes = store->writes;
    auto& tutorial = *profile->tutorialManager;
    tutorial.registerTutorials();
    tutorial.setCompleted(3);
    tutorial.setCompleted(1);
    tutorial.setCompleted(3);
    // Every completion is written at once.
    EXPECT_EQ(store->writes, writes + 3);
    profile->dispose();
  }
  const auto loaded = progress::ProfileHelper::loadProfile(slot);
  ASSERT_TRUE(loaded);
  // The ids come back in the order of completion, with 3 stored once.
  EXPECT_EQ(loaded->serializeMap().at("tutman"), nlohmann::json::parse(R"({"showed":[3,1]})"));
  loaded->tutorialManager->registerTutorials();
  EXPECT_EQ(loaded->tutorialManager->getTutorialIds(), (Ids{2, 4, 5, 7, 8, 9, 10, 11}));
  // A "tutman" without "showed" leaves the list as it is.
  loaded->tutorialManager->deserializeMap(nlohmann::json::object());
  EXPECT_EQ(loaded->tutorialManager->get_showed(), (Ids{3, 1}));
  loaded->dispose();
  // The store is shared by the whole process and would otherwise stay in place for later tests.
  progress::ProfileHelper::setStore(nullptr);
}

}  // namespace
}  // namespace tutorial::test
