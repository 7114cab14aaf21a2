/*
 * Throws the errors of the Matrix template as std::runtime_error, keeping the message texts in one
 * place outside the header.
 */
#include "veltmark/math/Matrix.h"

namespace veltmark::math::matrix_detail {
namespace {

constexpr const char* INDEXES_OUT_OF_BOUNDS = "Indexes is out of bounds";
constexpr const char* UNEQUAL_BOUNDS =
    "VeltFramework error: A matrix can be copied only into a matrix with an equal bounds";

}  // namespace

void throwIndexesOutOfBounds() { throw std::runtime_error(INDEXES_OUT_OF_BOUNDS); }

void throwUnequalBounds() { throw std::runtime_error(UNEQUAL_BOUNDS); }

}  // namespace veltmark::math::matrix_detail
