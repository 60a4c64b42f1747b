/*
 * Reduces the nucleotides seen at a site to 4-bit sets and decides from them how many changes, and
 * of which kind, the site stands for. BuildNucleotideMasks packs both species' sets into one byte
 * per site and must run before the two noncoding counts, which read those bytes together with the
 * site classes. The noncoding counts add to shared counters without resetting them, so a run has
 * to start from cleared counters.
 */
#include "analyses/neutrality/mk_nucleotides.hpp"

#include <array>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/state.hpp"

namespace velmo {

Array1<std::uint8_t> MkNucleotideMasks;

namespace {

const StateReset reset_masks([] { MkNucleotideMasks.Erase(); });

constexpr std::array<std::uint8_t, 256> MakeBitTable() {
  std::array<std::uint8_t, 256> t{};
  t['A'] = kNucleotideA;
  t['T'] = kNucleotideT;
  t['C'] = kNucleotideC;
  t['G'] = kNucleotideG;
  return t;
}
constexpr std::array<std::uint8_t, 256> kBit = MakeBitTable();

int Count(std::uint8_t m) { return static_cast<int>(CountSetBits(m)); }
// The lowest nucleotide of the set in A, T, C, G order, and the set without it.
std::uint8_t Lowest(std::uint8_t m) { return static_cast<std::uint8_t>(m & (~m + 1)); }

std::uint8_t MaskOfMatrixSite(const SiteMatrix<char>& m, long site, long count) {
  const char* cells = m.Site(site);
  std::uint8_t mask = 0;
  for (long q = 1; q <= count && mask != 15; ++q) mask |= kBit[static_cast<unsigned char>(cells[q])];
  return mask;
}

// The mutations a site class stands for: one for a two-nucleotide site, one less than the
// number of nucleotides for three or four.
std::int32_t MutationsOfClass(std::int16_t c) { return c == 1 || c == 2 ? 1 : c == 3 ? 2 : c == 4 ? 3 : 0; }

template <class OnSite>
void ForEachNoncodingSite(OnSite&& on_site) {
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
    if (SiteCodonPosition[s] == 0 && SiteClassSet1[s] != 5 && SiteClassSet2[s] != 5) on_site(s);
}

}  // namespace

std::uint8_t NucleotideMaskOf(std::string_view letters) {
  std::uint8_t m = 0;
  for (char ch : letters) m |= kBit[static_cast<unsigned char>(ch)];
  return m;
}

// Three or four nucleotides always hold A and G or C and T, so they give 4; a result of 3 means a
// transversion pair, or an empty set, which has no case of its own.
std::int16_t ClassifyNucleotideChange(std::uint8_t present) {
  if (Count(present) == 1) return 0;
  const bool purines = (present & (kNucleotideA | kNucleotideG)) == (kNucleotideA | kNucleotideG);
  const bool pyrimidines = (present & (kNucleotideC | kNucleotideT)) == (kNucleotideC | kNucleotideT);
  return purines || pyrimidines ? 4 : 3;
}

std::int16_t ClassifyNucleotideChange(std::string_view a, std::string_view b) {
  return ClassifyNucleotideChange(static_cast<std::uint8_t>(NucleotideMaskOf(a) | NucleotideMaskOf(b)));
}

// Gives 1 when no pairing of the two sets could be a transition: {A,G} against {C} gives 1, {A,C}
// against {G} gives 0 because of A and G. Three nucleotides contain the transition partner of the
// fourth, hence the early 0. Overlap is not tested, so the caller asks at sites with a fixed
// difference.
std::int16_t TestAlleleChangeClass(std::uint8_t a, std::uint8_t b) {
  const int na = Count(a), nb = Count(b);
  if (na > 2 || nb > 2) return 0;
  if (na == 2 && nb == 2) return ClassifyNucleotideChange(a) == 4 && ClassifyNucleotideChange(b) == 4 ? 1 : 0;
  if (na == 1 && nb == 1) return ClassifyNucleotideChange(static_cast<std::uint8_t>(a | b)) == 3 ? 1 : 0;
  if (na + nb == 3 && na >= 1 && nb >= 1) return ClassifyNucleotideChange(na == 2 ? a : b) == 4 ? 1 : 0;
  return 0;
}

std::int16_t TestAlleleChangeClass(std::string_view a, std::string_view b) {
  return TestAlleleChangeClass(NucleotideMaskOf(a), NucleotideMaskOf(b));
}

std::int16_t CountChangesBetweenAlleleSets(std::uint8_t a, std::uint8_t b) {
  const int na = Count(a), nb = Count(b);
  if (na == 4 || nb == 4) return 1;
  // The pairs are compared by rank in bit order, so the values of the constants matter: {A,T} and
  // {T,G} differ in both ranks and give 2, {A,T} and {A,C} share the lowest and give 1.
  if (na == 2 && nb == 2) {
    const std::uint8_t a1 = Lowest(a), b1 = Lowest(b);
    const std::uint8_t a2 = static_cast<std::uint8_t>(a ^ a1), b2 = static_cast<std::uint8_t>(b ^ b1);
    return a1 != b1 && a2 != b2 ? 2 : 1;
  }
  const std::uint8_t either = static_cast<std::uint8_t>(a | b);
  if (either != 15) return 1;
  if (na + nb == 5) return 2;
  // The shared nucleotides in A, C, G, T order: the test compares the last with the first.
  const std::uint8_t shared = static_cast<std::uint8_t>(a & b);
  std::uint8_t first = 0, last = 0;
  for (std::uint8_t bit : {kNucleotideA, kNucleotideC, kNucleotideG, kNucleotideT})
    if ((shared & bit) != 0) {
      if (first == 0) first = bit;
      last = bit;
    }
  // Two sets of three that cover all four nucleotides share two: {A,T,C} and {A,C,G} share A and
  // C, class 3, giving 1; {A,T,G} and {A,C,G} share A and G, class 4, giving 2.
  return static_cast<std::int16_t>(ClassifyNucleotideChange(static_cast<std::uint8_t>(first | last)) - 2);
}

std::int16_t CountChangesBetweenAlleleSets(std::string_view a, std::string_view b) {
  return CountChangesBetweenAlleleSets(NucleotideMaskOf(a), NucleotideMaskOf(b));
}

void BuildNucleotideMasks() {
  const long n = AnalysisNumSites < 0 ? 0 : AnalysisNumSites;
  MkNucleotideMasks.ReDim(n);
  const long n1 = Set1SequenceCount, n2 = Set2SequenceCount;
  // For example, A and G in species 1 (9) and C in species 2 (4) are stored as 9 + 64 = 73.
  for (long s = 1; s <= n && s <= Set1Matrix.Sites() && s <= Set2Matrix.Sites(); ++s)
    MkNucleotideMasks[s] = static_cast<std::uint8_t>(MaskOfMatrixSite(Set1Matrix, s, n1) |
                                                     (MaskOfMatrixSite(Set2Matrix, s, n2) << 4));
}

void CountNoncodingChanges() {
  ForEachNoncodingSite([](std::int32_t s) {
    const std::int16_t c1 = SiteClassSet1[s], c2 = SiteClassSet2[s];
    const std::int32_t f1 = MutationsOfClass(c1), f2 = MutationsOfClass(c2);
    MkNoncodingChangesSet1 += f1;
    MkNoncodingChangesSet2 += f2;
    if (c1 >= 1 && c1 <= 4) ++MkNoncodingSegregatingSites[0];
    if (c2 >= 1 && c2 <= 4) ++MkNoncodingSegregatingSites[1];
    if (c1 != 0 || c2 != 0) ++MkNoncodingSegregatingSitesEither;
    const bool fixed = SiteDivergence[s] == 1.0;
    if (f1 > 0 && f2 > 0) {
      // Both species vary, so f1 + f2 could count a shared change twice. A site with u nucleotides
      // needs u - 1 changes, one of them the fixed difference if there is one: {A,G} in both
      // species gives 1, {A,G} against {C,T} gives 2 plus one fixed.
      const int u = Count(static_cast<std::uint8_t>(Species1Nucleotides(s) | Species2Nucleotides(s)));
      MkNoncodingPolymorphic += fixed ? u - 2 : u - 1;
    } else {
      MkNoncodingPolymorphic += f1 + f2;
    }
    if (fixed) ++MkNoncodingFixed;
  });
}

void CountTransversionsWithinAndBetween() {
  ForEachNoncodingSite([](std::int32_t s) {
    auto within = [](std::int16_t c, std::uint8_t set, std::int32_t& counter) {
      // A species adds at most one per site: three or four nucleotides always include a
      // transversion, while a pair must be tested.
      if (c == 3 || c == 4 || ((c == 1 || c == 2) && ClassifyNucleotideChange(set) == 3)) {
        ++counter;
        return 1;
      }
      return 0;
    };
    const std::uint8_t s1 = Species1Nucleotides(s), s2 = Species2Nucleotides(s);
    const int t = within(SiteClassSet1[s], s1, MkNoncodingChangesSet1) + within(SiteClassSet2[s], s2, MkNoncodingChangesSet2);
    if (t == 1) ++MkNoncodingPolymorphic;
    if (t == 2) MkNoncodingPolymorphic += CountChangesBetweenAlleleSets(s1, s2);
    if (SiteDivergence[s] == 1.0) MkNoncodingFixed += TestAlleleChangeClass(s1, s2);
  });
}

}  // namespace velmo
