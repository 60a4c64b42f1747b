/*
 * Works out the orders in which the differing positions of two codons can change one at a time,
 * and which steps keep the amino acid. EnumerateCodonPathways walks the orders;
 * CountSynonymousChangesOnPathways totals their synonymous steps and turns the best one into class
 * codes, while CodonPairSynonymousDifferences averages over the valid ones.
 * CountDifferingCodonPositions must first fill the marks of the same column. Ties go to a random
 * draw or, under two analysis codes, to ChooseTiedCodonPathway, which calls the counting function
 * again for a pair one change apart, so the recursion ends there.
 */
#include "codon/codon_pathways.hpp"

#include <cmath>

#include "codon/codon_set_state.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/random.hpp"

namespace velmo {
namespace {

constexpr std::int16_t kMcDonaldKreitmanCode = 1014;
constexpr std::int16_t kVovAvezizCode = 1018;

// Weight of each position in a codon index, which is 1 plus 16, 4 and 1 times the base digits of
// positions 1, 2 and 3.
constexpr int kStride[4] = {0, 16, 4, 1};

// The codon index reached by giving position p of `index` the base that `target` has there.
int WithBaseOf(int index, int target, int p) {
  // From index 1 (digits 0, 0, 0) towards 28 (digits 1, 2, 3), position 2 gives 1 + (2 - 0) * 4 =
  // 9.
  const int digit_now = ((index - 1) / kStride[p]) % 4;
  const int digit_target = ((target - 1) / kStride[p]) % 4;
  return index + (digit_target - digit_now) * kStride[p];
}

// The character at position p (1 to 3) of a codon text, 0 past its end.
char At(std::string_view codon, int p) { return static_cast<std::size_t>(p) <= codon.size() ? codon[p - 1] : '\0'; }

bool IsStop(int index) { return AminoAcidOfCodon[index] == '*'; }
bool SameAminoAcid(int a, int b) { return AminoAcidOfCodon[a] == AminoAcidOfCodon[b]; }

void MarkStopCodons(int a, int b) {
  if (IsStop(a) || IsStop(b)) StopCodonFound[CurrentSetSelector + 1] = 1;
}

bool UnderOtherSetTieBreak() { return AnalysisCode == kMcDonaldKreitmanCode || AnalysisCode == kVovAvezizCode; }

// Reads one codon of a set matrix at the codon's three sites.
std::array<char, 3> CodonOf(const SiteMatrix<char>& m, const CodonSites& sites, long seq) {
  return {m(sites[1], seq), m(sites[2], seq), m(sites[3], seq)};
}
std::string_view View(const std::array<char, 3>& c) { return std::string_view(c.data(), 3); }

}  // namespace

CodonPathwaySet EnumerateCodonPathways(int from, int to, int d, const std::array<std::int16_t, 4>& differs) {
  static constexpr std::int8_t kThree[6][3] = {{1, 2, 3}, {2, 1, 3}, {1, 3, 2}, {3, 1, 2}, {2, 3, 1}, {3, 2, 1}};
  CodonPathwaySet set;
  if (d == 1) {
    int p = 1;
    while (p < 3 && differs[p] == 0) ++p;
    set.count = 1;
    set.path[1].order = {static_cast<std::int8_t>(p), 0, 0};
  } else if (d == 2) {
    int unchanged = 1;
    while (unchanged < 3 && differs[unchanged] != 0) ++unchanged;
    // The two changed positions in ascending order: unchanged 1 gives 2 and 3, unchanged 2 gives 1
    // and 3, unchanged 3 gives 1 and 2.
    const std::int8_t p = unchanged == 1 ? 2 : 1;
    const std::int8_t q = unchanged == 3 ? 2 : 3;
    set.count = 2;
    set.path[1].order = {p, q, 0};
    set.path[2].order = {q, p, 0};
  } else if (d == 3) {
    set.count = 6;
    for (int k = 0; k < 6; ++k) set.path[k + 1].order = {kThree[k][0], kThree[k][1], kThree[k][2]};
  } else {
    return set;
  }
  for (int k = 1; k <= set.count; ++k) {
    CodonPathway& path = set.path[k];
    int codon = from;
    for (int step = 0; step < d; ++step) {
      const int p = path.order[step];
      const int next = WithBaseOf(codon, to, p);
      // Only codons between the two ends can block a pathway; the last step lands on the target,
      // which may itself be a stop.
      if (step < d - 1 && IsStop(next)) path.valid = false;
      if (SameAminoAcid(codon, next)) {
        path.synonymous_at[p] = 1;
        ++path.synonymous_steps;
      }
      codon = next;
    }
    if (!path.valid) {
      // Zeroing a blocked pathway lets callers add up all the pathways without testing valid.
      path.synonymous_at = {};
      path.synonymous_steps = 0;
    } else {
      ++set.valid;
    }
  }
  return set;
}

std::int16_t CountDifferingCodonPositions(std::string_view codon1, std::string_view codon2, CodonPairTable& marks,
                                          std::int16_t column) {
  std::int16_t n = 0;
  for (int p = 1; p <= 3; ++p) {
    const bool differ = At(codon1, p) != At(codon2, p);
    marks(column, p) = differ ? 1 : 0;
    if (differ) ++n;
  }
  return n;
}

std::int16_t DrawTiedPlace(std::int16_t count) {
  const double r = Rnd();
  float rf = static_cast<float>(r);
  // The conversion to float may round up; stepping back makes it a rounding down, and the next
  // line keeps the value below 1.
  if (static_cast<double>(rf) > r) rf = std::nextafter(rf, 0.0f);
  if (rf >= 1.0f) rf = std::nextafter(1.0f, 0.0f);
  if (rf < 0.0f) rf = 0.0f;
  const float pick = static_cast<float>(count) * rf + 1.0f;
  const auto place = static_cast<std::int16_t>(std::floor(pick));
  // The float sum can still round up to the next whole number: with count 2 and the largest float
  // below 1 it becomes 3, which is brought back to 2.
  return place > count ? count : place;
}

float CountSynonymousChangesOnPathways(std::string_view codon1, std::string_view codon2, std::int16_t d,
                                       CodonPairTable& classes, CodonPairTable& marks, std::int16_t column,
                                       const CodonSites& sites) {
  const int a = GetCodonIndex(codon1);
  const int b = GetCodonIndex(codon2);
  MarkStopCodons(a, b);
  for (int p = 1; p <= 3; ++p) classes(column, p) = 0;
  const std::array<std::int16_t, 4> differs = {0, marks(column, 1), marks(column, 2), marks(column, 3)};

  float result = 0;
  CodonPathwaySet set;
  if (d == 1) {
    if (SameAminoAcid(a, b)) {
      for (int p = 1; p <= 3; ++p)
        if (differs[p] != 0) classes(column, p) = 1;
      result = 1;
    }
  } else if (d == 2 || d == 3) {
    set = EnumerateCodonPathways(a, b, d, differs);
    // This is the total over the pathways, not their mean.
    for (int k = 1; k <= set.count; ++k) result += static_cast<float>(set.path[k].synonymous_steps);
  }
  // A changed position becomes 1, or 2 if the single change was found synonymous above; an
  // unchanged one stays 0. For two or three changes these values are provisional and the chosen
  // pathway's codes replace them.
  for (int p = 1; p <= 3; ++p) classes(column, p) = static_cast<std::int16_t>(classes(column, p) + differs[p]);
  if (d != 2 && d != 3) return result;

  // The class codes of every pathway, and the pathways whose codes sum highest (most synonymous
  // steps), in pathway order.
  std::array<std::array<std::int16_t, 4>, 7> codes{};
  std::array<std::int16_t, 7> tied{};
  std::int16_t tied_count = 0;
  int best = 0;
  for (int k = 1; k <= set.count; ++k) {
    int sum = 0;
    for (int p = 1; p <= 3; ++p) {
      codes[k][p] = static_cast<std::int16_t>(set.path[k].synonymous_at[p] + differs[p]);
      sum += codes[k][p];
    }
    // A sum is d plus the synonymous steps, so with d = 2 a pathway with one such step scores 3,
    // and one with none, or one blocked by a stop, scores 2. A higher sum empties the list, and
    // the next test then adds that pathway as its first entry.
    if (sum > best) {
      best = sum;
      tied_count = 0;
    }
    if (sum == best) tied[++tied_count] = static_cast<std::int16_t>(k);
  }

  int chosen = tied[1];
  if (tied_count > 1) {
    bool disagree = false;
    for (int t = 2; t <= tied_count && !disagree; ++t)
      for (int p = 1; p <= 3; ++p)
        if (codes[tied[t]][p] != codes[tied[1]][p]) disagree = true;
    // Tied pathways with identical codes give the same result whichever is taken, so no random
    // number is spent on them.
    if (disagree) {
      const std::int16_t place = UnderOtherSetTieBreak()
                                     ? ChooseTiedCodonPathway(codes, tied, tied_count, sites, marks, classes)
                                     : DrawTiedPlace(tied_count);
      chosen = tied[place];
    }
  }
  for (int p = 1; p <= 3; ++p) classes(column, p) = codes[chosen][p];

  if (UnderOtherSetTieBreak()) {
    const bool all_marked =
        CodonPathNotes[sites[1]] != 0 && CodonPathNotes[sites[2]] != 0 && CodonPathNotes[sites[3]] != 0;
    if (!all_marked) {
      for (int p = 1; p <= 3; ++p)
        for (int k = 2; k <= set.count; ++k)
          if (codes[k][p] != codes[1][p]) {
            CodonPathNotes[sites[p]] = 1;
            break;
          }
    }
  }
  return result;
}

std::int16_t ChooseTiedCodonPathway(const std::array<std::array<std::int16_t, 4>, 7>& pathway_classes,
                                    const std::array<std::int16_t, 7>& tied, std::int16_t tied_count,
                                    const CodonSites& sites, CodonPairTable& marks, CodonPairTable& classes) {
  // The tie is settled by the set not being worked on: selector 0 looks at set 2, other values at
  // set 1.
  const bool other_is_set2 = CurrentSetSelector == 0;
  const SiteMatrix<char>& other = other_is_set2 ? Set2Matrix : Set1Matrix;
  const long other_count = other_is_set2 ? Set2SequenceCount : Set1SequenceCount;

  const std::array<char, 3> reference = CodonOf(other, sites, 1);
  std::array<char, 3> second{};
  bool has_second = false, has_third = false;
  for (long seq = 2; seq <= other_count && !has_third; ++seq) {
    const std::array<char, 3> codon = CodonOf(other, sites, seq);
    if (codon == reference) continue;
    if (!has_second) {
      second = codon;
      has_second = true;
    } else if (codon != second) {
      has_third = true;
    }
  }
  // The other set helps only when it shows exactly two distinct codons at these sites; with one,
  // or three or more, the place is drawn.
  if (has_third || !has_second) return DrawTiedPlace(tied_count);

  // Row 0 of both tables is scratch space here, so the entries of the pair being classified are
  // left alone when its column is 1 or higher.
  const std::int16_t d = CountDifferingCodonPositions(View(reference), View(second), marks, 0);
  // The value returned is a place in the tied list, not a pathway number, so 1 means the first
  // tied pathway.
  if (d > 1) return 1;
  (void)CountSynonymousChangesOnPathways(View(reference), View(second), 1, classes, marks, 0, sites);
  int position = 0;
  for (int p = 1; p <= 3 && position == 0; ++p)
    if (classes(0, p) > 0) position = p;
  std::int16_t answer = 1;
  if (position == 0) return answer;
  const std::int16_t other_class = classes(0, position);
  // There is no early exit, so the last tied pathway with the other set's class at this position
  // wins; without a match the answer stays 1.
  for (std::int16_t t = 1; t <= tied_count; ++t)
    if (pathway_classes[tied[t]][position] == other_class) answer = t;
  return answer;
}

float CodonPairSynonymousDifferences(std::string_view codon1, std::int16_t index1, std::string_view codon2,
                                     std::int16_t d) {
  const int b = GetCodonIndex(codon2);
  std::array<std::int16_t, 4> differs{};
  for (int p = 1; p <= 3; ++p) differs[p] = At(codon1, p) != At(codon2, p) ? 1 : 0;
  if (d == 1) return SameAminoAcid(index1, b) ? 1.0f : 0.0f;
  if (d == 2) {
    // The unchanged position is the one at which the codons agree.
    int unchanged = 1;
    while (unchanged < 3 && differs[unchanged] != 0) ++unchanged;
    differs = {0, 1, 1, 1};
    differs[unchanged] = 0;
  }
  const CodonPathwaySet set = EnumerateCodonPathways(index1, b, d, differs);
  // With every pathway blocked by a stop there is nothing to average, and the division below would
  // be by zero.
  if (set.valid == 0) return 0.0f;
  int sum = 0;
  for (int k = 1; k <= set.count; ++k) sum += set.path[k].synonymous_steps;
  // Blocked pathways add 0 and are not counted: steps of 1 and 0 on two valid pathways give 0.5,
  // but 1 if the second is blocked.
  return static_cast<float>(sum) / static_cast<float>(set.valid);
}

}  // namespace velmo
