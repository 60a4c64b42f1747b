/*
 * Holds the genetic-code dialog's decisions without touching its controls. Previewing switches the
 * shared current code, and the table texts are read from that state, so a preview must come before
 * the table is built. The file's own code is written only on acceptance, which lets a cancel
 * restore it from there.
 */
#include "codon/genetic_code_choice.hpp"

#include "codon/codon_state_rebuild.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/windows.hpp"

namespace velmo {

namespace {
// The leading blank lets base digits 1 to 4 index the letters directly.
constexpr char kTableLetters[] = " UCAG";

bool IsGeneticCode(std::int16_t code) { return code >= 1 && code <= kGeneticCodeCount; }
}  // namespace

std::vector<std::string> GeneticCodeChoiceNames() {
  std::vector<std::string> names;
  for (long code = 1; code <= kGeneticCodeCount; ++code) names.push_back(GeneticCodeNames(code, 1));
  return names;
}

std::int16_t InitialGeneticCodeChoice() {
  const std::int16_t code = FileGeneticCode[FileSlot()];
  return IsGeneticCode(code) ? code : 1;
}

std::string GeneticCodeDialogCaption(const std::string& file_title) { return "Genetic Code for: " + file_title; }

std::string GeneticCodeCellText(int first, int second, int third) {
  std::string cell = {kTableLetters[first], kTableLetters[second], kTableLetters[third], ' '};
  const char amino_acid = AminoAcidOfCodon[CodonIndexOfDigits(first, second, third)];
  cell += amino_acid == '*' ? std::string_view("Stop") : ThreeLetterAminoAcid(amino_acid);
  // Padding evens out the cells: "UUU Phe" has 7 characters and gets one blank, while "UAA Stop"
  // already has 8.
  cell.resize(8, ' ');
  return cell;
}

GeneticCodeTable GeneticCodeTableTexts() {
  GeneticCodeTable table;
  // The third base selects the row within a block and the second base the column: C, G, A is f =
  // 2, s = 4, t = 3 and lands in row 4 + 2 = 6, column 3.
  for (int f = 1; f <= 4; ++f)
    for (int t = 1; t <= 4; ++t)
      for (int s = 1; s <= 4; ++s)
        table[static_cast<std::size_t>(4 * (f - 1) + (t - 1))][static_cast<std::size_t>(s - 1)] =
            GeneticCodeCellText(f, s, t);
  return table;
}

std::int16_t PreviewGeneticCode(int list_index, std::int16_t selected) {
  if (list_index >= 0 && list_index < kGeneticCodeCount) selected = static_cast<std::int16_t>(list_index + 1);
  // This also runs for an index outside the list, such as -1 for no selection, and then sets the
  // earlier choice again.
  SetGeneticCode(selected);
  return selected;
}

void RestoreFileGeneticCode() { SetGeneticCode(FileGeneticCode[FileSlot()]); }

bool AcceptGeneticCode(std::int16_t selected, const std::function<void()>& close) {
  AnalysisCode = 0;
  // The comparison has to precede the store, or a change could no longer be detected.
  const bool changed = FileGeneticCode[FileSlot()] != selected;
  FileGeneticCode[FileSlot()] = selected;
  if (close) close();
  windows().BringMainToFront();
  RefreshOpenWindows();
  if (!changed) return false;
  if (CodonPreferenceTables) CurrentCodonPreferenceTable = CodonPreferenceTables->defaultTable();
  RebuildCodonLabelsAndClasses();
  return true;
}

}  // namespace velmo
