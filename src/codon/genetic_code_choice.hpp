#pragma once
// What the genetic-code dialog does, apart from its window: the list of the ten codes, the code it
// selects first, the 16 x 4 codon table of the current code, the preview of a code, and OK and
// Cancel. While the dialog is open AminoAcidOfCodon holds the code being previewed; both ways out
// leave it holding the file's code.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// The names of codes 1 to 10, in code order (list entry k - 1 for code k).
[[nodiscard]] std::vector<std::string> GeneticCodeChoiceNames();
// The code selected when the dialog opens: the file's code when it is 1 to 10, else 1 (a code that
// was never set, or any number that is not one of the ten, stands for the standard code).
[[nodiscard]] std::int16_t InitialGeneticCodeChoice();
// The dialog's caption: "Genetic Code for: " and the data file's name without its folder, as the
// caller has it (GetDataFileTitle).
[[nodiscard]] std::string GeneticCodeDialogCaption(const std::string& file_title);

// One cell of the table under the current code: the codon in U, C, A, G letters, a blank and the
// three-letter amino acid ("Stop" for a stop codon), as a field of exactly 8 characters. The base
// digits run 1 to 4 (U, C, A, G) for the first, second and third position.
[[nodiscard]] std::string GeneticCodeCellText(int first, int second, int third);
// The table under the current code: row 4 (first - 1) + (third - 1), column second - 1, so that the
// rows form four blocks by first base and the columns go by second base.
using GeneticCodeTable = std::array<std::array<std::string, 4>, 16>;
[[nodiscard]] GeneticCodeTable GeneticCodeTableTexts();

// The list's selection: index 0 to 9 makes code index + 1 current for the preview and returns it;
// any other index changes nothing and returns `selected`.
std::int16_t PreviewGeneticCode(int list_index, std::int16_t selected);
// Cancel: the file's code becomes current again, undoing any preview.
void RestoreFileGeneticCode();
// OK: stores the selected code as the file's code, runs `close` (the dialog closes) and refreshes
// the open windows. When the stored code differs from the one it replaced (a never-set code counts
// as different), the "None" codon-preference table becomes current and the codon labels and
// classes are rebuilt. Returns whether the code changed.
bool AcceptGeneticCode(std::int16_t selected, const std::function<void()>& close);

}  // namespace velmo
