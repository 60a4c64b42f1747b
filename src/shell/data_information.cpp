/*
 * Turns the state of the open data file into label and value rows and shows them in Form1. The
 * rows are a snapshot read from the data model's globals and the current file slot, so a later
 * change to the data appears only after they are filled again. The title is kept apart from the
 * rows, and filling them leaves it as it is.
 */
#include "shell/data_information.hpp"

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/sequence_sets.hpp"
#include "platform/state.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {

std::vector<DataInformationRow> DataInformationShown;
std::string DataInformationTitle;
static StateReset reset_data_information([] {
  DataInformationShown.clear();
  DataInformationTitle.clear();
});

namespace {
// A row outside the table or a column past its end gives an empty text, so a code without a name
// shows as a blank value.
std::string Cell(const SiteMatrix<std::string>& table, long row, long column) {
  if (row < 0 || row > table.Sites() || column > table.Sequences()) return "";
  return table(row, column);
}
}  // namespace

std::vector<DataInformationRow> DataInformationRows() {
  const long slot = FileSlot();
  // Indexed by DataFileFormat, 0 to 4; a value outside that range shows an empty format.
  static const char* const kFormats[] = {"MEGA", "NBRF/PIR", "NEXUS", "PHYLIP", "FASTA"};
  // An upper bound below 0 counts as no sets, so the rows read "No" and "---" instead of a
  // negative number.
  const long sets = SequenceSets.Upper() < 0 ? 0 : SequenceSets.Upper();
  const long domains = DomainSets.Upper() < 0 ? 0 : DomainSets.Upper();
  std::vector<DataInformationRow> rows;
  rows.emplace_back("Number of Nucleotides", std::to_string(NumSites));
  rows.emplace_back("Total Number of Sequences", std::to_string(FileNumSequences));
  rows.emplace_back("   Sequences Used", std::to_string(NumSequences));
  rows.emplace_back("File Format", DataFileFormat >= 0 && DataFileFormat <= 4 ? kFormats[DataFileFormat] : "");
  rows.emplace_back("   Type", FileInterleaved(slot) == 0
                                   ? "Sequential"
                                   : "Interleaved (Block = " + std::to_string(FileBlockWidth(slot)) + ")");
  rows.emplace_back("Nucleotide Sequence", FileIsRna(slot) == 0 ? "DNA" : "RNA");
  rows.emplace_back("Genome", FileHaploid(slot) == 0 ? "Diploid" : "Haploid");
  rows.emplace_back("Chromosomal Location", Cell(ChromosomalLocationNames, FileChromosomalLocation(slot), 0));
  rows.emplace_back("Codon Assignation", FileCodingRegionsDefined(slot) > 0 ? "Yes" : "No");
  rows.emplace_back("Genetic Code", Cell(GeneticCodeNames, FileGeneticCode(slot), 1));
  rows.emplace_back("Preferred Codons Table", CurrentCodonPreferenceTable ? CurrentCodonPreferenceTable->name() : "None");
  rows.emplace_back("Sequence Sets Definition", sets >= 1 ? "Yes" : "No");
  rows.emplace_back("   Total Number of Subsets", sets >= 1 ? std::to_string(sets) : "---");
  rows.emplace_back("Domain Sets Definition", domains >= 1 ? "Yes" : "No");
  rows.emplace_back("   Total Number of Domains", domains >= 1 ? std::to_string(domains) : "---");
  return rows;
}

void ShowDataInformation() { DataInformationShown = DataInformationRows(); }

void DataInformationCommand() {
  // The rows must be filled before the window opens, or it would show those of the previous call.
  ShowDataInformation();
  OpenDialog("Form1");
}

}  // namespace velmo
