/*
 * Loads a stored text, decodes it to bytes and sets a reader on them, all in the constructor.
 * Later reads go through reader(), which needs that reader to exist.
 */
#include "veltmark/stream/VltStreamSharedObjectInput.h"

#include <nlohmann/json.hpp>

#include "platform/SharedObjectStore.h"
#include "veltmark/stream/VltSharedObjectText.h"
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

constexpr const char* NOT_TEXT = "Shared-object field 'string' does not hold text";

}  // namespace

VltStreamSharedObjectInput::VltStreamSharedObjectInput(const std::string& name) {
  const platform::SharedObjectStore store(name);
  const auto field = store.data().find(VltSharedObjectText::FIELD);
  // A missing or null field is no error: m_bytesInput stays empty, and isReady() answers false.
  if (field == store.data().end() || field->is_null()) return;
  if (!field->is_string()) throw VltDecodingError(NOT_TEXT);
  m_bytes = VltSharedObjectText::decode(field->get_ref<const std::string&>());
  // Must follow the assignment to m_bytes, whose storage the reader points into.
  m_bytesInput.emplace(m_bytes);
}

VltByteReader& VltStreamSharedObjectInput::reader() {
  if (!m_bytesInput) throw VltEndOfInputError();
  return *m_bytesInput;
}

}  // namespace veltmark::stream
