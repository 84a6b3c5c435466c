#pragma once

// Splits one fuzz input into the pieces a target needs: small numbers, flags
// and strings taken off the front. Plain C++, so the same targets also build
// with GCC for the regression tests.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rv::fuzz {

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

  size_t Remaining() const { return rest_.size(); }

  uint8_t Byte() {
    if (rest_.empty()) return 0;
    const auto byte = static_cast<uint8_t>(rest_.front());
    rest_.remove_prefix(1);
    return byte;
  }
  bool Flag() { return (Byte() & 1) != 0; }
  // 0..max, from one byte.
  size_t Below(size_t max) { return max == 0 ? 0 : Byte() % (max + 1); }
  int32_t Int32() {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
      value = (value << 8) | Byte();
    int32_t result;
    std::memcpy(&result, &value, sizeof result);
    return result;
  }
  // A string of at most `max` bytes, ended by a NUL in the input (dropped).
  std::string String(size_t max) {
    const size_t end = std::min(rest_.find('\0'), std::min(max, rest_.size()));
    std::string text(rest_.substr(0, end));
    rest_.remove_prefix(std::min(rest_.size(), end + 1));
    return text;
  }
  std::string Rest() {
    std::string text(rest_);
    rest_ = {};
    return text;
  }

 private:
  std::string_view rest_;
};

}  // namespace rv::fuzz
