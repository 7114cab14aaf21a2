/*
 * Connects the tutorial manager to the concrete steps and to their pop-up table.
 * installTutorialSteps stores two functions in static members of TutorialManager, one that turns a
 * step id into a step object and one that loads the table. The manager can thus create steps
 * through ITutorial without naming their classes.
 */
#include "tutorial/steps/TutorialSteps.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/base/GlobalRes.h"
#include "tutorial/TUTORIAL_ID.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/steps/TutorialMapLearnNewSkills.h"
#include "tutorial/steps/TutorialMapStartHere.h"
#include "tutorial/steps/TutorialMission1Attack.h"
#include "tutorial/steps/TutorialMission1BuildHere.h"
#include "tutorial/steps/TutorialMission1FirstLetter.h"
#include "tutorial/steps/TutorialMission1NewSpellMeteor.h"
#include "tutorial/steps/TutorialSkillsAddedPoints.h"
#include "tutorial/steps/TutorialSkillsTapRace.h"

namespace tutorial {
namespace {

// The pop-up table's id among the layout tables.
const std::string TUTORIALS_DATA = "TUTORIALS_DATA";

// An id outside the switch gives a null pointer, so a caller has to check the result. A new step
// needs a case here as well as its own class.
std::shared_ptr<ITutorial> makeStep(TutorialManager& manager, std::int32_t id) {
  // The step constructors take a pointer, and TutorialStep keeps it without owning the manager.
  TutorialManager* owner = &manager;
  switch (id) {
    case TUTORIAL_ID::MAP_START_HERE:
      return veltmark::core::create<TutorialMapStartHere>(owner);
    case TUTORIAL_ID::MAP_LEARN_NEW_SKILLS:
      return veltmark::core::create<TutorialMapLearnNewSkills>(owner);
    // The three race steps are separate classes over one base, so each has its own case even
    // though they behave alike.
    case TUTORIAL_ID::SKILLS_TAP_ORCS:
      return veltmark::core::create<TutorialSkillsTapOrcs>(owner);
    case TUTORIAL_ID::SKILLS_TAP_UNDEAD:
      return veltmark::core::create<TutorialSkillsTapUndead>(owner);
    case TUTORIAL_ID::SKILLS_TAP_DEMONS:
      return veltmark::core::create<TutorialSkillsTapDemons>(owner);
    case TUTORIAL_ID::SKILLS_ADDED_POINTS:
      return veltmark::core::create<TutorialSkillsAddedPoints>(owner);
    case TUTORIAL_ID::MISSION_1_BUILD_HERE:
      return veltmark::core::create<TutorialMission1BuildHere>(owner);
    case TUTORIAL_ID::MISSION_1_ATTACK:
      return veltmark::core::create<TutorialMission1Attack>(owner);
    case TUTORIAL_ID::MISSION_1_FIRST_LETTER:
      return veltmark::core::create<TutorialMission1FirstLetter>(owner);
    case TUTORIAL_ID::MISSION_1_NEW_SPELL_METEOR:
      return veltmark::core::create<TutorialMission1NewSpellMeteor>(owner);
    default:
      return nullptr;
  }
}

// Each call asks GlobalRes for the table again; nothing is cached here.
nlohmann::json loadTable() { return app::GlobalRes::loadDeviceData(TUTORIALS_DATA); }

}  // namespace

// Both members are static, so one call serves all managers, and calling it again just stores the
// same functions.
void installTutorialSteps() {
  TutorialManager::stepMaker = &makeStep;
  TutorialManager::tableLoader = &loadTable;
}

}  // namespace tutorial
