#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "veltmark/stream/IVltStreamSequentialInput.h"
#include "veltmark/stream/IVltStreamSequentialOutput.h"

namespace veltmark::stream {

// The tagged value format of the settings and the profiles: every value,
// nested ones too, is a version byte (0), a tag byte and a payload.
class VltStreamHelper {
 public:
  static constexpr int c_serVer = 0;
  static constexpr int c_typeInt = 0;  // reserved, never written
  static constexpr int c_typeString = 1;
  static constexpr int c_typeFloat = 2;
  static constexpr int c_typeMapStringDynamic = 3;
  static constexpr int c_typeArrayDynamic = 4;
  static constexpr int c_typeObject = 5;  // reserved, never written
  static constexpr int c_typeBool = 6;

  // Maps and arrays may nest this deep (the outermost value is at depth 0):
  // the reader refuses a container at this depth or below, and the writer
  // writes one there as "BAD", so that whatever it writes can be read back.
  static constexpr int c_maxDepth = 256;

  // The type names the writer recognises as a map and as an array.
  static const std::string c_classNameMap;
  static const std::string c_classNameArray;

  // Writes one tagged value. Strings, numbers (integers as doubles), booleans,
  // objects and arrays are written as such; null and anything else as the
  // String "BAD". An error while writing a map or an array is caught and the
  // String "BAD" follows what was written of it.
  static void serialize(const nlohmann::json& value, IVltStreamSequentialOutput& stream);

  // Reads one tagged value. An outermost version byte other than 0 gives null
  // after that one byte; a tag the reader does not accept gives null after two.
  // Throws VltEndOfInputError when the bytes end inside a value and
  // VltStreamFormatError for a nested version byte other than 0 or nesting
  // deeper than c_maxDepth.
  static nlohmann::json deserialize(IVltStreamSequentialInput& stream);

  VltStreamHelper() = delete;
};

}  // namespace veltmark::stream
