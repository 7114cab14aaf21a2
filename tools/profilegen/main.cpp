// profilegen SLOT LEVELS [--night]: writes a profile into a slot of the
// per-user folder (the game's own, or VELTMARK_USER_DIR) in which the first
// LEVELS levels are won with three marks by day (and by night with
// --night), with the experience of a player who won them and every card the
// game opens by itself already seen (WonProfile.h). A test tool: it opens
// the later levels to play them in a window as a person would.
#include <cstdlib>
#include <iostream>
#include <string>

#include "WonProfile.h"
#include "ids/APPLICATION_ID.h"
#include "platform/Storage.h"
#include "progress/Profile.h"
#include "progress/ProfileHelper.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: profilegen SLOT(1-3) LEVELS(0-24) [--night]\n";
    return 2;
  }
  const int slot = std::atoi(argv[1]);
  const int levels = std::atoi(argv[2]);
  const bool night = argc > 3 && std::string(argv[3]) == "--night";
  if (slot < 1 || slot > 3 || levels < 0 || levels > 24) {
    std::cerr << "profilegen: the slot is 1 to 3 and the levels 0 to 24\n";
    return 2;
  }
  platform::setApplicationName(ids::APPLICATION_ID::FOLDER_NAME);
  const auto profile = profilegen::makeWonProfile(levels, night);
  profile->path = progress::ProfileHelper::SLOTS[slot - 1];
  const auto result = progress::ProfileHelper::saveProfile(profile);
  if (!result.ok) {
    std::cerr << "profilegen: " << result.reason << "\n";
    return 1;
  }
  std::cout << "profilegen: " << profile->path << " written, " << levels << " levels won\n";
  return 0;
}
