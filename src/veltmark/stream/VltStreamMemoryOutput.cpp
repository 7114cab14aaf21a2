/*
 * Appends each written value to one growing byte array through the shared primitives, so the order
 * of the calls is the layout of the bytes.
 */
#include "veltmark/stream/VltStreamMemoryOutput.h"

#include "veltmark/stream/VltPrimitives.h"

namespace veltmark::stream {

void VltStreamMemoryOutput::writeByte(int value) {
  // Keeps the low eight bits: 256 is stored as 0 and -1 as 255.
  m_bytesOutput.push_back(static_cast<std::uint8_t>(value));
}

void VltStreamMemoryOutput::writeInt(std::int32_t value) { primitives::appendInt(m_bytesOutput, value); }

void VltStreamMemoryOutput::writeDouble(double value) { primitives::appendDouble(m_bytesOutput, value); }

void VltStreamMemoryOutput::writeString(const std::string& value) {
  primitives::appendString(m_bytesOutput, value);
}

int VltStreamMemoryOutput::writeBytes(const std::vector<std::uint8_t>& bytes, int pos, int len) {
  return primitives::appendBytes(m_bytesOutput, bytes, pos, len);
}

}  // namespace veltmark::stream
