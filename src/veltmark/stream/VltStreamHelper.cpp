/*
 * Turns a JSON value into tagged bytes and back by two recursive functions that mirror each other:
 * writeValue picks a tag from the value's type, and readValue picks a type from the tag. Both
 * carry the depth of the current value, starting at 0, and both apply c_maxDepth to containers
 * only. A container is its tag, a 32-bit count and then its entries, so both sides have to handle
 * counts, keys and values in the same order.
 */
#include "veltmark/stream/VltStreamHelper.h"

#include <cstdint>
#include <exception>

#include <nlohmann/json.hpp>

#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

constexpr const char* BAD = "BAD";
constexpr const char* NESTED_VERSION = "Tagged value: a nested value has a version byte other than 0";
constexpr const char* TOO_DEEP = "Tagged value: maps and arrays are nested too deeply";

void writeHeader(IVltStreamSequentialOutput& stream, int tag) {
  stream.writeByte(VltStreamHelper::c_serVer);
  stream.writeByte(tag);
}

void writeBad(IVltStreamSequentialOutput& stream) {
  writeHeader(stream, VltStreamHelper::c_typeString);
  stream.writeString(BAD);
}

void writeValue(const nlohmann::json& value, IVltStreamSequentialOutput& stream, int depth) {
  if (value.is_string()) {
    writeHeader(stream, VltStreamHelper::c_typeString);
    stream.writeString(value.get_ref<const std::string&>());
    return;
  }
  // Integers and floating-point numbers share this branch, so an integer beyond 2^53 in magnitude
  // may be rounded to the nearest double.
  if (value.is_number()) {
    writeHeader(stream, VltStreamHelper::c_typeFloat);
    stream.writeDouble(value.get<double>());
    return;
  }
  if (value.is_boolean()) {
    writeHeader(stream, VltStreamHelper::c_typeBool);
    stream.writeByte(value.get<bool>() ? 1 : 0);
    return;
  }
  // A container at depth 255 is still written; one inside it, at depth 256, fails this test and
  // becomes "BAD". Strings, numbers and booleans at depth 256 were handled above.
  const bool tooDeep = depth >= VltStreamHelper::c_maxDepth;
  // Whatever fails inside a container leaves its bytes so far followed by "BAD".
  if (!tooDeep && value.type_name() == VltStreamHelper::c_classNameMap) {
    try {
      writeHeader(stream, VltStreamHelper::c_typeMapStringDynamic);
      stream.writeInt(static_cast<std::int32_t>(value.size()));
      for (const auto& [key, entry] : value.items()) {
        stream.writeString(key);
        writeValue(entry, stream, depth + 1);
      }
      return;
    } catch (const std::exception&) {
    }
  } else if (!tooDeep && value.type_name() == VltStreamHelper::c_classNameArray) {
    try {
      writeHeader(stream, VltStreamHelper::c_typeArrayDynamic);
      stream.writeInt(static_cast<std::int32_t>(value.size()));
      for (const auto& element : value) writeValue(element, stream, depth + 1);
      return;
    } catch (const std::exception&) {
    }
  }
  // Reached by null, by a container too deep and by either catch block.
  writeBad(stream);
}

nlohmann::json readValue(IVltStreamSequentialInput& stream, int depth) {
  if (stream.readByte() != VltStreamHelper::c_serVer) {
    // Only the outermost value may be refused this way: inside a container the
    // bytes that follow could no longer be told apart from the next value.
    if (depth > 0) throw VltStreamFormatError(NESTED_VERSION);
    return nullptr;
  }
  switch (stream.readByte()) {
    case VltStreamHelper::c_typeString:
      return stream.readString();
    case VltStreamHelper::c_typeFloat:
      return stream.readDouble();
    case VltStreamHelper::c_typeBool:
      // Byte 1 is true, and any other byte reads as false.
      return stream.readByte() == 1;
    case VltStreamHelper::c_typeMapStringDynamic: {
      if (depth >= VltStreamHelper::c_maxDepth) throw VltStreamFormatError(TOO_DEEP);
      nlohmann::json map = nlohmann::json::object();
      // Entries are read one by one, never reserved up front: a corrupt count
      // ends at the end of the input, not in a huge allocation.
      for (std::int32_t n = stream.readInt(), i = 0; i < n; ++i) {
        // The key needs its own statement: it precedes the value in the stream, while the
        // assignment below evaluates its right side first. A repeated key keeps the last value.
        std::string key = stream.readString();
        map[std::move(key)] = readValue(stream, depth + 1);
      }
      return map;
    }
    case VltStreamHelper::c_typeArrayDynamic: {
      if (depth >= VltStreamHelper::c_maxDepth) throw VltStreamFormatError(TOO_DEEP);
      nlohmann::json array = nlohmann::json::array();
      // A count of zero or less gives an empty array.
      for (std::int32_t n = stream.readInt(), i = 0; i < n; ++i)
        array.push_back(readValue(stream, depth + 1));
      return array;
    }
    default:
      return nullptr;
  }
}

}  // namespace

// Asking the library for the names keeps the comparison in writeValue in step with it; the name
// depends on the type, not on the content.
const std::string VltStreamHelper::c_classNameMap = nlohmann::json::object().type_name();
const std::string VltStreamHelper::c_classNameArray = nlohmann::json::array().type_name();

void VltStreamHelper::serialize(const nlohmann::json& value, IVltStreamSequentialOutput& stream) {
  writeValue(value, stream, 0);
}

nlohmann::json VltStreamHelper::deserialize(IVltStreamSequentialInput& stream) {
  return readValue(stream, 0);
}

}  // namespace veltmark::stream
