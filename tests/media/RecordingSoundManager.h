#pragma once

#include <utility>
#include <vector>

#include "veltmark/core/VltBaseObject.h"
#include "veltmark/sound/ISoundManager.h"

namespace media::testing {

// A sound manager that only records what it is asked to do; every play of a
// sound id other than -1 gets the next channel id.
class RecordingSoundManager : public veltmark::core::VltBaseObject, public veltmark::sound::ISoundManager {
 public:
  double get_masterVolume() const override { return volume; }
  double set_masterVolume(double v) override {
    volume = v;
    return v;
  }
  int play(int soundId, int loop = 0) override {
    plays.emplace_back(soundId, loop);
    return soundId == -1 ? -1 : nextChannel++;
  }
  void stopAll() override { ++stopAlls; }
  void clear() override { ++clears; }
  bool hasSound(int) const override { return false; }
  void stopInstance(int instanceId) override { stops.push_back(instanceId); }

  // The sound ids played, in order, -1 included.
  std::vector<int> ids() const {
    std::vector<int> result;
    for (const auto& [id, loop] : plays) result.push_back(id);
    return result;
  }

  double volume = 1.0;
  int nextChannel = 0;
  int stopAlls = 0;
  int clears = 0;
  std::vector<std::pair<int, int>> plays;
  std::vector<int> stops;
};

}  // namespace media::testing
