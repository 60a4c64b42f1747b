#pragma once
// Site classes and per-site diversity.
//
// Class of a site over a list of rows: 5 when the first row has "-" or "?"; 0 when every row equals
// the first; 5 when a "-" or "?" is met while A, T, C and G are counted; otherwise 1 (two
// nucleotides, one of them a singleton), 2 (two nucleotides, both shared), 3 (three) or 4 (four).
// Value of a site: at classes 1 to 4 the gene diversity (1 - sum of (count / n)^2 over A, T, C, G)
// x n / (n - 1); 0 at class 0; at class 5 the number of rows with "-".
#include <cstdint>
#include <span>

namespace velmo {

// The rows of one site: either rows 1 to n, or an explicit list of row numbers.
class SiteRows {
 public:
  explicit SiteRows(std::int32_t n) : n_(n) {}
  explicit SiteRows(std::span<const std::int32_t> rows) : n_(static_cast<std::int32_t>(rows.size())), rows_(rows), listed_(true) {}
  [[nodiscard]] std::int32_t size() const noexcept { return n_; }
  // Row number of the k-th row (k from 0).
  [[nodiscard]] std::int32_t operator[](std::int32_t k) const noexcept { return listed_ ? rows_[static_cast<std::size_t>(k)] : k + 1; }
  [[nodiscard]] bool Listed() const noexcept { return listed_; }
  [[nodiscard]] std::span<const std::int32_t> List() const noexcept { return rows_; }

 private:
  std::int32_t n_;
  std::span<const std::int32_t> rows_;
  bool listed_ = false;
};

// `cells` are the cells of one site indexed by row (as SiteMatrix::Site gives them).
[[nodiscard]] std::int16_t ClassifySiteColumn(const char* cells, const SiteRows& rows);
[[nodiscard]] double SiteColumnValue(const char* cells, const SiteRows& rows, std::int16_t site_class);

// SiteClass over FileSequenceMatrix (sites 1 to NumSites, sequences 1 to NumSequences); the gauge
// runs from 0 to 80 %.
void ClassifySites();
// SiteDiversity (already sized and zero) from SiteClass over the same data; gauge 80 to 100 %.
void ComputeSiteDiversity();

}  // namespace velmo
