#pragma once

#include <cstddef>
#include <iterator>
#include <vector>

namespace platform {

// Vectors of one value over and over, made by the file that includes this.
//
// Files optimised inside a debug build (the pixel and sound loops) call the
// standard library's vector functions out of line, and the linker keeps one
// copy of each, often an unoptimised file's: `std::vector<double>(n, 0.0)`
// or `assign(n, x)` then fills element by element at a debug build's pace. A
// range of this iterator, declared in an unnamed namespace, makes the
// functions that fill from it the including file's own, compiled as it is.
// Same elements, same results.
namespace {

template <typename T>
class RepeatedValue {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = T;
  using difference_type = std::ptrdiff_t;
  using pointer = const T*;
  using reference = const T&;

  RepeatedValue() = default;
  RepeatedValue(const T& value, std::size_t at) : m_value(value), m_at(at) {}

  reference operator*() const { return m_value; }
  pointer operator->() const { return &m_value; }
  RepeatedValue& operator++() {
    ++m_at;
    return *this;
  }
  RepeatedValue operator++(int) {
    RepeatedValue before = *this;
    ++m_at;
    return before;
  }
  bool operator==(const RepeatedValue& other) const { return m_at == other.m_at; }

 private:
  T m_value{};
  std::size_t m_at = 0;
};

// `count` copies of `value`.
template <typename T>
std::vector<T> repeatedVector(std::size_t count, const T& value) {
  return std::vector<T>(RepeatedValue<T>(value, 0), RepeatedValue<T>(value, count));
}

// `count` copies of `value` added at the end of `values`.
template <typename T>
void appendRepeated(std::vector<T>& values, std::size_t count, const T& value) {
  values.insert(values.end(), RepeatedValue<T>(value, 0), RepeatedValue<T>(value, count));
}

}  // namespace
}  // namespace platform
