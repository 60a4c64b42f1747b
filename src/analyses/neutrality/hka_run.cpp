// The HKA run: the state sized and filled in data mode (from the extracted sets and the two-set
// dialog's regions) or in the direct mode (from the typed values), the equations and the report.
#include <exception>

#include "analyses/neutrality/hka.hpp"
#include "codon/codon_set_state.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {
namespace {

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

// The inheritance factor of a data file's chromosomal location.
float FactorOfLocation(std::int16_t location) {
  // Locations 1 to 4 are also the ones HkaLocationName looks up by name, so a location added here
  // must be added there too. Any other value counts as autosomal.
  switch (location) {
    case 1: case 3: return 0.75f;
    case 2: case 4: return 0.25f;
    default: return 1.0f;
  }
}

// HkaLocusCount must be set beforehand because it sizes these arrays. HkaTheta has a row for each
// of the two possible solutions and a column for each locus.
void SizeState() {
  const long n = HkaLocusCount;
  HkaLocusFirstSite.ReDim(n);
  HkaLocusLastSite.ReDim(n);
  HkaSegregatingSites.ReDim(n);
  HkaPolymorphismSiteCount.ReDim(n);
  HkaDivergence.ReDim(n);
  HkaDivergenceSiteCount.ReDim(n);
  HkaSampleSize.ReDim(n);
  HkaInheritanceFactor.ReDim(n);
  HkaTheta.ReDim(2, n);
  HkaStateSized = true;
}

}  // namespace

// Fills the same state from either source, so the solver and the report need not know where the
// values came from. Failures end here as a message and AnalysisFailed = 1.
void RunHKATest(std::int16_t set1, std::int16_t set2) {
  try {
    SizeState();
    AuxResultCount = 0;
    if (AnalysisCode == 1009) {
      for (std::int16_t i = 1; i <= HkaLocusCount && i <= 2; ++i) {
        // The dialog's arrays start at 0 and the state's at 1.
        HkaLocusFirstSite[i] = Form11bChoice.HkaFrom[i - 1];
        HkaLocusLastSite[i] = Form11bChoice.HkaTo[i - 1];
      }
      const float f = FactorOfLocation(FileChromosomalLocation(1));
      HkaInheritanceFactor[1] = f;
      HkaInheritanceFactor[2] = f;
      CurrentSetSelector = 0;
      // Both loci are read from the same intraspecific sequences, so they share one sample size.
      HkaSampleSize[1] = CheckInt16(Set1SequenceCount);
      HkaSampleSize[2] = HkaSampleSize[1];
      CountHKASegregatingAndDivergence();
    } else {
      const HkaTypedValues& v = HkaDirectValues;
      // The typed values always cover two loci, so HkaLocusCount must be at least 2 here as well.
      for (std::int16_t i = 1; i <= 2; ++i) {
        const std::size_t k = static_cast<std::size_t>(i - 1);
        HkaSegregatingSites[i] = v.segregating_sites[k];
        HkaPolymorphismSiteCount[i] = v.polymorphism_sites[k];
        HkaDivergence[i] = v.differences[k];
        HkaDivergenceSiteCount[i] = v.divergence_sites[k];
        HkaSampleSize[i] = v.sample_size[k];
        HkaInheritanceFactor[i] = v.factor[k];
      }
    }
    // The count was cleared above, so a non-zero value means the counting found no usable sites.
    // The equations are then skipped, but the report is still written to say so.
    if (AuxResultCount == 0) SolveHKAEquations(1);
    WriteHKAOutput(set1, set2);
    CodonPathNotes = Array1<std::int16_t>(0);  // the marks go, and their storage with them
  } catch (const std::exception&) {
    Warn("Error in HKA module");
    AnalysisFailed = 1;
  }
}

void StartHKATestFromData() {
  try {
    ExtractTwoSequenceSets();
    const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
    const char* refusal = nullptr;
    // The order matters: both sets empty, then one empty, then too few intraspecific sequences.
    // The second set may consist of a single sequence, since it only supplies the divergence.
    if (n1 == 0 && n2 == 0)
      refusal = "There are 0 included sequences. Can't compute the HKA test.";
    else if (n1 == 0 || n2 == 0)
      refusal = "There is only one population with included sequences. Can't compute the the HKA test.";
    else if (n1 < 2)
      refusal = "Two or more sequences are needed in the intraspecific data to compute the the HKA test.";
    if (refusal != nullptr) {
      MsgBox(refusal, MsgButtons::OK, MsgIcon::Information);
      AnalysisFailed = 1;
      return;
    }
    SummarizeTwoSetSites();
    RunHKATest(ChosenSet1, ChosenSet2);
    // RunHKATest catches its own exceptions, so its failure is visible only in the flag.
    if (AnalysisFailed == 1) Warn("Error computing HKA test. M9a");
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error computing HKA test. M9b");
  }
}

void HKANewOpt() {
  StartTwoSetRun(1009, "Computing HKA test...");
  // Has to precede the run, which sizes its state by this count.
  HkaLocusCount = 2;
  HideTwoSetDialog();
  StartHKATestFromData();
  UnloadTwoSetDialog();
  // WriteHKAOutput sets a table only when this count is 0, so the grid flag follows the same test.
  if (AuxResultCount == 0) OutputHasGrid = 1;
  Form11bFinalizaAccion();
}

namespace {
// Constructed during static initialisation, which ties code 1009 to HKANewOpt without a call from
// elsewhere in this unit.
const TwoSetRunRegistration register_hka(1009, HKANewOpt);
}  // namespace

}  // namespace velmo
