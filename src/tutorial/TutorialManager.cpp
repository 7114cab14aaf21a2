/*
 * Tracks which tutorial steps are live and which are completed, and keeps the two apart: a step is
 * created only while its id is not completed, and completing it removes it and calls the save
 * hook. registerTutorials builds steps through the stepMaker hook; ticks and resizes then walk a
 * copy of the live set, since a step may remove itself during its turn. Pop-up data comes from a
 * JSON table loaded on demand. Saving covers the completed ids alone, so after loading them the
 * live steps must be registered again.
 */
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "platform/Trace.h"
#include "tutorial/ITutorial.h"
#include "tutorial/TUTORIAL_ID.h"
#include "veltmark/core/MapValue.h"

namespace tutorial {

// The order in which steps are created. SKILLS_SPEND_POINTS is left out because no step belongs to
// it.
const std::vector<std::int32_t> TutorialManager::STEP_ORDER = {
    TUTORIAL_ID::MAP_START_HERE,         TUTORIAL_ID::MAP_LEARN_NEW_SKILLS,
    TUTORIAL_ID::SKILLS_TAP_ORCS,        TUTORIAL_ID::SKILLS_TAP_UNDEAD,
    TUTORIAL_ID::SKILLS_TAP_DEMONS,      TUTORIAL_ID::SKILLS_ADDED_POINTS,
    TUTORIAL_ID::MISSION_1_BUILD_HERE,   TUTORIAL_ID::MISSION_1_ATTACK,
    TUTORIAL_ID::MISSION_1_FIRST_LETTER, TUTORIAL_ID::MISSION_1_NEW_SPELL_METEOR};

TutorialManager::TutorialManager(progress::Profile* profile) : m_profile(profile) {}

TutorialManager::~TutorialManager() = default;

// Both hooks are optional: without them the experience reads 0 and completing a step saves
// nothing.
void TutorialManager::setProfileHooks(std::function<std::int32_t()> xp, std::function<void()> save) {
  m_profileXp = std::move(xp);
  m_saveProfile = std::move(save);
}

std::int32_t TutorialManager::getProfileXp() const { return m_profileXp ? m_profileXp() : 0; }

bool TutorialManager::isShowed(std::int32_t stepId) const {
  return std::find(m_completed.begin(), m_completed.end(), stepId) != m_completed.end();
}

// Keeps the list free of repeats, however often a step reports itself.
void TutorialManager::addShowed(std::int32_t stepId) {
  if (!isShowed(stepId)) m_completed.push_back(stepId);
}

// --- live steps -----------------------------------------------------------------

std::shared_ptr<ITutorial> TutorialManager::makeStep(std::int32_t id) {
  return stepMaker ? stepMaker(*this, id) : nullptr;
}

// Disposing first means a repeated call rebuilds every open step afresh.
void TutorialManager::registerTutorials() {
  disposeTutorials();
  for (const std::int32_t id : STEP_ORDER) registerTutorial(id);
}

void TutorialManager::registerTutorial(std::int32_t id) {
  // The check for a live id comes before the step is made; otherwise emplace would refuse the
  // duplicate and drop it without a dispose call.
  if (get_disposed() || isShowed(id) || m_tutorials.contains(id)) return;
  // A null step is never stored, so the loops over the map need no null test.
  if (auto step = makeStep(id)) m_tutorials.emplace(id, std::move(step));
}

void TutorialManager::disposeTutorials() {
  // Taken out first: a step's disposal may reach back into the manager.
  auto steps = std::exchange(m_tutorials, {});
  for (auto& [id, step] : steps) step->dispose();
}

void TutorialManager::disposeTutorial(std::int32_t id) {
  const auto found = m_tutorials.find(id);
  if (found == m_tutorials.end()) return;
  // This owner keeps the step alive past the erase. Erasing before disposing makes a nested call
  // for the same id find nothing and return.
  const std::shared_ptr<ITutorial> step = found->second;
  m_tutorials.erase(found);
  step->dispose();
}

void TutorialManager::setCompleted(std::int32_t id) {
  // A step completes itself and may again from its own disposal: the id is
  // recorded once.
  addShowed(id);
  // Runs after the id is recorded, so a registration attempted during the disposal is refused, and
  // before the save below.
  disposeTutorial(id);
  if (m_saveProfile) m_saveProfile();
}

std::shared_ptr<ITutorial> TutorialManager::getTutorial(std::int32_t id) const {
  const auto found = m_tutorials.find(id);
  return found == m_tutorials.end() ? nullptr : found->second;
}

std::vector<std::int32_t> TutorialManager::getTutorialIds() const {
  std::vector<std::int32_t> ids;
  for (const auto& [id, step] : m_tutorials) ids.push_back(id);
  return ids;
}

// Copies shared owners, so the map may change while a caller walks the result.
std::vector<std::shared_ptr<ITutorial>> TutorialManager::snapshot() const {
  std::vector<std::shared_ptr<ITutorial>> steps;
  steps.reserve(m_tutorials.size());
  for (const auto& [id, step] : m_tutorials) steps.push_back(step);
  return steps;
}

void TutorialManager::customProcess(double dt) {
  // The shared owners of the snapshot keep a step that completes, and is
  // removed, during the walk valid until its own call returns.
  for (const auto& step : snapshot()) step->process(dt);
  VltBaseObject::customProcess(dt);
}

void TutorialManager::resize() {
  for (const auto& step : snapshot()) step->resize();
}

// --- table ------------------------------------------------------------------------

const nlohmann::json& TutorialManager::tutorialsData() const {
  // Read on first use, not with every profile the title screen loads.
  if (!m_tutorialsData) {
    static const nlohmann::json none = nlohmann::json::object();
    // The empty object is returned without being cached, so a loader set later is still used.
    if (tableLoader == nullptr) return none;
    // Loaded once and then kept; replacing tableLoader afterwards has no effect.
    m_tutorialsData = std::make_unique<const nlohmann::json>(tableLoader());
  }
  return *m_tutorialsData;
}

// Id 9 is looked up under the key "9". The pointer leads into the cached table and must not
// outlive the manager.
const nlohmann::json* TutorialManager::getTutorialData(std::int32_t id) const {
  const nlohmann::json* record = veltmark::core::mapvalue::find(tutorialsData(), std::to_string(id));
  return record != nullptr && record->is_object() ? record : nullptr;
}

// Unlike a step's record, this value is not checked to be an object.
const nlohmann::json* TutorialManager::getTitleData() const {
  return veltmark::core::mapvalue::find(tutorialsData(), "titleData");
}

const nlohmann::json* TutorialManager::getInfoData() const {
  return veltmark::core::mapvalue::find(tutorialsData(), "infoData");
}

// --- saving -----------------------------------------------------------------------

nlohmann::json TutorialManager::serializeMap() const {
  nlohmann::json map = nlohmann::json::object();
  map[KEY_SHOWED] = m_completed;
  return map;
}

void TutorialManager::deserializeMap(const nlohmann::json& map) {
  const nlohmann::json* list = veltmark::core::mapvalue::find(map, KEY_SHOWED);
  // A missing or malformed list leaves both completed ids and live steps as they were.
  if (list == nullptr || !list->is_array()) return;
  // Must precede the clear: a step that completes during its disposal adds its id to the old list,
  // which is then discarded.
  disposeTutorials();
  m_completed.clear();
  for (const nlohmann::json& entry : *list) {
    // Accepts 7 and 7.0 but skips 7.5, text and non-finite numbers.
    const bool whole =
        entry.is_number_integer() || (entry.is_number_float() && std::isfinite(entry.get<double>()) &&
                                      std::trunc(entry.get<double>()) == entry.get<double>());
    if (!whole) {
      // The entry comes from the player's file: it may hold any bytes, and
      // the line that reports it must not fail the profile.
      platform::trace("TutorialManager.deserializeMap: skipped a completed step that is no whole number: " +
                      entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
      continue;
    }
    m_completed.push_back(veltmark::core::mapvalue::toInt32(entry.get<double>()));
  }
}

void TutorialManager::customDispose() {
  signalLockCommand.dispose();
  signalBuildSite.dispose();
  // A step that completes from its own disposal is recorded, but the profile
  // going away with its manager is not saved from here: it may be half
  // disposed already.
  m_saveProfile = nullptr;
  // The signals disposed below are still usable while the steps shut down; the two above are
  // already gone.
  disposeTutorials();
  m_profile = nullptr;
  m_profileXp = nullptr;
  signalMapLayer.dispose();
  signalMapPlayLevel.dispose();
  signalMapRank.dispose();
  signalMapSkillButton.dispose();
  signalSkillsLayer.dispose();
  signalSkillsTapSkill.dispose();
  signalSkillsTapSkillAdd.dispose();
  signalSkillsDeselectSkill.dispose();
  signalMissionLayer.dispose();
  signalMissionTowerBuilded.dispose();
  signalMissionAttack.dispose();
  signalMissionLetter.dispose();
  signalMissionNewSpell.dispose();
  signalMissionSpellUse.dispose();
  signalMissionGrandSpell.dispose();
  signalMissionTileWindow.dispose();
  signalMissionWaveCalled.dispose();
  signalMissionQuit.dispose();
  signalStatisticLayer.dispose();
  VltBaseObject::customDispose();
}

}  // namespace tutorial
