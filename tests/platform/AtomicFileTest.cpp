#include "platform/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// What stands where a file is read: the content, nothing for no file, and a
// failure that names the path and the reason for anything else (a folder
// used to read as a bare "Input/output error").
TEST(ReadWholeFile, AnswersTheContentNothingOrAFailureNamingThePathAndWhy) {
  const fs::path folder = fs::path(::testing::TempDir()) / "read_whole_file";
  fs::remove_all(folder);
  fs::create_directories(folder / "slot1.sav");
  std::ofstream(folder / "kx5-config.sav") << "{}";
  struct Case {
    const char* name;
    std::optional<std::string> content;
    const char* failure;  // a part of the message, null when none
  };
  const Case cases[] = {
      {"kx5-config.sav", std::string("{}"), nullptr},
      {"absent.sav", std::nullopt, nullptr},
      {"slot1.sav", std::nullopt, "Is a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = folder / c.name;
    try {
      const auto bytes = readWholeFile(path);
      EXPECT_EQ(c.failure, nullptr) << "no failure";
      EXPECT_EQ(bytes.has_value(), c.content.has_value());
      if (bytes && c.content) {
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), *c.content);
      }
    } catch (const std::runtime_error& error) {
      ASSERT_NE(c.failure, nullptr) << error.what();
      const std::string message = error.what();
      EXPECT_NE(message.find(path.string()), std::string::npos) << message;
      EXPECT_NE(message.find(c.failure), std::string::npos) << message;
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace platform
