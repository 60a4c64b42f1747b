#include "data/site_classes.hpp"

#include <type_traits>
#include <utility>

#include "data/data_model.hpp"
#include "platform/byte_words.hpp"
#include "platform/host.hpp"

namespace velmo {

namespace {

struct BaseCounts {
  std::int32_t a = 0, t = 0, c = 0, g = 0;
};

// Counts A, T, C and G; false at the first "-" or "?".
template <class Rows>
bool CountBases(const char* cells, const Rows& rows, BaseCounts& n) {
  for (std::int32_t k = 0, e = rows.size(); k < e; ++k) {
    switch (cells[rows[k]]) {
      case 'A': ++n.a; break;
      case 'T': ++n.t; break;
      case 'C': ++n.c; break;
      case 'G': ++n.g; break;
      default: return false;
    }
  }
  return true;
}

struct FirstRows {
  std::int32_t n;
  [[nodiscard]] std::int32_t size() const noexcept { return n; }
  [[nodiscard]] std::int32_t operator[](std::int32_t k) const noexcept { return k + 1; }
};


// Rows 1 to n, which lie side by side: A, T, C and G counted eight cells at a time in byte lanes,
// without a branch per cell; false (nothing added) when another symbol is present. The
// cell-by-cell count then runs instead, which stops at the first such symbol as it always has.
bool CountBasesSideBySide(const char* cells, std::int32_t n, BaseCounts& counts) {
  const char* p = cells + 1;
  std::int32_t k = 0;
  std::int64_t a = 0, t = 0, c = 0, g = 0;
  while (k + 8 <= n) {
    // At most 255 words per round, so that no lane overflows.
    std::uint64_t la = 0, lt = 0, lc = 0, lg = 0;
    for (int words = 0; words < 255 && k + 8 <= n; ++words, k += 8) {
      const std::uint64_t x = LoadByteWord(p + k);
      la += EqualByteMarks(x, 'A');
      lt += EqualByteMarks(x, 'T');
      lc += EqualByteMarks(x, 'C');
      lg += EqualByteMarks(x, 'G');
    }
    a += SumOfByteLanes(la);
    t += SumOfByteLanes(lt);
    c += SumOfByteLanes(lc);
    g += SumOfByteLanes(lg);
  }
  for (; k < n; ++k) {
    a += p[k] == 'A';
    t += p[k] == 'T';
    c += p[k] == 'C';
    g += p[k] == 'G';
  }
  if (a + t + c + g != n) return false;
  counts.a += static_cast<std::int32_t>(a);
  counts.t += static_cast<std::int32_t>(t);
  counts.c += static_cast<std::int32_t>(c);
  counts.g += static_cast<std::int32_t>(g);
  return true;
}

template <class Rows>
bool CountSiteBases(const char* cells, const Rows& rows, BaseCounts& n) {
  if constexpr (std::is_same_v<Rows, FirstRows>) {
    BaseCounts all;
    if (CountBasesSideBySide(cells, rows.size(), all)) {
      n.a += all.a;
      n.t += all.t;
      n.c += all.c;
      n.g += all.g;
      return true;
    }
  }
  return CountBases(cells, rows, n);
}

template <class Rows>
std::int16_t Classify(const char* cells, const Rows& rows) {
  const std::int32_t n = rows.size();
  if (n == 0) return 0;
  const char f = cells[rows[0]];
  if (f == '?' || f == '-') return 5;
  std::int32_t k = 1;
  if constexpr (std::is_same_v<Rows, FirstRows>) {
    // Rows 1 to n lie side by side: most sites are the same in every sequence, so the cells are
    // compared with the first eight at a time, as far as they all equal it.
    const std::uint64_t eightFirst = kByteOnes * static_cast<unsigned char>(f);
    while (k + 8 <= n && LoadByteWord(cells + 1 + k) == eightFirst) k += 8;
  }
  while (k < n && cells[rows[k]] == f) ++k;
  if (k == n) return 0;
  BaseCounts counts;
  if (!CountSiteBases(cells, rows, counts)) return 5;
  const int absent = (counts.a == 0) + (counts.t == 0) + (counts.c == 0) + (counts.g == 0);
  if (absent == 2) {
    const bool singleton = counts.a == 1 || counts.t == 1 || counts.c == 1 || counts.g == 1;
    return singleton ? 1 : 2;
  }
  return absent == 1 ? 3 : 4;
}

template <class Rows>
double Value(const char* cells, const Rows& rows, std::int16_t site_class) {
  const std::int32_t n = rows.size();
  if (site_class == 0) return 0;
  if (site_class == 5) {
    std::int32_t gaps = 0;
    for (std::int32_t k = 0; k < n; ++k) gaps += cells[rows[k]] == '-';
    return gaps;
  }
  BaseCounts counts;
  (void)CountSiteBases(cells, rows, counts);
  const double dn = n;
  double sum = 0;
  for (const std::int32_t count : {counts.a, counts.t, counts.c, counts.g}) {
    const double p = count / dn;
    sum += p * p;
  }
  return (1 - sum) * dn / (dn - 1);
}

struct ListedRows {
  std::span<const std::int32_t> rows;
  [[nodiscard]] std::int32_t size() const noexcept { return static_cast<std::int32_t>(rows.size()); }
  [[nodiscard]] std::int32_t operator[](std::int32_t k) const noexcept { return rows[static_cast<std::size_t>(k)]; }
};

// A gauge percentage written only when it changes (the first comparison is against 0).
class GaugeSteps {
 public:
  void Show(int percent) {
    if (percent == last_) return;
    SetGaugePercent(percent);
    last_ = percent;
  }

 private:
  int last_ = 0;
};

}  // namespace

std::int16_t ClassifySiteColumn(const char* cells, const SiteRows& rows) {
  return rows.Listed() ? Classify(cells, ListedRows{rows.List()}) : Classify(cells, FirstRows{rows.size()});
}

double SiteColumnValue(const char* cells, const SiteRows& rows, std::int16_t site_class) {
  return rows.Listed() ? Value(cells, ListedRows{rows.List()}, site_class)
                       : Value(cells, FirstRows{rows.size()}, site_class);
}

void ClassifySites() {
  Array1<std::int16_t>& classes = SiteClass.Rewrite();
  classes.ReDim(NumSites);
  const FirstRows rows{NumSequences};
  GaugeSteps gauge;
  const std::int64_t sites = NumSites;
  for (std::int64_t s = 1; s <= sites; ++s) {
    classes(s) = Classify(std::as_const(FileSequenceMatrix).Site(s), rows);
    gauge.Show(static_cast<int>(s * 80 / sites));
  }
}

void ComputeSiteDiversity() {
  const FirstRows rows{NumSequences};
  GaugeSteps gauge;
  const std::int64_t sites = NumSites;
  Array1<double>& diversity = SiteDiversity.Own();
  const Array1<std::int16_t>& classes = SiteClass;
  for (std::int64_t s = 1; s <= sites; ++s) {
    diversity(s) = Value(std::as_const(FileSequenceMatrix).Site(s), rows, classes(s));
    gauge.Show(static_cast<int>(s * 20 / sites + 80));
  }
}

}  // namespace velmo
