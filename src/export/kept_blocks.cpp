/*
 * Writes NEXUS blocks kept as raw text back to a file, either verbatim or, for the data block's
 * head, with its FORMAT command and NTAX updated. The helpers at the top scan text for words,
 * values and single characters while passing over bracketed comments, so a keyword inside a
 * comment is not taken for a command. SetNexusFormatToken edits one token of a FORMAT command, and
 * RewrittenNexusDataHead chains such edits over a copy of the head. The block and comment writers
 * pass their text to CopyNexusCommandText, which turns kept line breaks into the file's own.
 */
#include "export/kept_blocks.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "data/data_model.hpp"
#include "data/nexus_text.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\0' || c == '\r' || c == '\n'; }
char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Only the text is put in upper case, so key must already be upper case. A word character on
// either side rules a match out: GAP is not found in "GAPS=" or "MY_GAP".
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
// For "GAP = - MISSING=?" the value is the single "-": blanks around "=" are passed over, and the
// value stops at a blank, a line break, ";" or "[".
TokenValue ValueAfter(std::string_view text, std::size_t keyEnd) {
  std::size_t i = SkipFill(text, keyEnd);
  if (i >= text.size() || text[i] != '=') return {};
  i = SkipFill(text, i + 1);
  std::size_t e = i;
  while (e < text.size() && !IsSpace(text[e]) && text[e] != ';' && text[e] != '[') ++e;
  return {true, i, e};
}

// Finds a character outside comments, so a ";" written inside a bracketed remark does not end a
// command.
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
  // One past the end tells an unclosed comment from one that closes on the last character, which
  // returns text.size(). For "[a[b]c]" and pos 1 the depth goes 1, 2, 1, 0 and the result is 7.
  return depth == 0 ? pos : text.size() + 1;
}

void CopyNexusCommandText(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  // The text between its line breaks (NUL, CR LF, CR or LF), lineEnd in the place of each.
  std::size_t from = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\0' && text[i] != '\r' && text[i] != '\n') continue;
    file.Write(text.substr(from, i - from));
    file.Write(lineEnd);
    // CR LF is one break, so its LF is stepped over; otherwise it would give an extra empty line.
    // "A\r\nB" is written as two lines, A and B.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    from = i + 1;
  }
  file.Write(text.substr(from));
  file.Write(lineEnd);
}

void CopyBracketComments(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  std::string comments;
  for (std::size_t i = 0; i < text.size();) {
    // A quoted label ('sp[1]_x') is a token, not a comment: its brackets stay in it.
    if (text[i] == '\'' && (i == 0 || IsSpace(text[i - 1]) || std::strchr("=,;()", text[i - 1]) != nullptr)) {
      // The quote counts as an opening one only at the start of a token, so the apostrophe in a
      // word like O'Neil does not hide the comments after it.
      i = SkipQuotedToken(text, i + 1);
      continue;
    }
    if (text[i] != '[') {
      ++i;
      continue;
    }
    // The cap brings the "not closed" result back to the end of text, so an unclosed comment is
    // copied as far as the text goes.
    const std::size_t end = std::min(SkipNexusComment(text, i + 1), text.size());
    // The zero byte is the kept text's line break, and CopyNexusCommandText turns it into a line
    // end between two comments.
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

// "begin sets ;" gives SETS, while "BEGINSETS;" fails for want of a blank. A line break or comment
// before the ";" also gives "", so callers need their own answer for such heads.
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
    // For INTERLEAVE only the presence of value matters; its text is not used. The trailing blank
    // keeps the next appended token apart.
    if (value) command += interleave ? std::string(key) + " " : std::string(key) + "=" + std::string(*value) + " ";
    return command;
  }
  const std::size_t keyEnd = at + key.size();
  const TokenValue v = ValueAfter(command, keyEnd);
  if (interleave) {
    if (!value) {
      std::size_t end = v.has ? v.end : keyEnd;
      // Taking one blank along leaves a single one between the neighbours: "DATATYPE=DNA
      // INTERLEAVE=YES GAP=-" becomes "DATATYPE=DNA GAP=-".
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
    // Here the blank before the keyword goes and the one after stays: "GAP=- MATCHCHAR=.
    // MISSING=?" becomes "GAP=- MISSING=?".
    if (begin > 0 && (command[begin - 1] == ' ' || command[begin - 1] == '\t')) --begin;
    command.erase(begin, (v.has ? v.end : keyEnd) - begin);
    return command;
  }
  if (!value) return command;
  // A bare keyword without "=" gets its value directly behind it, so the key is not added a second
  // time.
  if (!v.has) {
    command.insert(keyEnd, '=' + std::string(*value));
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
  // The search starts behind the six letters of FORMAT. With no ";" the command runs to the end of
  // the text, and the return adds the ";".
  std::size_t e = FindTop(t, ';', s + 6);
  if (e == std::string::npos) e = t.size();
  std::string head = t.substr(0, s);
  std::string command = t.substr(s, e - s);
  const std::string rest = e < t.size() ? t.substr(e + 1) : std::string();
  // SetNexusFormatToken appends missing tokens directly at the end, so a separator must stand
  // there or the first one would run into the last value.
  if (!command.empty() && command.back() != ' ' && command.back() != '\0') command += ' ';

  // NTAX of a DATA block counts the rows that follow; a CHARACTERS block that declares NTAX too
  // is held to the same count, or readers would look for rows that are not written.
  {
    const std::size_t dims = FindWord(head, "NTAX");
    if (dims != std::string::npos) {
      const std::size_t semicolon = FindTop(head, ';', dims);
      const TokenValue v = ValueAfter(head, dims + 4);
      // An empty value, as in "NTAX=;", begins at the semicolon itself and is left alone. With 9
      // included sequences "NTAX=12 NCHAR=300" becomes "NTAX=9 NCHAR=300".
      if (v.has && (semicolon == std::string::npos || v.begin < semicolon))
        head.replace(v.begin, v.end - v.begin, std::to_string(NumSequences));
    }
  }
  // Each call searches the command afresh, because the edit before it may have moved every later
  // token. Tokens that were absent are appended in the order of these calls.
  command = SetNexusFormatToken(command, "DATATYPE", FileIsRna[slot] == 1 ? "RNA" : "DNA");
  command = SetNexusFormatToken(command, "MISSING", FileMissingChar[slot].str());
  command = SetNexusFormatToken(command, "GAP", FileGapChar[slot].str());
  const std::string match = FileMatchChar[slot].str();
  command = SetNexusFormatToken(command, "MATCHCHAR",
                                FileUseMatchChar[slot] == 1 ? std::optional<std::string_view>(match) : std::nullopt);
  // "S" only says that a value is present, which asks for the keyword; it does not reach the file.
  command = SetNexusFormatToken(command, "INTERLEAVE",
                                interleaved ? std::optional<std::string_view>("S") : std::nullopt);
  return head + command + ";" + rest;
}

void RewriteNexusFormatCommand(SafeFileWriter& file, std::int16_t slot, bool interleaved, std::string_view lineEnd) {
  CopyNexusCommandText(file, RewrittenNexusDataHead(slot, interleaved), lineEnd);
}

}  // namespace velmo
