// contentcheck [--all-levels] <defs folder> [art catalogue]: lists every
// fault of the game's definition files and levels, one a line; exits 1 when
// there is any. With --all-levels a level without its files is a fault too.
#include <iostream>
#include <string>
#include <vector>

#include "contentcheck/ContentCheck.h"

namespace {
const char* const USAGE = "usage: contentcheck [--all-levels] <defs folder> [art catalogue]";
}

int main(int argc, char** argv) {
  contentcheck::CheckOptions options;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--all-levels") {
      options.allLevels = true;
    } else {
      arguments.emplace_back(argv[i]);
    }
  }
  if (arguments.empty() || arguments.size() > 2) {
    std::cerr << USAGE << "\n";
    return 2;
  }
  options.artCatalogue = arguments.size() == 2 ? arguments[1] : VELTMARK_ART_CATALOGUE;
  const auto faults = contentcheck::checkContent(arguments[0], options);
  for (const contentcheck::Fault& fault : faults) std::cout << fault.text() << "\n";
  return faults.empty() ? 0 : 1;
}
