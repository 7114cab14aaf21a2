/*
 * Gathers written values in a byte array and, on flush, encodes the whole array as text into one
 * field of a shared-object store. The array is not cleared afterwards, so a second flush stores
 * the first part again together with what was added.
 */
#include "veltmark/stream/VltStreamSharedObjectOutput.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/SharedObjectStore.h"
#include "veltmark/stream/VltPrimitives.h"
#include "veltmark/stream/VltSharedObjectText.h"

namespace veltmark::stream {

VltStreamSharedObjectOutput::VltStreamSharedObjectOutput(std::string name) : m_name(std::move(name)) {}

void VltStreamSharedObjectOutput::writeByte(int value) {
  // Keeps the low eight bits: 257 is stored as 1.
  m_bytesOutput.push_back(static_cast<std::uint8_t>(value));
}

void VltStreamSharedObjectOutput::writeInt(std::int32_t value) {
  primitives::appendInt(m_bytesOutput, value);
}

void VltStreamSharedObjectOutput::writeDouble(double value) {
  primitives::appendDouble(m_bytesOutput, value);
}

void VltStreamSharedObjectOutput::writeString(const std::string& value) {
  primitives::appendString(m_bytesOutput, value);
}

int VltStreamSharedObjectOutput::writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) {
  return primitives::appendBytes(m_bytesOutput, bytes, pos, len);
}

void VltStreamSharedObjectOutput::flush() {
  // The store is opened afresh for each flush and only the one field is assigned; nothing is kept
  // open between flushes.
  platform::SharedObjectStore store(m_name);
  store.data()[VltSharedObjectText::FIELD] = VltSharedObjectText::encode(m_bytesOutput);
  store.flush();
}

std::vector<std::uint8_t> VltStreamSharedObjectOutput::getBytes() {
  // If the flush throws, no bytes are returned, so a returned array has also been stored.
  flush();
  return m_bytesOutput;
}

}  // namespace veltmark::stream
