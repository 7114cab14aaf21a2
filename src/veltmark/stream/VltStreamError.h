#pragma once

#include <stdexcept>
#include <string>

namespace veltmark::stream {

// Every failure of the streams and of the tagged value format derives from
// this class, so that a reader of the player's files catches one type.
class VltStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reading past the last byte, or a length that announces more bytes than are left.
class VltEndOfInputError : public VltStreamError {
 public:
  VltEndOfInputError();
};

// A position or length outside the byte array handed to readBytes/writeBytes.
class VltOutOfBoundsError : public VltStreamError {
 public:
  VltOutOfBoundsError();
};

// Bytes that are not a well-formed tagged value.
class VltStreamFormatError : public VltStreamError {
 public:
  using VltStreamError::VltStreamError;
};

// Shared-object text that is not in its stored form.
class VltDecodingError : public VltStreamError {
 public:
  using VltStreamError::VltStreamError;
};

}  // namespace veltmark::stream
