/*
 * Text helpers that work on bytes and return new strings, so results do not depend on the lifetime
 * of the viewed text. Positions come in from 1, are brought into range and only then turned into
 * offsets from 0. The cutting functions rest on CutLength, which like ShowUnprintable asks
 * Utf8SequenceLength where a character ends.
 */
#include "platform/strings.hpp"

#include <algorithm>

#include "platform/encoding.hpp"

namespace velmo {

std::string UCase(std::string_view s) {
  std::string r(s);
  for (char& c : r) c = UpperAscii(c);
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
  // A start of size + 1 passes: the search there finds only an empty needle.
  if (start > static_cast<long>(hay.size()) + 1) return 0;
  const auto pos = hay.find(needle, static_cast<std::size_t>(start - 1));
  return pos == std::string_view::npos ? 0 : static_cast<long>(pos) + 1;
}

std::string Left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Mid(std::string_view s, long start, long length) {
  // Raising start leaves length alone: Mid("abc", -1, 2) gives "ab".
  if (start < 1) start = 1;
  if (start > static_cast<long>(s.size())) return {};
  const auto from = static_cast<std::size_t>(start - 1);
  if (length < 0) return std::string(s.substr(from));
  return std::string(s.substr(from, static_cast<std::size_t>(length)));
}

std::string CharAt(std::string_view s, long pos) { return Mid(s, pos, 1); }

std::string StringOf(long n, char c) { return n > 0 ? std::string(static_cast<std::size_t>(n), c) : std::string(); }

std::string Replace(std::string_view s, std::string_view from, std::string_view to) {
  // An empty text would be found at i forever, and the loop would not end.
  if (from.empty()) return std::string(s);
  std::string r;
  std::size_t i = 0;
  while (true) {
    const auto p = s.find(from, i);
    if (p == std::string_view::npos) break;
    r.append(s.substr(i, p - i));
    r.append(to);
    // Goes on behind the match, so inserted text is not searched again: "aaa" with "aa" replaced
    // by "b" gives "ba".
    i = p + from.size();
  }
  r.append(s.substr(i));
  return r;
}

namespace {

bool Continuation(char c) noexcept { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Takes an unsigned char so that both table indexes stay within 0 to 15.
void AppendCode(std::string& out, unsigned char c) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[c >> 4];
  out += kHex[c & 15];
}

}  // namespace

std::size_t CutLength(std::string_view s, std::size_t n) noexcept {
  if (s.size() <= n) return s.size();
  if (!Continuation(s[n])) return n;  // byte n begins a character
  // Byte n continues something: the character it belongs to starts at most three bytes back.
  for (std::size_t back = 1; back <= 3 && back <= n; ++back) {
    const std::size_t p = n - back;
    if (Continuation(s[p])) continue;
    // Drops the character only if it reaches past the cut. For bytes 61 C3 A9 and n = 2, the lead
    // at 1 has length 2 > 1, so the cut moves to 1.
    return Utf8SequenceLength(s, p) > back ? p : n;
  }
  return n;  // a stray continuation byte: a character of its own
}

std::string CutText(std::string_view s, std::size_t n) { return std::string(s.substr(0, CutLength(s, n))); }

std::string CutTextKeepingWidth(std::string_view s, std::size_t n) {
  std::string out = CutText(s, n);
  // Only lengthens: CutText never returns more than this many bytes.
  out.resize(std::min(s.size(), n), ' ');
  return out;
}

std::string ShowUnprintable(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += s[i++];
    } else if (const std::size_t length = c >= 0x80 ? Utf8SequenceLength(s, i) : 0; length > 0) {
      out.append(s.substr(i, length));
      i += length;
    } else {
      // Only this one byte is taken, so a valid character right after it is still recognised.
      AppendCode(out, c);
      ++i;
    }
  }
  return out;
}

}  // namespace velmo
