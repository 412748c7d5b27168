// Reads typed values off a fuzzer input, front to back. Past the end every read yields zeros, so a
// harness never has to check the length; values are little-endian on every host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool empty() const { return pos_ >= size_; }

  uint8_t u8() { return empty() ? 0 : data_[pos_++]; }

  uint16_t u16() {
    const unsigned lo = u8();
    return static_cast<uint16_t>(lo | (unsigned{u8()} << 8));
  }

  uint32_t u32() {
    const uint32_t lo = u16();
    return lo | (uint32_t{u16()} << 16);
  }

  uint64_t u64() {
    const uint64_t lo = u32();
    return lo | (uint64_t{u32()} << 32);
  }

  // Any double, NaNs and infinities included.
  double f64() {
    const uint64_t bits = u64();
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }

  // A length byte, then up to that many bytes; a zero byte among them ends the text early, as it
  // would for the C string it becomes.
  std::string text() {
    std::string out;
    for (unsigned n = u8(); n > 0 && !empty(); --n) out.push_back(static_cast<char>(u8()));
    return out;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};
