#pragma once
// Fixed-length texts: always exactly N bytes, padded with blanks on the right and cut to at most
// N bytes on assignment, on a character boundary (CutLength: a UTF-8 character is kept whole or
// dropped whole, and blanks take the place of what was dropped). Bytes are kept as they are.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/strings.hpp"

namespace velmo {

template <std::size_t N>
class FixedText {
 public:
  FixedText() { chars_.fill(' '); }
  FixedText(std::string_view s) { Assign(s); }  // NOLINT: implicit, as a string assignment
  FixedText& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  void Assign(std::string_view s) {
    chars_.fill(' ');
    const std::size_t kept = CutLength(s, N);
    for (std::size_t i = 0; i < kept; ++i) chars_[i] = s[i];
  }
  [[nodiscard]] std::string str() const { return std::string(chars_.data(), N); }
  operator std::string() const { return str(); }  // NOLINT
  [[nodiscard]] std::string_view view() const { return std::string_view(chars_.data(), N); }
  [[nodiscard]] char operator[](std::size_t i) const { return chars_[i]; }
  [[nodiscard]] static constexpr std::size_t size() { return N; }
  bool operator==(const FixedText&) const = default;
  bool operator==(std::string_view s) const { return view() == s; }

 private:
  std::array<char, N> chars_{};
};

using FixedText1 = FixedText<1>;
using FixedText2 = FixedText<2>;
using FixedText20 = FixedText<20>;

}  // namespace velmo
