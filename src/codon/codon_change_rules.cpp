#include "codon/codon_change_rules.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/convert.hpp"
#include "platform/random.hpp"

namespace velmo {
namespace {

// Work tables of the pairs of one codon, kept between codons so that they are not reallocated.
CodonPairTable g_marks;
CodonPairTable g_pair_classes;
Array1<std::int16_t> g_pair_differences;

int PairNumber(int i, int j, int count) {
  if (i > j) std::swap(i, j);
  return (i - 1) * count - (i - 1) * i / 2 + (j - i);
}

// Codes of two changes at one position, smaller digit first.
std::int16_t TwoDigits(std::int16_t a, std::int16_t b) {
  return static_cast<std::int16_t>(10 * std::min(a, b) + std::max(a, b));
}

class CodonPairs {
 public:
  CodonPairs(const Array1<CodonText>& codons, int count, const CodonSites& sites)
      : codons_(codons), count_(count), sites_(sites) {
    const int pairs = count * (count - 1) / 2;
    g_marks.ReDim(pairs, 3);
    g_pair_classes.ReDim(pairs, 3);
    g_pair_differences.ReDim(pairs);
    int pair = 0;
    for (int i = 1; i < count; ++i)
      for (int j = i + 1; j <= count; ++j) {
        ++pair;
        g_pair_differences[pair] = CountDifferingCodonPositions(codons[i].view(), codons[j].view(), g_marks,
                                                                static_cast<std::int16_t>(pair));
        for (int p = 1; p <= 3; ++p)
          if (g_marks(pair, p) != 0) ++pair_count_[p];
      }
    for (int p = 1; p <= 3; ++p)
      if (pair_count_[p] > 0) ++varying_;
  }

  [[nodiscard]] int Varying() const { return varying_; }
  [[nodiscard]] int PairCount(int p) const { return pair_count_[p]; }
  [[nodiscard]] bool Varies(int p) const { return pair_count_[p] > 0; }
  [[nodiscard]] int Differences(int i, int j) const { return g_pair_differences[PairNumber(i, j, count_)]; }
  [[nodiscard]] bool Differs(int i, int j, int p) const { return g_marks(PairNumber(i, j, count_), p) != 0; }
  [[nodiscard]] char AminoAcid(int i) const { return AminoAcidOfCodon[GetCodonIndex(codons_[i].view())]; }

  // One edge: the pathway classes of the pair of codons i and j, walked from i to j.
  CodonPositionValues Edge(int from, int to) {
    const auto column = static_cast<std::int16_t>(PairNumber(from, to, count_));
    (void)CountSynonymousChangesOnPathways(codons_[from].view(), codons_[to].view(), g_pair_differences[column],
                                           g_pair_classes, g_marks, column, sites_);
    return {0, g_pair_classes(column, 1), g_pair_classes(column, 2), g_pair_classes(column, 3)};
  }

 private:
  const Array1<CodonText>& codons_;
  int count_;
  const CodonSites& sites_;
  std::array<int, 4> pair_count_{};
  int varying_ = 0;
};

void SetComplex(const CodonPairs& pairs, CodonPositionValues& classes) {
  for (int p = 1; p <= 3; ++p) classes[p] = pairs.Varies(p) ? -8 : -9;
}

// Of three codons, the one pair that differs at `d` positions (the cases that ask for it have
// exactly one), earlier codon first.
std::pair<int, int> PairOfThreeDifferingAt(const CodonPairs& pairs, int d) {
  std::pair<int, int> found{1, 2};
  for (int i = 1; i <= 2; ++i)
    for (int j = i + 1; j <= 3; ++j)
      if (pairs.Differences(i, j) == d) found = {i, j};
  return found;
}

// Three codons, two varying positions with two nucleotides each: a chain through the codon that
// is outside the one pair differing at both positions.
void Chain(CodonPairs& pairs, CodonPositionValues& classes) {
  const auto [far_i, far_j] = PairOfThreeDifferingAt(pairs, 2);
  const int middle = 6 - far_i - far_j;
  const CodonPositionValues first = pairs.Edge(far_i, middle);
  const CodonPositionValues second = pairs.Edge(middle, far_j);
  for (int p = 1; p <= 3; ++p) classes[p] = static_cast<std::int16_t>(first[p] + second[p]);
}

CodonPositionValues JoinTree(const CodonPositionValues& first, const CodonPositionValues& second) {
  CodonPositionValues v{};
  for (int p = 1; p <= 3; ++p) {
    if (first[p] == 0)
      v[p] = second[p];
    else if (second[p] == 0)
      v[p] = first[p];
    else
      v[p] = TwoDigits(first[p], second[p]);
  }
  return v;
}

int Sum(const CodonPositionValues& v) { return v[1] + v[2] + v[3]; }

// Three codons, two varying positions, two nucleotides at one and three at the other: the third
// codon joins either codon of the near pair; the tree with more synonymous changes wins, and a tie
// is drawn.
void TwoTrees(CodonPairs& pairs, CodonPositionValues& classes, bool first_on_tie) {
  const auto [a, b] = PairOfThreeDifferingAt(pairs, 1);
  const int c = 6 - a - b;
  const CodonPositionValues near_ab = pairs.Edge(a, b);
  const CodonPositionValues tree1 = JoinTree(near_ab, pairs.Edge(b, c));
  const CodonPositionValues near_ba = pairs.Edge(b, a);
  const CodonPositionValues tree2 = JoinTree(near_ba, pairs.Edge(a, c));
  const int s1 = Sum(tree1), s2 = Sum(tree2);
  bool take_second;
  if (s1 == s2 || s1 - s2 == 9 || s2 - s1 == 9)
    take_second = first_on_tie ? false : Int(Rnd() * 2.0 + 1.0) == 2;
  else
    take_second = s2 > s1;
  classes = take_second ? tree2 : tree1;
}

// Four codons that are the four combinations of two nucleotides at two positions, under a nuclear
// code: the four edges around the square decide each position.
void Square(CodonPairs& pairs, CodonPositionValues& classes) {
  int diagonal = 2;
  for (int j = 2; j <= 4; ++j)
    if (pairs.Differences(1, j) == 2) {
      diagonal = j;
      break;
    }
  int e = 0, f = 0;
  for (int j = 2; j <= 4; ++j)
    if (j != diagonal) (e == 0 ? e : f) = j;
  const CodonPositionValues edges[4] = {pairs.Edge(1, e), pairs.Edge(e, diagonal), pairs.Edge(diagonal, f),
                                        pairs.Edge(f, 1)};
  for (int p = 1; p <= 3; ++p) {
    classes[p] = 0;
    for (const auto& edge : edges) classes[p] = std::max(classes[p], edge[p]);
  }
  const bool one_amino_acid = pairs.AminoAcid(1) == pairs.AminoAcid(2) && pairs.AminoAcid(2) == pairs.AminoAcid(3) &&
                              pairs.AminoAcid(3) == pairs.AminoAcid(4);
  int synonymous = 0;
  for (int p = 1; p <= 3; ++p)
    if (pairs.Varies(p) && classes[p] == 2) ++synonymous;
  if (synonymous == 2 && !one_amino_acid) {
    for (int p = 1; p <= 3; ++p)
      if (classes[p] == 2) {
        classes[p] = 1;
        break;
      }
  }
}

// All pairs of a star at one position: their classes summed at that position give the code.
void Star(CodonPairs& pairs, int count, CodonPositionValues& classes) {
  int varying = 1;
  while (!pairs.Varies(varying)) ++varying;
  int sum = 0;
  for (int i = 1; i < count; ++i)
    for (int j = i + 1; j <= count; ++j) sum += pairs.Edge(i, j)[varying];
  std::int16_t code = static_cast<std::int16_t>(sum);
  if (count == 3) {
    code = sum == 3 ? 11 : sum == 4 ? 12 : sum == 6 ? 22 : code;
  } else {
    code = sum == 6 ? 111 : sum == 7 ? 112 : (sum == 8 || sum == 9) ? 122 : sum == 12 ? 222 : code;
  }
  classes = {0, 0, 0, 0};
  classes[varying] = code;
}

}  // namespace

std::int16_t ListPresentCodons(std::uint64_t present, Array1<CodonText>& list) {
  const auto n = static_cast<int>(CountSetBits(present));
  if (list.Upper() != n) list.ReDimPreserve(n);
  int k = 0;
  while (present != 0) {
    const int bit = std::countr_zero(present);
    list[++k] = CodonTextOfIndex(bit + 1);
    present &= present - 1;
  }
  return static_cast<std::int16_t>(n);
}

std::int16_t ResolvePolymorphicCodon(const Array1<CodonText>& codons, std::int16_t count,
                                     const CodonPositionValues& site_classes, const CodonSites& sites,
                                     CodonPositionValues& classes, const CodonResolveRules& rules) {
  classes = {0, 0, 0, 0};
  if (count >= 2) {
    CodonPairs pairs(codons, count, sites);
    const int varying = pairs.Varying();
    if (count == 2) {
      const int d = pairs.Differences(1, 2);
      if (!(d == 2 && rules.two_step_pair && rules.two_step_pair(codons[1], codons[2], sites, classes)))
        classes = pairs.Edge(1, 2);
      if (d >= 2 && pairs.AminoAcid(1) == pairs.AminoAcid(2))
        for (int p = 1; p <= 3; ++p) classes[p] = pairs.Differs(1, 2, p) ? 2 : 0;
    } else if (count == 3) {
      if (varying == 1) {
        Star(pairs, 3, classes);
      } else if (varying == 2) {
        int two_variants = 0;
        for (int p = 1; p <= 3; ++p)
          if (pairs.PairCount(p) == 2) ++two_variants;
        if (two_variants == 2)
          Chain(pairs, classes);
        else if (two_variants == 1)
          TwoTrees(pairs, classes, rules.first_tree_on_tie);
        else
          for (int p = 1; p <= 3; ++p) classes[p] = pairs.Varies(p) ? static_cast<std::int16_t>(-pairs.PairCount(p)) : -9;
      } else {
        for (int p = 1; p <= 3; ++p) classes[p] = static_cast<std::int16_t>(-pairs.PairCount(p));
      }
    } else if (count == 4) {
      if (varying == 1) {
        Star(pairs, 4, classes);
      } else if (varying == 2 && IsNuclearCode == 1) {
        bool square = true;
        for (int p = 1; p <= 3; ++p)
          if (pairs.Varies(p) && pairs.PairCount(p) != 4) square = false;
        if (square)
          Square(pairs, classes);
        else
          SetComplex(pairs, classes);
      } else {
        SetComplex(pairs, classes);
      }
    } else {
      SetComplex(pairs, classes);
    }
  }
  for (int p = 1; p <= 3; ++p) {
    if (classes[p] == 0) {
      classes[p] = 9;
    } else if (classes[p] == -8) {
      const std::int16_t c = site_classes[p];
      classes[p] = c == 0 ? -9 : c <= 2 ? -2 : static_cast<std::int16_t>(-c);
    }
  }
  return classes[3];
}

}  // namespace velmo
