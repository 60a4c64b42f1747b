/*
 * Writes codon-preference tables as NEXUS text. The block writer picks the tables, WriteTable
 * turns each into a header and its sections, and WriteCodonListLine wraps the codons of one
 * section over lines. Commas separate the sections and a semicolon closes the table.
 */
#include "data/codon_usage_block.hpp"

#include <array>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/nexus_text.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

struct Section {
  std::int16_t state;
  std::string_view label;
};
// The order here is the order of the sections in the file. Codons in a state not listed are not
// written.
constexpr std::array<Section, 4> kSections{{{4, "PREF*:"}, {5, "PREF**:"}, {6, "PREF***:"}, {1, "UNKNOWN:"}}};

// Index 1 to 64 read as three base-4 digits, the first base changing slowest. Index 15 gives i =
// 14 and the digits 0, 3, 2, which are base numbers 1, 4, 3: "UGA".
std::string CodonText(int index) {
  const int i = index - 1;
  return BaseIndexToRnaLetter(i / 16 + 1) + BaseIndexToRnaLetter(i / 4 % 4 + 1) + BaseIndexToRnaLetter(i % 4 + 1);
}

// A code below 0 or past the last row takes row 1, so the lookup stays within the table; 0 is
// looked up as it is.
std::string CodeName(std::int16_t code) {
  const long c = code >= 0 && code <= GeneticCodeNames.Sites() ? code : 1;
  return GeneticCodeNames(c, 3);
}

void WriteTable(SafeFileWriter& file, const CodPrefUnPref& table, std::string_view lineEnd) {
  PutLineCopy(file, "    PREFUNPREFCODONS GENETICCODE=" + CodeName(table.GC()) + " " + table.name() + " = ", lineEnd);
  std::array<bool, 7> present{};
  for (std::int16_t i = 1; i <= 64; ++i) {
    const std::int16_t s = table.prefUnPref(i);
    // The range test keeps an unexpected state from indexing outside the seven flags.
    if (s >= 0 && s <= 6) present[static_cast<std::size_t>(s)] = true;
  }
  std::vector<Section> used;
  for (const Section& s : kSections)
    if (present[static_cast<std::size_t>(s.state)]) used.push_back(s);
  // A table without a marked codon still gets one (empty) section, so that the table reader,
  // which needs a section after the header, reads the same table back.
  if (used.empty()) used.push_back(kSections[0]);
  for (std::size_t k = 0; k < used.size(); ++k)
    WriteCodonListLine(file, used[k].state, used[k].label, table, lineEnd, k + 1 < used.size() ? "," : ";");
}

}  // namespace

std::string BaseIndexToRnaLetter(int i) {
  switch (i) {
    case 1: return "U";
    case 2: return "C";
    case 3: return "A";
    case 4: return "G";
    default: return {};
  }
}

void WriteCodonListLine(SafeFileWriter& file, std::int16_t state, std::string_view label, const CodPrefUnPref& table,
                        std::string_view lineEnd, std::string_view terminator) {
  std::string line = "        " + std::string(label);
  int on_line = 0;
  int capacity = 3;
  for (std::int16_t i = 1; i <= 64; ++i) {
    if (table.prefUnPref(i) != state) continue;
    // A full line is put out only when a further codon turns up, so the terminator always follows
    // a codon or the label and never stands alone. Eight codons give lines of 3, 4 and 1.
    if (on_line == capacity) {
      PutLine(file, line, lineEnd);
      line = "          " + CodonText(i);
      on_line = 1;
      capacity = 4;
      continue;
    }
    line += ' ' + CodonText(i);
    ++on_line;
  }
  line += terminator;
  PutLine(file, line, lineEnd);
}

void WriteNexusCodonUsageBlock(SafeFileWriter& file, std::string_view lineEnd) {
  PutLineCopy(file, "BEGIN CODONUSAGE;", lineEnd);
  // Tables are told apart by name. Without a current table the name is empty, and the loop below
  // then skips only a table whose name is empty too.
  const std::string current = CurrentCodonPreferenceTable ? CurrentCodonPreferenceTable->name() : std::string();
  if (CodonPreferenceTables) {
    for (std::int16_t i = 1; i <= CodonPreferenceTables->numGC(); ++i) {
      const CodPrefUnPrefRef t = CodonPreferenceTables->GiveMeTables(i);
      // The current table is left out here because it is written after the loop; otherwise it
      // would appear twice.
      if (t && t->name() != current && t->File()) WriteTable(file, *t, lineEnd);
    }
  }
  // The name that stands for no preference: the collection's default table's, or "None" when there
  // is no collection or no default. A current table of that name is not written.
  const std::string none =
      CodonPreferenceTables && CodonPreferenceTables->defaultTable() ? CodonPreferenceTables->defaultTable()->name()
                                                                     : std::string("None");
  if (CurrentCodonPreferenceTable && current != none) WriteTable(file, *CurrentCodonPreferenceTable, lineEnd);
  PutLineCopy(file, "END;", lineEnd);
  PutLineCopy(file, "", lineEnd);
}

}  // namespace velmo
