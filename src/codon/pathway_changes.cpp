/*
 * Splits the differences between two codons into synonymous and nonsynonymous changes and keeps
 * the results for all codon pairs in one table set. Pairs with one difference are decided by their
 * amino acids alone, and pairs with more are averaged over the valid pathways. The results depend
 * on the shared amino acid and degeneracy tables, so the cached set is compared with both on every
 * request.
 */
#include "codon/pathway_changes.hpp"

#include <memory>
#include <string>

#include "codon/codon_pathways.hpp"
#include "data/genetic_code.hpp"

namespace velmo {
namespace {

// Positions count from 1; one past the end of the text reads as a zero character, so a short text
// differs there from a longer one.
char At(std::string_view codon, int p) { return static_cast<std::size_t>(p) <= codon.size() ? codon[p - 1] : '\0'; }

float DigitFraction(char digit) {
  switch (digit) {
    case '1':
      return 1.0f / 2.0f;
    case '2':
      return 1.0f / 3.0f;
    case '3':
      return 2.0f / 3.0f;
    case '4':
      return 1.0f;
    default:
      return 0.0f;
  }
}

}  // namespace

// The return value comes from the indices alone, so it does not depend on which position was
// found.
std::int16_t FindCodonDifferencePosition(std::string_view codon1, std::int16_t index1, std::string_view codon2,
                                         std::int16_t index2, std::int16_t& position) {
  for (int p = 1; p <= 3; ++p)
    if (At(codon1, p) != At(codon2, p)) {
      position = static_cast<std::int16_t>(p);
      break;
    }
  return AminoAcidOfCodon[index1] == AminoAcidOfCodon[index2] ? 1 : 0;
}

void CountCodonPathwayChanges(std::string_view codon1, std::int16_t& index1, std::string_view codon2,
                              std::int16_t& index2, CodonChanges& changes) {
  changes = {};
  if (index1 == 0) index1 = GetCodonIndex(codon1);
  if (index2 == 0) index2 = GetCodonIndex(codon2);
  const int d = CountCodonDifferences(codon1, codon2);
  if (d == 0) return;
  if (d == 1) {
    std::int16_t p = 1;
    const std::int16_t s = FindCodonDifferencePosition(codon1, index1, codon2, index2, p);
    changes[p][0] = static_cast<float>(s);
    changes[p][1] = static_cast<float>(1 - s);
    return;
  }
  std::array<std::int16_t, 4> differs{};
  for (int p = 1; p <= 3; ++p) differs[p] = At(codon1, p) != At(codon2, p) ? 1 : 0;
  const CodonPathwaySet set = EnumerateCodonPathways(index1, index2, d, differs);
  // The counts are summed per position over the valid pathways and divided by their number
  // afterwards. With two valid pathways and a position synonymous in one of them, it gets 1/2 of
  // each kind, so a differing position always totals 1.
  std::array<int, 4> syn{}, non{};
  for (int k = 1; k <= set.count; ++k) {
    if (!set.path[k].valid) continue;
    for (int p = 1; p <= 3; ++p) {
      if (differs[p] == 0) continue;
      syn[p] += set.path[k].synonymous_at[p];
      non[p] += 1 - set.path[k].synonymous_at[p];
    }
  }
  const int n = set.valid;
  for (int p = 1; p <= 3; ++p) {
    if (n >= 1) {
      changes[p][0] = static_cast<float>(syn[p]) / static_cast<float>(n);
      changes[p][1] = static_cast<float>(non[p]) / static_cast<float>(n);
    } else if (differs[p] != 0) {
      // With no valid pathway there is no mean to take, and this keeps the total equal to the
      // number of differing positions.
      changes[p][1] = 1.0f;
    }
  }
}

void GetCodonSilentFractions(std::int16_t codon, CodonFractions& fractions) {
  fractions = {};
  const auto& digits = CodonDegeneracy[codon];
  fractions[1] = DigitFraction(digits[0]);
  fractions[3] = DigitFraction(digits[2]);
}

void CodonPairTables::Build() {
  for (int a = 0; a < 64; ++a) {
    GetCodonSilentFractions(static_cast<std::int16_t>(a + 1), fractions_[a]);
    const auto text_a = CodonTextOfIndex(a + 1);
    for (int b = 0; b < 64; ++b) {
      const auto text_b = CodonTextOfIndex(b + 1);
      // Both indices are already above 0, so the count below uses them as given and does not
      // derive them from the texts.
      auto ia = static_cast<std::int16_t>(a + 1), ib = static_cast<std::int16_t>(b + 1);
      const int cell = a * 64 + b;
      CountCodonPathwayChanges(text_a.view(), ia, text_b.view(), ib, changes_[cell]);
      const std::int16_t d = CountCodonDifferences(text_a.view(), text_b.view());
      synonymous_[cell] = d == 0 ? 0.0f : CodonPairSynonymousDifferences(text_a.view(), ia, text_b.view(), d);
      // Taking the remainder makes both shares add up to the differing positions: d = 2 with 0.5
      // synonymous leaves 1.5.
      nonsynonymous_[cell] = static_cast<float>(d) - synonymous_[cell];
    }
  }
}

const CodonPairTables& CurrentCodonPairTables() {
  // Every call returns this same object, and a rebuild overwrites it, so a reference kept across a
  // change of code shows the new values after the next call.
  static const auto tables = std::make_unique<CodonPairTables>();
  static std::string built_for;
  std::string key;
  for (int i = 1; i <= 64; ++i) {
    key += AminoAcidOfCodon[i];
    key += CodonDegeneracy[i].view();
  }
  if (key != built_for) {
    tables->Build();
    // The key is recorded only after Build has finished, so a build ended by an exception is tried
    // again on the next call.
    built_for = key;
  }
  return *tables;
}

}  // namespace velmo
