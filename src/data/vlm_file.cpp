#include "data/vlm_file.hpp"

#include "data/genetic_code.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/error.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"

namespace velmo {

namespace {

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

// The kind of a keyword in any letter case (as its upper-cased text matches), -1 for any other
// token; compared in place, without an upper-cased copy.
int KeywordKind(std::string_view token) {
  static constexpr struct {
    std::string_view text;
    int kind;
  } kKeywords[] = {{"BEGIN", kBegin},     {"END", kEnd},      {"CODONUSAGE", kCodonUsage},
                   {":", kColon},         {";", kSemicolon},  {",", kComma},
                   {"PREF*", kPref1},     {"PREF**", kPref2}, {"PREFUNPREFCODONS", kPrefUnPrefCodons},
                   {"PREF***", kPref3},   {"=", kEquals},     {"GENETICCODE", kGeneticCode},
                   {"UNKNOWN", kUnknown}};
  for (const auto& k : kKeywords) {
    if (k.text.size() != token.size()) continue;
    std::size_t i = 0;
    while (i < token.size() && UpperAscii(token[i]) == k.text[i]) ++i;
    if (i == token.size()) return k.kind;
  }
  return -1;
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

constexpr std::int16_t kSectionState[5] = {1, 4, 5, 6, 1};

bool IsRunChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*' || c == '.' ||
         c == '_';
}

}  // namespace

VLMFile::VLMFile() : collection_(std::make_shared<GCPrefUnPref>()) { states_.ReDim(64); }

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
  source_ = {[reader](std::string& line) { return reader->ReadLine(line); }, [reader] { reader->Close(); }};
  final_mode_ = 0;
  return true;
}

bool VLMFile::readLine(std::string& text_line) {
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
  text_line.push_back('\r');
  return true;
}

bool VLMFile::getToken(std::string_view& s, std::string& token) {
  token.clear();
  std::size_t i = 0;
  bool result = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == ' ' || c == '\t') {
      if (!token.empty()) {
        result = true;
        ++i;
        break;
      }
    } else if (IsRunChar(c)) {
      token.push_back(c);
    } else if (c == ':' || c == ',' || c == ';' || c == '=') {
      if (token.empty()) {
        token.push_back(c);
        ++i;
      }
      result = true;
      break;
    } else if (c == '\r' || c == '#') {
      // Not consumed: the next call ends here at once.
      s = s.substr(i);
      if (!token.empty()) return true;
      s = std::string_view();
      return false;
    }
  }
  if (i >= s.size() && !result) result = !token.empty();
  s = s.substr(std::min(i, s.size()));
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
  return 10;
}

int VLMFile::CodonToIndex(std::string_view codon) {
  if (codon.size() != 3) return -1;
  int d[3];
  for (std::size_t k = 0; k < 3; ++k) {
    d[k] = BaseDigit(codon[k] == 'U' ? 'T' : codon[k]);  // U and T are the same base
    if (d[k] == 0) return -1;
  }
  return 16 * (d[0] - 1) + 4 * (d[1] - 1) + d[2];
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
  if (!collection_->reservedTable(name_)) collection_->creatModifyGC(name_, states_, gc_, true);
  name_last_table_ = name_;
  ClearTable();
}

bool VLMFile::lexyacc(const std::string& lin, std::int32_t line) {
  last_line_ = line;
  tokens_.clear();
  std::string_view rest(lin);
  std::string text;
  while (getToken(rest, text)) {
    Token t;
    t.kind = KeywordKind(text);
    t.keyword = t.kind >= 0;
    if (!t.keyword) t.text = text;
    tokens_.push_back(std::move(t));
  }
  const std::size_t n = tokens_.size();
  if (n == 0) return true;
  auto kind = [this](std::size_t i) { return tokens_[i - 1].keyword ? tokens_[i - 1].kind : -1; };
  auto plain = [this](std::size_t i) { return !tokens_[i - 1].keyword; };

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
      if (n == 3 && kind(1) == kPrefUnPrefCodons && plain(2) && kind(3) == kEquals) {
        name_ = tokens_[1].text;
        gc_ = 1;
      } else if (n == 6 && kind(1) == kPrefUnPrefCodons && kind(2) == kGeneticCode && kind(3) == kEquals &&
                 plain(4) && plain(5) && kind(6) == kEquals) {
        name_ = tokens_[4].text;
        gc_ = GeneticCodeFromName(UCase(tokens_[3].text));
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
          status_[section_] = 2;
          continue;
        }
        if (!plain(i)) return ParserError(line);
        const std::string& codon = tokens_[i - 1].text;
        if (codon.size() != 3) return ParserError(line);
        const int index = CodonToIndex(codon);
        if (index < 0) return LexicalError(line);
        if (states_(index) != 0) return ParserError(line);
        states_(index) = kSectionState[section_];
      }
      return true;
    }
    default:
      return ParserError(line);
  }
}

}  // namespace velmo
