/*
 * Reads a file through a C stdio handle and keeps a running count of the bytes left, based on the
 * file's size at opening. Single values and strings go through readExact, which checks that count
 * before reading, and are decoded by the primitives functions. readBytes calls fread itself, since
 * it may answer fewer bytes than asked. Once the stream is closed the handle is null, and file()
 * turns that into an error.
 */
#include "veltmark/stream/VltStreamFileInput.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "veltmark/stream/VltPrimitives.h"
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

constexpr const char* CANNOT_OPEN = "Cannot open the file for reading: ";
constexpr const char* CLOSED = "The file stream is closed: ";

}  // namespace

VltStreamFileInput::VltStreamFileInput(std::string name) : m_name(std::move(name)) {
  std::error_code error;
  const auto size = std::filesystem::file_size(m_name, error);
  // When the size cannot be had the file is not opened, so the handle stays null and both failures
  // end in the one throw below.
  if (!error) m_input = std::fopen(m_name.c_str(), "rb");
  if (m_input == nullptr) throw VltStreamError(CANNOT_OPEN + m_name);
  m_remaining = size;
}

VltStreamFileInput::~VltStreamFileInput() { close(); }

std::FILE* VltStreamFileInput::file() {
  if (m_input == nullptr) throw VltStreamError(CLOSED + m_name);
  return m_input;
}

void VltStreamFileInput::readExact(std::uint8_t* into, std::size_t count) {
  std::FILE* input = file();
  // The comparison with fread's result catches a file that became shorter after it was opened.
  if (count > m_remaining || std::fread(into, 1, count, input) != count) {
    // With nothing left on the count, later reads of values fail too instead of starting in the
    // middle of one.
    m_remaining = 0;
    throw VltEndOfInputError();
  }
  m_remaining -= count;
}

int VltStreamFileInput::readByte() {
  std::uint8_t byte = 0;
  readExact(&byte, 1);
  return byte;
}

std::int32_t VltStreamFileInput::readInt() {
  std::uint8_t bytes[primitives::INT_SIZE];
  readExact(bytes, sizeof bytes);
  return primitives::decodeInt(bytes);
}

double VltStreamFileInput::readDouble() {
  std::uint8_t bytes[primitives::DOUBLE_SIZE];
  readExact(bytes, sizeof bytes);
  return primitives::decodeDouble(bytes);
}

std::string VltStreamFileInput::readString() {
  const std::int32_t count = readInt();
  if (count <= 0) return {};
  const auto units = static_cast<std::size_t>(count);
  // Checked before allocating: a corrupt count never asks for more memory than the file holds.
  if (units * primitives::STRING_UNIT_SIZE > m_remaining) {
    m_remaining = 0;
    throw VltEndOfInputError();
  }
  std::vector<std::uint8_t> raw(units * primitives::STRING_UNIT_SIZE);
  readExact(raw.data(), raw.size());
  return primitives::decodeStringUnits(raw.data(), units);
}

int VltStreamFileInput::readBytes(std::vector<std::uint8_t>& bytes, int pos, int len) {
  primitives::checkRange(bytes.size(), pos, len);
  // Asked for before the zero-length exit, so a closed stream fails even when len is 0.
  std::FILE* input = file();
  if (len == 0) return 0;
  const std::size_t count = std::fread(bytes.data() + pos, 1, static_cast<std::size_t>(len), input);
  if (count == 0) throw VltEndOfInputError();
  // A file that grew after opening can yield more than the count knows of; the unsigned
  // subtraction would then wrap, so it stops at 0.
  m_remaining = count > m_remaining ? 0 : m_remaining - count;
  return static_cast<int>(count);
}

void VltStreamFileInput::close() {
  if (m_input == nullptr) return;
  std::fclose(m_input);
  // Makes a second close do nothing, as when the destructor follows an explicit close; closing the
  // same handle twice is undefined.
  m_input = nullptr;
}

}  // namespace veltmark::stream
