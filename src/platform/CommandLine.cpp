/*
 * Keeps the process's arguments in one shared list, replaced whole by each set and searched for
 * exact matches.
 */
#include "platform/CommandLine.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

std::vector<std::string>& arguments() {
  static std::vector<std::string> args;
  return args;
}

}  // namespace

void setCommandLine(int argc, const char* const* argv) {
  std::vector<std::string> args;
  // Index 0, the program name, is skipped; a null entry becomes an empty string, since std::string
  // cannot be built from null.
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i] != nullptr ? argv[i] : "");
  setCommandLine(std::move(args));
}

void setCommandLine(std::vector<std::string> args) { arguments() = std::move(args); }

const std::vector<std::string>& commandLine() { return arguments(); }

bool hasCommandLineSwitch(const std::string& name) {
  const auto& args = arguments();
  return std::find(args.begin(), args.end(), name) != args.end();
}

}  // namespace platform
