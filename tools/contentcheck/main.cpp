// contentcheck <defs folder> [art catalogue]: lists every fault of the
// game's definition files, one a line; exits 1 when there is any.
#include <iostream>

#include "contentcheck/ContentCheck.h"

namespace {
const char* const USAGE = "usage: contentcheck <defs folder> [art catalogue]";
}

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << USAGE << "\n";
    return 2;
  }
  contentcheck::CheckOptions options;
  options.artCatalogue = argc == 3 ? argv[2] : VELTMARK_ART_CATALOGUE;
  const auto faults = contentcheck::checkContent(argv[1], options);
  for (const contentcheck::Fault& fault : faults) std::cout << fault.text() << "\n";
  return faults.empty() ? 0 : 1;
}
