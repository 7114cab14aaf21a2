#pragma once

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "contentcheck/ContentCheck.h"

// The actor views' names (ViewNames.txt beside this file) as vocabulary of
// the content checker, until the views carry their own tables.
namespace contentcheck::test {

inline const char* const VIEW_NAMES_SOURCE = "actor views";

// Throws for a file that cannot be read or a line that is not "kind name".
inline std::vector<WantedName> viewVocabulary(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(path + " cannot be read");
  std::vector<WantedName> names;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.empty() || line.front() == '#') continue;
    std::istringstream fields(line);
    WantedName wanted;
    std::string extra;
    if (!(fields >> wanted.kind >> wanted.name) || (fields >> extra))
      throw std::runtime_error(path + ":" + std::to_string(number) + ": not \"kind name\"");
    wanted.source = VIEW_NAMES_SOURCE;
    names.push_back(wanted);
  }
  return names;
}

}  // namespace contentcheck::test
