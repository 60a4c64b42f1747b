#pragma once
// The codon usage bias indices of one sequence: the codon families and family sizes of the
// current genetic code, the expected codon frequencies for a G+C percentage, the codons and sites
// of the analysed region under the gap mode, the codon counts of a sequence, and from them the
// scaled chi-square (SChi2), the effective number of codons (ENC), the codon bias index (CBI) and
// the five G+C contents (G+Cn, G+C2, G+C3s, G+Cc, G+C).
//
// Every index is computed from integer counts in double precision and rounded to single precision
// once; -1 (exactly) stands for not applicable.
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velmo {

inline constexpr float kCodonUsageNotApplicable = -1.0f;

// The amino-acid index of a one-letter code: A 1, C 2, ... Y 20 in alphabetical order, "*" 21,
// any other letter 22.
[[nodiscard]] int AminoAcidLetterToIndex(char letter);

// What a run builds once: the codons of each amino acid (index 1 to 21, ascending codon index;
// 21 the stop codons), the amino acids of each family size 1 to 8, and the expected frequency of
// every codon for the run's A+T fraction.
struct CodonUsageTables {
  std::array<std::vector<int>, 23> families;
  std::array<std::vector<int>, 9> classes;
  std::array<int, 65> amino_acid{};  // index of each codon's amino acid
  std::array<double, 65> expected{};
  float at_fraction = 0.5f;
};
// letters: the 64 one-letter amino acids of the code in codon-index order.
[[nodiscard]] CodonUsageTables BuildCodonUsageTables(std::string_view letters, float at_fraction);

// Codon counts of one sequence by codon index; element 0 the number of complete codons counted,
// stop codons included.
using CodonCounts = std::array<std::int32_t, 65>;

// The expected count of a codon of amino acid a when n codons of its family of size k are counted.
[[nodiscard]] double ExpectedCodonCount(const CodonUsageTables& t, int a, int codon, double n, int k);

// SChi2, or -1 when no codon of an amino acid with two or more codons was counted; `multi`
// receives that number of codons (the weight of the averages). With Yates' correction each
// codon adds max(0, |O - E| - 0.5)^2 / E, so the correction never raises the statistic.
[[nodiscard]] float ComputeScaledChiSquare(const CodonUsageTables& t, const CodonCounts& counts, bool yates,
                                           std::int32_t& multi);
// ENC (at most 61), or -1 when a non-empty family-size class has no valid homozygosity.
[[nodiscard]] float ComputeEffectiveNumberOfCodons(const CodonUsageTables& t, const CodonCounts& counts);
// CBI, or -1 when no codon of an amino acid with two or more codons was counted.
[[nodiscard]] float ComputeCodonBiasIndexCBI(const CodonUsageTables& t, const CodonCounts& counts);

// A G+C content: the fraction (or -1 without sites) and the number of sites.
struct GcContent {
  float value = kCodonUsageNotApplicable;
  std::int32_t sites = 0;
};
[[nodiscard]] GcContent MakeGcContent(std::int64_t gc, std::int64_t sites);
// G+C2, G+C3s and G+Cc (classes 2, 3 and 4) from the counts.
[[nodiscard]] GcContent ComputeCodonGcContent(const CodonUsageTables& t, const CodonCounts& counts, int gc_class);

}  // namespace velmo
