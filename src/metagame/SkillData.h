#pragma once

#include <cstdint>
#include <string>

namespace metagame {

// One level of a skill: the bonus slot it writes, its value and the two
// texts that show the value, formatted once at construction.
class SkillData {
 public:
  // Every "{1}" of the templates is replaced by param.
  SkillData(std::int32_t id, double param, const std::string& hintTemplate,
            const std::string& hintNextTemplate, double effectVal = 0);

  std::string hint;
  std::string hintNext;
  std::int32_t id = 0;
  double param = 0;
  // A second number of the level that no computation reads.
  double effectVal = 0;
};

}  // namespace metagame
