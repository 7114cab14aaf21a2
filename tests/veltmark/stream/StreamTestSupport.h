/*
 * Helpers for the stream tests: a reader of hex byte strings, and a fixture that gives each test
 * its own folder and points the user storage into it.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Storage.h"

namespace veltmark::stream::testing {

// "00 01 FF" -> {0x00, 0x01, 0xFF}
inline std::vector<std::uint8_t> hex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (char c : text) {
    if (c == ' ') continue;
    digits.push_back(c);
    // A byte is complete after two digits; a single digit left at the end is dropped.
    if (digits.size() == 2) {
      bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits, nullptr, 16)));
      digits.clear();
    }
  }
  return bytes;
}

// A fresh folder for files and the user storage, removed afterwards.
class TemporaryFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veltmark-stream-XXXXXX").string();
    // mkdtemp fills in the X characters in place, so pattern names the real folder only after this
    // call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_folder = pattern;
    platform::setUserStorageFolder(m_folder / "user");
  }
  void TearDown() override {
    platform::setUserStorageFolder({});
    // With an error_code a failed removal does not throw.
    std::error_code error;
    std::filesystem::remove_all(m_folder, error);
  }

  const std::filesystem::path& folder() const { return m_folder; }

 private:
  std::filesystem::path m_folder;
};

}  // namespace veltmark::stream::testing
