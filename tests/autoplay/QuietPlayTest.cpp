// A play of the program tells of no art missing: it shows nothing, but the
// mission still builds its views, and every picture they ask for must come
// from somewhere, the placeholder at least. Nor does it print the lines the
// game writes to its log.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

// The program's standard error over one play (its standard output dropped).
std::string errorsOfPlay(const std::string& arguments) {
  // Appended in place: GCC 12 takes a chain of + over the baked folders for a
  // copy out of bounds at some lengths of the checkout's path.
  std::string command = "'";
  command += AUTOPLAY_PROGRAM;
  command += "' ";
  command += arguments;
  command += " --assets '";
  command += VELTMARK_ASSET_DIR;
  command += "' 2>&1 >/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe) return "(the program did not start)";
  std::string text;
  std::array<char, 4096> buffer{};
  while (std::fgets(buffer.data(), buffer.size(), pipe.get()) != nullptr) text += buffer.data();
  return text;
}

TEST(QuietPlay, ANightPlayFindsEveryPictureItAsksFor) {
  // The idle player loses the first level in a few waves: a short play that
  // still builds the map, its darkness and the HUD.
  const std::string errors = errorsOfPlay("--level 1 --mode night --player nothing");
  EXPECT_EQ(errors.find("no resource"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("ground art of width or height 0"), std::string::npos) << errors;
  // The lines written for the game's log, such as the night's darkness being
  // laid, stay off the terminal.
  EXPECT_EQ(errors.find("initSpotLayer"), std::string::npos) << errors;
}

}  // namespace
