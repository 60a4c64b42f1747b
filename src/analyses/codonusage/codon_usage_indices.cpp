/*
 * Turns the integer codon counts of one sequence into bias indices and G+C fractions.
 * BuildCodonUsageTables comes first: it groups the 64 codons by amino acid and family size for one
 * genetic code and one A+T fraction. The index functions then only read those tables and a count
 * array, so they keep no state and can run in any order.
 */
#include "analyses/codonusage/codon_usage_indices.hpp"

#include <algorithm>
#include <cmath>

#include "data/genetic_code.hpp"

namespace velmo {

int AminoAcidLetterToIndex(char letter) {
  static constexpr std::string_view kLetters = "ACDEFGHIKLMNPQRSTVWY";
  if (letter == '*') return 21;
  // The search is case-sensitive: A gives 1 and Y gives 20, but a lower-case letter ends as 22.
  const auto p = kLetters.find(letter);
  return p == std::string_view::npos ? 22 : static_cast<int>(p) + 1;
}

CodonUsageTables BuildCodonUsageTables(std::string_view letters, float at_fraction) {
  CodonUsageTables t;
  t.at_fraction = at_fraction;
  // `letters` must hold at least 64 characters, since codon c reads position c - 1.
  for (int c = 1; c <= 64; ++c) {
    const int a = AminoAcidLetterToIndex(letters[static_cast<std::size_t>(c - 1)]);
    t.amino_acid[static_cast<std::size_t>(c)] = a;
    t.families[static_cast<std::size_t>(a)].push_back(c);
  }
  for (int a = 1; a <= 20; ++a) {
    const std::size_t k = t.families[static_cast<std::size_t>(a)].size();
    if (k >= 1 && k <= 8) t.classes[k].push_back(a);
  }
  // T and A have the A+T fraction / 2 each, C and G the rest / 2.
  const double at = static_cast<double>(at_fraction) / 2;
  const double gc = (1.0 - static_cast<double>(at_fraction)) / 2;
  // With an A+T fraction of 0.4, T and A weigh 0.2 and C and G 0.3, so TTT gets 0.008 and TTC
  // 0.012.
  for (int c = 1; c <= 64; ++c) {
    double f = 1;
    for (int pos = 1; pos <= 3; ++pos) {
      const char b = BaseOfCodon(c, pos);
      f *= b == 'T' || b == 'A' ? at : gc;
    }
    t.expected[static_cast<std::size_t>(c)] = f;
  }
  return t;
}

double ExpectedCodonCount(const CodonUsageTables& t, int a, int codon, double n, int k) {
  // 0.5 is exact in single precision, so equal base frequencies take this short route. Otherwise
  // the family's expected frequencies are rescaled to sum to n: TTT 0.008 and TTC 0.012 with n =
  // 10 expect 4 and 6.
  if (t.at_fraction == 0.5f) return n / k;
  double sum = 0;
  for (int c : t.families[static_cast<std::size_t>(a)]) sum += t.expected[static_cast<std::size_t>(c)];
  return n * t.expected[static_cast<std::size_t>(codon)] / sum;
}

namespace {

std::int32_t FamilyCount(const CodonUsageTables& t, const CodonCounts& counts, int a) {
  std::int32_t n = 0;
  for (int c : t.families[static_cast<std::size_t>(a)]) n += counts[static_cast<std::size_t>(c)];
  return n;
}

}  // namespace

float ComputeScaledChiSquare(const CodonUsageTables& t, const CodonCounts& counts, bool yates, std::int32_t& multi) {
  const double c = yates ? 0.5 : 0.0;
  std::int64_t total = 0;
  double x = 0;
  for (int a = 1; a <= 20; ++a) {
    const auto& family = t.families[static_cast<std::size_t>(a)];
    const int k = static_cast<int>(family.size());
    if (k < 2) continue;
    const std::int32_t n = FamilyCount(t, counts, a);
    total += n;
    // An uncounted family would expect 0 and divide by zero below.
    if (n <= 0) continue;
    for (int codon : family) {
      const double o = counts[static_cast<std::size_t>(codon)];
      const double e = ExpectedCodonCount(t, a, codon, n, k);
      const double d = std::max(0.0, std::fabs(o - e) - c);
      // Counts 8 and 2 in a two-codon family expect 5 each and add 9/5 twice; 3.6 over 10 codons
      // is 0.36, or 0.25 with Yates' correction.
      x += d * d / e;
    }
  }
  multi = static_cast<std::int32_t>(total);
  return total > 0 ? static_cast<float>(x / static_cast<double>(total)) : kCodonUsageNotApplicable;
}

float ComputeEffectiveNumberOfCodons(const CodonUsageTables& t, const CodonCounts& counts) {
  std::array<double, 9> fk{};
  std::array<bool, 9> missing{};
  for (int k = 2; k <= 8; ++k) {
    const auto& members = t.classes[static_cast<std::size_t>(k)];
    if (members.empty()) continue;
    double sum = 0;
    int valid = 0;
    for (int a : members) {
      const std::int32_t n = FamilyCount(t, counts, a);
      if (n <= 1) continue;
      double s = 0;
      for (int codon : t.families[static_cast<std::size_t>(a)]) {
        const double p = static_cast<double>(counts[static_cast<std::size_t>(codon)]) / n;
        s += p * p;
      }
      const double h = n * s - 1;
      // Counts 8 and 2 give s = 0.68, h = 5.8 and a homozygosity of 5.8 / 9 = 0.644. Counts 1 and
      // 1 give h = 0, which has no usable reciprocal, so the family stays out of the mean.
      if (static_cast<float>(h) > 0.000001f) {
        sum += h / (n - 1);
        ++valid;
      }
    }
    if (valid == 0)
      missing[static_cast<std::size_t>(k)] = true;
    else
      fk[static_cast<std::size_t>(k)] = sum / valid;
  }
  // Only family size 3 can borrow a value, and only when sizes 2 and 4 both have one; another
  // non-empty size without a value returns -1 below.
  if (missing[3] && fk[2] > 0 && fk[4] > 0) {
    fk[3] = (fk[2] + fk[4]) / 2;
    missing[3] = false;
  }
  double enc = static_cast<double>(t.classes[1].size());
  for (int k = 2; k <= 8; ++k) {
    const auto& members = t.classes[static_cast<std::size_t>(k)];
    if (members.empty()) continue;
    if (missing[static_cast<std::size_t>(k)]) return kCodonUsageNotApplicable;
    enc += static_cast<double>(members.size()) / fk[static_cast<std::size_t>(k)];
  }
  // Small samples can overshoot, hence the cap: counts 2 and 1 give a homozygosity of 1/3, three
  // effective codons from a family of two.
  return static_cast<float>(std::min(enc, 61.0));
}

float ComputeCodonBiasIndexCBI(const CodonUsageTables& t, const CodonCounts& counts) {
  std::int64_t total = 0;
  for (int a = 1; a <= 20; ++a)
    if (t.families[static_cast<std::size_t>(a)].size() >= 2) total += FamilyCount(t, counts, a);
  if (total <= 0) return kCodonUsageNotApplicable;
  double cbi = 0;
  for (int a = 1; a <= 20; ++a) {
    const auto& family = t.families[static_cast<std::size_t>(a)];
    const int k = static_cast<int>(family.size());
    if (k < 2) continue;
    std::int32_t m = 0;
    for (int codon : family) m = std::max(m, counts[static_cast<std::size_t>(codon)]);
    if (m <= 0) continue;
    double s = 0;
    for (int codon : family) {
      const double r = 1.0 - static_cast<double>(counts[static_cast<std::size_t>(codon)]) / m;
      s += r * r;
    }
    // Counts 8 and 2 give r = 0 and 0.75, so 0.5625 / (2 - 1), weighted by the family's share of
    // the codons. Even use gives 0, a single used codon 1.
    cbi += s / (k - 1) * FamilyCount(t, counts, a) / static_cast<double>(total);
  }
  return static_cast<float>(cbi);
}

GcContent MakeGcContent(std::int64_t gc, std::int64_t sites) {
  GcContent g;
  g.sites = static_cast<std::int32_t>(sites);
  if (sites >= 1) g.value = static_cast<float>(static_cast<double>(gc) / static_cast<double>(sites));
  return g;
}

GcContent ComputeCodonGcContent(const CodonUsageTables& t, const CodonCounts& counts, int gc_class) {
  std::int64_t gc = 0, sites = 0;
  for (int codon = 1; codon <= 64; ++codon) {
    const std::int64_t n = counts[static_cast<std::size_t>(codon)];
    const int a = t.amino_acid[static_cast<std::size_t>(codon)];
    if (n == 0 || a == 21) continue;
    auto strong = [codon](int pos) {
      const char b = BaseOfCodon(codon, pos);
      return b == 'C' || b == 'G';
    };
    if (gc_class == 2) {
      sites += n;
      if (strong(2)) gc += n;
    } else if (gc_class == 3) {
      // A codon without synonyms has no synonymous third position, so it adds neither sites nor
      // G+C here.
      if (t.families[static_cast<std::size_t>(a)].size() == 1) continue;
      sites += n;
      if (strong(3)) gc += n;
    } else if (gc_class == 4) {
      // Five GCT codons add 15 sites and 10 G+C.
      sites += 3 * n;
      gc += n * (strong(1) + strong(2) + strong(3));
    }
  }
  return MakeGcContent(gc, sites);
}

}  // namespace velmo
