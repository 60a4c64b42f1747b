#pragma once
// Reader of the CODONUSAGE table format: a line reader, a tokenizer and a line-by-line state
// machine that turns each completed table into a table of its own collection.
//
// Table-file mode: openFile reads a table file from its first line (CR, CR LF and LF end lines)
// to its end; the file must hold the block's start line itself.
//
// Block mode: the NEXUS reader hands over its own line source with changePar(source, 2, 1)
// right after "BEGIN CODONUSAGE;"; after the block's "END;" readLine returns false without
// reading, so the NEXUS reader goes on from the line after it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/codon_preference_tables.hpp"
#include "platform/array.hpp"

namespace velmo {

// A source of lines (without their line ends) that the parser reads from and may end.
struct VlmLineSource {
  std::function<bool(std::string&)> read;  // false at the end of the input
  std::function<void()> close;
};

class VLMFile {
 public:
  VLMFile();

  // Reads from `source` (which the caller has open), starting in parser state es with final
  // mode finalforz (0 read to the end, 1 stop after the block's "END;").
  void changePar(VlmLineSource source, std::int32_t es, std::int16_t finalforz = 1);
  [[nodiscard]] const GCPrefUnPrefRef& GC() const { return collection_; }
  [[nodiscard]] bool final_fd() const { return end_flag_; }
  [[nodiscard]] const std::string& nameLastTable() const { return name_last_table_; }
  // Opens a table file for the whole-file read (final mode 0). False when it cannot be opened;
  // OpenError() then gives the runtime's error number. The genetic code v is not used: every
  // table header sets its table's code.
  bool openFile(const std::string& sfich, std::int16_t v);
  [[nodiscard]] int OpenError() const { return open_error_; }
  // Ends the line source (in block mode the NEXUS file itself).
  void closeFile();
  // The next line with CR appended; false at the end of the input (the end flag is then set) or,
  // in final mode 2, once the end flag is set. The end of the input inside an unfinished table is
  // reported as a parser error of the last line and leaves the end flag off, so the read fails
  // instead of dropping the table (in a table file as in a NEXUS block).
  bool readLine(std::string& text_line);
  // Applies one line (as readLine gave it) to the grammar; false after a lexical or parser error,
  // whose message ("Lexical error in # n" / "Parser error in # n") has been shown.
  bool lexyacc(const std::string& lin, std::int32_t line);
  // Every line of the opened input through the grammar, numbered from 1; false after a lexical or
  // parser error, or when the input ends inside a table.
  bool readAllLines();
  // Cuts the next token off the front of s; false when the line has no further token.
  static bool getToken(std::string_view& s, std::string& token);
  // The same cut without a copy: token views the line itself when its characters stand together,
  // else (characters the tokenizer skips stand inside it) it views `scratch`, which then holds
  // its text.
  static bool getToken(std::string_view& s, std::string_view& token, std::string& scratch);

  // Genetic-code number of an upper-cased code name after GENETICCODE (10 for any other name).
  [[nodiscard]] static std::int16_t GeneticCodeFromName(std::string_view upper_name);
  // Codon text of capital A, C, G, T, U to the codon index 1 to 64; -1 otherwise.
  [[nodiscard]] static int CodonToIndex(std::string_view codon);

 private:
  // A token of the current line: a keyword's kind, or -1 and its text, a view into the line or
  // (for a token the tokenizer had to join) into spelled_[spelled].
  struct Token {
    int kind = -1;
    std::string_view text;
    int spelled = -1;
  };
  [[nodiscard]] std::string_view TokenText(std::size_t i) const {
    const Token& t = tokens_[i];
    return t.spelled < 0 ? t.text : std::string_view(spelled_[static_cast<std::size_t>(t.spelled)]);
  }
  bool ParserError(std::int32_t line);
  bool LexicalError(std::int32_t line);
  void CompleteTable();
  void ClearTable();

  VlmLineSource source_;
  std::vector<Token> tokens_;
  std::vector<std::string> spelled_;  // joined tokens of the current line
  std::string scratch_;
  std::int32_t state_ = 0;
  std::int16_t section_ = 0;
  bool end_flag_ = false;
  std::int16_t final_mode_ = 0;
  std::int16_t status_[5] = {};
  GCPrefUnPrefRef collection_;
  std::string name_;
  Array1<std::int16_t> states_;
  std::int16_t gc_ = 1;
  std::string name_last_table_;
  std::int32_t last_line_ = 0;
  int open_error_ = 0;
};

}  // namespace velmo
