#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <cmath>

namespace tutorial {

TutorialManager::TutorialManager(progress::Profile* profile)
    : signalLockCommand(std::make_unique<veltmark::signal::VltSignal2<std::int32_t, bool>>()),
      signalMapLayer(std::make_unique<veltmark::signal::VltSignal2<ViewPtr, ViewManagerPtr>>()),
      signalMapRank(std::make_unique<veltmark::signal::VltSignal1<std::int32_t>>()),
      signalMapPlayLevel(std::make_unique<veltmark::signal::VltSignal2<std::int32_t, bool>>()),
      signalMapSkillButton(std::make_unique<veltmark::signal::VltSignal0>()),
      m_profile(profile) {
  using namespace veltmark::signal;
  signalMissionLayer = std::make_unique<VltSignal3<ViewPtr, ViewManagerPtr, ViewPtr>>();
  signalMissionTowerBuilded = std::make_unique<VltSignal2<veltmark::tdengine::Tower*, std::int32_t>>();
  signalMissionAttack = std::make_unique<VltSignal1<std::int32_t>>();
  signalMissionLetter = std::make_unique<VltSignal2<std::string, bool>>();
  signalMissionNewSpell = std::make_unique<VltSignal1<std::string>>();
  signalMissionSpellUse = std::make_unique<VltSignal1<std::string>>();
  signalMissionGrandSpell = std::make_unique<VltSignal0>();
  signalStatisticLayer = std::make_unique<VltSignal2<ViewPtr, ViewManagerPtr>>();
}

bool TutorialManager::isShowed(std::int32_t stepId) const {
  return std::find(m_showed.begin(), m_showed.end(), stepId) != m_showed.end();
}

void TutorialManager::addShowed(std::int32_t stepId) {
  if (!isShowed(stepId)) m_showed.push_back(stepId);
}

nlohmann::json TutorialManager::serializeMap() const {
  nlohmann::json map = nlohmann::json::object();
  map[KEY_SHOWED] = m_showed;
  return map;
}

void TutorialManager::deserializeMap(const nlohmann::json& map) {
  const nlohmann::json* list = veltmark::core::mapvalue::find(map, KEY_SHOWED);
  if (list == nullptr || !list->is_array()) return;
  m_showed.clear();
  for (const nlohmann::json& entry : *list) {
    if (!entry.is_number()) continue;
    const double v = entry.get<double>();
    addShowed(veltmark::core::mapvalue::toInt32(std::isnan(v) ? 0.0 : v));
  }
}

void TutorialManager::customDispose() {
  veltmark::signal::disposeSignal(signalStatisticLayer);
  veltmark::signal::disposeSignal(signalMissionGrandSpell);
  veltmark::signal::disposeSignal(signalMissionSpellUse);
  veltmark::signal::disposeSignal(signalMissionNewSpell);
  veltmark::signal::disposeSignal(signalMissionLetter);
  veltmark::signal::disposeSignal(signalMissionAttack);
  veltmark::signal::disposeSignal(signalMissionTowerBuilded);
  veltmark::signal::disposeSignal(signalMissionLayer);
  veltmark::signal::disposeSignal(signalMapSkillButton);
  veltmark::signal::disposeSignal(signalMapPlayLevel);
  veltmark::signal::disposeSignal(signalMapRank);
  veltmark::signal::disposeSignal(signalMapLayer);
  veltmark::signal::disposeSignal(signalLockCommand);
  m_profile = nullptr;
  VltDisposableObject::customDispose();
}

}  // namespace tutorial
