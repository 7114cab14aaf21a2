/*
 * Checks the memory, file and shared-object streams on the primitives they have in common: bytes,
 * little-endian integers and doubles, and strings of counted 16-bit units. The memory tests fix
 * the byte layout and the bounds rules. The file tests cover append, replacement on flush and
 * failures at construction, while the shared-object tests follow bytes through flush into the
 * stored text and back. The file and store helpers bypass the streams, so that an error shared by
 * writer and reader cannot hide itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StreamTestSupport.h"
#include "platform/SharedObjectStore.h"
#include "veltmark/stream/VltStreamError.h"
#include "veltmark/stream/VltStreamFileInput.h"
#include "veltmark/stream/VltStreamFileOutput.h"
#include "veltmark/stream/VltStreamHelper.h"
#include "veltmark/stream/VltStreamMemoryInput.h"
#include "veltmark/stream/VltStreamMemoryOutput.h"
#include "veltmark/stream/VltStreamSharedObjectInput.h"
#include "veltmark/stream/VltStreamSharedObjectOutput.h"

namespace veltmark::stream {
namespace {

using testing::hex;

// Reads what is on disk at this moment; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string storedText(const std::string& name) {
  const platform::SharedObjectStore store(name);
  // The default tells a missing field from a stored empty text.
  return store.data().value("string", std::string("<none>"));
}

// Plants a field without the output stream, which lets tests store null, a number or malformed
// text.
void storeField(const std::string& name, const nlohmann::json& value) {
  platform::SharedObjectStore store(name);
  store.data()["string"] = value;
  store.flush();
}

TEST(VltStreamMemory, PrimitivesInTheDocumentedBytes) {
  VltStreamMemoryOutput output;
  output.writeInt(1);
  output.writeString("a");
  const auto bytes = output.getBytes();
  EXPECT_EQ(bytes, hex("01 00 00 00 01 00 00 00 61 00"));
  VltStreamMemoryInput input(bytes);
  EXPECT_EQ(input.readInt(), 1);
  EXPECT_EQ(input.readString(), "a");
  EXPECT_THROW(input.readByte(), VltEndOfInputError);

  VltStreamMemoryOutput mixed;
  mixed.writeByte(0x1FF);  // the low 8 bits
  mixed.writeInt(-2);
  mixed.writeDouble(-0.5);
  mixed.writeString("");
  // In order: FF is what remains of 0x1FF, FE FF FF FF is -2, the next eight bytes are -0.5 with
  // its sign and exponent byte BF last, and four zero bytes are the count of the empty string.
  EXPECT_EQ(mixed.getBytes(), hex("FF FE FF FF FF 00 00 00 00 00 00 E0 BF 00 00 00 00"));
  VltStreamMemoryInput back(mixed.getBytes());
  EXPECT_EQ(back.readByte(), 255);
  EXPECT_EQ(back.readInt(), -2);
  EXPECT_EQ(back.readDouble(), -0.5);
  EXPECT_EQ(back.readString(), "");
}

TEST(VltStreamMemory, GetBytesIsASnapshotAndWritingGoesOn) {
  VltStreamMemoryOutput output;
  output.writeInt(5);
  const auto first = output.getBytes();
  output.writeByte(7);
  const auto second = output.getBytes();
  EXPECT_EQ(first.size(), 4u);
  // The integer's 4 bytes are still there, so taking a snapshot does not clear the output.
  EXPECT_EQ(second.size(), 5u);
  EXPECT_EQ(second.back(), 7);
}

TEST(VltStreamMemory, ReadsPastTheEndFail) {
  VltStreamMemoryInput threeLeft(hex("01 02 03"));
  EXPECT_THROW(threeLeft.readInt(), VltEndOfInputError);
  VltStreamMemoryInput shortDouble(hex("01 02 03 04 05 06 07"));
  EXPECT_THROW(shortDouble.readDouble(), VltEndOfInputError);
  // A count far beyond the data fails before anything is allocated.
  VltStreamMemoryInput hugeString(hex("FF FF FF 7F 61 00"));
  // The count 0x7FFFFFFF would need almost 4 GiB of characters, but only two bytes follow.
  EXPECT_THROW(hugeString.readString(), VltEndOfInputError);
}

TEST(VltStreamMemory, ReadBytesAndWriteBytesCheckTheirBounds) {
  VltStreamMemoryInput input(hex("0A 0B 0C"));
  std::vector<std::uint8_t> into(4, 0);
  EXPECT_THROW(input.readBytes(into, -1, 1), VltOutOfBoundsError);
  EXPECT_THROW(input.readBytes(into, 0, -1), VltOutOfBoundsError);
  // Offset 3 plus 2 bytes would end at 5, beyond the 4 elements of the destination.
  EXPECT_THROW(input.readBytes(into, 3, 2), VltOutOfBoundsError);
  // The refused calls above consumed nothing, so this read still starts with 0A.
  EXPECT_EQ(input.readBytes(into, 1, 2), 2);
  EXPECT_EQ(into, hex("00 0A 0B 00"));
  EXPECT_EQ(input.readBytes(into, 0, 4), 1);  // copies what is left
  EXPECT_EQ(into[0], 0x0C);
  // At the end of the data a request for no bytes succeeds with 0, whereas asking for one byte
  // throws.
  EXPECT_EQ(input.readBytes(into, 0, 0), 0);
  EXPECT_THROW(input.readBytes(into, 0, 1), VltEndOfInputError);

  VltStreamMemoryOutput output;
  const auto source = hex("01 02 03");
  EXPECT_EQ(output.writeBytes(source, 1, 2), 2);
  EXPECT_THROW(output.writeBytes(source, 2, 2), VltOutOfBoundsError);
  EXPECT_THROW(output.writeBytes(source, -1, 1), VltOutOfBoundsError);
  // The refused writes added nothing, not even the part that was within bounds.
  EXPECT_EQ(output.getBytes(), hex("02 03"));
}

class VltStreamFile : public testing::TemporaryFolderTest {};

TEST_F(VltStreamFile, AppendKeepsWhatWasThereAndGetBytesReadsTheDisk) {
  const std::string path = (folder() / "data.bin").string();
  {
    VltStreamFileOutput first(path, false);
    first.writeByte(1);
    first.close();
  }
  VltStreamFileOutput second(path, true);
  second.writeByte(2);
  // Byte 1 came from the earlier stream and byte 2 has not been flushed explicitly, so getBytes
  // must bring pending data to the file before reading it.
  EXPECT_EQ(second.getBytes(), hex("01 02"));
  second.close();
  EXPECT_EQ(fileBytes(path), hex("01 02"));
  EXPECT_THROW(second.writeByte(3), VltStreamError);  // closed

  VltStreamFileInput input(path);
  EXPECT_EQ(input.readByte(), 1);
  EXPECT_EQ(input.readByte(), 2);
  EXPECT_THROW(input.readByte(), VltEndOfInputError);
  input.close();
  EXPECT_THROW(input.readByte(), VltStreamError);
}

TEST_F(VltStreamFile, PrimitivesRoundTripAndBadLengthsFail) {
  const std::string path = (folder() / "primitives.bin").string();
  {
    VltStreamFileOutput output(path, false);
    output.writeInt(-7);
    output.writeDouble(2.5);
    output.writeString("atlas");
    output.writeInt(0x7FFFFFFF);  // read below as a string count far beyond the file
  }                               // closed by its destructor
  VltStreamFileInput input(path);
  EXPECT_EQ(input.readInt(), -7);
  EXPECT_EQ(input.readDouble(), 2.5);
  EXPECT_EQ(input.readString(), "atlas");
  EXPECT_THROW(input.readString(), VltEndOfInputError);
}

TEST_F(VltStreamFile, ReplacingAFileIsAtomicAndOpeningCanFail) {
  const auto path = folder() / "keep.bin";
  {
    VltStreamFileOutput output(path.string(), false);
    output.writeString("old");
  }
  const auto old = fileBytes(path);
  {
    // Truncating mode: the old content stays until the new one is complete.
    VltStreamFileOutput output(path.string(), false);
    output.writeString("new content");
    // The new string is still pending here; the file changes only with the flush below.
    EXPECT_EQ(fileBytes(path), old);
    output.flush();
    EXPECT_NE(fileBytes(path), old);
  }
  // Nothing but the file itself is left in the folder.
  int entries = 0;
  // The user storage folder may stand beside the file and is left out of the count. An entry
  // beyond keep.bin would be a helper file that a flush failed to clean up.
  for (const auto& entry : std::filesystem::directory_iterator(folder()))
    entries += entry.path().filename() != "user";
  EXPECT_EQ(entries, 1);

  EXPECT_THROW(VltStreamFileInput((folder() / "missing.bin").string()), VltStreamError);
  // A folder exists and yet is no file to read or append to, so opening it must fail in both
  // directions.
  EXPECT_THROW(VltStreamFileInput(folder().string()), VltStreamError);
  EXPECT_THROW(VltStreamFileOutput((folder() / "no-folder" / "x.bin").string(), false), VltStreamError);
  EXPECT_THROW(VltStreamFileOutput(folder().string(), true), VltStreamError);
}

// Every flush replaces the file through a new file beside it, so a stream
// that could not make one fails at construction, before anything is written.
TEST_F(VltStreamFile, ConstructionFailsWhenNoFileCanBeMadeBesideTheTarget) {
  // An ordinary file takes the place of the parent folder, so nothing can be created below it.
  std::ofstream(folder() / "plain") << "not a folder";
  EXPECT_THROW(VltStreamFileOutput((folder() / "plain" / "x.bin").string(), false), VltStreamError);
  // A name that fits, with no room left for the suffix of the file beside it
  // (this fails for root too).
  const auto longName = folder() / std::string(NAME_MAX - 3, 'n');
  EXPECT_THROW(VltStreamFileOutput(longName.string(), false), VltStreamError);
  EXPECT_THROW(VltStreamFileOutput(longName.string(), true), VltStreamError);
  // The failed append must not leave an empty target behind.
  EXPECT_FALSE(std::filesystem::exists(longName));
}

TEST_F(VltStreamFile, ConstructionFailsInAReadOnlyFolder) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  const auto locked = folder() / "locked";
  std::filesystem::create_directory(locked);
  // Read and execute allow listing and entering the folder, but not creating a file in it.
  std::filesystem::permissions(locked,
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_THROW(VltStreamFileOutput((locked / "x.bin").string(), false), VltStreamError);
  // Gives write access back so that TearDown can delete whatever is inside. The check above is an
  // EXPECT, so this line runs even when it fails.
  std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

class VltStreamSharedObject : public testing::TemporaryFolderTest {};

TEST_F(VltStreamSharedObject, StoresTheDocumentedTextAndReadsItBack) {
  VltStreamSharedObjectOutput output("/kx5_settings.dat");
  output.writeBytes(hex("00 01 02"), 0, 3);
  output.flush();
  EXPECT_EQ(storedText("/kx5_settings.dat"), "s4:AAEC");

  VltStreamSharedObjectInput input("/kx5_settings.dat");
  // ASSERT stops here, because the reads below mean nothing without stored data.
  ASSERT_TRUE(input.isReady());
  std::vector<std::uint8_t> bytes(3);
  EXPECT_EQ(input.readBytes(bytes, 0, 3), 3);
  EXPECT_EQ(bytes, hex("00 01 02"));
  EXPECT_THROW(input.readByte(), VltEndOfInputError);
}

TEST_F(VltStreamSharedObject, NameNeverWrittenIsNotReady) {
  VltStreamSharedObjectInput input("never");
  EXPECT_FALSE(input.isReady());
  EXPECT_THROW(input.readByte(), VltEndOfInputError);
  // A stored null counts as not written, just like a missing name.
  storeField("null", nullptr);
  EXPECT_FALSE(VltStreamSharedObjectInput("null").isReady());
  // The temporary is destroyed at the end of this statement, so its destructor must not store
  // anything either.
  VltStreamSharedObjectOutput("untouched");  // made but never flushed
  EXPECT_FALSE(VltStreamSharedObjectInput("untouched").isReady());
  EXPECT_FALSE(std::filesystem::exists(platform::SharedObjectStore::pathFor("untouched")));
}

TEST_F(VltStreamSharedObject, EveryFlushStoresTheWholeContent) {
  VltStreamSharedObjectOutput output("twice");
  output.writeByte(0);
  output.flush();
  EXPECT_EQ(storedText("twice"), "s2:AA");
  output.writeByte(1);
  output.writeByte(2);
  output.close();
  // The bytes written since the first flush were stored by close, and the text covers all three
  // bytes, not just the last two.
  EXPECT_EQ(storedText("twice"), "s4:AAEC");
  output.writeByte(3);  // still usable after getBytes and close
  EXPECT_EQ(output.getBytes(), hex("00 01 02 03"));
  // No flush came after the fourth byte; getBytes itself stored it.
  EXPECT_EQ(storedText("twice"), "s6:AAECAw");

  VltStreamSharedObjectOutput empty("empty");
  empty.flush();
  // Flushed empty content differs from a name never written: it is stored as s0: and reads as
  // ready.
  EXPECT_EQ(storedText("empty"), "s0:");
  VltStreamSharedObjectInput emptyInput("empty");
  EXPECT_TRUE(emptyInput.isReady());
  EXPECT_THROW(emptyInput.readByte(), VltEndOfInputError);
}

TEST_F(VltStreamSharedObject, TaggedValueThroughTheStore) {
  // The numbers are doubles from the start, so they return with the same type.
  const nlohmann::json settings = {{"sound", 0.3}, {"music", 1.0}, {"speedUp", true}};
  VltStreamSharedObjectOutput output("/kx5_settings.dat");
  VltStreamHelper::serialize(settings, output);
  output.flush();
  output.close();
  VltStreamSharedObjectInput input("/kx5_settings.dat");
  ASSERT_TRUE(input.isReady());
  EXPECT_EQ(VltStreamHelper::deserialize(input), settings);
}

TEST_F(VltStreamSharedObject, TextNotInTheStoredFormIsADecodingError) {
  struct Case {
    // A json value and not a string, so that the table can also hold the number 42.
    nlohmann::json text;
    const char* why;
  };
  const Case cases[] = {
      {"s4AAEC", "colon missing"},
      {"s5:AAEC", "ends before its count"},
      {"s4:AA_C", "bad digit"},
      {"s1:A", "count that cannot be whole bytes"},
      {"t4:AAEC", "another letter"},
      {42, "not text"},
      {"s3:AAEC", "more digits than announced"},
  };
  for (const Case& c : cases) {
    storeField("bad", c.text);
    // The text is decoded during construction, so the error comes from the constructor and not
    // from a first read.
    EXPECT_THROW(VltStreamSharedObjectInput("bad"), VltDecodingError) << c.why;
  }
}

}  // namespace
}  // namespace veltmark::stream
