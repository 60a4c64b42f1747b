/*
 * Copies the format settings of the open file between the per-file store and plain structs, and
 * holds the rules that decide which typed values may go back. Symbols meet one shared test twice,
 * key by key and again on the whole box at OK. Storing the NEXUS fields does not test them, so
 * CheckNexusOutputFields must accept them first. Both store functions keep the old value when no
 * line delimiter or location is selected.
 */
#include "data/format_dialogs.hpp"

#include <string_view>

#include "data/data_model.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"

namespace velmo {

namespace {

constexpr std::string_view kReservedSymbols = "()[]{}/\\,;:=*'\"`<>ACGTUacgtu";

// A typed character (not Backspace or Enter) that a symbol box takes, apart from the other boxes.
bool SymbolCharacter(int key) {
  // The range test comes before the cast because a larger code would wrap: 299 would become 43, a
  // plus sign, and pass.
  if (key <= ' ' || key > 126) return false;
  return kReservedSymbols.find(static_cast<char>(key)) == std::string_view::npos;
}

// Where char is signed, a byte above 127 would be negative without the cast and match no key; an
// empty box matches none either.
bool Shows(std::string_view box, int key) { return box.size() == 1 && static_cast<unsigned char>(box[0]) == key; }

// One character that the key filter would have taken, given the two other boxes.
bool SymbolComplete(std::string_view box, std::string_view other1, std::string_view other2) {
  if (box.size() != 1) return false;
  const int c = static_cast<unsigned char>(box[0]);
  return SymbolCharacter(c) && !Shows(other1, c) && !Shows(other2, c);
}

// The block width as a whole number from 1 to 999999; 0 when the text is anything else.
std::int32_t BlockWidth(std::string_view text) {
  // At most six digits keep the sum below a million, well inside 32 bits; "060" gives 60, while
  // "000" and "-5" give 0.
  if (text.empty() || text.size() > 6) return 0;
  std::int32_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

NexusOutputFields StoredNexusOutputFields() {
  const long s = FileSlot();
  NexusOutputFields f;
  f.interleaved = FileInterleaved(s) != 0;
  f.block_width = std::to_string(FileBlockWidth(s));
  f.gap = FileGapChar(s).str();
  f.match = FileMatchChar(s).str();
  f.missing = FileMissingChar(s).str();
  f.use_match = FileUseMatchChar(s) != 0;
  f.old_layout = FileNexusLayout(s) == 1;
  const std::int16_t e = FileLineEnding(s);
  // A stored value outside 1 to 3 shows as no selection, which StoreNexusOutputFields then leaves
  // untouched.
  f.line_ending = e >= 1 && e <= 3 ? e : 0;
  return f;
}

NexusOutputFields DefaultNexusOutputFields(const NexusOutputFields& shown) {
  NexusOutputFields f = shown;
  f.interleaved = true;
  f.block_width = "60";
  f.gap = '-';
  f.match = '.';
  f.missing = '?';
  if (DataFileFormat == kFormatNexus) f.old_layout = FileNexusLayout(FileSlot()) == 1;
  f.line_ending = 1;
  f.use_match = true;
  return f;
}

bool NexusSymbolKeyAccepted(int key, std::string_view other1, std::string_view other2) {
  if (key == kKeyBackspace || key == kKeyEnter) return true;
  return SymbolCharacter(key) && !Shows(other1, key) && !Shows(other2, key);
}

std::optional<NexusOptionsError> CheckNexusOutputFields(const NexusOutputFields& f) {
  // Tested first, so an empty width is a missing entry while "0" or "abc" reaches the width error.
  // The matching symbol is judged even when its use is switched off.
  if (f.block_width.empty() || !SymbolComplete(f.gap, f.match, f.missing) ||
      !SymbolComplete(f.match, f.gap, f.missing) || !SymbolComplete(f.missing, f.gap, f.match))
    return NexusOptionsError::kMissingEntry;
  if (BlockWidth(f.block_width) < 1) return NexusOptionsError::kZeroBlockWidth;
  return std::nullopt;
}

void StoreNexusOutputFields(const NexusOutputFields& f) {
  const long s = FileSlot();
  FileInterleaved(s) = f.interleaved ? 1 : 0;
  FileBlockWidth(s) = BlockWidth(f.block_width);
  FileGapChar(s) = f.gap;
  FileMatchChar(s) = f.match;
  FileMissingChar(s) = f.missing;
  FileNexusLayout(s) = f.old_layout ? 1 : 2;
  if (f.line_ending >= 1 && f.line_ending <= 3) FileLineEnding(s) = f.line_ending;
  FileUseMatchChar(s) = f.use_match ? 1 : 0;
}

void ShowNexusOptionsError(NexusOptionsError kind) {
  MsgBox("Invalid Selection " + NewLine + NewLine +
             (kind == NexusOptionsError::kMissingEntry ? "Missing data"
                                                       : "The minimum number of nucleotides per block is 1"),
         MsgButtons::OK, MsgIcon::Exclamation);
}

SequenceFormatChoice StoredSequenceFormat() {
  const long s = FileSlot();
  return {FileIsRna(s) != 0, FileHaploid(s) != 0, FileChromosomalLocation(s)};
}

bool StoreSequenceFormat(const SequenceFormatChoice& choice, std::int16_t rna_at_load) {
  const long s = FileSlot();
  FileIsRna(s) = choice.rna ? 1 : 0;
  // Compared with the value at load, not the one just overwritten, so a second OK in the same
  // dialog still sees the change.
  if (FileIsRna(s) != rna_at_load) DataViewStale(s) = 1;
  FileHaploid(s) = choice.haploid ? 1 : 0;
  if (choice.location >= 0 && choice.location <= 7) FileChromosomalLocation(s) = choice.location;
  // Read back from the store, so a choice without a location is judged by the location that was
  // kept.
  return FileHaploid(s) == 0 && FileChromosomalLocation(s) > 4;
}

bool ConfirmDiploidGenome() {
  return MsgBox("Input data file: " + DataFileShortName + NewLine + NewLine + "Are you sure that the genome is Diploid ?",
                MsgButtons::OKCancel, MsgIcon::Question) == MsgResult::OK;
}

}  // namespace velmo
