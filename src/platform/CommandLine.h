#pragma once

#include <string>
#include <vector>

namespace platform {

// The process's command-line arguments (without the program name), recorded
// by main so that library code can look for switches such as "-livereload".
void setCommandLine(int argc, const char* const* argv);
void setCommandLine(std::vector<std::string> arguments);
const std::vector<std::string>& commandLine();
bool hasCommandLineSwitch(const std::string& name);

}  // namespace platform
