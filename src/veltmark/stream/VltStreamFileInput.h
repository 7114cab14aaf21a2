#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "veltmark/stream/IVltStreamSequentialInput.h"

namespace veltmark::stream {

// Reads a file forward from its first byte (the atlas descriptions).
class VltStreamFileInput : public IVltStreamSequentialInput {
 public:
  // Fails with VltStreamError when the file cannot be opened.
  explicit VltStreamFileInput(std::string name);
  ~VltStreamFileInput() override;
  VltStreamFileInput(const VltStreamFileInput&) = delete;
  VltStreamFileInput& operator=(const VltStreamFileInput&) = delete;

  int readByte() override;
  std::int32_t readInt() override;
  double readDouble() override;
  std::string readString() override;
  int readBytes(std::vector<std::uint8_t>& bytes, int pos, int len) override;
  void close() override;

 private:
  // Reads exactly count bytes or throws VltEndOfInputError.
  void readExact(std::uint8_t* into, std::size_t count);
  std::FILE* file();

  std::FILE* m_input = nullptr;
  std::string m_name;
  // Bytes left when the file was opened, less those read since.
  std::uint64_t m_remaining = 0;
};

}  // namespace veltmark::stream
