/*
 * Writes the kept positions of set 1 as a NEXUS file, block by block through one writer. The save
 * entry hands a writer to the whole-file routine, which puts out head comments, taxa, matrix,
 * codon settings, codon usage, sets and program block in that order. The sites come from shared
 * state, so FilterKeptSites, FilterKeptCount, the region and both analysis options must still
 * describe the same filter run, and set 1 the same sequences, when the file is saved.
 */
#include "seqsets/filtered_nexus.hpp"

#include <optional>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "data/sequence_sets.hpp"
#include "data/codon_usage_block.hpp"
#include "data/cell_symbols.hpp"
#include "data/derived_frame.hpp"
#include "data/nexus_matrix_writer.hpp"
#include "data/nexus_text.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "seqsets/positions_filter.hpp"
#include "shell/derived_file_save.hpp"
#include "shell/output_header.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
void WriteNexusMatrixBlock(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                           const std::vector<std::string>& names, const std::string& lineEnd) {
  // The matrix reads FilterKeptSites through a raw pointer to element 1, so the count is checked
  // against the array's bound first. With nchar 0 the pointer stays null, since there may be no
  // element 1.
  if (nchar > FilterKeptSites.Upper()) RaiseError(kErrSubscript);
  NexusMatrixBlock matrix;
  matrix.sites = nchar > 0 ? &FilterKeptSites[1] : nullptr;
  matrix.rule = CellRule::Nexus(slot);
  WriteDerivedNexusMatrix(file, slot, ntax, nchar, names, lineEnd, matrix);
}

void WriteFilteredNexusFile(SafeFileWriter& file, std::int16_t slot) {
  const std::string le = NexusLineEnd(slot);
  const std::int32_t n = AnalysisSampleSize;
  // One list of labels serves both the taxa header and the matrix, so the two name the rows alike.
  const std::vector<std::string> names = UniqueSet1TaxonLabels(n);
  WriteDerivedNexusHead(file, le,
                        {"[Filter/Remove Positions from Data File: " + NexusCommentSafe(GetDataFileTitle(CurrentFileSlot)) + "]",
                         "[Number of Sites in the complete Data File: " + std::to_string(NumSites) + "]",
                         "[Selected Region:  " + std::to_string(RegionStart) + "-" + std::to_string(RegionEnd) + "]",
                         "[Sites with alignment gaps were " + std::string(FilterGapOptionText(AnalysisOptionA)) + "]",
                         "[Positions considered: " + std::string(FilterKindName(AnalysisOptionB)) + "]"});
  WriteDerivedNexusTaxaHeader(file, slot, names, n, FilterKeptCount, le);
  WriteNexusMatrixBlock(file, slot, n, FilterKeptCount, names, le);
  PutLineCopy(file, "", le);
  std::vector<std::string> positions;
  // The codon positions are columns of the new matrix, not sites of the data file: 1-.\3 means
  // columns 1, 4, 7 and so on to the last. For another filter the list stays empty.
  if (AnalysisOptionB == kFilterCoding)
    positions = {"   CODONPOSSET * UNTITLED = ", "       1: 1-.\\3,", "       2: 2-.\\3,", "       3: 3-.\\3;"};
  WriteDerivedNexusCodons(file, slot, le, positions);
  WriteNexusCodonUsageBlock(file, le);
  std::optional<std::string> taxsets, charsets;
  if (SequenceSets.Upper() >= 1) taxsets = FormatNexusTaxSetsForGenerated(le);
  // The kept sites go along because domains must be renumbered: if sites 5, 8 and 9 are kept, site
  // 8 is column 2.
  if (DomainSets.Upper() >= 1) charsets = FormatNexusCharSetsForPositions(FilterKeptSites, le);
  WriteDerivedNexusSets(file, le, taxsets, charsets);
  WriteDerivedNexusProgramBlock(file, slot, le);
}

void SaveFilteredPositionsNexus() {
  (void)SaveDerivedFile({" sequences. Velmo will generate a Data File with ", "Save Filtered Positions from Data File:  ",
                         "*.nex", "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*"},
                        [](SafeFileWriter& out) { WriteFilteredNexusFile(out, static_cast<std::int16_t>(CurrentFileSlot + 1)); });
}

}  // namespace velmo
