#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace actorview {

// Whether a subtype name is one of a fixed list of names.
template <std::size_t N>
bool contains(const std::array<const char*, N>& names, const std::string& name) {
  for (const char* known : names) {
    if (name == known) return true;
  }
  return false;
}

}  // namespace actorview
