// Lines, comments, commands, options, kept block texts and the error box of the NEXUS reader.
#include "data/data_model.hpp"
#include "data/nexus_reader.hpp"
#include "data/reader_services.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"

namespace velmo {

// Parse state shared by the block, matrix and error code. The declared sizes bound the numbers in
// sets and the length of rows, and the symbols decide how the matrix reads a character.
std::int16_t NexusDeclaredTaxa = 0;
std::int32_t NexusDeclaredCharacters = 0;
char NexusMissingSymbol = '?';
char NexusGapSymbol = '-';
// NUL means that no match symbol is declared; the row table tests for it.
char NexusMatchSymbol = kNul;
std::int16_t NexusRnaFlag = 0;
// One flag for each codon label, in the order N, 1, 2, 3, ?.
std::int16_t NexusCodonLabelSeen[5] = {};
std::int16_t NexusBlockState = -1;
// This and the three variables below carry details of a failure: they are filled before the throw
// and read by NexusErrorMessage.
std::string NexusBadCharacter;
std::int32_t NexusShortRowSymbols = 0;
std::string NexusRowName;
std::int32_t NexusRowBlock = 0;

namespace {

// Puts each variable above back to its starting value; a variable added there needs a line here
// too.
const StateReset reset_nexus_state([] {
  NexusDeclaredTaxa = 0;
  NexusDeclaredCharacters = 0;
  NexusMissingSymbol = '?';
  NexusGapSymbol = '-';
  NexusMatchSymbol = kNul;
  NexusRnaFlag = 0;
  for (auto& s : NexusCodonLabelSeen) s = 0;
  NexusBlockState = -1;
  NexusBadCharacter.clear();
  NexusShortRowSymbols = 0;
  NexusRowName.clear();
  NexusRowBlock = 0;
});

bool IsBlankOrTab(char c) { return c == ' ' || c == '\t'; }

bool AllBlanks(std::string_view s) {
  for (char c : s)
    if (c != ' ') return false;
  return true;
}

// Position (0-based) of `needle` in `hay` compared upper-cased; npos when absent.
std::size_t FindUpper(std::string_view hay, std::string_view upper_needle) {
  // The size test also keeps the subtraction below from wrapping around. Only `hay` is
  // upper-cased, so a needle with small letters is never found. A match may lie inside a longer
  // word.
  if (upper_needle.empty() || hay.size() < upper_needle.size()) return std::string_view::npos;
  const std::size_t last = hay.size() - upper_needle.size();
  for (std::size_t i = 0; i <= last; ++i) {
    std::size_t k = 0;
    while (k < upper_needle.size()) {
      char c = hay[i + k];
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      if (c != upper_needle[k]) break;
      ++k;
    }
    if (k == upper_needle.size()) return i;
  }
  return std::string_view::npos;
}

}  // namespace

// Only `text` is upper-cased, so the prefix must be given in capitals. The word may go on after
// it: "EndBlock;" begins with "END".
bool NexusBeginsWith(std::string_view text, std::string_view upper_prefix) {
  if (text.size() < upper_prefix.size()) return false;
  for (std::size_t i = 0; i < upper_prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != upper_prefix[i]) return false;
  }
  return true;
}

// `position` counts from 1. What lies before the first character that is neither blank nor tab,
// from there on, is erased, and position returns to 1: position 4 in "abc  =x" leaves "=x" and
// returns "=". The result is empty when nothing is left.
std::string SkipNexusBlanks(long& position, std::string& text) {
  std::size_t i = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
  while (i < text.size() && IsBlankOrTab(text[i])) ++i;
  text.erase(0, std::min(i, text.size()));
  position = 1;
  return text.empty() ? std::string() : std::string(1, text[0]);
}

// Returns at once when the line already has content. ReadLine is used instead of LineInput so that
// the end of the file does not raise an error.
void ReadNextFilledLine(NexusInput& in, std::string& line, std::string& raw) {
  // The end of the file leaves the line empty: a file may end with a comment line.
  while (line.empty() || AllBlanks(line)) {
    if (!in.ReadLine(line)) {
      line.clear();
      return;
    }
    raw.push_back(kNul);
    raw += line;
  }
}

// The caller has already passed the opening "[", so the depth starts at 1 and `position`, counted
// from 1, is the character after it. With position 2, "[a[b]c] x" leaves " x" in the line and adds
// "a[b]c]" to the comment. A comment that is not closed raises error 62 at the end of the file.
void SkipNexusCommentInFile(NexusInput& in, std::string& line, bool read_on_blank, std::string& raw,
                            long position, std::string& comment) {
  int depth = 1;
  std::size_t i = position > 0 ? static_cast<std::size_t>(position - 1) : 0;
  while (true) {
    for (; i < line.size(); ++i) {
      const char c = line[i];
      comment.push_back(c);
      if (c == '[') {
        ++depth;
      } else if (c == ']' && --depth == 0) {
        line.erase(0, i + 1);
        if (read_on_blank && AllBlanks(line)) {
          line.clear();
          ReadNextFilledLine(in, line, raw);
        }
        return;
      }
    }
    line = in.LineInput();
    raw.push_back(kNul);
    raw += line;
    comment.push_back(kNul);
    i = 0;
  }
}

// Returns the next line with content, without its leading blanks and comments; a comment further
// along the line stays. `comments` is added to, so a caller that wants only new ones clears it
// first. Called at the end of the file it raises error 62; when only blank lines remain, the line
// comes back empty.
void ReadNexusLine(NexusInput& in, std::string& line, std::string& comments) {
  while (true) {
    line = in.LineInput();
    while (true) {
      long pos = 1;
      SkipNexusBlanks(pos, line);
      if (line.empty() || line[0] != '[') break;
      if (!comments.empty()) comments.push_back(kNul);
      comments.push_back('[');
      std::string scratch;
      SkipNexusCommentInFile(in, line, true, scratch, 2, comments);
    }
    if (!(line.empty() || AllBlanks(line)) || in.AtEnd()) return;
  }
}

// Looks for the keyword in the current line only and returns false without it. The command is the
// upper-cased text after it up to the ";", without comments: "Dimensions ntax=4 [x] nchar=9;" with
// keyword DIMENSIONS gives " NTAX=4  NCHAR=9". Further lines are added to `block` as they are
// read.
bool ReadNexusCommandText(NexusInput& in, std::string& line, std::string_view keyword, std::string& command,
                          std::string& block) {
  command.clear();
  const std::size_t at = FindUpper(line, keyword);
  if (at == std::string::npos) return false;
  std::size_t i = at + keyword.size();
  while (true) {
    for (; i < line.size(); ++i) {
      char c = line[i];
      if (c == ';') return true;
      if (c == '[') {
        std::string dropped;
        SkipNexusCommentInFile(in, line, true, block, static_cast<long>(i + 2), dropped);
        // The loop's ++i wraps this value round to 0.
        i = static_cast<std::size_t>(-1);  // go on at the first character of what is left
        continue;
      }
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      command.push_back(c);
    }
    line = in.LineInput();
    block.push_back(kNul);
    block += line;
    // An empty line ends the command as a ";" does.
    if (line.empty()) return true;
    // A line break separates the words of a command.
    command.push_back(' ');
    i = 0;
  }
}

// Values come back upper-cased, from the first place where the key occurs. An absent key gives "?"
// for MISSING, "-" for GAP and otherwise a lone NUL, which callers must test for before using the
// value. ReadNexusMatrix takes the "S" of INTERLEAVE as interleaved.
std::string GetNexusOption(std::string_view command, std::string_view key) {
  const std::size_t at = FindUpper(command, key);
  if (at == std::string_view::npos) {
    if (key == "MISSING") return "?";
    if (key == "GAP") return "-";
    return std::string(1, kNul);
  }
  std::size_t i = at + key.size();
  auto skip_blanks = [&] {
    while (i < command.size() && IsBlankOrTab(command[i])) ++i;
  };
  auto take_value = [&] {
    std::string v;
    for (; i < command.size(); ++i) {
      const char c = command[i];
      if (IsBlankOrTab(c) || c == ';' || c == kNul) break;
      v.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    }
    return v;
  };
  if (key == "INTERLEAVE") {
    // INTERLEAVE alone or with any value but NO means interleaved.
    skip_blanks();
    if (i < command.size() && command[i] == '=') {
      ++i;
      skip_blanks();
      if (take_value() == "NO") return std::string(1, kNul);
    }
    return "S";
  }
  if (i >= command.size()) RaiseError(kErrInvalidCall, "option without a value");
  // The "=", also with blanks or tabs before it ("NTAX = 12" is legal NEXUS); without one the
  // character after the key stands in its place.
  const std::size_t after_key = i;
  skip_blanks();
  // In "GAP -" the first character after the blank is no "=", so i goes back to the blank, the
  // step below passes it, and the value is "-".
  if (i >= command.size() || command[i] != '=') i = after_key;
  ++i;
  skip_blanks();
  std::string value = take_value();
  if (value.empty()) RaiseError(kErrInvalidCall, "option without a value");
  return value;
}

// Appends to `text` from the current line through `end`, which must be in capitals; what follows
// it on that line is not stored, though `line` still holds it. When the file ends first the result
// is false, with the partial text in `text` and nothing kept in the slot.
bool StoreNexusBlockText(NexusInput& in, std::string& line, std::string_view end, std::int16_t index,
                         std::string& text, std::int16_t slot, bool keep) {
  std::size_t at = FindUpper(line, end);
  while (at == std::string::npos) {
    text += line;
    if (in.AtEnd()) return false;
    line = in.LineInput();
    text.push_back(kNul);
    at = FindUpper(line, end);
  }
  text.append(line, 0, at + end.size());
  if (keep) {
    auto& slot_texts = NexusBlockText(slot);
    if (index > slot_texts.Upper()) slot_texts.ReDimPreserve(index);
    slot_texts(index) = text;
  }
  return true;
}

// The current line is tested first; on success `line` is the one that holds `end`.
bool SkipToNexusEnd(NexusInput& in, std::string& line, std::string_view end) {
  while (FindUpper(line, end) == std::string::npos) {
    if (in.AtEnd()) return false;
    line = in.LineInput();
  }
  return true;
}

// `number` is the sequence a failure names, and the cases without it ignore it. Case 69 looks up
// SequenceNames(number), so it needs a valid sequence there. A code without a case, such as 37,
// gets the general text.
std::string NexusErrorMessage(int code, long number) {
  switch (code) {
    case 0: return "Error Reading Nexus File";
    case 1: return "Error Reading the #NEXUS token";
    case 2: return "Error Reading the NTAX command";
    case 3: return "Error Reading the NCHAR command";
    case 5: return "Error Reading the CODONS block";
    case 6: return "Error Reading the CHARLABELS command";
    case 9: return "Velmo can not read NEXUS files with PROTEIN sequence data";
    case 19: return "Error Reading the FORMAT command";
    case 32: return "Error in the sequence number in TAXSET command of SETS block";
    case 33: return "Velmo does not accept the VECTOR format in the TAXSET or CHARSET command of SETS block";
    case 34: return "Error in the position number in CHARSET command of SETS block";
    case 64:
      return "Invalid character detected in sequence: " + CStr(number) + NewLine + NewLine +
             "Character: " + ShowUnprintable(NexusBadCharacter) + CheckAmbiguityCode(NexusBadCharacter);
    case 65: return "Missing character in sequence: " + CStr(number);
    case 66:
      return "Too few characters in sequence: " + CStr(number) + NewLine + NewLine + "Characters: " +
             CStr(static_cast<long>(NexusShortRowSymbols)) + " of NCHAR=" + CStr(static_cast<long>(NexusDeclaredCharacters));
    case 67:
      return "Matrix ended (;) in sequence: " + CStr(number) + NewLine + NewLine + "Sequence " + CStr(number) +
             " of NTAX=" + CStr(static_cast<long>(NexusDeclaredTaxa));
    case 68:
      return "Match character in sequence: " + CStr(number) + NewLine + NewLine + "The character '" +
             ShowUnprintable(NexusBadCharacter) + "' is not allowed in the first sequence";
    case 69:
      return "Sequence name out of order in sequence: " + CStr(number) + NewLine + NewLine + "Block " +
             CStr(static_cast<long>(NexusRowBlock)) + ": " + ShowUnprintable(NexusRowName) + NewLine + "Block 1: " +
             ShowUnprintable(RTrim(SequenceNames(number).str()));
    case 70:
      return "Block beyond NCHAR in sequence: " + CStr(number) + NewLine + NewLine + "Block " +
             CStr(static_cast<long>(NexusRowBlock)) + " after all NCHAR=" +
             CStr(static_cast<long>(NexusDeclaredCharacters)) + " characters";
    case 71: return "Error Reading the DATA block";
    case 72: return "Error Reading the TAXA block";
    case 73: return "Error Reading the CHARACTERS block";
    default: return "Invalid or Erroneous Nexus File";
  }
}

// The text is built from the failure variables, so this must run before they are reset. With
// out_of_memory set, code and number are ignored.
void ShowNexusReadError(NexusInput& in, int code, long number, bool out_of_memory) {
  const std::string text =
      out_of_memory ? "        Out of memory !!!" + NewLine + NewLine +
                          "Try to reduce the number of programs running, or try to increase the RAM or virtual memory."
                    : NexusErrorMessage(code, number);
  MsgBox(text, MsgButtons::OK, MsgIcon::Information, "NEXUS");
  // Only the reader's own input is closed: the session output log and any other file stay open.
  in.Close();
  SetBusyIndicator(0);
  host().SetStatusText("");
}

}  // namespace velmo
