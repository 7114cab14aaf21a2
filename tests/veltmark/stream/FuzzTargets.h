#pragma once

#include <cstddef>
#include <cstdint>

// The fuzzed entry points. Each aborts when a property fails; the plain build
// runs them over the committed corpus, the fuzzing build hands them to libFuzzer.
namespace veltmark::stream::fuzz {

// Reads one tagged value from any bytes; what it reads must write and read back to the same bytes.
int taggedValue(const std::uint8_t* data, std::size_t size);

// Decodes any text as shared-object text; what decodes must survive encode and
// decode, and any bytes must survive encode and decode.
int sharedObjectText(const std::uint8_t* data, std::size_t size);

}  // namespace veltmark::stream::fuzz
