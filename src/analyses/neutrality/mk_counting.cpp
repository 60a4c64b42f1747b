/*
 * Counts synonymous and nonsynonymous changes within two species and the fixed differences between
 * them, as the McDonald-Kreitman test needs. The region is first cut into a codon list, which the
 * later passes share. One pass per species, chosen by CurrentSetSelector, writes a change code at
 * the codon positions; the divergence marks and codon pairs then give the fixed differences, and
 * the two species' codes are finally pooled site by site. In a change code the digit 1 is a
 * nonsynonymous and 2 a synonymous change, 9 means no change and a negative value an unusable
 * position. The order is binding, since later passes read the codes left by earlier ones.
 */
#include "analyses/neutrality/mk_counting.hpp"

#include <algorithm>
#include <cmath>

#include "analyses/neutrality/mk_nucleotides.hpp"
#include "codon/codon_reading.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_walk.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"

namespace velmo {
namespace {

// Selector 0 is species 1 and any other value species 2. The helpers below turn the answer into
// the matching matrix, count, classes and codes, so a pass cannot mix the two species by accident.
bool SelectsSpecies1() { return CurrentSetSelector == 0; }
const SiteMatrix<char>& SpeciesMatrix(bool species1) { return species1 ? Set1Matrix : Set2Matrix; }
std::int32_t SpeciesCount(bool species1) { return species1 ? Set1SequenceCount : Set2SequenceCount; }
const Array1<std::int16_t>& SpeciesClasses(bool species1) { return species1 ? SiteClassSet1 : SiteClassSet2; }
Array1<std::int16_t>& SpeciesCodes(bool species1) {
  return species1 ? PolymorphicChangeCodeSet1 : PolymorphicChangeCodeSet2;
}

// Maps a site to a share of the gauge. With base 33, span 33 and a region of 300 sites starting at
// 1, site 151 gives 33 + 33 * 150 / 300 = 49.5, floored to 49. A region without width leaves the
// gauge alone and avoids a division by zero.
void RaiseGaugeOver(double base, double span, std::int32_t s, const MkCodonList& list) {
  const double width = static_cast<double>(RegionEnd + 1 - list.first);
  if (width <= 0) return;
  (void)RaiseGauge(static_cast<int>(std::floor(base + span * static_cast<double>(s - list.first) / width)));
}

// The distinct codons of one species at a codon, as a presence mask over the 64 codon indices.
// A character other than T, C, A or G fails with error 13.
std::uint64_t PresentCodons(bool species1, const CodonSites& sites) {
  const SiteMatrix<char>& m = SpeciesMatrix(species1);
  const long n = SpeciesCount(species1);
  // The rows are read through raw pointers below, so a count larger than the matrix must fail
  // here, before anything is read past its end.
  if (n > m.Sequences()) RaiseError(kErrSubscript);
  const char* c1 = m.Site(sites[1]);
  const char* c2 = m.Site(sites[2]);
  const char* c3 = m.Site(sites[3]);
  return PresentCodonsOfRows(c1, c2, c3, n);
}

// A gap (class 5) in either species rules the codon out for both, which keeps the two species'
// counts on the same codons.
bool CodonHasGap(const CodonSites& sites) {
  for (int p = 1; p <= 3; ++p)
    if (SiteClassSet1[sites[p]] == 5 || SiteClassSet2[sites[p]] == 5) return true;
  return false;
}

char AminoAcid(const CodonText& c) { return AminoAcidOfCodon[GetCodonIndex(c.view())]; }

// A code of up to three digits built from its changes, in the order given.
struct Digits {
  std::int16_t code = 0;
  void Add(int digit) { code = static_cast<std::int16_t>(code * 10 + digit); }
  // Appends the decimal digits of c from the left: a code of 1 followed by 12 becomes 112. The
  // value must not be negative, as the minus sign would be taken for a digit; the pooling step
  // skips such codes beforehand.
  void AddAll(std::int32_t c) {
    const std::string text = std::to_string(c);
    for (char ch : text) Add(ch - '0');
  }
};

// Work tables of the fixed-difference pairs, kept between codons.
CodonPairTable g_fixed_marks;
CodonPairTable g_fixed_classes;
Array1<std::int16_t> g_fixed_d;

// The tables only grow, so after a codon with many pairs they keep rows from it. Loops must stop
// at the current number of pairs and not at the size of the table.
void SizeFixedTables(long pairs) {
  if (g_fixed_marks.Sites() < pairs) {
    g_fixed_marks.ReDim(pairs, 3);
    g_fixed_classes.ReDim(pairs, 3);
    g_fixed_d.ReDim(pairs);
  }
}

}  // namespace

// For code 122 the digit 2 occurs twice and the digit 1 once. Zero and negative codes hold no
// changes and give 0, and so does a 9 when asked for 1 or 2.
int CountCodeDigits(std::int32_t code, int digit) {
  if (code <= 0) return 0;
  int n = 0;
  for (; code > 0; code /= 10)
    if (code % 10 == digit) ++n;
  return n;
}

// An empty or invalid region gives a list without codons, and the passes then do nothing at any
// codon. Next is kept with the codon because the passes report their progress with it.
MkCodonList CollectRegionCodons() {
  MkCodonList list;
  if (RegionEnd < RegionStart || RegionStart < 1) return list;
  list.first = FirstCodonStart(SiteCodonPosition, RegionStart, RegionEnd);
  WalkCodons(
      SiteCodonPosition, list.first, RegionEnd,
      [&](const CodonSites& sites, std::int32_t next) {
        list.codons.push_back({sites, next});
        return true;
      },
      [](std::int32_t) {});
  return list;
}

// Works on the species in CurrentSetSelector, which the caller must set first. Species 1 moves the
// gauge from 0 to 33 and species 2 from 33 to 66.
void CountPolymorphicChangesWithinSpecies(const MkCodonList& list, MkCountingMode mode) {
  const bool species1 = SelectsSpecies1();
  AnalysisSampleSize = SpeciesCount(species1);
  const Array1<std::int16_t>& classes = SpeciesClasses(species1);
  Array1<std::int16_t>& codes = SpeciesCodes(species1);
  const double base = species1 ? 0.0 : 33.0;
  for (const MkCodon& codon : list.codons) {
    if (CodonHasGap(codon.sites)) {
      // The negative code keeps these positions out of the pooled counts and stops the codon from
      // being compared between species.
      for (int p = 1; p <= 3; ++p) codes[codon.sites[p]] = -5;
    } else {
      // Counts the positions with class 0. Three of them mean that the species has a single codon
      // here, which takes the short road in ClassifyChangesAtCodon.
      std::int16_t monomorphic = 0;
      for (int p = 1; p <= 3; ++p)
        if (classes[codon.sites[p]] == 0) ++monomorphic;
      ClassifyChangesAtCodon(monomorphic, codon.sites, mode);
    }
    RaiseGaugeOver(base, 33.0, codon.next, list);
  }
  RaiseGaugeOver(base, 33.0, RegionEnd + 1, list);  // the walk ends past the region's last site
}

// Writes the codes of one codon for the selected species. It also overwrites the shared
// CodonVariantList, so a list needed after this call has to be built again.
void ClassifyChangesAtCodon(std::int16_t monomorphic, const CodonSites& sites, MkCountingMode mode) {
  const bool species1 = SelectsSpecies1();
  Array1<std::int16_t>& target = SpeciesCodes(species1);
  if (monomorphic >= 3) {
    for (int p = 1; p <= 3; ++p) target[sites[p]] = 9;
    const SiteMatrix<char>& m = SpeciesMatrix(species1);
    // With no variation at the three positions the first sequence stands for all of them, so one
    // lookup is enough to detect a stop codon.
    const std::int16_t index = CodonIndexOfBases(m(sites[1], 1), m(sites[2], 1), m(sites[3], 1));
    if (AminoAcidOfCodon[index] == '*') StopCodonFound[CurrentSetSelector + 1] = 1;
    return;
  }
  std::int16_t k = ListPresentCodons(PresentCodons(species1, sites), CodonVariantList);
  CodonPositionValues position_class{};
  if (mode.transversions_only) {
    const Array1<std::int16_t>& classes = SpeciesClasses(species1);
    // Transitions are merged before the codons are classified, so that they do not add codons to
    // the paths between variants.
    k = CollapseCodonPositionVariants(CodonVariantList, k, {0, classes[sites[1]], classes[sites[2]], classes[sites[3]]});
    for (int p = 1; p <= 3; ++p) position_class[p] = ClassifyCodonPositionVariation(CodonVariantList, k, p);
  }
  CodonPositionValues codes{};
  (void)ClassifyPolymorphicCodonChanges(k, sites, codes);
  for (int p = 1; p <= 3; ++p) {
    // Position class 1 is a change that is only a transition. In this mode its single change is
    // wiped out by 9, the code for no change; codes with several digits are left as they are.
    if (mode.transversions_only && position_class[p] == 1 && (codes[p] == 1 || codes[p] == 2)) codes[p] = 9;
    target[sites[p]] = codes[p];
  }
}

// Merges pyrimidines and purines at positions with three or four nucleotides, leaving at most two
// there. With position 3 marked, GCT, GCC and GCA become GCC, GCC and GCA, so two codons remain.
// If no position is marked, the list and its count stay unchanged.
std::int16_t CollapseCodonPositionVariants(Array1<CodonText>& list, std::int16_t n,
                                           const CodonPositionValues& site_classes) {
  bool marked[4] = {false, false, false, false};
  bool any = false;
  for (int p = 1; p <= 3; ++p) {
    marked[p] = site_classes[p] == 3 || site_classes[p] == 4;
    any = any || marked[p];
  }
  if (!any) return n;
  std::uint64_t present = 0;
  for (int i = 1; i <= n; ++i) {
    char c[3] = {list[i][0], list[i][1], list[i][2]};
    for (int p = 1; p <= 3; ++p) {
      if (!marked[p]) continue;
      char& ch = c[p - 1];
      if (ch == 'T') ch = 'C';
      if (p < 3 && ch == 'A') ch = 'G';
      if (p == 3 && ch == 'G') ch = 'A';
    }
    // Codon indices start at 1 and bits at 0. Collecting into a mask drops duplicates, and the
    // list is rewritten only after it has been read to the end.
    present |= std::uint64_t{1} << (CodonIndexOfBases(c[0], c[1], c[2]) - 1);
  }
  return ListPresentCodons(present, list);
}

// Returns 0 for one nucleotide at position p, 1 for a transition and 2 for anything else. The 4
// tested below is the transition result of ClassifyNucleotideChange.
std::int16_t ClassifyCodonPositionVariation(const Array1<CodonText>& list, std::int16_t n, int p) {
  std::uint8_t present = 0;
  for (int i = 1; i <= n; ++i) {
    const char ch = list[i][static_cast<std::size_t>(p - 1)];
    present |= NucleotideMaskOf(std::string_view(&ch, 1));
  }
  if (CountSetBits(present) == 1) return 0;
  return ClassifyNucleotideChange(present) == 4 ? 1 : 2;
}

// Splits a pair that differs at two positions into two single steps, using the other species to
// tell which intermediate codon existed. Returns the number of synonymous steps, 0 to 2, or -1 if
// the order cannot be decided. Row 1 of marks must already hold the differing positions.
float ClassifyCodonPairChanges(const CodonText& codon1, const CodonText& codon2, const CodonSites& sites,
                               CodonPairTable& classes, const CodonPairTable& marks) {
  for (int p = 1; p <= 3; ++p) classes(1, p) = 0;
  int e = 0;
  // e is the position the codons share; the two intermediates each change one of the other two.
  // For TTA and TCG e is 1, and the intermediates are TCA and TTG.
  for (int p = 1; p <= 3; ++p)
    if (marks(1, p) == 0) e = p;
  auto c1 = [&](int k) { return codon1[static_cast<std::size_t>(k - 1)]; };
  auto c2 = [&](int k) { return codon2[static_cast<std::size_t>(k - 1)]; };
  CodonText m1, m2;
  if (e == 1) {
    m1 = CodonText(std::string{c1(1), c2(2), c1(3)});
    m2 = CodonText(std::string{c1(1), c1(2), c2(3)});
  } else if (e == 2) {
    m1 = CodonText(std::string{c2(1), c1(2), c1(3)});
    m2 = CodonText(std::string{c1(1), c1(2), c2(3)});
  } else if (e == 3) {
    m1 = CodonText(std::string{c2(1), c1(2), c1(3)});
    m2 = CodonText(std::string{c1(1), c2(2), c1(3)});
  } else {
    return -1;
  }
  const bool other_is_species1 = !SelectsSpecies1();
  const SiteMatrix<char>& other = SpeciesMatrix(other_is_species1);
  const long other_count = SpeciesCount(other_is_species1);
  int found1 = 0, found2 = 0;
  for (long q = 1; q <= other_count && found1 + found2 < 2; ++q) {
    const char b1 = other(sites[1], q), b2 = other(sites[2], q), b3 = other(sites[3], q);
    if (b1 == m1[0] && b2 == m1[1] && b3 == m1[2])
      found1 = 1;
    else if (b1 == m2[0] && b2 == m2[1] && b3 == m2[2])
      found2 = 1;
  }
  // Only one intermediate may occur in the other species. If both or neither are found there is no
  // ground to prefer a path.
  if (found1 + found2 != 1) return -1;
  // The position changed by the first step (codon1 to the intermediate) and by the second.
  static constexpr int kFirst[4][2] = {{0, 0}, {2, 3}, {1, 3}, {1, 2}};
  static constexpr int kSecond[4][2] = {{0, 0}, {3, 2}, {3, 1}, {2, 1}};
  const int via = found1 == 1 ? 0 : 1;
  const int f = kFirst[e][via], g = kSecond[e][via];
  const CodonText& m = found1 == 1 ? m1 : m2;
  float r = 0;
  if (AminoAcid(codon1) == AminoAcid(m)) {
    r += 1;
    classes(1, f) = 1;
  }
  if (AminoAcid(m) == AminoAcid(codon2)) {
    r += 1;
    classes(1, g) = 1;
  }
  // A step was given 1 if synonymous and 0 if not; adding the mark of 1 makes that 2 and 1, and
  // the shared position stays 0. TTA to TCG through TCA gives 0, 1, 2 under the standard code: Leu
  // to Ser, then Ser to Ser.
  for (int p = 1; p <= 3; ++p) classes(1, p) = static_cast<std::int16_t>(classes(1, p) + marks(1, p));
  return r;
}

// Passes the codons in CodonVariantList to the general resolver and adds a rule for two-step
// pairs. That rule asks the other species first and returns false, leaving its output untouched,
// when this does not settle the path.
std::int16_t ClassifyPolymorphicCodonChanges(std::int16_t k, const CodonSites& sites, CodonPositionValues& classes) {
  const Array1<std::int16_t>& site_classes = SpeciesClasses(SelectsSpecies1());
  CodonResolveRules rules;
  rules.first_tree_on_tie = true;
  rules.two_step_pair = [](const CodonText& a, const CodonText& b, const CodonSites& s, CodonPositionValues& out) {
    CodonPairTable marks, pair_classes;
    marks.ReDim(1, 3);
    pair_classes.ReDim(1, 3);
    (void)CountDifferingCodonPositions(a.view(), b.view(), marks, 1);
    if (ClassifyCodonPairChanges(a, b, s, pair_classes, marks) < 0) return false;
    out = {0, pair_classes(1, 1), pair_classes(1, 2), pair_classes(1, 3)};
    return true;
  };
  return ResolvePolymorphicCodon(CodonVariantList, k,
                                 {0, site_classes[sites[1]], site_classes[sites[2]], site_classes[sites[3]]}, sites,
                                 classes, rules);
}

// Gives 9 to a site without divergence, 7 to a divergence of exactly 1, which is a fixed
// difference, and 8 to values in between. Sites whose species 1 code is 0 are skipped, so the
// within-species passes must have run.
void MarkSiteDivergenceClasses() {
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (PolymorphicChangeCodeSet1[s] == 0) continue;
    const double d = SiteDivergence[s];
    FixedChangeCode[s] = d == 0.0 ? 9 : d == 1.0 ? 7 : 8;
  }
}

// Replaces the 7 marks by the class of the fixed change and tallies them. A codon with a gap only
// raises CodonsWithGaps; one with a negative code but no gap counts as classified, yet its marks
// stay as they were.
void CountFixedDifferencesBetweenSpecies(const MkCodonList& list, MkCountingMode mode) {
  std::int32_t tally[3] = {0, 0, 0};
  CodonsWithGaps = 0;
  for (const MkCodon& codon : list.codons) {
    const CodonSites& sites = codon.sites;
    bool negative = false;
    int not_fixed = 0;
    for (int p = 1; p <= 3; ++p) {
      if (PolymorphicChangeCodeSet1[sites[p]] < 0 || PolymorphicChangeCodeSet2[sites[p]] < 0) negative = true;
      const std::int16_t f = FixedChangeCode[sites[p]];
      if (f == 8 || f == 9) ++not_fixed;
    }
    const bool gap = CodonHasGap(sites);
    if (gap || negative) {
      if (gap)
        ++CodonsWithGaps;
      else
        ++CodonsClassified;
    } else {
      ++CodonsClassified;
      // With no position marked 7 there is nothing to classify, so the codon lists are not built.
      if (not_fixed < 3) {
        const std::int16_t k1 = ListPresentCodons(PresentCodons(true, sites), CodonVariantList);
        const std::int16_t k2 = ListPresentCodons(PresentCodons(false, sites), CodonVariantListSet2);
        CodonPositionValues codes{};
        (void)ClassifyFixedCodonDifference(k1, k2, sites, codes, mode);
        for (int p = 1; p <= 3; ++p) {
          std::int16_t& f = FixedChangeCode[sites[p]];
          if (f != 7) continue;
          if (!mode.transversions_only) {
            f = codes[p];
            if (codes[p] >= 0 && codes[p] <= 2) ++tally[codes[p]];
          } else if (codes[p] % 10 == 3) {
            f = static_cast<std::int16_t>(codes[p] / 10);
            if (f >= 0 && f <= 2) ++tally[f];
          }
        }
      }
    }
    RaiseGaugeOver(66.0, 24.0, codon.next, list);
  }
  RaiseGaugeOver(66.0, 24.0, RegionEnd + 1, list);
  MkFixedSynonymous = tally[2];
  MkFixedNonsynonymous = tally[1];
}

// Compares the k1 codons of species 1 with the k2 of species 2 and keeps the pairs with the fewest
// differences, then those with the highest class sum at the fixed positions. It reads the lists
// from CodonVariantList and CodonVariantListSet2, which the caller must just have filled.
std::int16_t ClassifyFixedCodonDifference(std::int16_t k1, std::int16_t k2, const CodonSites& sites,
                                          CodonPositionValues& codes, MkCountingMode mode) {
  const long pairs = static_cast<long>(k1) * k2;
  SizeFixedTables(pairs);
  bool fixed[4] = {false, false, false, false};
  int fixed_count = 0;
  for (int p = 1; p <= 3; ++p)
    if (FixedChangeCode[sites[p]] == 7) {
      fixed[p] = true;
      ++fixed_count;
    }
  // Pairs are numbered from 1 with the species 2 codon running fastest. With k2 = 3, pair 5 joins
  // codon 2 of species 1 to codon 2 of species 2.
  auto codon1 = [&](long pair) -> const CodonText& { return CodonVariantList[(pair - 1) / k2 + 1]; };
  auto codon2 = [&](long pair) -> const CodonText& { return CodonVariantListSet2[(pair - 1) % k2 + 1]; };
  // The classification below needs the difference counts and marks of a pair, so they are computed
  // first.
  for (long pair = 1; pair <= pairs; ++pair)
    g_fixed_d[pair] = CountDifferingCodonPositions(codon1(pair).view(), codon2(pair).view(), g_fixed_marks,
                                                   static_cast<std::int16_t>(pair));
  auto classify = [&](long pair) {
    const auto column = static_cast<std::int16_t>(pair);
    (void)CountSynonymousChangesOnPathways(codon1(pair).view(), codon2(pair).view(), g_fixed_d[pair], g_fixed_classes,
                                           g_fixed_marks, column, sites);
    if (mode.transversions_only)
      for (int p = 1; p <= 3; ++p) {
        std::int16_t& c = g_fixed_classes(pair, p);
        if (c > 0) {
          const char a[1] = {codon1(pair)[static_cast<std::size_t>(p - 1)]};
          const char b[1] = {codon2(pair)[static_cast<std::size_t>(p - 1)]};
          c = static_cast<std::int16_t>(10 * c + ClassifyNucleotideChange(std::string_view(a, 1), std::string_view(b, 1)));
        }
      }
  };
  if (pairs == 1) {
    classify(1);
    for (int p = 1; p <= 3; ++p) codes[p] = g_fixed_classes(1, p);
    return codes[3];
  }
  for (long pair = 1; pair <= pairs; ++pair) classify(pair);

  std::vector<long> closest;
  // Three is the most that two codons can differ by, so pairs at that distance still qualify when
  // none is closer.
  int minimum = 3;
  for (long pair = 1; pair <= pairs; ++pair) {
    const int d = g_fixed_d[pair];
    if (d < minimum) {
      minimum = d;
      closest.clear();
    }
    if (d == minimum) closest.push_back(pair);
  }
  std::vector<long> best;
  int best_score = 0;
  // A synonymous change weighs 2 and a nonsynonymous one 1, so the sum favours pairs that need
  // fewer amino acid changes: classes 1 and 2 score 3 and beat 1 and 1 with 2.
  for (long pair : closest) {
    int score = 0;
    for (int p = 1; p <= 3; ++p)
      if (fixed[p]) score += g_fixed_classes(pair, p);
    if (score > best_score) {
      best_score = score;
      best.clear();
    }
    if (score == best_score) best.push_back(pair);
  }
  if (best.empty()) return codes[3];
  const long first = best.front();
  if (mode.transversions_only || best.size() == 1) {
    for (int p = 1; p <= 3; ++p)
      if (fixed[p]) codes[p] = g_fixed_classes(first, p);
    return codes[3];
  }
  // Several best pairs: a position keeps the first pair's class while all agree there and at
  // every fixed position before it; a disagreement is settled by the first pair when one position
  // is fixed and by a draw among the best pairs otherwise.
  bool agreed = true, draw = false;
  for (int p = 1; p <= 3; ++p) {
    if (!fixed[p]) continue;
    bool same = true;
    for (long pair : best) same = same && g_fixed_classes(pair, p) == g_fixed_classes(first, p);
    // With one fixed position, equal scores mean equal classes, so the best pairs cannot disagree.
    // With two they can: 1 and 2 in one pair and 2 and 1 in another both score 3.
    if (!(same && agreed) && fixed_count >= 2) draw = true;
    codes[p] = g_fixed_classes(first, p);
    agreed = agreed && same;
  }
  if (draw) {
    // The draw returns a place counted from 1. One pair supplies the classes of the whole codon,
    // so classes from different pairs are not mixed.
    const long chosen = best[static_cast<std::size_t>(DrawTiedPlace(static_cast<std::int16_t>(best.size())) - 1)];
    for (int p = 1; p <= 3; ++p)
      if (fixed_count == 3 || fixed[p]) codes[p] = g_fixed_classes(chosen, p);
  }
  return codes[3];
}

// Merges the codes of both species at a site so that a polymorphism they share is not counted
// twice. The totals are added to and not cleared here, so they must be reset before a run.
void CountPooledPolymorphicChanges(MkCountingMode mode) {
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c1 = PolymorphicChangeCodeSet1[s], c2 = PolymorphicChangeCodeSet2[s];
    if ((c1 == 9 && c2 == 9) || c1 <= 0 || c2 <= 0) continue;
    Digits pooled;
    const std::int16_t lo = std::min(c1, c2), hi = std::max(c1, c2);
    // A change shared by both species counts once, as nonsynonymous if either species says so.
    auto one_change = [&] { pooled.Add(c1 == 1 || c2 == 1 ? 1 : 2); };
    auto two_changes = [&] {
      pooled.AddAll(lo);
      pooled.AddAll(hi);
    };
    if (c1 == 9 || c2 == 9) {
      pooled.AddAll(c1 == 9 ? c2 : c1);
    } else {
      const std::uint8_t m1 = Species1Nucleotides(s), m2 = Species2Nucleotides(s);
      const auto x1 = static_cast<int>(CountSetBits(m1)), x2 = static_cast<int>(CountSetBits(m2));
      const auto u = static_cast<int>(CountSetBits(m1 | m2));
      const int xa = std::min(x1, x2), xb = std::max(x1, x2);
      // A/G in both species has a union of two nucleotides and is one shared change. A/G with A/T
      // has a union of three and needs two changes.
      if (xa == 2 && xb == 2) {
        if (u == 2)
          one_change();
        else
          two_changes();
      } else if (xa == 2 && xb == 3) {
        const std::int16_t three = x1 == 3 ? c1 : c2, two = x1 == 3 ? c2 : c1;
        // Four nucleotides in the union need three changes. Code 12 with a 1 gives 112 and with a
        // 2 gives 122, the ones staying in front.
        if (u == 4) {
          if (two == 1) pooled.Add(1);
          pooled.AddAll(three);
          if (two != 1) pooled.AddAll(two);
        } else if (mode.transversions_only) {
          one_change();
        } else {
          pooled.AddAll(hi);
        }
      } else if (xa == 3 && xb == 3) {
        // Here too a union of four means three changes: the two of the smaller code plus one more,
        // nonsynonymous only if the larger code is 11. Codes 11 and 12 give 112. A union of three
        // is the same set in both species, so the smaller code alone is used.
        if (u == 4) {
          if (mode.transversions_only) {
            if (CountChangesBetweenAlleleSets(m1, m2) == 1)
              one_change();
            else
              two_changes();
          } else {
            pooled.AddAll(lo);
            pooled.Add(hi == 11 ? 1 : 2);
          }
        } else {
          pooled.AddAll(lo);
        }
      } else if (xa == 4 && xb == 4) {
        pooled.AddAll(lo);
      } else if (xb == 4 && (xa == 2 || xa == 3)) {
        pooled.AddAll(hi);
      } else {
        // Reached when a species has fewer than two nucleotides although neither code is 9; such a
        // site adds nothing.
        continue;
      }
    }
    PooledChangeCodes[s] = pooled.code;
    // A pooled code of 112 adds one synonymous and two nonsynonymous changes.
    MkPolymorphicSynonymous += CountCodeDigits(pooled.code, 2);
    MkPolymorphicNonsynonymous += CountCodeDigits(pooled.code, 1);
  }
}

namespace {
// The changes within each species, then the fixed differences between them, at the region's
// codons (CurrentSetSelector is left at 1).
void CountWithinAndBetweenSpecies(const MkCodonList& list, MkCountingMode mode) {
  // Both species must be done before the fixed differences, which need the codes of either one to
  // reject unusable codons.
  CurrentSetSelector = 0;
  CountPolymorphicChangesWithinSpecies(list, mode);
  CurrentSetSelector = 1;
  CountPolymorphicChangesWithinSpecies(list, mode);
  MarkSiteDivergenceClasses();
  CountFixedDifferencesBetweenSpecies(list, mode);
}
}  // namespace

// Runs the whole count for a region. Noncoding sites are handled last and only on request, by the
// counter that fits the mode.
void RunMcDonaldKreitmanCounting(MkCountingMode mode) {
  const MkCodonList list = CollectRegionCodons();
  BuildNucleotideMasks();
  CountWithinAndBetweenSpecies(list, mode);
  CountPooledPolymorphicChanges(mode);
  if (mode.noncoding) {
    if (mode.transversions_only)
      CountTransversionsWithinAndBetween();
    else
      CountNoncodingChanges();
  }
}

// Leaves the codes at each site ready for the two functions below, without pooling them. The
// selector goes back to 0 because the counting leaves it at 1.
void CountSilentChangesBothSpecies() {
  const MkCodonList list = CollectRegionCodons();
  CountWithinAndBetweenSpecies(list, MkCountingMode{});
  CurrentSetSelector = 0;
}

// Returns the synonymous changes within species 1 and puts the fixed ones into fixed. Both species
// need a positive code, otherwise both results are 0. A mark of 7, 8 or 9 that was never replaced
// contains no digit 2 and adds nothing.
std::int32_t GetSynonymousSiteMutationCounts(std::int32_t site, std::int32_t& fixed) {
  fixed = 0;
  if (PolymorphicChangeCodeSet1[site] >= 1 && PolymorphicChangeCodeSet2[site] >= 1) {
    fixed = CountCodeDigits(FixedChangeCode[site], 2);
    return CountCodeDigits(PolymorphicChangeCodeSet1[site], 2);
  }
  return 0;
}

std::int32_t GetSilentSiteMutationCounts(std::int32_t site, std::int32_t& fixed) {
  fixed = 0;
  if (PolymorphicChangeCodeSet1[site] >= 1 && PolymorphicChangeCodeSet2[site] >= 1)
    return GetSynonymousSiteMutationCounts(site, fixed);
  // A coding site with an unusable code also gets this far, but its codon position is not 0, so it
  // ends with 0. At a noncoding site every change counts as silent.
  if (SiteCodonPosition[site] == 0 && SiteClassSet1[site] != 5 && SiteClassSet2[site] != 5) {
    // The smallest number of mutations for a site class: class 3 needs two and class 4 three.
    // Other classes outside the table give 0.
    static constexpr std::int32_t kMutations[5] = {0, 1, 1, 2, 3};
    const std::int16_t c = SiteClassSet1[site];
    fixed = SiteDivergence[site] == 1.0 ? 1 : 0;
    return c >= 0 && c <= 4 ? kMutations[c] : 0;
  }
  return 0;
}

}  // namespace velmo
