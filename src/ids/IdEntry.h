#pragma once

#include <string_view>

namespace ids {

// One constant of an identifier table, for code that walks a whole table
// (the art generator, the tests) rather than naming a constant.
struct IdEntry {
  std::string_view name;
  std::string_view value;
};

}  // namespace ids

// Expands one X(name, value) line of an identifier list into an IdEntry.
#define VELTMARK_ID_ENTRY(name, value) ::ids::IdEntry{#name, value},
