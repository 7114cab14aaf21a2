#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/signal/VltSignal.h"

namespace metagame {

// Which content is still locked at a point of the campaign (a mission and a
// wave), and the windows and letters that belong to that point. An update
// takes the 0-based level and wave indices; inside, the point is the mission
// number m = level + 1 and the wave number w = wave + 1 (0 before the first
// wave), and a message mark is w, or w + 0.5 on the update made when a wave
// has been finished.
class MissionRestrictions : public veltmark::core::VltBaseObject {
 public:
  // The flag of an update made when a wave has been finished.
  static constexpr std::int32_t FINISH_WAVE = 1;

  MissionRestrictions() = default;

  // Rebuilds the lock list, announces the point's messages, then dispatches
  // signalupdateRestrictions with the values given.
  void updateRestrictions(std::int32_t mission, std::int32_t wave, std::int32_t flag = 0);
  // True when no entry of the lock list equals id.
  bool checkIDAvailable(const std::string& id) const;

  // The three steps of an update, with m and w as above.
  void makeManualLock(std::int32_t m, std::int32_t w, std::int32_t flag);
  void makeRestrictions(std::int32_t m, std::int32_t w, std::int32_t flag);
  void makeMessages(std::int32_t m, std::int32_t w, std::int32_t flag);
  // Locks id when the current point is before (mission, wave): an earlier
  // mission, or the same mission at an earlier wave.
  void createLock(const std::string& id, std::int32_t mission, std::int32_t wave);
  // Appends the tower identifiers of every upgrade tier from tier up to the
  // top one, highest tier first; a tier above the top appends nothing.
  static void addLockTowerUpgrades(std::vector<std::string>& list, std::int32_t tier);

  const std::vector<std::string>& get_lockList() const { return m_lockList; }

  // Where an identifier locked at the current point opens: the first later
  // wave of this mission, else the start of the first later mission that
  // has it open (m and w as above). Nothing when it is open now or the
  // campaign never opens it.
  struct OpenPoint {
    std::int32_t mission;
    std::int32_t wave;
  };
  std::optional<OpenPoint> findOpening(const std::string& id) const;

  // (mission number, wave mark, entry code) of a window or a letter to show.
  veltmark::signal::VltSignal3<std::int32_t, double, std::string> signalShowWindow;
  veltmark::signal::VltSignal3<std::int32_t, double, std::string> signalShowLetter;
  // (level index, wave index) as the update received them.
  veltmark::signal::VltSignal2<std::int32_t, std::int32_t> signalupdateRestrictions;

  std::int32_t __saveCurMission = 0;
  std::int32_t __saveCurWave = 0;

 protected:
  void customDispose() override;

 private:
  std::vector<std::string> m_lockList;
};

}  // namespace metagame
