/*
 * Reads codon preference tables from text lines and puts the finished ones in a collection.
 * readLine fetches lines through source_, which openFile or changePar sets; lexyacc cuts each line
 * into tokens and moves state_: 0 awaits the BEGIN line, 2 a table heading or END, 1 the codons of
 * a table, and 3 lies past END. Name, genetic code and codon states gather in members until
 * CompleteTable hands them over and clears them for the next table. The first line that breaks the
 * grammar shows a message and stops readAllLines.
 */
#include "data/vlm_file.hpp"

#include <array>

#include "data/genetic_code.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/error.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"

namespace velmo {

namespace {

// Keyword kinds must stay at 0 or above, because lexyacc takes a negative kind as a plain token
// such as a name or codon.
enum Kind : int {
  kBegin = 0,
  kEnd = 1,
  kCodonUsage = 2,
  kColon = 3,
  kSemicolon = 4,
  kComma = 5,
  kPref1 = 6,
  kPref2 = 7,
  kPrefUnPrefCodons = 10,
  kPref3 = 11,
  kEquals = 12,
  kGeneticCode = 13,
  kUnknown = 16,
};

// True when token, upper-cased, is the keyword (of the same length).
bool IsKeyword(std::string_view token, std::string_view keyword) {
  // The lengths must already match, since token is indexed up to the size of the keyword;
  // KeywordKind ensures this by its switch on the size.
  for (std::size_t i = 0; i < keyword.size(); ++i)
    if (UpperAscii(token[i]) != keyword[i]) return false;
  return true;
}

// The kind of a keyword in any letter case (as its upper-cased text matches), -1 for any other
// token; compared in place, without an upper-cased copy, and only with the keywords of its length.
int KeywordKind(std::string_view token) {
  switch (token.size()) {
    case 1:
      switch (token[0]) {
        case ':': return kColon;
        case ';': return kSemicolon;
        case ',': return kComma;
        case '=': return kEquals;
        default: return -1;
      }
    case 3: return IsKeyword(token, "END") ? kEnd : -1;
    case 5: return IsKeyword(token, "BEGIN") ? kBegin : IsKeyword(token, "PREF*") ? kPref1 : -1;
    case 6: return IsKeyword(token, "PREF**") ? kPref2 : -1;
    case 7: return IsKeyword(token, "PREF***") ? kPref3 : IsKeyword(token, "UNKNOWN") ? kUnknown : -1;
    case 10: return IsKeyword(token, "CODONUSAGE") ? kCodonUsage : -1;
    case 11: return IsKeyword(token, "GENETICCODE") ? kGeneticCode : -1;
    case 16: return IsKeyword(token, "PREFUNPREFCODONS") ? kPrefUnPrefCodons : -1;
    default: return -1;
  }
}

// Section number of a section keyword (0 when the kind is not one).
int SectionOf(int kind) {
  switch (kind) {
    case kPref1: return 1;
    case kPref2: return 2;
    case kPref3: return 3;
    case kUnknown: return 4;
    default: return 0;
  }
}

// Indexed by section number. Codons listed before any section keyword (0) and under UNKNOWN (4)
// get state 1; PREF*, PREF** and PREF*** give 4, 5 and 6. No entry may be 0, which marks a codon
// not yet listed.
constexpr std::int16_t kSectionState[5] = {1, 4, 5, 6, 1};

// Characters of a token run: letters, digits, "*", "." and "_".
constexpr std::array<bool, 256> kRunChars = [] {
  std::array<bool, 256> r{};
  for (int c = 0; c < 256; ++c)
    r[static_cast<std::size_t>(c)] = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                     c == '*' || c == '.' || c == '_';
  return r;
}();

bool IsRunChar(char c) { return kRunChars[static_cast<unsigned char>(c)]; }

}  // namespace

VLMFile::VLMFile() : collection_(std::make_shared<GCPrefUnPref>()) { states_.ReDim(64); }

// Lets a caller supply the lines and start within the grammar: es = 2 fits an input whose BEGIN
// line was already read. With finalforz = 1, reading stops after the END line.
void VLMFile::changePar(VlmLineSource source, std::int32_t es, std::int16_t finalforz) {
  source_ = std::move(source);
  state_ = es;
  final_mode_ = finalforz;
}

void VLMFile::closeFile() {
  if (source_.close) source_.close();
}

bool VLMFile::openFile(const std::string& sfich, std::int16_t v) {
  (void)v;
  auto reader = std::make_shared<TextReader>();
  try {
    reader->Open(sfich);
  } catch (const RuntimeError& e) {
    open_error_ = e.number();
    return false;
  }
  reader->SetLineBreaks(LineBreaks::Any);
  open_error_ = 0;
  // Both functions share ownership of the reader, so it lives as long as source_ holds them, and
  // closeFile reaches it through the second.
  source_ = {[reader](std::string& line) { return reader->ReadLine(line); }, [reader] { reader->Close(); }};
  final_mode_ = 0;
  return true;
}

bool VLMFile::readLine(std::string& text_line) {
  // lexyacc raises mode 1 to 2 at the END line. Stopping before the read leaves the lines after
  // the block in the source for the caller.
  if (final_mode_ == 2 && end_flag_) return false;
  if (!source_.read || !source_.read(text_line)) {
    if (state_ == 1) {
      // The input ended inside a table that never reached its ";".
      ParserError(last_line_);
      return false;
    }
    end_flag_ = true;
    return false;
  }
  // Gives CutToken its end-of-line mark; it stops at a CR without consuming it.
  text_line.push_back('\r');
  return true;
}

namespace {

// The tokenizer, in this file so the grammar's loop can have it inline.
inline bool CutToken(std::string_view& s, std::string_view& token, std::string& scratch) {
  // The token's characters are the run characters met before its end; any other character (not
  // a blank, a sign, CR or "#") is skipped. While they stand together the token views s.
  const char* start = nullptr;
  std::size_t length = 0;
  bool joined = false;
  auto finish = [&] { token = joined ? std::string_view(scratch) : std::string_view(start, length); };
  std::size_t i = 0;
  bool result = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' || c == '\t') {
      if (length != 0) {
        result = true;
        ++i;
        break;
      }
    } else if (IsRunChar(c)) {
      if (length == 0) {
        start = s.data() + i;
      } else if (!joined && start + length != s.data() + i) {
        // A skipped character broke the run, so the token can no longer be a view of s. For AB%C
        // the text AB is copied to scratch when C is met, and the token becomes ABC.
        scratch.assign(start, length);
        joined = true;
      }
      if (joined) scratch.push_back(c);
      ++length;
    } else if (c == ':' || c == ',' || c == ';' || c == '=') {
      if (length == 0) {
        start = s.data() + i;
        length = 1;
        ++i;
      }
      // A sign ends a run but is then left in s, as it is a token of its own: "PREF*:" gives PREF*
      // in this call and the colon in the next.
      result = true;
      break;
    } else if (c == '\r' || c == '#') {
      // Not consumed: the next call ends here at once.
      s = s.substr(i);
      if (length != 0) {
        finish();
        return true;
      }
      token = std::string_view();
      s = std::string_view();
      return false;
    }
  }
  // The text ran out with no blank, sign or CR after the last run, which still counts as a token.
  if (i >= s.size() && !result) result = length != 0;
  s = s.substr(std::min(i, s.size()));
  if (result)
    finish();
  else
    token = std::string_view();
  return result;
}

}  // namespace

bool VLMFile::getToken(std::string_view& s, std::string_view& token, std::string& scratch) {
  return CutToken(s, token, scratch);
}

bool VLMFile::getToken(std::string_view& s, std::string& token) {
  std::string_view view;
  std::string scratch;
  const bool result = getToken(s, view, scratch);
  // Copied because the view may point into scratch, which ends with this call.
  token.assign(result ? view : std::string_view());
  return result;
}

std::int16_t VLMFile::GeneticCodeFromName(std::string_view n) {
  static constexpr struct {
    std::string_view names[3];
    std::int16_t code;
  } kNames[] = {
      {{"UNIVNUC", "UNIVERSAL", "UNIVERSAL.EXT"}, 1},
      {{"MTDNA.MAM", "UNIVMTDNA", "MTDNA.MAM.EXT"}, 2},
      {{"MTDNA.DROS", "MTDNA.DROS.EXT", ""}, 3},
      {{"MTDNA.YEAST", "MTDNA.YEAST.EXT", ""}, 4},
      // The input is upper-cased, so the extended name is compared in capitals.
      {{"MTDNA.MOLDPROT", "MTDNA.MOLDPROT.EXT", ""}, 5},
      {{"MTDNA.ECHINODERM", "MTDNA.ECHINODERM.EXT", ""}, 6},
      {{"MTDNA.FLATWORM", "MTDNA.FLATWORM.EXT", ""}, 7},
      {{"NUCLEAR.CILIATE", "NUCLEAR.CILIATE.EXT", ""}, 8},
      {{"NUCLEAR.CANDIDA", "NUCLEAR.CANDIDA.EXT", ""}, 9},
  };
  for (const auto& row : kNames)
    for (const auto& name : row.names)
      if (!name.empty() && name == n) return row.code;
  // There is no row for code 10: MTDNA.ASCIDIAN gets it here, as does any other name not listed.
  return 10;
}

int VLMFile::CodonToIndex(std::string_view codon) {
  if (codon.size() != 3) return -1;
  int d[3];
  for (std::size_t k = 0; k < 3; ++k) {
    // AUG and ATG therefore give the same index.
    d[k] = BaseDigit(codon[k] == 'U' ? 'T' : codon[k]);  // U and T are the same base
    if (d[k] == 0) return -1;
  }
  return CodonIndexOfDigits(d[0], d[1], d[2]);
}

bool VLMFile::ParserError(std::int32_t line) {
  MsgBox("Parser error in # " + CStr(static_cast<int>(line)), MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  return false;
}

bool VLMFile::LexicalError(std::int32_t line) {
  MsgBox("Lexical error in # " + CStr(static_cast<int>(line)), MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  return false;
}

void VLMFile::ClearTable() {
  states_.Fill(0);
  name_.clear();
  gc_ = 1;
  for (auto& s : status_) s = 0;
  section_ = 0;
}

void VLMFile::CompleteTable() {
  // A table with a reserved name is parsed and checked like the others but not stored. The name is
  // saved below before ClearTable empties it.
  if (!collection_->reservedTable(name_)) collection_->creatModifyGC(name_, states_, gc_, true);
  name_last_table_ = name_;
  ClearTable();
}

bool VLMFile::lexyacc(const std::string& lin, std::int32_t line) {
  // Kept for readLine, which names this line when the input ends inside a table.
  last_line_ = line;
  // A blank or comment line holds no token: nothing to cut.
  std::size_t lead = 0;
  while (lead < lin.size() && (lin[lead] == ' ' || lin[lead] == '\t')) ++lead;
  if (lead == lin.size() || lin[lead] == '\r' || lin[lead] == '#') return true;
  tokens_.clear();
  spelled_.clear();
  std::string_view rest(lin);
  std::string_view text;
  while (CutToken(rest, text, scratch_)) {
    Token t;
    t.kind = KeywordKind(text);
    if (t.kind < 0) {
      // The next cut reuses scratch_, so a joined token is moved to spelled_ and recorded by
      // index, which stays valid while that list grows. Other tokens are views of lin and hold
      // only during this call.
      if (text.data() == scratch_.data()) {
        t.spelled = static_cast<int>(spelled_.size());
        spelled_.push_back(scratch_);
      } else {
        t.text = text;
      }
    }
    tokens_.push_back(t);
  }
  const std::size_t n = tokens_.size();
  if (n == 0) return true;
  // kind and plain count tokens from 1, while TokenText counts from 0: token 2 is TokenText(1).
  auto kind = [this](std::size_t i) { return tokens_[i - 1].kind; };
  auto plain = [this](std::size_t i) { return tokens_[i - 1].kind < 0; };

  switch (state_) {
    case 0:
      if (n == 3 && kind(1) == kBegin && kind(2) == kCodonUsage && kind(3) == kSemicolon) {
        state_ = 2;
        return true;
      }
      return ParserError(line);
    case 2:
      if (n == 2 && kind(1) == kEnd && kind(2) == kSemicolon) {
        state_ = 3;
        end_flag_ = true;
        if (final_mode_ == 1) final_mode_ = 2;
        return true;
      }
      // Two headings are accepted. The short one, PrefUnPrefCodons name =, implies genetic code 1;
      // the long one, PrefUnPrefCodons GeneticCode = mtDNA.Mam name =, gives code 2.
      if (n == 3 && kind(1) == kPrefUnPrefCodons && plain(2) && kind(3) == kEquals) {
        name_.assign(TokenText(1));
        gc_ = 1;
      } else if (n == 6 && kind(1) == kPrefUnPrefCodons && kind(2) == kGeneticCode && kind(3) == kEquals &&
                 plain(4) && plain(5) && kind(6) == kEquals) {
        name_.assign(TokenText(4));
        gc_ = GeneticCodeFromName(UCase(TokenText(3)));
      } else {
        return ParserError(line);
      }
      for (auto& s : status_) s = 0;
      section_ = 0;
      state_ = 1;
      return true;
    case 1: {
      if (n < 2) return ParserError(line);
      std::size_t first = 1;
      const int sec = SectionOf(kind(1));
      if (sec != 0 && kind(2) == kColon) {
        // Status 1 is an open section and 2 one closed by a comma. A closed section cannot be
        // opened again, and a new one needs the current one closed: "PREF*: TTT," may be followed
        // by "PREF**:", but without the comma that is an error.
        if (status_[sec] == 2 || (section_ != 0 && status_[section_] != 2)) return ParserError(line);
        section_ = static_cast<std::int16_t>(sec);
        status_[sec] = 1;
        first = 3;
      } else if (!plain(1)) {
        return ParserError(line);
      }
      for (std::size_t i = first; i <= n; ++i) {
        if (kind(i) == kSemicolon) {
          CompleteTable();
          state_ = 2;
          // Nothing may follow the ";" that ends a table on its line.
          if (i < n) return ParserError(line);
          return true;
        }
        if (kind(i) == kComma) {
          // The comma closes the whole section; codons within it are parted by blanks.
          status_[section_] = 2;
          continue;
        }
        if (!plain(i)) return ParserError(line);
        const std::string_view codon = TokenText(i - 1);
        if (codon.size() != 3) return ParserError(line);
        const int index = CodonToIndex(codon);
        if (index < 0) return LexicalError(line);
        // A codon may appear once in a table, whichever section it is in.
        if (states_(index) != 0) return ParserError(line);
        states_(index) = kSectionState[section_];
      }
      return true;
    }
    default:
      // State 3 ends here: when reading goes on past END, blank and comment lines pass, but a line
      // with a token is an error.
      return ParserError(line);
  }
}

bool VLMFile::readAllLines() {
  std::string line;
  std::int32_t number = 1;
  while (readLine(line)) {
    if (!lexyacc(line, number)) return false;
    ++number;
  }
  // The loop also ends when readLine has reported an unfinished table, so the result is left to
  // final_fd.
  return final_fd();
}

}  // namespace velmo
