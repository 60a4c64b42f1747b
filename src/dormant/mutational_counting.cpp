// Site codes and substitution counting of the mutational-pattern analysis, and the contents,
// ratios, mutational matrices and equilibrium frequencies derived from the counts.
#include <algorithm>
#include <cstdint>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dormant/mutational.hpp"
#include "platform/convert.hpp"
#include "platform/state.hpp"

namespace velmo {

// Turns the aligned sites of a region into substitution counts, and derives base contents,
// transition/transversion ratios, mutational matrices and equilibrium frequencies from them. All
// results stay in this one shared state, which the report reads afterwards. The site mask must be
// built first. One of three counting functions then scans it, overwrites the codes of the sites it
// rejects, and calls the content, ratio and matrix steps itself. A second count needs a fresh
// mask, because the rejection codes are negative and would be counted as gaps.
MutationalState mutational;
static StateReset reset_mutational([] { mutational = MutationalState{}; });

namespace {

// Codes of the site mask.
constexpr std::int16_t kMultipleHits = -23, kOutgroupUnusable = -21, kAmbiguousOutgroup = -22, kAmbiguousFixed = -32;

bool IsBase(char c) { return c == 'A' || c == 'C' || c == 'G' || c == 'T'; }

// The list and its count are reset and grown together, so the count equals the list's upper bound.
// After ResetList the first site lands at index 1.
void Append(Array1<std::int32_t>& list, std::int32_t& count, std::int32_t site) {
  ++count;
  list.ReDimPreserve(list.Upper() + 1);
  list(list.Upper()) = site;
}

void ResetList(Array1<std::int32_t>& list) { list.ReDim(0); }

// The diagonal is included, so a row counts the unchanged sites of its base as well as the changed
// ones.
std::int32_t RowSum(const CountMatrix& m, int i) { return m[i][0] + m[i][1] + m[i][2] + m[i][3]; }

BaseVector RowSums(const CountMatrix& m) {
  BaseVector v{};
  for (int i = 0; i < 4; ++i) v[static_cast<std::size_t>(i)] = RowSum(m, i);
  return v;
}

// What the common scan hands to a mode: a two-variant site with its two states, or a site
// monomorphic in set 1 with its base.
struct SiteStates {
  char s1 = 0, s2 = 0;
};
// s1 is the first sequence's state and s2 the first one that differs from it: A, A, G, A gives A
// and G. Their order says nothing about which is ancestral.
SiteStates TwoStates(std::int32_t site) {
  const char* cells = Set1Matrix.Site(site);
  SiteStates st;
  st.s1 = cells[1];
  for (std::int32_t q = 2; q <= Set1SequenceCount; ++q)
    if (cells[q] != st.s1) {
      st.s2 = cells[q];
      break;
    }
  return st;
}

// Clears only what the three modes share. The outgroup counts and the fixed and total matrices are
// cleared by the modes that fill them.
void ResetCommon() {
  MutationalState& m = mutational;
  m.selected_sites = m.analysed_sites = m.monomorphic_sites = m.polymorphic_sites = 0;
  m.gap_excluded_sites = m.multiple_hit_count = 0;
  ResetList(m.multiple_hit_sites);
  m.polymorphism_counts = {};
}

// The scan of the region shared by the three modes: the selected and gap-excluded counts and the
// multiple-hit sites; `two` and `one` handle the two-variant and the monomorphic sites.
template <class Two, class One>
void Scan(Two two, One one) {
  MutationalState& m = mutational;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    std::int16_t& code = m.site_mask(s);
    if (code != 0) ++m.selected_sites;
    // With a fresh mask, a negative code here can only mean a gap, since the other negative codes
    // are written further on.
    if (code < 0) ++m.gap_excluded_sites;
    if (code <= 0) continue;
    switch (SiteClassSet1(s)) {
      case 3:
      case 4:
        Append(m.multiple_hit_sites, m.multiple_hit_count, s);
        code = kMultipleHits;
        break;
      case 1:
      case 2:
        two(s, code, TwoStates(s));
        break;
      case 0:
        one(s, Set1Matrix(s, 1));
        break;
      default:
        break;
    }
  }
}

void CountMonomorphic(char s) {
  // Any other symbol would get index 0 and be counted as A, hence the test. The site still counts
  // as monomorphic.
  if (IsBase(s)) ++mutational.polymorphism_counts[MutationalBaseIndex(s)][MutationalBaseIndex(s)];
  ++mutational.monomorphic_sites;
}

}  // namespace

int MutationalBaseIndex(char base) {
  switch (base) {
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    default: return 0;
  }
}

// A code of 0 means not selected, 10 non-coding, and 1 to 3 the codon position. A gap negates the
// code, so a second codon position with a gap becomes -2 and still counts as selected.
void BuildMutationalSiteMask() {
  MutationalState& m = mutational;
  m.site_mask.ReDim(NumSites);
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t position = SiteCodonPosition(s);
    const bool coding = position >= 1 && position <= 3;
    std::int16_t code = 0;
    switch (AnalysisOptionA) {
      case 1: code = position == 0 ? 10 : 0; break;
      case 2: code = coding ? position : 0; break;
      case 3: code = position == 0 ? 10 : coding ? position : 0; break;
      default: break;
    }
    if (code == 0) continue;
    // Set 2 matters here only with two outgroups, and its site classes must be ready by then. With
    // one outgroup, the count itself finds the gap and gives it a separate code.
    const bool gap = SiteClassSet1(s) == 5 || (AnalysisOptionB == 2 && SiteClassSet2(s) == 5);
    m.site_mask(s) = gap ? static_cast<std::int16_t>(-code) : code;
  }
}

void CountUnpolarizedSubstitutions() {
  MutationalState& m = mutational;
  ResetCommon();
  Scan(
      [&](std::int32_t, std::int16_t&, SiteStates st) {
        ++m.polymorphic_sites;
        const int a = MutationalBaseIndex(st.s1), b = MutationalBaseIndex(st.s2);
        // Without an outgroup the direction is unknown, so both orders share one cell of the lower
        // triangle: C and T, indices 1 and 3, go to [3][1].
        ++m.polymorphism_counts[std::max(a, b)][std::min(a, b)];
      },
      [](std::int32_t, char s) { CountMonomorphic(s); });
  m.analysed_sites = m.selected_sites - m.gap_excluded_sites - m.multiple_hit_count;
  ComputeNucleotideContentAtTips();
  ComputeTsTvRatioFromCounts();
  if (m.analysed_sites - m.monomorphic_sites > 0) BuildMutationalMatrixAtEquilibrium();
}

void CountSubstitutionsOneOutgroup() {
  MutationalState& m = mutational;
  ResetCommon();
  m.outgroup_unusable_count = m.ambiguous_outgroup_count = 0;
  ResetList(m.outgroup_unusable_sites);
  ResetList(m.ambiguous_outgroup_sites);
  Scan(
      [&](std::int32_t s, std::int16_t& code, SiteStates st) {
        const char o = Set2Matrix(s, 1);
        if (o == '-' || o == '?') {
          Append(m.outgroup_unusable_sites, m.outgroup_unusable_count, s);
          code = kOutgroupUnusable;
        } else if (o != st.s1 && o != st.s2) {
          Append(m.ambiguous_outgroup_sites, m.ambiguous_outgroup_count, s);
          code = kAmbiguousOutgroup;
        } else {
          ++m.polymorphic_sites;
          // The outgroup's state is taken as ancestral. With variants A and G and outgroup G, the
          // count goes to row G, column A.
          const char derived = o == st.s1 ? st.s2 : st.s1;
          ++m.polymorphism_counts[MutationalBaseIndex(o)][MutationalBaseIndex(derived)];
        }
      },
      // The outgroup is not read at a monomorphic site: node O carries the set's base.
      [](std::int32_t, char s) { CountMonomorphic(s); });
  m.analysed_sites = m.selected_sites - m.gap_excluded_sites - m.multiple_hit_count - m.outgroup_unusable_count -
                     m.ambiguous_outgroup_count;
  // Each counted site stands in the row of its base at node O, so the row sums are that node's
  // content.
  m.node_o_content = RowSums(m.polymorphism_counts);
  ComputeNucleotideContentAtTips();
  ComputeTsTvRatioFromCounts();
  // If nothing varies, the matrix keeps its earlier values; the report tests the same condition
  // before reading it.
  if (m.analysed_sites - m.monomorphic_sites > 0) m.polymorphism_matrix = BuildMutationalMatrix(m.polymorphism_counts);
}

// Enters one site in all three matrices, so each covers the same sites. Rows hold the base at the
// start of a branch and columns the base at its end: A to O for fixed, O to tips for polymorphism,
// A to tips for total.
void CountBranchSubstitution(std::int16_t branch_case, char from, char to) {
  MutationalState& m = mutational;
  const int x = MutationalBaseIndex(from), y = MutationalBaseIndex(to);
  switch (branch_case) {
    case 1:
      ++m.polymorphism_counts[x][y];
      ++m.fixed_counts[x][x];
      ++m.total_counts[x][y];
      break;
    case 2:
      // The change came before node O, so the polymorphism matrix sees only the new base. C to T
      // gives polymorphism [T][T], fixed [C][T] and total [C][T].
      ++m.polymorphism_counts[y][y];
      ++m.fixed_counts[x][y];
      ++m.total_counts[x][y];
      break;
    case 3:
      ++m.polymorphism_counts[x][x];
      ++m.fixed_counts[x][x];
      ++m.total_counts[x][y];
      break;
    default:
      break;
  }
}

void CountSubstitutionsTwoOutgroups() {
  MutationalState& m = mutational;
  ResetCommon();
  m.outgroup_unusable_count = m.ambiguous_outgroup_count = m.ambiguous_fixed_count = 0;
  m.polarized_polymorphic_sites = m.fixed_difference_sites = 0;
  ResetList(m.outgroup_unusable_sites);
  ResetList(m.ambiguous_outgroup_sites);
  ResetList(m.ambiguous_fixed_sites);
  m.fixed_counts = {};
  m.total_counts = {};
  Scan(
      [&](std::int32_t s, std::int16_t& code, SiteStates st) {
        const char c = Set2Matrix(s, 1), d = Set3Matrix(s, 1);
        const auto variant = [&st](char b) { return b == st.s1 || b == st.s2; };
        char x = 0;
        if (variant(d)) {
          // Both outgroups carry a variant but not the same one, so neither state can be called
          // ancestral.
          if (variant(c) && c != d) {
            Append(m.ambiguous_outgroup_sites, m.ambiguous_outgroup_count, s);
            code = kAmbiguousOutgroup;
            return;
          }
          // The close outgroup either agrees or carries neither variant, so the distant one
          // decides.
          x = d;
        } else if (variant(c)) {
          x = c;
        } else {
          Append(m.outgroup_unusable_sites, m.outgroup_unusable_count, s);
          code = kOutgroupUnusable;
          return;
        }
        ++m.polarized_polymorphic_sites;
        CountBranchSubstitution(1, x, x == st.s1 ? st.s2 : st.s1);
      },
      [&](std::int32_t s, char base) {
        const char c = Set2Matrix(s, 1), d = Set3Matrix(s, 1);
        if (c == base || d == base) {
          // Unchanged, or changed on the close outgroup's own branch.
          ++m.monomorphic_sites;
          CountBranchSubstitution(3, base, base);
        } else if (d == c) {
          // Both outgroups share a base that set 1 lacks: C in both and T throughout set 1 counts
          // as C to T.
          ++m.fixed_difference_sites;
          CountBranchSubstitution(2, c, base);
        } else {
          Append(m.ambiguous_fixed_sites, m.ambiguous_fixed_count, s);
          // Scan hands this handler no reference to the code, so the mask is written directly.
          m.site_mask(s) = kAmbiguousFixed;
        }
      });
  m.analysed_sites = m.selected_sites - m.gap_excluded_sites - m.multiple_hit_count - m.outgroup_unusable_count -
                     m.ambiguous_outgroup_count - m.ambiguous_fixed_count;
  m.node_o_content = RowSums(m.polymorphism_counts);
  m.node_a_content = RowSums(m.fixed_counts);
  ComputeNucleotideContentAtTips();
  ComputeTsTvRatiosTwoBranches();
  if (m.polarized_polymorphic_sites > 0) m.polymorphism_matrix = BuildMutationalMatrix(m.polymorphism_counts);
  if (m.fixed_difference_sites > 0) m.fixed_matrix = BuildMutationalMatrix(m.fixed_counts);
  if (m.fixed_difference_sites + m.polarized_polymorphic_sites > 0) m.total_matrix = BuildMutationalMatrix(m.total_counts);
}

// Must follow the scan, whose negative codes keep the rejected sites out. A varying site adds
// fractions: 7 A and 3 G among 10 sequences add 0.7 and 0.3.
void ComputeNucleotideContentAtTips() {
  MutationalState& m = mutational;
  m.tips_content = {};
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (m.site_mask(s) < 1) continue;
    const char* cells = Set1Matrix.Site(s);
    if (SiteClassSet1(s) != 0) {
      std::int32_t counts[4] = {0, 0, 0, 0};
      for (std::int32_t q = 1; q <= Set1SequenceCount; ++q)
        if (IsBase(cells[q])) ++counts[MutationalBaseIndex(cells[q])];
      for (int b = 0; b < 4; ++b)
        m.tips_content[static_cast<std::size_t>(b)] += Divide(counts[b], static_cast<double>(Set1SequenceCount));
    } else if (IsBase(cells[1])) {
      m.tips_content[static_cast<std::size_t>(MutationalBaseIndex(cells[1]))] += 1;
    }
  }
}

namespace {

struct TsTotal {
  std::int64_t ts = 0, total = 0;
};
TsTotal TransitionsOf(const CountMatrix& n) {
  TsTotal t;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j) t.total += n[i][j];
  // A with G and C with T, in both directions. A lower-triangle matrix works too, since its upper
  // cells are zero.
  t.ts = static_cast<std::int64_t>(n[0][2]) + n[2][0] + n[1][3] + n[3][1];
  return t;
}
// Transitions over transversions: 6 transitions among 8 changes give 6 / 2 = 3. Without
// transversions the result is -1, which the report tests for.
double RatioOf(std::int64_t ts, std::int64_t total) {
  return total - ts > 0 ? static_cast<double>(ts) / static_cast<double>(total - ts) : -1;
}

// The off-diagonal cells of m divided by their sum.
void Normalise(RateMatrix& m) {
  double t = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j) t += m[i][j];
  for (auto& row : m)
    for (double& cell : row) cell = Divide(cell, t);
}

}  // namespace

double TsTvRatio(const CountMatrix& counts) {
  const TsTotal t = TransitionsOf(counts);
  return RatioOf(t.ts, t.total);
}

void ComputeTsTvRatioFromCounts() { mutational.polymorphism_ts_tv = TsTvRatio(mutational.polymorphism_counts); }

void ComputeTsTvRatiosTwoBranches() {
  MutationalState& m = mutational;
  const TsTotal p = TransitionsOf(m.polymorphism_counts), f = TransitionsOf(m.fixed_counts);
  m.polymorphism_ts_tv = RatioOf(p.ts, p.total);
  m.fixed_ts_tv = RatioOf(f.ts, f.total);
  // The two branches' changes are pooled before dividing; averaging the two ratios would give
  // another value.
  m.total_ts_tv = RatioOf(p.ts + f.ts, p.total + f.total);
}

RateMatrix BuildMutationalMatrix(const CountMatrix& n) {
  double r[4];
  double all = 0;
  for (int i = 0; i < 4; ++i) all += r[i] = RowSum(n, i);
  RateMatrix m{};
  for (int i = 0; i < 4; ++i) {
    double f = Divide(r[i], all);
    if (f == 0) f = 1;  // the row holds only zeros
    for (int j = 0; j < 4; ++j)
      if (i != j) m[i][j] = Divide(n[i][j], f);
  }
  Normalise(m);
  return m;
}

void BuildMutationalMatrixAtEquilibrium() {
  MutationalState& m = mutational;
  const CountMatrix& u = m.polymorphism_counts;
  // Half of the undirected count goes to each direction.
  const auto pair = [&](int i, int j) { return u[std::max(i, j)][std::min(i, j)] / 2.0; };
  BaseVector g{};
  double all = 0;
  for (int i = 0; i < 4; ++i) {
    g[static_cast<std::size_t>(i)] = u[i][i];
    for (int j = 0; j < 4; ++j)
      if (j != i) g[static_cast<std::size_t>(i)] += pair(i, j);
    all += g[static_cast<std::size_t>(i)];
  }
  for (double& v : g) v = Divide(v, all);
  // Stored before zeros are replaced by 1 below, so an absent base is reported with frequency 0.
  // With 6 A sites, 2 G sites and 4 A/G sites, A gets (6 + 2) / 12 = 0.6667 and G gets 0.3333.
  m.equilibrium_frequencies = g;
  for (double& v : g)
    if (v == 0) v = 1;
  RateMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      if (i != j) r[i][j] = Divide(pair(i, j), g[static_cast<std::size_t>(i)]);
  Normalise(r);
  m.polymorphism_matrix = r;
}

// Iterates the base frequencies from the content of the starting node, with a fixed number of
// steps and no convergence test. What leaves one base enters another, so the sum is kept apart
// from rounding.
void ComputeEquilibriumFrequencies(const RateMatrix& matrix, const BaseVector& content, std::int32_t divisor) {
  BaseVector p{};
  for (std::size_t k = 0; k < 4; ++k) p[k] = Divide(content[k], static_cast<double>(divisor));
  double out_rate[4];
  for (int k = 0; k < 4; ++k) out_rate[k] = matrix[k][0] + matrix[k][1] + matrix[k][2] + matrix[k][3];
  for (int step = 0; step < 10000; ++step) {
    // All four bases are updated from the same old values; changing p in place would make the
    // result depend on base order.
    BaseVector next = p;
    for (int k = 0; k < 4; ++k) {
      double inflow = 0;
      for (int i = 0; i < 4; ++i)
        if (i != k) inflow += p[static_cast<std::size_t>(i)] * matrix[i][k];
      const double outflow = p[static_cast<std::size_t>(k)] * out_rate[k];
      next[static_cast<std::size_t>(k)] = p[static_cast<std::size_t>(k)] + inflow - outflow;
    }
    p = next;
  }
  // Replaces the previous result, so a caller must use it before the next call.
  mutational.equilibrium_frequencies = p;
}

}  // namespace velmo
