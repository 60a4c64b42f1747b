/*
 * Runs the codon usage analysis of the selected region and hands its grid, report and codon table
 * to the output windows. The region is first reduced to a layout, lists of site runs and codons
 * that the gap mode lets through. The sequences are then counted against that layout in blocks,
 * sixteen rows at a time, and each sequence's counts become one row of indices that also feeds a
 * running average. The tables and the layout outlive the run, because a click in the grid recounts
 * a single sequence from them.
 */
#include "analyses/codonusage/codon_usage_run.hpp"

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <utility>

#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_walk.hpp"
#include "codon/report_blocks.hpp"
#include "codon/set_classification.hpp"
#include "data/cell_lanes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/output_header.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_window_rules.hpp"
#include "shell/run_helpers.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

// Called, when set, with the 1-based number of each sequence once its row is in the averages. It
// runs inside the analysis, so a standard exception thrown from it ends the run as a failure.
std::function<void(std::int32_t)> codon_usage_after_sequence;

namespace {

bool Missing(char c) { return c == '-' || c == '?'; }

// What the codon usage table of a sequence reads after the run.
struct LastRun {
  CodonUsageTables tables;
  CodonUsageLayout layout;
};
// The static object lives until the program ends, and each run overwrites its contents.
// ComputeCodonUsage fills it and ShowCodonUsageTable reads it, so the table shown belongs to the
// latest run.
LastRun& Last() {
  static LastRun last;
  return last;
}

}  // namespace

// Gap mode 1 excludes nothing here: gaps are then judged sequence by sequence during the counting.
// Modes 2 and 3 read the site classes of the chosen set or of the whole data, which must be filled
// before this call.
CodonUsageLayout BuildCodonUsageLayout(std::int32_t first, std::int32_t last, int gap_mode) {
  CodonUsageLayout layout;
  layout.first = first;
  layout.last = last;
  // A site that gap modes 2 and 3 exclude in every sequence.
  auto excluded_site = [gap_mode](std::int32_t s) {
    return (gap_mode == 2 && SiteClassSet1[s] == 5) || (gap_mode == 3 && SiteClass[s] == 5);
  };
  auto excluded_codon_site = [&](std::int32_t s) {
    return (gap_mode == 2 && CodonSiteClassSet1[s] == -5) || (gap_mode == 3 && CodonSiteClass[s] == -5) ||
           excluded_site(s);
  };
  WalkCodons(
      SiteCodonPosition, first, last,
      [&](const CodonSites& sites, std::int32_t) {
        // One excluded site drops the whole codon, for all sequences alike.
        if (excluded_codon_site(sites[1]) || excluded_codon_site(sites[2]) || excluded_codon_site(sites[3]))
          return true;
        // Codons with three adjacent sites are packed into runs: starts 10, 13 and 16 become {10,
        // 3}, and a start at 19 extends that run because 10 + 3 * 3 = 19, while one at 20 opens a
        // new run. A codon whose sites are not adjacent keeps its three sites in a list of its
        // own.
        if (sites[2] != sites[1] + 1 || sites[3] != sites[1] + 2) {
          layout.split_codons.push_back({sites[1], sites[2], sites[3]});
        } else if (!layout.codon_runs.empty() &&
                   layout.codon_runs.back().first + 3 * layout.codon_runs.back().count == sites[1]) {
          ++layout.codon_runs.back().count;
        } else {
          layout.codon_runs.push_back({sites[1], 1});
        }
        return true;
      },
      [](std::int32_t) {});
  // Joins neighbouring sites: 5, 6, 7 and 9 become the runs 5-7 and 9-9. It relies on sites
  // arriving in ascending order, as the loop below delivers them.
  auto add = [](std::vector<SiteRun>& runs, std::int32_t s) {
    if (!runs.empty() && runs.back().last == s - 1)
      runs.back().last = s;
    else
      runs.push_back({s, s});
  };
  for (std::int32_t s = first; s <= last; ++s) {
    if (excluded_site(s)) continue;
    add(layout.region_sites, s);
    // Codon position 0 marks a site outside the codons, so such a site is listed twice, once for
    // the region and once for the noncoding content.
    if (SiteCodonPosition[s] == 0) add(layout.noncoding_sites, s);
  }
  return layout;
}

namespace {

// Sixteen cells of sixteen rows, one lane each, and per-lane tallies of up to 255.
using Lanes = CellVector;
using Tally = unsigned char __attribute__((vector_size(16)));
constexpr std::int32_t kLanes = 16;

// Copying the bytes allows a start address with no particular alignment, which is needed because a
// block may begin at any row.
inline Lanes LoadLanes(const char* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The sites of the region read together (at most 255, so that a lane's tally cannot overflow),
// and the rows of the block a chunk at a time.
constexpr std::int32_t kChunkSites = 255;
// A multiple of the sixteen lanes, so a full block leaves no rows to the one-by-one loops; only a
// shorter last block does.
constexpr std::int32_t kBlockRows = 256;

// G+C and the sites without a gap or missing data of the rows `cells` (each the cells of one site
// from the block's first row on) in lanes 0..count-1.
void CountSiteCells(const char* const* cells, int sites, std::int32_t count, std::int64_t* gc, std::int64_t* present) {
  // The results are added to gc and present, so the caller zeroes them once and may call again for
  // the next sites. `sites` must not exceed 255, the most a one-byte tally holds.
  const Lanes g = SplatCell('G'), c = SplatCell('C'), gap = SplatCell('-'), unknown = SplatCell('?');
  std::int32_t j = 0;
  for (; j + kLanes <= count; j += kLanes) {
    Tally strong{}, missing{};
    for (int r = 0; r < sites; ++r) {
      const Lanes x = LoadLanes(cells[r] + j);
      // A matching lane holds all ones, which is 255 as an unsigned byte; subtracting it modulo
      // 256 adds 1 to the tally.
      strong -= reinterpret_cast<Tally>((x == g) | (x == c));
      missing -= reinterpret_cast<Tally>((x == gap) | (x == unknown));
    }
    for (std::int32_t k = 0; k < kLanes; ++k) {
      gc[j + k] += strong[k];
      // Only the missing cells are tallied, and the rest follows by subtraction: 255 sites with 5
      // gaps give 250 present.
      present[j + k] += sites - missing[k];
    }
  }
  // The rows left after the last full group of sixteen are counted one cell at a time by the same
  // rules.
  for (; j < count; ++j)
    for (int r = 0; r < sites; ++r) {
      const char x = cells[r][j];
      gc[j] += x == 'G' || x == 'C';
      present[j] += !Missing(x);
    }
}

// The codon index (1 to 64) of three bases, 0 when one is a gap or missing data, -1 when none is
// but one is not T, C, A or G.
inline int CodonIndexOfCells(char a, char b, char c) {
  // Gaps are tested first, so '-', 'N', 'T' gives 0 and the codon is merely left out, while 'A',
  // 'N', 'T' gives -1 and is reported as an error.
  if (Missing(a) || Missing(b) || Missing(c)) return 0;
  const int d1 = BaseDigit(a), d2 = BaseDigit(b), d3 = BaseDigit(c);
  return d1 == 0 || d2 == 0 || d3 == 0 ? -1 : CodonIndexOfDigits(d1, d2, d3);
}

// The same for sixteen lanes: the index, 0 where a base is a gap or missing data or not a base,
// and in `wrong` -1 where no base is a gap or missing data but one is not T, C, A or G.
inline Lanes CodonIndexOfLanes(Lanes x1, Lanes x2, Lanes x3, Lanes& wrong) {
  const Lanes t = SplatCell('T'), c = SplatCell('C'), a = SplatCell('A'), g = SplatCell('G'), gap = SplatCell('-'),
              unknown = SplatCell('?');
  Lanes digit[3], base[3], missing[3];
  const Lanes x[3] = {x1, x2, x3};
  for (int i = 0; i < 3; ++i) {
    const Lanes is_t = x[i] == t, is_c = x[i] == c, is_a = x[i] == a, is_g = x[i] == g;
    base[i] = is_t | is_c | is_a | is_g;
    missing[i] = (x[i] == gap) | (x[i] == unknown);
    digit[i] = (is_c & 1) | (is_a & 2) | (is_g & 3);  // T 0, C 1, A 2, G 3
  }
  const Lanes complete = base[0] & base[1] & base[2];
  // Flags gather over successive calls and are not cleared here. A gap in one of the three bases
  // keeps the lane unflagged, whatever the other two hold.
  wrong |= ~(missing[0] | missing[1] | missing[2]) & ~complete;
  // Two bits per base plus 1: ATG has digits 2, 0 and 3, so 32 + 0 + 3 + 1 = 36, and GGG reaches
  // 64, which still fits a signed byte. The mask turns incomplete codons into 0.
  return ((digit[0] << 4) + (digit[1] << 2) + digit[2] + 1) & complete;
}

// Adds the codons `codons` (the cells of their three sites from the block's first row on) of lanes
// 0..count-1 to counts[j], whose element 0 gathers the codons left out. True when a codon without
// gap or missing data holds anything but a base.
bool CountCodonCells(const std::array<const char*, 3>* codons, int n, std::int32_t count, CodonCounts* counts,
                     signed char* index) {
  // `index` is scratch space for at least `count` rows. For each codon the indices of all rows are
  // worked out first, in lanes and then singly, and only afterwards added to the counts, since
  // each row writes to a different table.
  Lanes wrong{};
  bool bad = false;
  for (int k = 0; k < n; ++k) {
    const char* a = codons[k][0];
    const char* b = codons[k][1];
    const char* c = codons[k][2];
    std::int32_t j = 0;
    for (; j + kLanes <= count; j += kLanes) {
      const Lanes v = CodonIndexOfLanes(LoadLanes(a + j), LoadLanes(b + j), LoadLanes(c + j), wrong);
      std::memcpy(index + j, &v, sizeof v);
    }
    for (; j < count; ++j) {
      const int i = CodonIndexOfCells(a[j], b[j], c[j]);
      bad |= i < 0;
      index[j] = static_cast<signed char>(i < 0 ? 0 : i);
    }
    // Index 0 lands in element 0, so no branch is needed for codons left out; CountSequenceBlock
    // later replaces that element with the total.
    for (j = 0; j < count; ++j) ++counts[j][static_cast<std::size_t>(index[j])];
  }
  // The lane flags are folded into the result once, after the last codon, rather than tested at
  // each step.
  for (int i = 0; i < kLanes; ++i) bad |= wrong[i] != 0;
  return bad;
}

}  // namespace

// Counts rows first to first + count - 1 of the set's matrix and discards whatever `b` held
// before. The region is read in chunks of up to 255 sites, and the four cursors below only move
// forward, so the layout's lists must be in ascending order of their first site.
void CountSequenceBlock(const CodonUsageLayout& layout, std::int32_t first, std::int32_t count, SequenceBlockCounts& b) {
  const auto rows = static_cast<std::size_t>(count);
  b.codons.assign(rows, CodonCounts{});
  for (auto* v : {&b.noncoding_gc, &b.noncoding_sites, &b.region_gc, &b.region_sites}) v->assign(rows, 0);
  const SiteMatrix<char>& m = Set1Matrix;  // read only: the cells stay shared
  if (count <= 0) return;
  std::vector<signed char> index(rows);
  std::array<const char*, kChunkSites> region{}, noncoding{};
  std::array<std::array<const char*, 3>, kChunkSites> codons{};
  std::size_t next_region = 0, next_noncoding = 0, next_run = 0, next_split = 0;
  // The cells from `first` on of the sites of `runs` within lo..hi; `next` the first run not
  // wholly before lo.
  auto gather = [&](const std::vector<SiteRun>& runs, std::size_t& next, std::int32_t lo, std::int32_t hi,
                    std::array<const char*, kChunkSites>& cells) {
    // A run reaching past hi stays current for the next chunk. With chunks 1-255, 256-510 and
    // 511-765, the run 100-600 is delivered as 100-255, 256-510 and 511-600. A chunk therefore
    // never yields more cells than the array holds.
    int n = 0;
    for (; next < runs.size() && runs[next].first <= hi; ++next) {
      for (std::int32_t s = std::max(lo, runs[next].first); s <= std::min(hi, runs[next].last); ++s)
        cells[static_cast<std::size_t>(n++)] = m.Site(s) + first;
      if (runs[next].last > hi) break;
    }
    return n;
  };
  bool bad = false;
  // The 64-bit counter keeps the step of 255 from overflowing when the region ends near the
  // largest 32-bit site number.
  for (std::int64_t lo64 = layout.first; lo64 <= layout.last; lo64 += kChunkSites) {
    const auto lo = static_cast<std::int32_t>(lo64);
    const auto hi = static_cast<std::int32_t>(std::min<std::int64_t>(lo64 + kChunkSites - 1, layout.last));
    const int region_n = gather(layout.region_sites, next_region, lo, hi, region);
    CountSiteCells(region.data(), region_n, count, b.region_gc.data(), b.region_sites.data());
    const int noncoding_n = gather(layout.noncoding_sites, next_noncoding, lo, hi, noncoding);
    CountSiteCells(noncoding.data(), noncoding_n, count, b.noncoding_gc.data(), b.noncoding_sites.data());
    // The codons that begin within lo..hi.
    int codon_n = 0;
    for (; next_run < layout.codon_runs.size() && layout.codon_runs[next_run].first <= hi; ++next_run) {
      const CodonRun& run = layout.codon_runs[next_run];
      const std::int64_t end = run.first + 3LL * run.count;  // one past the run's last codon start + 2
      std::int64_t s = run.first;
      // Moves to the first codon start at or after lo while keeping the run's frame. A run from
      // 100 with lo = 257 adds (157 + 2) / 3 * 3 = 159 and resumes at 259; the codon at 256 was
      // counted in the chunk before.
      if (s < lo) s += (lo - s + 2) / 3 * 3;
      for (; s < end && s <= hi; s += 3) {
        const auto site = static_cast<std::int32_t>(s);
        // A codon belongs to the chunk of its first site, so its second and third sites may lie
        // beyond hi.
        codons[static_cast<std::size_t>(codon_n++)] = {m.Site(site) + first, m.Site(site + 1) + first,
                                                       m.Site(site + 2) + first};
      }
      // end - 3 is the run's last codon start; if that is past hi, the run has codons left for the
      // next chunk.
      if (end - 3 > hi) break;
    }
    for (; next_split < layout.split_codons.size() && layout.split_codons[next_split][0] <= hi; ++next_split) {
      const auto& sites = layout.split_codons[next_split];
      codons[static_cast<std::size_t>(codon_n++)] = {m.Site(sites[0]) + first, m.Site(sites[1]) + first,
                                                     m.Site(sites[2]) + first};
    }
    bad |= CountCodonCells(codons.data(), codon_n, count, b.codons.data(), index.data());
  }
  // Raised only after all chunks are read. One codon with a cell that is neither a base, a gap nor
  // missing data rejects the whole block, whichever row holds it.
  if (bad) RaiseError(kErrTypeMismatch);
  // Element 0 has been gathering the codons left out; from here on it is the number of complete
  // codons, the meaning the index functions and the report expect.
  for (CodonCounts& k : b.codons) {
    std::int32_t total = 0;
    for (std::size_t c = 1; c <= 64; ++c) total += k[c];
    k[0] = total;
  }
}

// Counts through a block of one row, so a single sequence follows exactly the rules of a full run.
void CountSequenceCodons(const CodonUsageLayout& layout, std::int32_t s, CodonCounts& counts) {
  SequenceBlockCounts b;
  CountSequenceBlock(layout, s, 1, b);
  counts = b.codons[0];
}

// j is the row's place in the block, from 0. The codon counts give the three indices and G+C slots
// 2 to 4, while slots 1 and 5 come from the site tallies; row.multi is filled by the chi-square
// call.
CodonUsageRow CodonUsageRowOfBlock(const CodonUsageTables& t, const SequenceBlockCounts& b, std::int32_t j, bool yates) {
  const CodonCounts& counts = b.codons[static_cast<std::size_t>(j)];
  CodonUsageRow row;
  row.codons = counts[0];
  row.schi2 = ComputeScaledChiSquare(t, counts, yates, row.multi);
  row.enc = ComputeEffectiveNumberOfCodons(t, counts);
  row.cbi = ComputeCodonBiasIndexCBI(t, counts);
  row.gc[1] = MakeGcContent(b.noncoding_gc[static_cast<std::size_t>(j)], b.noncoding_sites[static_cast<std::size_t>(j)]);
  for (int c = 2; c <= 4; ++c) row.gc[static_cast<std::size_t>(c)] = ComputeCodonGcContent(t, counts, c);
  row.gc[5] = MakeGcContent(b.region_gc[static_cast<std::size_t>(j)], b.region_sites[static_cast<std::size_t>(j)]);
  return row;
}

CodonUsageRow ComputeCodonUsageRow(const CodonUsageTables& t, const CodonUsageLayout& layout, std::int32_t s,
                                   bool yates, CodonCounts& counts) {
  SequenceBlockCounts b;
  CountSequenceBlock(layout, s, 1, b);
  counts = b.codons[0];
  return CodonUsageRowOfBlock(t, b, 0, yates);
}

// Weights each index by the codons that have synonyms: ENC 40 on 100 codons and 50 on 300 average
// (4000 + 15000) / 400 = 47.5.
void CodonUsageAverager::Add(const CodonUsageRow& row) {
  ++n_;
  codons_ += row.codons;
  multi_ += row.multi;
  const float values[3] = {row.schi2, row.enc, row.cbi};
  for (std::size_t i = 0; i < 3; ++i) {
    // A value of -1 means not applicable; it adds neither to the sum nor to the weight, so it
    // cannot pull the average down.
    if (values[i] < 0) continue;
    weight_[i] += row.multi;
    sum_[i] += static_cast<double>(row.multi) * values[i];
  }
  for (std::size_t c = 1; c <= 5; ++c) {
    // G+C contents are weighted by their sites, which makes the average the pooled fraction over
    // all sequences.
    if (row.gc[c].sites <= 0) continue;
    gc_sites_[c] += row.gc[c].sites;
    gc_sum_[c] += static_cast<double>(row.gc[c].value) * row.gc[c].sites;
  }
}

// Works from the sums alone, so it may be called again after more rows. An index or content with
// no weight comes out as -1.
CodonUsageAverages CodonUsageAverager::Result() const {
  CodonUsageAverages a;
  const double n = static_cast<double>(n_);
  float* index[3] = {&a.schi2, &a.enc, &a.cbi};
  for (std::size_t i = 0; i < 3; ++i)
    *index[i] = weight_[i] > 0 ? static_cast<float>(sum_[i] / weight_[i]) : kCodonUsageNotApplicable;
  for (std::size_t c = 1; c <= 5; ++c) {
    a.gc[c] = gc_sites_[c] > 0 ? static_cast<float>(gc_sum_[c] / static_cast<double>(gc_sites_[c]))
                               : kCodonUsageNotApplicable;
    // This mean divides by all sequences, including those without sites: 30 sites and 0 sites
    // average 15, although the G+C value rests on the first sequence alone.
    a.gc_sites[c] = n_ > 0 ? static_cast<float>(static_cast<double>(gc_sites_[c]) / n) : 0.0f;
  }
  if (n_ > 0) {
    a.codons = static_cast<float>(static_cast<double>(codons_) / n);
    a.multi = static_cast<float>(static_cast<double>(multi_) / n);
  }
  return a;
}

std::string CodonUsageCell(float value, int width) {
  // The exact comparison works because -1 is assigned as a constant and is not the result of a
  // calculation.
  const std::string text = value == kCodonUsageNotApplicable ? std::string("n/a") : Format(value, "0.000");
  return FormatText(text, std::string(static_cast<std::size_t>(width), '@'));
}

namespace {

std::string Average(float value) {
  return value == kCodonUsageNotApplicable ? std::string("Not applicable") : Format(value, "0.000");
}

}  // namespace

std::string CodonUsageReport(const CodonUsageAverages& a, std::int32_t n, int gap_mode, bool yates, float at_fraction) {
  std::string t;
  // One sequence, or a gap mode that excludes the same sites in all of them, is worded as a total
  // with whole numbers. In mode 1 the exclusions differ from sequence to sequence, so several
  // sequences get averages with three decimals.
  if (n == 1 || gap_mode == 2 || gap_mode == 3) {
    t += NewLine + " Total number of analyzed codons: " + Format(a.codons, "0") + NewLine +
         " No. Codons excluding those of amino acids coded by a single codon: " + Format(a.multi, "0") + NewLine;
  } else {
    t += NewLine + " Average values for all DNA sequences" + NewLine + "   Average number of analyzed codons: " +
         Format(a.codons, "0.000") + NewLine +
         "   No. Codons excluding those of amino acids coded by a single codon: " + Format(a.multi, "0.000") + NewLine;
  }
  t += NewLine + " ================= Codon Bias ================= " + NewLine + "  Scaled Chi-square, SChi2: " +
       Average(a.schi2);
  t += NewLine + (yates ? "      Scaled Chi-square computed using Yates' correction"
                        : "      Scaled Chi-square computed without Yates' correction");
  // Turns the A+T fraction back into the percentage the user chose: 0.4 prints as 60.00.
  t += NewLine + "      G+C percentage: " + Format((1.0 - static_cast<double>(at_fraction)) * 100, "0.00") + " %";
  t += NewLine + "  Effective number of codons, ENC: " + Average(a.enc) + NewLine + "  Codon Bias Index, CBI: " +
       Average(a.cbi) + NewLine;
  t += NewLine + " ================ G+C content ================= ";
  static const char* const kLabels[] = {"",
                                        "  G+C content at noncoding positions, G+Cn: ",
                                        "  G+C content at second codon positions, G+C2: ",
                                        "  G+C content at (synonymous) third codon positions, G+C3s: ",
                                        "  G+C content at coding positions, G+Cc: ",
                                        "  G+C content (selected region), G+C: "};
  for (std::size_t c = 1; c <= 5; ++c) {
    if (c == 5) t += NewLine;
    t += NewLine + kLabels[c] + Average(a.gc[c]) + NewLine + "       Average number of sites: " +
         Format(a.gc_sites[c], "0.00");
  }
  t += NewLine + NewLine + " Sites/Codons with alignment gaps were excluded in" +
       (gap_mode == 1   ? " single DNA sequences"
        : gap_mode == 2 ? " all DNA sequences of the SubSet"
                        : " all DNA sequences of the complete Data Set");
  return t;
}

std::array<float, 65> RelativeSynonymousCodonUsage(const CodonUsageTables& t, const CodonCounts& counts) {
  std::array<float, 65> rscu{};
  for (std::size_t a = 1; a <= 21; ++a) {
    const auto& family = t.families[a];
    const std::size_t k = family.size();
    std::int64_t n = 0;
    for (int c : family) n += counts[static_cast<std::size_t>(c)];
    for (int c : family) {
      const std::int32_t o = counts[static_cast<std::size_t>(c)];
      if (k >= 2)
        rscu[static_cast<std::size_t>(c)] =
            n > 0 ? static_cast<float>(static_cast<double>(o) * static_cast<double>(k) / static_cast<double>(n)) : 0.0f;
      else
        rscu[static_cast<std::size_t>(c)] = o > 0 ? 1.0f : 0.0f;
    }
  }
  return rscu;
}

std::vector<std::vector<std::string>> CodonUsageTableCells(const CodonCounts& counts, const std::array<float, 65>& rscu) {
  std::vector<std::vector<std::string>> cells(16, std::vector<std::string>(4));
  for (int a = 1; a <= 4; ++a)
    for (int b = 1; b <= 4; ++b)
      for (int c = 1; c <= 4; ++c) {
        // The first base picks a group of four rows, the third the row within it and the second
        // the column. With T, C, A, G as 1 to 4, ATG is 3, 1, 4 and goes to row 11, column 0.
        const int row = 4 * (a - 1) + (c - 1), col = b - 1;
        const int codon = CodonIndexOfDigits(a, b, c);
        cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
            Left(CodonTableCell(row, col), 5) + FormatText(CStr(static_cast<long>(counts[static_cast<std::size_t>(codon)])), "@@@@") +
            " (" + Format(rscu[static_cast<std::size_t>(codon)], "0.00") + ")";
      }
  return cells;
}

// Recounts the sequence from the last run's layout, so a run need not keep the codon counts of all
// its sequences. A number outside the sample is ignored. The chi-square arrives as text, already
// formatted for the grid.
void ShowCodonUsageTable(std::int16_t s, const std::string& schi2_text) {
  if (s < 1 || s > AnalysisSampleSize) return;
  const LastRun& last = Last();
  CodonCounts counts{};
  CountSequenceCodons(last.layout, s, counts);
  result_output().SetCodonTable("Codon Usage Table of: " + Set1Names[s].str(), "Scaled Chi-squared: " + schi2_text,
                                CodonUsageTableCells(counts, RelativeSynonymousCodonUsage(last.tables, counts)));
}

namespace {

ResultGrid CodonUsageGrid(std::int32_t n, const std::vector<CodonUsageRow>& rows) {
  ResultGrid g;
  // Row 0 holds the headers and sequence s sits in row s. The grid has at least MinGridRows rows
  // below the headers and gets its scroll bar setting only when the sequences outnumber them.
  const bool tall = n > MinGridRows;
  g.Resize(tall ? n + 1 : MinGridRows + 1, 10);
  g.scroll_bars = tall ? 2 : 0;
  g.fixed_cols = 1;
  g.width = 8940;
  g.grid_height = 5130;
  g.window_height = 6460;
  g.window_top = 1000;
  g.window_left = 100;
  g.col_widths[0] = 1700;
  for (std::size_t c = 1; c <= 9; ++c) {
    g.col_widths[c] = 750;
    g.col_alignment[c] = 1;
    g.fixed_alignment[c] = 3;
  }
  g.col_widths[1] = 900;
  g.fixed_alignment[0] = 0;
  static const char* const kHeaders[] = {"", "CU Table", "ENC", "CBI", "SChi2", "G+Cn", "G+C2", "G+C3s", "G+Cc", "G+C"};
  for (std::size_t c = 0; c < 10; ++c) g.Cell(0, static_cast<long>(c)) = kHeaders[c];
  for (std::int32_t s = 1; s <= n; ++s) {
    const CodonUsageRow& r = rows[static_cast<std::size_t>(s - 1)];
    g.Cell(s, 0) = FormatText(CutTextKeepingWidth(Set1Names[s].view(), 15), "@@@@@@@@@@@@@@@");
    g.Cell(s, 2) = CodonUsageCell(r.enc, 7);
    g.Cell(s, 3) = CodonUsageCell(r.cbi, 6);
    g.Cell(s, 4) = CodonUsageCell(r.schi2, 6);
    // G+C slots 1 to 5 fill columns 5 to 9, in the order of the headers.
    for (std::size_t c = 1; c <= 5; ++c) g.Cell(s, static_cast<long>(4 + c)) = CodonUsageCell(r.gc[c].value, 6);
  }
  // Column 1 gets no text: it is the marker column, with one marker per sequence and the first one
  // selected, matching the table shown when the run ends.
  g.marker_col = 1;
  g.marker_rows = n;
  g.marker_selected = 1;
  return g;
}

void ComputeCodonUsage(float at_fraction) {
  const int gap_mode = AnalysisOptionA;
  const bool yates = AnalysisOptionB == 1;
  SetGeneticCode(FileGeneticCode[FileSlot()]);
  BuildCodonDegeneracyTable();
  // A chosen set needs codon classes of its own; otherwise those of the whole data are copied.
  // Either way this must come before the layout is built, which reads CodonSiteClassSet1 in gap
  // mode 2.
  if (ChosenSet1 != 0) {
    CurrentSetSelector = 0;
    CodonSiteClassSet1.ReDim(NumSites);
    WalkCodonsClassifyChanges(0);
  } else {
    CodonSiteClassSet1 = CodonSiteClass;
  }
  LastRun& last = Last();
  last.tables = BuildCodonUsageTables(AminoAcidsOfCode(FileGeneticCode[FileSlot()]), at_fraction);
  last.layout = {};  // the last run's lists go before this run's are built
  last.layout = BuildCodonUsageLayout(RegionStart, RegionEnd, gap_mode);
  const std::int32_t n = AnalysisSampleSize;
  std::vector<CodonUsageRow> rows;
  rows.reserve(static_cast<std::size_t>(n));
  CodonUsageAverager averager;
  // Sequences in blocks, so that each codon's cells of the block are read together.
  constexpr std::int32_t kBlock = kBlockRows;
  SequenceBlockCounts block;
  // 600 sequences make blocks of 256, 256 and 88. `block` is reused and refilled each time.
  for (std::int32_t first = 1; first <= n; first += kBlock) {
    const std::int32_t count = std::min(kBlock, n - first + 1);
    CountSequenceBlock(last.layout, first, count, block);
    for (std::int32_t j = 0; j < count; ++j) {
      const std::int32_t s = first + j;
      // Rows are appended in sequence order, so sequence s is found at rows[s - 1] when the grid
      // is filled.
      rows.push_back(CodonUsageRowOfBlock(last.tables, block, j, yates));
      averager.Add(rows.back());
      (void)RaiseGauge(static_cast<int>(100LL * s / n));
      if (codon_usage_after_sequence) codon_usage_after_sequence(s);
    }
  }
  host().SetStatusText("Computing and displaying output...");
  const ResultGrid grid = CodonUsageGrid(n, rows);
  const CodonUsageAverages averages = averager.Result();
  std::string text = FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd));
  text += NewLine + " Number of variable sites, S: " + CStr(static_cast<long>(RegionPolymorphicSites)) + NewLine;
  text += NewLine + " Genetic Code: " + GeneticCodeDisplayName() + NewLine +
          " Protein Coding, and Noncoding Regions analyzed: " + NewLine;
  AppendCodingRegionList(text);
  text += CodonUsageReport(averages, n, gap_mode, yates, at_fraction);
  result_output().SetGrid(grid);
  OutputHasGrid = 1;
  RefreshOpenWindows();
  result_output().TakeText(std::move(text));
  // Opens with sequence 1, the row marked as selected, and passes on the SChi2 text from column 4
  // of the grid.
  ShowCodonUsageTable(1, grid.Cell(1, 4));
  result_output().SendTextToBack();
  result_output().BringGridToFront();
}

}  // namespace

void RunCodonUsageAnalysis(const std::string& gc_percentage) {
  // The grid window's click on a "CU Table" cell shows that sequence's table.
  output_hooks().show_codon_usage_table = [](std::int16_t s, const std::string& text) { ShowCodonUsageTable(s, text); };
  try {
    // A G+C percentage of 60 becomes 0.4. An entry of 50 gives exactly 0.5, the value for which
    // ExpectedCodonCount uses equal shares.
    const float at_fraction = static_cast<float>(1.0 - Val(gc_percentage) / 100.0);
    ComputeCodonUsage(at_fraction);
  } catch (const std::exception& e) {
    // The exception stops here and becomes a flag and a message, so the closing steps below still
    // run. Running out of memory has its own message; other standard exceptions share one.
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox("           Out of memory !!!" + NewLine + NewLine +
                 "I can't compute. Try to reduce the number of programs running, or try to increase the RAM or "
                 "virtual memory.",
             MsgButtons::OK, MsgIcon::Critical, "Velmo");
    else
      MsgBox("Error in Codon Usage module.", MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
  // The flag decides, not the catch block, so a failure recorded elsewhere during the run closes
  // the output windows too.
  if (AnalysisFailed == 1) {
    CloseOutputWindows();
  } else {
    OutputKind = 23;
    SetToolbarState(53);
  }
  // Reached after success and after a caught failure alike, so the busy indicator is reset in both
  // cases.
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
}

}  // namespace velmo
