#pragma once
// What the two per-file format dialogs do with the settings of the open file (slot 1): the NEXUS
// output options (how the file is written as NEXUS: interleaving and block width, the symbols,
// the block layout and the line delimiter) and the sequence format (DNA or RNA, diploid or
// haploid, the chromosomal location). The forms show these fields and call these rules; nothing
// here writes a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo {

// --- NEXUS output options ---

// The dialog's fields as it shows them (texts as typed).
struct NexusOutputFields {
  bool interleaved = false;
  std::string block_width;
  std::string gap;
  std::string match;
  std::string missing;
  bool use_match = false;
  bool old_layout = false;        // "NEXUS old version" (layout 1); else "NEXUS v. 1"
  std::int16_t line_ending = 0;  // 1 CR LF, 2 CR, 3 LF; 0 when no option is selected
};

// The fields filled from the stored settings of the open file.
[[nodiscard]] NexusOutputFields StoredNexusOutputFields();
// The Default button: interleaved, 60, "-", ".", "?", the matching symbol used, CR LF; a NEXUS
// file gets back the layout it was read with, any other file keeps the layout shown.
[[nodiscard]] NexusOutputFields DefaultNexusOutputFields(const NexusOutputFields& shown);

// The key filter of a symbol box: whether a typed character is taken, given the characters shown
// in the two other symbol boxes. Backspace and Enter pass. Refused: blanks, other control
// characters, codes above 126, the punctuation that NEXUS reserves ( ) [ ] { } / \ , ; : = * ' " `
// < >, the nucleotide letters A C G T U in either case, and a character shown in another box.
[[nodiscard]] bool NexusSymbolKeyAccepted(int key, std::string_view other1, std::string_view other2);

// Refusals of OK.
enum class NexusOptionsError : std::int16_t { kMissingEntry = 0, kZeroBlockWidth = 1 };
// The check of OK; pasted text reaches the boxes without their key filters, so each box is
// judged by its filter's rule: a symbol that is not one character the filter takes, or that
// equals another box, counts as empty (kMissingEntry, as an empty box); a block width that is
// not a whole number from 1 to 999999 counts as zero (kZeroBlockWidth). Empty result: accepted.
[[nodiscard]] std::optional<NexusOptionsError> CheckNexusOutputFields(const NexusOutputFields& f);
// Stores accepted fields: interleaving, block width, gap, matching and missing symbols, layout
// (1 old version, else 2), line delimiter (unchanged when none is selected), use of the matching
// symbol.
void StoreNexusOutputFields(const NexusOutputFields& f);
// The refusal box: "Invalid Selection ", two line breaks, then "Missing data" or "The minimum
// number of nucleotides per block is 1" (title "Velmo", warning icon).
void ShowNexusOptionsError(NexusOptionsError kind);

// --- Sequence format ---

struct SequenceFormatChoice {
  bool rna = false;
  bool haploid = false;
  std::int16_t location = 0;  // 0 to 7; -1 when no option is selected
};

// The choice shown from the stored settings.
[[nodiscard]] SequenceFormatChoice StoredSequenceFormat();
// Stores the choice (the location stays when none is selected) and marks the data view stale
// when DNA or RNA differs from `rna_at_load`. True when the genome must be confirmed as diploid:
// a diploid genome at a location above 4 (prokaryotic, mitochondrial, chloroplast).
[[nodiscard]] bool StoreSequenceFormat(const SequenceFormatChoice& choice, std::int16_t rna_at_load);
// The question "Input data file: <file>", two line breaks, "Are you sure that the genome is
// Diploid ?" (OK and Cancel); true when OK is pressed.
[[nodiscard]] bool ConfirmDiploidGenome();

}  // namespace velmo
