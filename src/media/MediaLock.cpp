/*
 * Holds the bound query in a function-local static, constructed on first use regardless of
 * initialization order.
 */
#include "media/MediaLock.h"

#include <utility>

namespace media {
namespace {

std::function<bool()>& source() {
  static std::function<bool()> s;
  return s;
}

}  // namespace

bool MediaLock::isLocked() { return source() && source()(); }

void MediaLock::bind(std::function<bool()> s) { source() = std::move(s); }

}  // namespace media
