#include "platform/strings.hpp"

#include <algorithm>

namespace velmo {

std::string UCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string LTrim(std::string_view s) {
  std::size_t b = 0;
  while (b < s.size() && s[b] == ' ') ++b;
  return std::string(s.substr(b));
}

std::string RTrim(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

long InStr(long start, std::string_view hay, std::string_view needle) {
  if (start < 1) start = 1;
  if (start > static_cast<long>(hay.size()) + 1) return 0;
  const auto pos = hay.find(needle, static_cast<std::size_t>(start - 1));
  return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

long InStrRev(std::string_view hay, std::string_view needle) {
  const auto pos = hay.rfind(needle);
  return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

std::string Left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view s, long n) {
  if (n <= 0) return {};
  const auto len = static_cast<long>(s.size());
  if (n >= len) return std::string(s);
  return std::string(s.substr(static_cast<std::size_t>(len - n)));
}

std::string Mid(std::string_view s, long start, long length) {
  if (start < 1) start = 1;
  if (start > static_cast<long>(s.size())) return {};
  const auto from = static_cast<std::size_t>(start - 1);
  if (length < 0) return std::string(s.substr(from));
  return std::string(s.substr(from, static_cast<std::size_t>(length)));
}

std::string CharAt(std::string_view s, long pos) { return Mid(s, pos, 1); }

std::string StringOf(long n, char c) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
  if (from.empty()) return std::string(s);
  std::string r;
  std::size_t i = 0;
  while (true) {
    const auto p = s.find(from, i);
    if (p == std::string_view::npos) break;
    r.append(s.substr(i, p - i));
    r.append(to);
    i = p + from.size();
  }
  r.append(s.substr(i));
  return r;
}

}  // namespace velmo
