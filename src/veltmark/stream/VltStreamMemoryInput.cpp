/*
 * Takes over a byte array and hands it to the reader that serves the inline read methods.
 */
#include "veltmark/stream/VltStreamMemoryInput.h"

#include <utility>

namespace veltmark::stream {

// Relies on m_bytes being declared before m_bytesInput, since members are initialised in that
// order.
VltStreamMemoryInput::VltStreamMemoryInput(std::vector<std::uint8_t> bytes)
    : m_bytes(std::move(bytes)), m_bytesInput(m_bytes) {}

}  // namespace veltmark::stream
