/*
 * Gives the two errors that take no text from their thrower a fixed message, so what() reads the
 * same wherever they are thrown.
 */
#include "veltmark/stream/VltStreamError.h"

namespace veltmark::stream {
namespace {

constexpr const char* END_OF_INPUT = "End of input: not enough bytes left in the stream";
constexpr const char* OUT_OF_BOUNDS = "Out of bounds: position or length outside the byte array";

}  // namespace

VltEndOfInputError::VltEndOfInputError() : VltStreamError(END_OF_INPUT) {}

VltOutOfBoundsError::VltOutOfBoundsError() : VltStreamError(OUT_OF_BOUNDS) {}

}  // namespace veltmark::stream
