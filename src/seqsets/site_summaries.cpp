/*
 * Computes, site by site, a class and a diversity value within each of two sequence sets and a
 * divergence value between them. The class passes must run first: diversity reads its set's
 * classes, and divergence reads those of both sets. The passes over one set share two templates
 * whose gauge parameter either reports progress or does nothing, so the same loops serve the
 * global sets and matrices handed in by a caller.
 */
#include "seqsets/site_summaries.hpp"

#include <array>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/site_classes.hpp"
#include "platform/host.hpp"

namespace velmo {

namespace {

struct NoGauge {
  void operator()(std::int32_t) const {}
};

// Raises the gauge to base + 10 * site / sites when that is above its value.
struct RisingGauge {
  std::int64_t sites;
  int base;
  // The 64-bit product keeps 10 * site from overflowing in long alignments. With base 10, site 150
  // of 300 gives 15.
  void operator()(std::int32_t site) const { RaiseGauge(base + static_cast<int>(10 * std::int64_t{site} / sites)); }
};

// Writes base + 10 * site / sites whenever it differs from the value last written here (from 0).
struct SteppingGauge {
  std::int64_t sites;
  int base;
  int last = 0;
  void operator()(std::int32_t site) {
    const int g = base + static_cast<int>(10 * std::int64_t{site} / sites);
    // With base 20 and 300 sites, the gauge is written at site 1 (20), site 30 (21) and so on up
    // to 30, not at each site.
    if (g == last) return;
    SetGaugePercent(g);
    last = g;
  }
};

template <class Gauge>
void Classify(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& settled,
              std::int16_t gap_rule, Array1<std::int16_t>& out, Gauge gauge) {
  const std::int32_t sites = static_cast<std::int32_t>(settled.Upper());
  out.ReDim(sites < 0 ? 0 : sites);
  const SiteRows rows(n);
  for (std::int32_t s = 1; s <= sites; ++s) {
    // Class 0 carries over without reading the column, and 5 does so only under gap rule 2; under
    // another rule a 5 is classified afresh from this set's own rows.
    const std::int16_t known = settled(s);
    if (known == 0)
      out(s) = 0;
    else if (known == 5 && gap_rule == 2)
      out(s) = 5;
    else
      out(s) = ClassifySiteColumn(matrix.Site(s), rows);
    gauge(s);
  }
}

template <class Gauge>
void Diversity(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& classes,
               Array1<double>& out, Gauge gauge) {
  const std::int32_t sites = static_cast<std::int32_t>(classes.Upper());
  out.ReDim(sites < 0 ? 0 : sites);
  const SiteRows rows(n);
  for (std::int32_t s = 1; s <= sites; ++s) {
    const std::int16_t c = classes(s);
    out(s) = c == 0 ? 0.0 : SiteColumnValue(matrix.Site(s), rows, c);
    gauge(s);
  }
}

std::int16_t GapRule() { return GapExclusionMode(FileSlot()); }

// Base counts of rows 1 to n of one site (A, C, G, T; anything else is not counted).
std::array<std::int32_t, 4> CountBases(const char* cells, std::int32_t n) {
  std::array<std::int32_t, 4> c{};
  for (std::int32_t r = 1; r <= n; ++r) {
    switch (cells[r]) {
      case 'A': ++c[0]; break;
      case 'C': ++c[1]; break;
      case 'G': ++c[2]; break;
      case 'T': ++c[3]; break;
      default: break;
    }
  }
  return c;
}

}  // namespace

void ClassifyRows(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& settled,
                  std::int16_t gap_rule, Array1<std::int16_t>& out) {
  Classify(matrix, n, settled, gap_rule, out, NoGauge{});
}

void DiversityOfRows(const SiteMatrix<char>& matrix, std::int32_t n, const Array1<std::int16_t>& classes,
                     Array1<double>& out) {
  Diversity(matrix, n, classes, out, NoGauge{});
}

void ClassifySitesSet1() {
  Classify(Set1Matrix, Set1SequenceCount, SiteClass, GapRule(), SiteClassSet1.Rewrite(), RisingGauge{NumSites, 0});
}

void ClassifySitesSet2() {
  Classify(Set2Matrix, Set2SequenceCount, SiteClass, GapRule(), SiteClassSet2.Rewrite(), RisingGauge{NumSites, 10});
}

void ComputeSiteDiversitySet1() {
  Diversity(Set1Matrix, Set1SequenceCount, SiteClassSet1, SiteDiversitySet1.Rewrite(), SteppingGauge{NumSites, 20});
}

void ComputeSiteDiversitySet2() {
  Diversity(Set2Matrix, Set2SequenceCount, SiteClassSet2, SiteDiversitySet2.Rewrite(), SteppingGauge{NumSites, 30});
}

// Counting the bases of each set gives the differing pairs as N1 * N2 - sum of c1(b) * c2(b): the
// sites counted hold only A, C, G and T in both sets, so this equals the count over every pair.
void SummarizeTwoSetSites() {
  // The five passes carry the gauge through successive bands of ten: 0 to 10, 10 to 20, and so on
  // to 50.
  ClassifySitesSet1();
  ClassifySitesSet2();
  ComputeSiteDiversitySet1();
  ComputeSiteDiversitySet2();
  ComputeSiteDivergenceBetweenSets();
}

void ComputeSiteDivergenceBetweenSets() {
  const std::int32_t sites = NumSites;
  SiteDivergence.ReDim(sites);
  const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
  const RisingGauge gauge{sites, 40};
  for (std::int32_t s = 1; s <= sites; ++s) {
    // The class arrays take their length from SiteClass while this loop runs to NumSites, so
    // SiteClass must reach that far.
    const std::int16_t b = SiteClassSet1(s), a = SiteClassSet2(s);
    double value = 0;
    // An empty set, or class 5 in either set, leaves the value at 0, and the count test also keeps
    // the divisor pairs above zero.
    if (n1 > 0 && n2 > 0 && a != 5 && b != 5) {
      const char* c1 = std::as_const(Set1Matrix).Site(s);
      const char* c2 = std::as_const(Set2Matrix).Site(s);
      // With class 0 in both sets only the first sequences are compared, which relies on each set
      // being uniform at such a site.
      if (a == 0 && b == 0) {
        value = c1[1] != c2[1] ? 1 : 0;
      } else {
        const auto k1 = CountBases(c1, n1), k2 = CountBases(c2, n2);
        std::int64_t same = 0;
        for (std::size_t i = 0; i < 4; ++i) same += std::int64_t{k1[i]} * k2[i];
        const std::int64_t pairs = std::int64_t{n1} * n2;
        // Bases A, A, A, G against A, A give same = 3 * 2 = 6 of 8 pairs, so the value is 0.25.
        value = static_cast<double>(pairs - same) / static_cast<double>(pairs);
      }
    }
    SiteDivergence(s) = value;
    gauge(s);
  }
}

}  // namespace velmo
