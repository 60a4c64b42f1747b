#pragma once
// The codon usage bias analysis: the codons and sites of the region under the gap mode (built
// once per run), the rows counted a block at a time in one pass over them, the averages over the
// sequences, the grid of one row per sequence, the text report and the codon usage table of one
// sequence.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analyses/codonusage/codon_usage_indices.hpp"
#include "shell/result_output.hpp"

namespace velmo {

// The codons and sites of RegionStart..RegionEnd that a run reads, under gap mode 1 (a codon or
// site with a gap or missing data is left out only in the sequence that has it), 2 (left out in
// every sequence when some sequence of the analysed set has one there) or 3 (the same for the
// included sequences). A codon is a complete codon pattern of the region (an intron inside it is
// passed over); a partial codon at either end of the region is never counted.
//
// The lists are held as runs, so that their size follows the breaks of the region (introns,
// excluded sites), not its length.
struct SiteRun {
  std::int32_t first = 0, last = 0;
  bool operator==(const SiteRun&) const = default;
};
// `count` codons whose three sites follow one another, the first beginning at `first`, the next
// at first + 3, and so on.
struct CodonRun {
  std::int32_t first = 0, count = 0;
  bool operator==(const CodonRun&) const = default;
};
struct CodonUsageLayout {
  std::int32_t first = 1, last = 0;  // the region
  std::vector<CodonRun> codon_runs;
  std::vector<std::array<std::int32_t, 3>> split_codons;  // codons with other sites among their own
  std::vector<SiteRun> noncoding_sites;                   // G+Cn
  std::vector<SiteRun> region_sites;                      // G+C
};
[[nodiscard]] CodonUsageLayout BuildCodonUsageLayout(std::int32_t first, std::int32_t last, int gap_mode);

// The counts of the complete codons of row s of Set1Matrix.
void CountSequenceCodons(const CodonUsageLayout& layout, std::int32_t s, CodonCounts& counts);

// The counts of `count` rows from `first` on, read site by site (a site's cells of all the rows
// together, the region taken a few hundred sites at a time so that the cells a codon and the G+C
// counts read are read from memory once): codon counts, and the G+C and the sites without a gap
// or missing data among the noncoding sites and the region's sites. Error 13 for a codon without
// gap or missing data that holds anything but T, C, A or G.
struct SequenceBlockCounts {
  std::vector<CodonCounts> codons;
  std::vector<std::int64_t> noncoding_gc, noncoding_sites, region_gc, region_sites;
};
void CountSequenceBlock(const CodonUsageLayout& layout, std::int32_t first, std::int32_t count, SequenceBlockCounts& b);

// One sequence's values.
struct CodonUsageRow {
  std::int32_t codons = 0;  // counted, stop codons included
  std::int32_t multi = 0;   // of amino acids with two or more codons: the weight of the averages
  float schi2 = kCodonUsageNotApplicable;
  float enc = kCodonUsageNotApplicable;
  float cbi = kCodonUsageNotApplicable;
  std::array<GcContent, 6> gc{};  // 1 G+Cn, 2 G+C2, 3 G+C3s, 4 G+Cc, 5 G+C
};
// Row j (from 0) of a block.
[[nodiscard]] CodonUsageRow CodonUsageRowOfBlock(const CodonUsageTables& t, const SequenceBlockCounts& b,
                                                 std::int32_t j, bool yates);
[[nodiscard]] CodonUsageRow ComputeCodonUsageRow(const CodonUsageTables& t, const CodonUsageLayout& layout,
                                                 std::int32_t s, bool yates, CodonCounts& counts);

// The averages over the sequences: codons, weights and sites in integers, the weighted sums in
// double, each result rounded to single precision once.
struct CodonUsageAverages {
  float codons = 0;
  float multi = 0;
  float schi2 = kCodonUsageNotApplicable;
  float enc = kCodonUsageNotApplicable;
  float cbi = kCodonUsageNotApplicable;
  std::array<float, 6> gc{};
  std::array<float, 6> gc_sites{};
};
class CodonUsageAverager {
 public:
  void Add(const CodonUsageRow& row);
  [[nodiscard]] CodonUsageAverages Result() const;

 private:
  std::int64_t n_ = 0, codons_ = 0, multi_ = 0;
  std::array<double, 3> sum_{}, weight_{};
  std::array<double, 6> gc_sum_{};
  std::array<std::int64_t, 6> gc_sites_{};
};

// A value of the grid: "n/a" for -1, else "0.000", right-aligned in `width` characters.
[[nodiscard]] std::string CodonUsageCell(float value, int width);
// The text report (without the header's lines, which FormatOutputHeader writes first).
[[nodiscard]] std::string CodonUsageReport(const CodonUsageAverages& a, std::int32_t n, int gap_mode, bool yates,
                                           float at_fraction);
// The relative synonymous codon usage and the 16 x 4 cells of the codon usage table.
[[nodiscard]] std::array<float, 65> RelativeSynonymousCodonUsage(const CodonUsageTables& t, const CodonCounts& counts);
[[nodiscard]] std::vector<std::vector<std::string>> CodonUsageTableCells(const CodonCounts& counts,
                                                                         const std::array<float, 65>& rscu);

// The run from the dialog: the G+C percentage text (a number strictly between 0 and 100), the
// gap mode and Yates' correction in AnalysisOptionA and AnalysisOptionB. Publishes the three
// windows, or on any failure shows its message, closes the output windows and publishes nothing.
void RunCodonUsageAnalysis(const std::string& gc_percentage);
// Shows the codon usage table of sequence s of the last run with the SChi2 text of its grid row.
void ShowCodonUsageTable(std::int16_t s, const std::string& schi2_text);

// A seam for tests: called after each sequence of a run (it may throw).
extern std::function<void(std::int32_t sequence)> codon_usage_after_sequence;

}  // namespace velmo
