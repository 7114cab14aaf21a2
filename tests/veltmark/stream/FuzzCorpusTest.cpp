/*
 * Replays the committed corpus through the two fuzz targets as part of an ordinary test run. Each
 * test lists one folder, reads each file whole and hands its bytes to the target. A broken
 * property aborts the whole process, so it does not show up as a failed expectation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "FuzzTargets.h"
#include "platform/AtomicFile.h"

namespace veltmark::stream {
namespace {

// The corpus folder is handed over by the build.
const std::filesystem::path CORPUS = VELTMARK_STREAM_CORPUS;

std::vector<std::filesystem::path> corpusFiles(const char* target) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(CORPUS / target)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // Directory iteration has no specified order; sorting makes each run visit the inputs in the
  // same sequence.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(FuzzCorpus, TaggedValueReaderRunsEveryCorpusInput) {
  const auto files = corpusFiles("tagged_value");
  // Without a minimum, an empty folder would pass with nothing run.
  ASSERT_GE(files.size(), 10u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto bytes = platform::readWholeFile(file).value();
    EXPECT_EQ(fuzz::taggedValue(bytes.data(), bytes.size()), 0);
  }
}

TEST(FuzzCorpus, SharedObjectDecoderRunsEveryCorpusInput) {
  const auto files = corpusFiles("shared_object_text");
  ASSERT_GE(files.size(), 10u);
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    const auto bytes = platform::readWholeFile(file).value();
    EXPECT_EQ(fuzz::sharedObjectText(bytes.data(), bytes.size()), 0);
  }
}

}  // namespace
}  // namespace veltmark::stream
