#include "export/kept_blocks.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "data/cell_square.hpp"
#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "platform/text_file.hpp"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace velmo {
namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\0' || c == '\r' || c == '\n'; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool WordAt(std::string_view text, std::size_t at, std::string_view key) {
  if (at + key.size() > text.size()) return false;
  if (at > 0 && IsWordChar(text[at - 1])) return false;
  for (std::size_t k = 0; k < key.size(); ++k)
    if (Upper(text[at + k]) != key[k]) return false;
  const std::size_t end = at + key.size();
  return end == text.size() || !IsWordChar(text[end]);
}

// The first whole word `key` in text[from, until) outside comments; npos when there is none.
std::size_t FindWord(std::string_view text, std::string_view key, std::size_t from = 0,
                     std::size_t until = std::string_view::npos) {
  until = std::min(until, text.size());
  for (std::size_t i = from; i < until;) {
    if (text[i] == '[') {
      i = SkipNexusComment(text, i + 1);
      continue;
    }
    if (WordAt(text, i, key)) return i;
    ++i;
  }
  return std::string_view::npos;
}

// Past blanks, line breaks and comments.
std::size_t SkipFill(std::string_view text, std::size_t i) {
  while (i < text.size()) {
    if (IsSpace(text[i]))
      ++i;
    else if (text[i] == '[')
      i = SkipNexusComment(text, i + 1);
    else
      break;
  }
  return i;
}

// The value after the key ending at keyEnd: [begin, end) of its "=" ... value, or nothing when no
// "=" follows.
struct TokenValue {
  bool has = false;
  std::size_t begin = 0, end = 0;
};
TokenValue ValueAfter(std::string_view text, std::size_t keyEnd) {
  std::size_t i = SkipFill(text, keyEnd);
  if (i >= text.size() || text[i] != '=') return {};
  i = SkipFill(text, i + 1);
  std::size_t e = i;
  while (e < text.size() && !IsSpace(text[e]) && text[e] != ';' && text[e] != '[') ++e;
  return {true, i, e};
}

std::size_t FindTop(std::string_view text, char c, std::size_t from) {
  for (std::size_t i = from; i < text.size();) {
    if (text[i] == '[') {
      i = SkipNexusComment(text, i + 1);
      continue;
    }
    if (text[i] == c) return i;
    ++i;
  }
  return std::string_view::npos;
}

// pos is just after the opening quote of a quoted token; the position just after its closing
// quote (a doubled quote stands for one inside it), or the end of text when it is not closed.
std::size_t SkipQuotedToken(std::string_view text, std::size_t pos) {
  while (pos < text.size()) {
    if (text[pos] != '\'') {
      ++pos;
    } else if (pos + 1 < text.size() && text[pos + 1] == '\'') {
      pos += 2;
    } else {
      return pos + 1;
    }
  }
  return text.size();
}

}  // namespace

std::size_t SkipNexusComment(std::string_view text, std::size_t pos) {
  int depth = 1;
  while (pos < text.size() && depth != 0) {
    if (text[pos] == ']') --depth;
    else if (text[pos] == '[') ++depth;
    ++pos;
  }
  return depth == 0 ? pos : text.size() + 1;
}

namespace {

bool IsLineBreakByte(char c) { return c == '\0' || c == '\r' || c == '\n'; }

constexpr std::size_t kWordBytes = 8;
constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;

// The bytes of a little-endian word equal to a break byte (NUL, CR or LF), flagged in their high
// bits: a byte equal to one becomes zero, and the lowest byte the zero-byte test flags is always a
// true zero (the test errs only above one).
std::uint64_t LineBreakBytes(std::uint64_t w) {
  const auto zero_bytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  return zero_bytes(w) | zero_bytes(w ^ (kOnes * '\r')) | zero_bytes(w ^ (kOnes * '\n'));
}
// The place of the first flagged byte of a little-endian word, 8 when none is.
std::size_t FirstFlaggedByte(std::uint64_t flags) { return static_cast<std::size_t>(std::countr_zero(flags) >> 3); }
constexpr bool kLittleEndian = std::endian::native == std::endian::little;

// The first line break (NUL, CR or LF) of p at or after i, n when none: eight bytes a step.
std::size_t NextLineBreak(const char* p, std::size_t i, std::size_t n) {
  if constexpr (kLittleEndian) {
    for (; i + kWordBytes <= n; i += kWordBytes) {
      std::uint64_t w;
      std::memcpy(&w, p + i, sizeof w);
      if (const std::uint64_t t = LineBreakBytes(w); t != 0) return i + FirstFlaggedByte(t);
    }
  }
  while (i < n && !IsLineBreakByte(p[i])) ++i;
  return i;
}

// Calls put(bytes, count) for the text between its line breaks (NUL, CR LF, CR or LF) and for
// lineEnd in the place of each break, in order.
template <class Put>
void ForEachMappedPiece(std::string_view text, std::string_view lineEnd, Put put) {
  const char* p = text.data();
  const std::size_t n = text.size();
  std::size_t from = 0;
  for (std::size_t i = NextLineBreak(p, 0, n); i < n; i = NextLineBreak(p, from, n)) {
    put(p + from, i - from);
    put(lineEnd.data(), lineEnd.size());
    if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
    from = i + 1;
  }
  put(p + from, n - from);
}

}  // namespace

std::string MapNexusLineBreaks(std::string_view text, std::string_view lineEnd) {
  std::string out;
  out.reserve(text.size() + text.size() / 16 * lineEnd.size() + lineEnd.size());
  ForEachMappedPiece(text, lineEnd, [&out](const char* p, std::size_t n) { out.append(p, n); });
  return out;
}

#if defined(__x86_64__)
// The piece from i on laid out at o 64 bytes at a time, where the processor has 32-byte vectors:
// a block's breaks are found at once, as the bits of one word, and each run between two breaks is
// copied by two vector stores and followed by the line end (at most 4 bytes, `end` holding them),
// so no step waits for the one before it to find where it starts. A CR LF pair counts once, also
// across two blocks. Blocks are taken while i is below stop and 128 bytes remain (a run's stores
// read up to 64 bytes past its start), so i may end up to 64 bytes past stop. Returns where the
// output ends; the stores may write up to 64 bytes past it.
// The bits of the breaks (NUL, CR, LF) among the 32 bytes at p.
__attribute__((target("avx2"))) inline std::uint64_t BreaksOf32(const char* p) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  const __m256i hit = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(v, _mm256_setzero_si256()),
                                                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\r'))),
                                      _mm256_cmpeq_epi8(v, _mm256_set1_epi8('\n')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(hit));
}

// The 64 bytes at from stored at to.
__attribute__((target("avx2"))) inline void Copy64(const char* from, char* to) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 32), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + 32)));
}

__attribute__((target("avx2"))) char* LayOutPieceWide(const char* p, std::size_t n, std::size_t& i,
                                                        std::size_t stop, char* o, std::uint32_t end,
                                                        std::size_t le) {
  constexpr std::size_t kBlock = 64, kHalf = 32;
  bool crAtEnd = false;  // the block before ended with a CR
  for (; i < stop && i + 2 * kBlock <= n; i += kBlock) {
    const char* b = p + i;
    std::uint64_t bits = BreaksOf32(b) | BreaksOf32(b + kHalf) << kHalf;
    std::size_t from = 0;
    if (crAtEnd && b[0] == '\n') {  // the LF of a pair the block before began
      bits &= ~std::uint64_t{1};
      from = 1;
    }
    crAtEnd = false;
    while (bits != 0) {
      const auto k = static_cast<std::size_t>(std::countr_zero(bits));
      bits &= bits - 1;
      Copy64(b + from, o);
      o += k - from;
      std::memcpy(o, &end, sizeof end);
      o += le;
      from = k + 1;
      if (b[k] == '\r') {
        if (k + 1 == kBlock) {
          crAtEnd = true;
        } else if (b[k + 1] == '\n') {
          bits &= bits - 1;  // the pair's LF is the next bit
          from = k + 2;
        }
      }
    }
    Copy64(b + from, o);
    o += kBlock - from;
  }
  if (crAtEnd && i < n && p[i] == '\n') ++i;
  return o;
}
#endif

void CopyNexusCommandText(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  // One pass lays the text out straight in the file's buffer, a piece at a time: each step copies
  // 16 bytes at once and then looks for a break among them; at a break the line end goes in its
  // place, the bytes after it copied again by the next step. A piece of the text takes at most
  // the line end's length times its bytes and the 32 bytes a step may run past its end, plus the
  // bytes a step may write past what it keeps. Where words are not little-endian, a byte at a
  // time.
  const char* p = text.data();
  const std::size_t n = text.size();
  const std::size_t le = std::max<std::size_t>(lineEnd.size(), 1);
  constexpr std::size_t kStep = sizeof(CellVector), kSlack = 64;
  const std::size_t piece = (SafeFileWriter::kRoomBytes - 2 * kSlack) / le - 2 * kSlack;
#if defined(__x86_64__)
  static const bool wide = __builtin_cpu_supports("avx2");
#else
  constexpr bool wide = false;
#endif
  std::uint32_t end = 0;
  std::memcpy(&end, lineEnd.data(), std::min(lineEnd.size(), sizeof end));
  const CellVector nul = SplatCell('\0'), cr = SplatCell('\r'), lf = SplatCell('\n');
  for (std::size_t i = 0; i < n;) {
    const std::size_t stop = std::min(n, i + piece);
    char* const start = file.Room((stop - i + 2 * kSlack) * le + 2 * kSlack);
    char* o = start;
#if defined(__x86_64__)
    if (wide && lineEnd.size() <= sizeof(std::uint32_t)) o = LayOutPieceWide(p, n, i, stop, o, end, lineEnd.size());
#endif
    while (i < stop) {
      if (kLittleEndian && lineEnd.size() <= kStep && i + kStep <= n) {
        // Without a branch on the break, which no predictor foresees: the line end is written
        // after the step's bytes whether there is a break or not (the next step writes over it
        // when there is none), and the counts move by what the break takes.
        CellVector v;
        std::memcpy(&v, p + i, sizeof v);
        std::memcpy(o, &v, sizeof v);
        const CellVector hit = (v == nul) | (v == cr) | (v == lf);
        std::uint64_t half[2];
        std::memcpy(half, &hit, sizeof half);
        const std::size_t low = FirstFlaggedByte(half[0]), high = FirstFlaggedByte(half[1]);
        const std::size_t k = low < 8 ? low : 8 + high;  // 16: no break
        const bool broken = k < kStep;
        i += k;
        o += k;
        std::memcpy(o, lineEnd.data(), lineEnd.size());
        const std::size_t at = broken ? i : i - 1;  // a byte of the text either way
        const bool pair = broken && p[at] == '\r' && at + 1 < n && p[std::min(at + 1, n - 1)] == '\n';
        i += static_cast<std::size_t>(broken) + static_cast<std::size_t>(pair);
        o += broken ? lineEnd.size() : 0;
        continue;
      }
      if (!IsLineBreakByte(p[i])) {  // the last bytes one at a time
        *o++ = p[i++];
        continue;
      }
      for (const char c : lineEnd) *o++ = c;
      if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') ++i;
      ++i;
    }
    file.Wrote(static_cast<std::size_t>(o - start));
  }
  file.Write(lineEnd);
}

void CopyBracketComments(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  std::string comments;
  for (std::size_t i = 0; i < text.size();) {
    // A quoted label ('sp[1]_x') is a token, not a comment: its brackets stay in it.
    if (text[i] == '\'' && (i == 0 || IsSpace(text[i - 1]) || std::strchr("=,;()", text[i - 1]) != nullptr)) {
      i = SkipQuotedToken(text, i + 1);
      continue;
    }
    if (text[i] != '[') {
      ++i;
      continue;
    }
    const std::size_t end = std::min(SkipNexusComment(text, i + 1), text.size());
    if (!comments.empty()) comments.push_back('\0');
    comments.append(text.substr(i, end - i));
    i = end;
  }
  CopyNexusCommandText(file, comments, lineEnd);
}

void CopyNexusBlock(SafeFileWriter& file, std::int16_t slot, long k, std::string_view lineEnd) {
  CopyNexusSetsBlockHead(file, slot, k, lineEnd);
  PutLineCopy(file, "", lineEnd);
}

void CopyNexusSetsBlockHead(SafeFileWriter& file, std::int16_t slot, long k, std::string_view lineEnd) {
  CopyNexusCommandText(file, NexusBlockText[slot][k], lineEnd);
}

std::string KeptBlockName(std::string_view text) {
  if (text.size() < 5) return {};
  for (std::size_t k = 0; k < 5; ++k)
    if (Upper(text[k]) != "BEGIN"[k]) return {};
  std::size_t i = 5;
  const std::size_t blanks = i;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i == blanks) return {};
  std::string name;
  while (i < text.size() && IsWordChar(text[i])) name.push_back(Upper(text[i++]));
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (name.empty() || i >= text.size() || text[i] != ';') return {};
  return name;
}

std::string SetNexusFormatToken(std::string command, std::string_view key, std::optional<std::string_view> value) {
  const std::size_t at = FindWord(command, key);
  const bool interleave = key == "INTERLEAVE";
  if (at == std::string::npos) {
    if (value) command += interleave ? std::string(key) + " " : std::string(key) + "=" + std::string(*value) + " ";
    return command;
  }
  const std::size_t keyEnd = at + key.size();
  const TokenValue v = ValueAfter(command, keyEnd);
  if (interleave) {
    if (!value) {
      std::size_t end = v.has ? v.end : keyEnd;
      if (end < command.size() && (command[end] == ' ' || command[end] == '\t')) ++end;
      command.erase(at, end - at);
    } else if (v.has) {
      std::string old = command.substr(v.begin, v.end - v.begin);
      for (char& c : old) c = Upper(c);
      if (old == "NO") command.replace(v.begin, v.end - v.begin, "YES");
    }
    return command;
  }
  if (key == "MATCHCHAR" && !value) {
    std::size_t begin = at;
    if (begin > 0 && (command[begin - 1] == ' ' || command[begin - 1] == '\t')) --begin;
    command.erase(begin, (v.has ? v.end : keyEnd) - begin);
    return command;
  }
  if (!value) return command;
  if (!v.has) {
    command.insert(keyEnd, "=" + std::string(*value));
    return command;
  }
  if (std::string_view(command).substr(v.begin, v.end - v.begin) != *value)
    command.replace(v.begin, v.end - v.begin, *value);
  return command;
}

std::string RewrittenNexusDataHead(std::int16_t slot, bool interleaved) {
  const std::string& t = NexusBlockText[slot][NexusDataBlockIndex[slot]];
  const std::size_t s = FindWord(t, "FORMAT");
  if (s == std::string::npos) return t;
  std::size_t e = FindTop(t, ';', s + 6);
  if (e == std::string::npos) e = t.size();
  std::string head = t.substr(0, s);
  std::string command = t.substr(s, e - s);
  const std::string rest = e < t.size() ? t.substr(e + 1) : std::string();
  if (!command.empty() && command.back() != ' ' && command.back() != '\0') command += ' ';

  // NTAX of a DATA block counts the rows that follow; a CHARACTERS block that declares NTAX too
  // is held to the same count, or readers would look for rows that are not written.
  {
    const std::size_t dims = FindWord(head, "NTAX");
    if (dims != std::string::npos) {
      const std::size_t semicolon = FindTop(head, ';', dims);
      const TokenValue v = ValueAfter(head, dims + 4);
      if (v.has && (semicolon == std::string::npos || v.begin < semicolon))
        head.replace(v.begin, v.end - v.begin, std::to_string(NumSequences));
    }
  }
  command = SetNexusFormatToken(command, "DATATYPE", FileIsRna[slot] == 1 ? "RNA" : "DNA");
  command = SetNexusFormatToken(command, "MISSING", FileMissingChar[slot].str());
  command = SetNexusFormatToken(command, "GAP", FileGapChar[slot].str());
  const std::string match = FileMatchChar[slot].str();
  command = SetNexusFormatToken(command, "MATCHCHAR",
                                FileUseMatchChar[slot] == 1 ? std::optional<std::string_view>(match) : std::nullopt);
  command = SetNexusFormatToken(command, "INTERLEAVE",
                                interleaved ? std::optional<std::string_view>("S") : std::nullopt);
  return head + command + ";" + rest;
}

void RewriteNexusFormatCommand(SafeFileWriter& file, std::int16_t slot, bool interleaved, std::string_view lineEnd) {
  CopyNexusCommandText(file, RewrittenNexusDataHead(slot, interleaved), lineEnd);
}

}  // namespace velmo
