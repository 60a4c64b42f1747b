/*
 * Builds the input of one gene-flow run, calls the engine and passes its results to the report.
 * The vector of stacked rows links the steps: it gives the file sequence behind each row, and the
 * site classes, the population starts and the matrix all refer to it. Sites are classified first,
 * then screened by gap mode, and the survivors are copied. The report takes the populations and
 * the engine from the globals below, so it has to be written before the engine is released.
 */
#include "analyses/geneflow/geneflow_entry.hpp"

#include <array>
#include <exception>
#include <utility>

#include "analyses/geneflow/geneflow_report.hpp"
#include "analyses/polymorphism/pairwise_deletion.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/nucleotide_code.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/site_screening.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

PopulationArray IncludedPopulations;
std::unique_ptr<GeneFlow_class> GeneFlowEngine;
int gene_flow_engine_status_override = 0;
std::function<void()> gene_flow_report_probe;

namespace {

// Puts the four globals above back to their initial values; a new global of this kind needs its
// line here.
const StateReset reset_gene_flow([] {
  IncludedPopulations.clear();
  GeneFlowEngine.reset();
  gene_flow_engine_status_override = 0;
  gene_flow_report_probe = nullptr;
});

constexpr const char* kCantCompute = " Can't compute the Gene Flow between/among populations.";

// The flag is set before the box opens, so it already holds while the message is on screen.
// Nothing is thrown: a caller that must stop has to return by itself.
void Fail(const std::string& text, MsgIcon icon) {
  AnalysisFailed = 1;
  MsgBox(text, MsgButtons::OK, icon);
}

bool FileGapRule() { return GapExclusionMode.Upper() >= 1 && GapExclusionMode(1) == 2; }

}  // namespace

// The shared pointer keeps the generator alive as long as the callable, and copies of the callable
// continue one sequence of draws instead of restarting it.
UniformDraw NewRan1() {
  auto generator = std::make_shared<UniformRandom>();
  return [generator](std::int32_t& seed) { return generator->Draw(seed); };
}

// Tallies the column's codes over the rows: 0 to 3 are the nucleotides and 5 is the gap. Codes 0,
// 0, 2 give kGfPolymorphic. Codes 0, 0, 5 give kGfSomeGaps, not kGfMonomorphic, because no
// nucleotide fills all three rows.
std::int16_t ClassifyGeneFlowSite(const std::vector<std::int32_t>& rows, std::int32_t site) {
  std::array<std::int32_t, 6> count{};
  const char* column = std::as_const(FileSequenceMatrix).Site(site);
  for (const std::int32_t r : rows) ++count[static_cast<std::size_t>(EncodeNucleotide(column[r]))];
  const auto n = static_cast<std::int32_t>(rows.size());
  const bool one_nucleotide = count[0] == n || count[1] == n || count[2] == n || count[3] == n;
  // This test comes first, so under the file rule a site of file class 5 gets a file-gap class
  // even when the stacked rows hold no gap.
  if (FileGapRule() && FileSiteClass(site) == 5) {
    if (count[5] == n) return kGfFileGapAllGaps;
    if (one_nucleotide) return kGfFileGapMonomorphic;
    return kGfFileGap;
  }
  if (count[5] == n) return kGfAllGaps;
  if (one_nucleotide) return kGfMonomorphic;
  if (count[5] == 0) return kGfPolymorphic;
  return kGfSomeGaps;
}

void StartGeneFlowAnalysis(std::int16_t gap_mode, std::int32_t replicates, std::int32_t& seed) {
  try {
    // Drops the previous run's populations and leaves one placeholder, so that real ones start at
    // index 1.
    IncludedPopulations.assign(1, PoblacionIncluidas());
    // The flags of the file's sites are needed only by the screening of the whole file's gaps.
    GapScreenSiteFlags.ReDim((gap_mode == 2 || gap_mode == 3) && FileGapRule() ? NumSites : 0);
    if (seed == 0) seed = 111295;
    // The engine gets a negated copy: a seed of 0 becomes 111295 for the caller and -111295 here.
    const std::int32_t engine_seed = -seed;

    // The populations: the included members of every active set, stacked set by set.
    std::vector<std::int32_t> rows;  // the file sequence of each stacked row
    std::vector<std::int16_t> set_numbers;
    for (long k = 1; k <= SequenceSets.Upper(); ++k) {
      const PoblacionSecuencias& set = SequenceSets(k);
      if (set.active() != 1) continue;
      std::int32_t j = 0;
      for (std::int32_t i = 1; i <= set.max(); ++i) {
        const std::int32_t s = set.secuencia(i);
        if (!SequenceIncluded(s)) continue;
        rows.push_back(s);
        ++j;
      }
      // A lone sequence is no population, so its row is taken back; left in place, it would shift
      // the start of the populations that follow.
      if (j == 1) rows.pop_back();
      if (j < 2) continue;
      PoblacionIncluidas pop;
      pop.namePop(set.nombre());
      pop.NseqsPop(j);
      // The start is a 1-based row: with 5 rows stacked before and 3 added, 8 - 3 + 1 = 6.
      pop.beginPop(static_cast<double>(rows.size()) - j + 1);
      IncludedPopulations.push_back(pop);
      set_numbers.push_back(static_cast<std::int16_t>(k));
    }
    const long npop = PopulationCount(IncludedPopulations);
    if (npop == 0) {
      Fail(std::string("There are 0 populations with more than one sequence.") + kCantCompute, MsgIcon::Information);
      return;
    }
    if (npop == 1) {
      Fail(std::string("There is only one population with more than one sequence.") + kCantCompute,
           MsgIcon::Information);
      return;
    }

    // Classes of the region's sites over the stacked rows, and the sites without gaps.
    const std::int32_t first = RegionStart, last = RegionEnd;
    std::vector<std::int16_t> site_class(static_cast<std::size_t>(last - first + 1));
    std::int32_t nsites = 0;
    for (std::int32_t s = first; s <= last; ++s) {
      const std::int16_t c = ClassifyGeneFlowSite(rows, s);
      site_class[static_cast<std::size_t>(s - first)] = c;
      if (c == kGfMonomorphic || c == kGfPolymorphic) ++nsites;
    }
    if (gap_mode == 2 || gap_mode == 3) {
      if (FileGapRule()) {
        MarkSequencesOfIncludedPopulations(set_numbers);
        MarkGapSitesOutsideMarkedSequences();
        for (std::int32_t s = first; s <= last; ++s)
          if (GapScreenSiteFlags(s) == 1) site_class[static_cast<std::size_t>(s - first)] = kGfDropped;
      }
      // Needed here as well, since without the file rule nothing has been marked yet and the test
      // below reads the marks.
      MarkSequencesOfIncludedPopulations(set_numbers);
      for (std::int32_t s = first; s <= last; ++s) {
        std::int16_t& c = site_class[static_cast<std::size_t>(s - first)];
        if ((c == kGfSomeGaps || c == kGfFileGap) && IsSiteMissingInMarkedSequences(s) == 1) c = kGfDropped;
      }
    }
    // Gap mode 1 keeps gap-free polymorphic sites; the other modes also keep sites with some gaps
    // that survived the screening.
    auto retained = [gap_mode](std::int16_t c) {
      return gap_mode == 1 ? c == kGfPolymorphic : c == kGfPolymorphic || c == kGfSomeGaps || c == kGfFileGap;
    };
    // The same test sizes the matrix here and fills it below, so the two must agree or the copy
    // would run past its end.
    std::int32_t k = 0;
    for (const std::int16_t c : site_class) k += retained(c) ? 1 : 0;
    if (k == 0) {
      Fail(std::string("No polymorphic sites in the selected region.") + kCantCompute, MsgIcon::Exclamation);
      return;
    }

    // The engine's matrix: the codes of the retained sites only.
    const auto m = static_cast<long>(rows.size());
    SiteMatrix<std::uint8_t> mdata(k, m);
    std::int32_t r = 0;
    for (std::int32_t s = first; s <= last; ++s) {
      if (!retained(site_class[static_cast<std::size_t>(s - first)])) continue;
      const char* column = std::as_const(FileSequenceMatrix).Site(s);
      std::uint8_t* to = mdata.Site(++r);
      for (long j = 1; j <= m; ++j)
        to[j] = static_cast<std::uint8_t>(EncodeNucleotide(column[rows[static_cast<std::size_t>(j - 1)]]));
    }
    site_class = {};

    GeneFlowEngine = std::make_unique<GeneFlow_class>();
    // Has to be set before the run: the permutation test raises an error when it has no generator.
    GeneFlowEngine->Ran1 = NewRan1();
    double status = gene_flow_engine_status_override;
    try {
      if (status == 0)
        status = GeneFlowEngine->GENEFLOW(gap_mode, nsites, mdata, IncludedPopulations, replicates, engine_seed,
                                          MainWindowProgress());
    } catch (const std::exception& e) {
      // Other errors go to the outer handler, which reports them with its own message.
      if (ErrorNumberOf(e) != kErrOutOfMemory) throw;
      // The run's tables did not fit: the run ends, the program goes on.
      GeneFlowEngine.reset();
      AnalysisFailed = 1;
      MsgBox(OutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical);
      return;
    }
    if (status == 0) {
      WriteGeneFlowOutput(gap_mode, nsites, k, replicates);
      if (gene_flow_report_probe) gene_flow_report_probe();
    } else {
      Fail("Error computing Gene Flow. M28_JC", MsgIcon::Exclamation);
    }
    GeneFlowEngine.reset();
  } catch (...) {
    // Also reached when the report or its probe throws, so no engine outlives a failed run.
    GeneFlowEngine.reset();
    Fail("Error computing Gene Flow. M28.", MsgIcon::Exclamation);
  }
}

}  // namespace velmo
