/*
 * Supplies the texts of the generators' options dialog and runs the chosen generator after OK.
 * GeneratorFileOpt has the region and data set checked first, then copies the choices into the
 * shared analysis options, unloads the dialog and calls the generator.
 */
#include "export/generator_options.hpp"

#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "export/derived_files.hpp"
#include "export/haplotype_file.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"
#include "seqsets/positions_filter.hpp"

namespace velmo {

std::string GeneratorOptionsCaption(std::int16_t code) {
  if (code == 1026) return "Filtered Positions Data File. Options";
  if (code == 26) return "Remove Positions. Options";
  if (code == 21) return "Polymorphic Sites File. Options";
  // Codes 1000 apart share a title; a remainder outside AnalysisTitles leaves just ". Options".
  const long k = code % 1000;
  return (k >= 0 && k <= AnalysisTitles.Upper() ? AnalysisTitles(k) : std::string()) + ". Options";
}

int GeneratorHelpContext(std::int16_t code) { return 10000 + code % 1000; }

std::string GeneticCodeLabelText() {
  // The per-file array is read one above CurrentFileSlot; a slot past its end counts as code 1.
  const long slot = CurrentFileSlot + 1;
  long code = slot <= FileGeneticCode.Upper() ? FileGeneticCode[slot] : 1;
  if (code < 1 || code > GeneticCodeNames.Sites()) code = 1;
  return "Genetic Code: " + GeneticCodeNames(code, 1);
}

bool SubstitutionClassesOffered() {
  const long slot = CurrentFileSlot + 1;
  return slot <= FileCodingRegionsDefined.Upper() && FileCodingRegionsDefined[slot] >= 1;
}

bool GeneratorFileOpt(std::int16_t code, const GeneratorDialogChoice& c, const std::function<void()>& unload) {
  // A refusal returns before this function changes the status text, the options or the dialog.
  if (!AcceptGeneratorRegionAndSet(c.FromSite, c.ToSite, c.DataSet)) return false;
  const char* status = code == 21   ? "Searching Polymorphic Sites..."
                       : code == 30 ? "Searching Haplotypes..."
                       : code == 25 ? "Translating DNA Sequence Data..."
                                    : "Computing...";
  host().SetStatusText(status);
  SetBusyIndicator(1);
  if (code == 21 || code == 30) {
    AnalysisOptionA = c.OptionA;
    AnalysisOptionB = c.OptionB;
  }
  // GenerateHaplotypeDataFile writes NEXUS when this is 1 and the Roehl format otherwise, so it
  // must be set before the call.
  if (code == 30) DialogArgument = c.FileKind;
  if (unload) unload();
  switch (code) {
    case 21: GeneratePolymorphicSitesFile(); break;
    case 22: GenerateReverseComplementFile(); break;
    case 25: GenerateProteinDataFile(); break;
    case 27: GenerateSubmissionInfoFile(); break;
    case 30:
      GenerateHaplotypeDataFile();
      DialogArgument = 0;
      break;
    default: break;
  }
  return true;
}

}  // namespace velmo
