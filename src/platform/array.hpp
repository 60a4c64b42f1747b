#pragma once
// Arrays used from index 1. Storage is sized from 0 (element 0 exists and is unused by
// convention), so an array dimensioned to n holds indices 0..n. Indexing outside the bounds
// raises error 9 (subscript out of range), as the procedures' handlers expect.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/error.hpp"
#include "platform/large_block.hpp"

namespace velmo {

namespace detail {
// std::vector<bool> packs bits and hands out proxies, so an array of flags keeps each flag in a
// one-byte cell of its own and still gives out real bool references.
struct BoolCell {
  bool value = false;
  bool operator==(const BoolCell&) const = default;
};
template <class T>
struct ArrayCell {
  using type = T;
  static T& Ref(T& c) noexcept { return c; }
  static const T& Ref(const T& c) noexcept { return c; }
};
template <>
struct ArrayCell<bool> {
  using type = BoolCell;
  static bool& Ref(BoolCell& c) noexcept { return c.value; }
  static const bool& Ref(const BoolCell& c) noexcept { return c.value; }
};
}  // namespace detail

template <class T>
class Array1 {
  using Cell = typename detail::ArrayCell<T>::type;
  static constexpr bool kPlain = !std::is_same_v<T, bool>;

 public:
  Array1() = default;
  explicit Array1(long upper) { ReDim(upper); }

  // Re-dimension to indices 0..upper, clearing every element.
  void ReDim(long upper) {
    if (upper < -1) RaiseError(kErrSubscript);
    data_.assign(static_cast<std::size_t>(upper + 1), Cell{});
  }
  // Re-dimension to indices 0..upper, keeping the elements that remain in range.
  void ReDimPreserve(long upper) {
    if (upper < -1) RaiseError(kErrSubscript);
    data_.resize(static_cast<std::size_t>(upper + 1), Cell{});
  }
  void Erase() { data_.clear(); }

  // Highest valid index; -1 when never dimensioned.
  [[nodiscard]] long Upper() const noexcept { return static_cast<long>(data_.size()) - 1; }
  [[nodiscard]] bool Empty() const noexcept { return data_.empty(); }

  T& operator()(long i) { return detail::ArrayCell<T>::Ref(data_[Check(i)]); }
  const T& operator()(long i) const { return detail::ArrayCell<T>::Ref(data_[Check(i)]); }
  T& operator[](long i) { return detail::ArrayCell<T>::Ref(data_[Check(i)]); }
  const T& operator[](long i) const { return detail::ArrayCell<T>::Ref(data_[Check(i)]); }

  void Fill(const T& v) {
    for (Cell& c : data_) detail::ArrayCell<T>::Ref(c) = v;
  }
  // Contiguous storage from element 0 (not for arrays of bool, whose cells are wrapped).
  [[nodiscard]] T* data() noexcept requires kPlain { return data_.data(); }
  [[nodiscard]] const T* data() const noexcept requires kPlain { return data_.data(); }
  [[nodiscard]] std::vector<T>& vector() noexcept requires kPlain { return data_; }
  [[nodiscard]] const std::vector<T>& vector() const noexcept requires kPlain { return data_; }

  bool operator==(const Array1&) const = default;

 private:
  std::size_t Check(long i) const {
    if (i < 0 || i >= static_cast<long>(data_.size())) RaiseError(kErrSubscript);
    return static_cast<std::size_t>(i);
  }
  std::vector<Cell> data_;
};

namespace detail {
inline std::atomic<long> site_matrix_cell_copies{0};
inline std::atomic<long> shared_array_copies{0};
}  // namespace detail

// How many times, since the program started, a SharedArray1 copied elements it shared to make
// them its own: reading a shared array must leave it unchanged.
[[nodiscard]] inline long SharedArrayCopies() noexcept { return detail::shared_array_copies.load(std::memory_order_relaxed); }

// An Array1 whose copies share their elements until one of them is written, for the per-site
// summaries that the analysed set of all included sequences takes from the working alignment
// as they are. Element access reads: a (site) on an array that is not const still reads the shared
// elements, and only an assignment through it (=, +=, ++, ...), Own() or the resizing members give
// the array elements of its own first.
template <class T>
class SharedArray1 {
 public:
  // One element, read in place or written through its array.
  class Element {
   public:
    Element(SharedArray1& owner, long i) : owner_(owner), i_(i) {}
    Element(const Element&) = default;
    operator const T&() const { return owner_.Cells()(i_); }  // NOLINT: reads as the element itself
    Element& operator=(const T& v) {
      owner_.Own()(i_) = v;
      return *this;
    }
    Element& operator=(const Element& e) { return *this = static_cast<const T&>(e); }
    Element& operator+=(const T& v) {
      owner_.Own()(i_) += v;
      return *this;
    }
    Element& operator-=(const T& v) {
      owner_.Own()(i_) -= v;
      return *this;
    }
    Element& operator++() {
      ++owner_.Own()(i_);
      return *this;
    }
    Element& operator--() {
      --owner_.Own()(i_);
      return *this;
    }

   private:
    SharedArray1& owner_;
    long i_;
  };

  // Never dimensioned (Upper() -1); a moved-from array is the same, so moves and swaps allocate
  // nothing.
  SharedArray1() noexcept : cells_(NoCells()) {}
  explicit SharedArray1(long upper) : cells_(std::make_shared<Array1<T>>(upper)) {}
  SharedArray1(const SharedArray1&) = default;
  SharedArray1& operator=(const SharedArray1&) = default;
  SharedArray1(SharedArray1&& other) noexcept : cells_(std::exchange(other.cells_, NoCells())) {}
  SharedArray1& operator=(SharedArray1&& other) noexcept {
    if (this != &other) cells_ = std::exchange(other.cells_, NoCells());
    return *this;
  }
  // An array of its own with the elements of `a`.
  explicit SharedArray1(const Array1<T>& a) : cells_(std::make_shared<Array1<T>>(a)) {}
  SharedArray1& operator=(const Array1<T>& a) {
    Rewrite() = a;
    return *this;
  }

  // Re-dimension to indices 0..upper, clearing every element (shared elements are left to the
  // other copies).
  void ReDim(long upper) { Rewrite().ReDim(upper); }
  void ReDimPreserve(long upper) { Own().ReDimPreserve(upper); }
  void Erase() { Rewrite().Erase(); }
  void Fill(const T& v) { Own().Fill(v); }

  [[nodiscard]] long Upper() const noexcept { return cells_->Upper(); }
  [[nodiscard]] bool Empty() const noexcept { return cells_->Empty(); }
  const T& operator()(long i) const { return (*cells_)(i); }
  const T& operator[](long i) const { return (*cells_)[i]; }
  Element operator()(long i) { return Element(*this, i); }
  Element operator[](long i) { return Element(*this, i); }
  [[nodiscard]] const T* data() const noexcept requires(!std::is_same_v<T, bool>) { return cells_->data(); }
  [[nodiscard]] const std::vector<T>& vector() const noexcept requires(!std::is_same_v<T, bool>) { return cells_->vector(); }

  // The elements, read.
  [[nodiscard]] const Array1<T>& Cells() const noexcept { return *cells_; }
  operator const Array1<T>&() const noexcept { return *cells_; }  // NOLINT: reads as an Array1
  // The elements to write, made this array's own first when a copy shares them.
  Array1<T>& Own() {
    if (cells_.use_count() > 1) {
      if (!cells_->Empty()) detail::shared_array_copies.fetch_add(1, std::memory_order_relaxed);
      cells_ = std::make_shared<Array1<T>>(*cells_);
    }
    return *cells_;
  }
  // The elements to write afresh (the caller re-dimensions or replaces them): shared elements
  // are left to the other copies, not copied.
  Array1<T>& Rewrite() {
    if (cells_.use_count() > 1) cells_ = std::make_shared<Array1<T>>();
    return *cells_;
  }
  // True when both arrays read the same elements (one is an unwritten copy of the other).
  [[nodiscard]] bool SharesElementsWith(const SharedArray1& other) const noexcept { return cells_ == other.cells_; }

  bool operator==(const SharedArray1& other) const { return cells_ == other.cells_ || *cells_ == *other.cells_; }
  bool operator==(const Array1<T>& other) const { return *cells_ == other; }

 private:
  // The elements of every array never dimensioned, shared by all of them (never written: a write
  // finds them shared and takes elements of its own).
  static const std::shared_ptr<Array1<T>>& NoCells() noexcept {
    static const std::shared_ptr<Array1<T>> none = std::make_shared<Array1<T>>();
    return none;
  }
  std::shared_ptr<Array1<T>> cells_;
};

// How many times, since the program started, a SiteMatrix copied cells it shared to make them
// its own (the first write to a shared copy): reading a shared matrix must leave it unchanged.
[[nodiscard]] inline long SiteMatrixCellCopies() noexcept {
  return detail::site_matrix_cell_copies.load(std::memory_order_relaxed);
}

// An alignment-shaped matrix indexed (site, sequence), both from 1 (row and column 0 exist and
// are unused). All sequences of one site are contiguous, because nearly every analysis walks the
// sites and, at each site, the sequences.
//
// A copy shares the cells of the matrix it was copied from until either of them is written to:
// the first access through a non-const accessor (or Fill, ReDimPreserve) of a matrix whose cells
// are shared gives it cells of its own. The working alignment and the analysed set of all included
// sequences are such copies of the alignment as read, so an alignment of 100 MB is held once.
// Readers of a shared matrix therefore go through its const accessors. ReDim of a matrix that
// owns its cells alone reuses their storage when it is large enough.
template <class T>
class SiteMatrix {
  using Cells = std::vector<T, LargeBlockAllocator<T>>;

 public:
  SiteMatrix() = default;
  SiteMatrix(long sites, long sequences) { ReDim(sites, sequences); }
  SiteMatrix(const SiteMatrix&) = default;
  SiteMatrix& operator=(const SiteMatrix&) = default;
  SiteMatrix(SiteMatrix&& other) noexcept { *this = std::move(other); }
  SiteMatrix& operator=(SiteMatrix&& other) noexcept {
    if (this != &other) {
      cells_ = std::move(other.cells_);
      sites_ = std::exchange(other.sites_, -1);
      seqs_ = std::exchange(other.seqs_, -1);
    }
    return *this;
  }

  // Re-dimension to sites x sequences, every cell cleared.
  void ReDim(long sites, long sequences) {
    if (sites < -1 || sequences < -1) RaiseError(kErrSubscript);
    const std::size_t n = static_cast<std::size_t>(sites + 1) * static_cast<std::size_t>(sequences + 1);
    if (cells_ && cells_.use_count() == 1)
      cells_->assign(n, T{});
    else
      cells_ = std::make_shared<Cells>(n, T{});
    sites_ = sites;
    seqs_ = sequences;
  }
  // Re-dimension to sites x sequences without clearing: every cell, site 0 and sequence 0
  // included, holds an unspecified value until the caller writes it. For a caller that writes
  // every cell (a reader filling the alignment), so that a large matrix is not cleared once before
  // it is filled. Storage the matrix owns alone is reused when large enough; otherwise it is given
  // back before the new storage is taken.
  void ReDimForOverwrite(long sites, long sequences) {
    if (sites < -1 || sequences < -1) RaiseError(kErrSubscript);
    const std::size_t n = static_cast<std::size_t>(sites + 1) * static_cast<std::size_t>(sequences + 1);
    if (cells_ && cells_.use_count() == 1 && cells_->capacity() >= n) {
      cells_->resize(n);
    } else {
      cells_.reset();
      cells_ = std::make_shared<Cells>(n);
    }
    sites_ = sites;
    seqs_ = sequences;
  }
  // Keeps every cell that stays in range, whichever dimension changes. Fewer sequences over no
  // more sites, in storage the matrix owns alone, move in place (each site down to its new start,
  // in site order) and the pages left past the end go back to the system: a reader that sized the
  // matrix for the most sequences its file could hold trims it without a second copy.
  void ReDimPreserve(long sites, long sequences) {
    if (sites < -1 || sequences < -1) RaiseError(kErrSubscript);
    if (sequences == seqs_) {
      Own().resize(static_cast<std::size_t>(sites + 1) * static_cast<std::size_t>(sequences + 1), T{});
      sites_ = sites;
      return;
    }
    if (cells_ && cells_.use_count() == 1 && sequences >= 0 && sequences < seqs_ && sites >= 0 && sites <= sites_) {
      T* cells = cells_->data();
      const std::size_t kept = static_cast<std::size_t>(sequences + 1);
      for (long s = 1; s <= sites; ++s)
        std::move(cells + Offset(s, 0), cells + Offset(s, 0) + kept, cells + static_cast<std::size_t>(s) * kept);
      const std::size_t n = static_cast<std::size_t>(sites + 1) * kept;
      cells_->resize(n);
      ReleaseSparePages(cells_->data() + n, (cells_->capacity() - n) * sizeof(T));
      sites_ = sites;
      seqs_ = sequences;
      return;
    }
    SiteMatrix<T> grown(sites, sequences);
    const long s_end = std::min(sites, sites_);
    const long q_end = std::min(sequences, seqs_);
    for (long s = 0; s <= s_end; ++s)
      for (long q = 0; q <= q_end; ++q) (*grown.cells_)[grown.Offset(s, q)] = (*cells_)[Offset(s, q)];
    *this = std::move(grown);
  }
  // Empties the matrix and gives its storage back (once no copy shares it).
  void Erase() {
    cells_.reset();
    sites_ = seqs_ = -1;
  }

  [[nodiscard]] long Sites() const noexcept { return sites_; }
  [[nodiscard]] long Sequences() const noexcept { return seqs_; }
  // True when both matrices read the same cells (one is an unwritten copy of the other).
  [[nodiscard]] bool SharesCellsWith(const SiteMatrix& other) const noexcept {
    return cells_ && cells_ == other.cells_;
  }

  T& operator()(long site, long seq) {
    const std::size_t at = Checked(site, seq);
    return Own()[at];
  }
  const T& operator()(long site, long seq) const {
    const std::size_t at = Checked(site, seq);
    return (*cells_)[at];
  }

  // The cells of one site, indexed by sequence from 0 (index 0 unused).
  [[nodiscard]] T* Site(long site) {
    const std::size_t at = Checked(site, 0);
    return Own().data() + at;
  }
  [[nodiscard]] const T* Site(long site) const {
    const std::size_t at = Checked(site, 0);
    return cells_->data() + at;
  }

  void Fill(const T& v) {
    if (cells_) std::fill(Own().begin(), Own().end(), v);
  }
  bool operator==(const SiteMatrix& other) const {
    if (sites_ != other.sites_ || seqs_ != other.seqs_) return false;
    if (cells_ == other.cells_) return true;
    static const Cells kNone;
    const Cells& a = cells_ ? *cells_ : kNone;
    const Cells& b = other.cells_ ? *other.cells_ : kNone;
    return a == b;
  }

 private:
  // The cells, made this matrix's own first when a copy shares them.
  Cells& Own() {
    if (!cells_)
      cells_ = std::make_shared<Cells>();
    else if (cells_.use_count() > 1) {
      cells_ = std::make_shared<Cells>(*cells_);
      detail::site_matrix_cell_copies.fetch_add(1, std::memory_order_relaxed);
    }
    return *cells_;
  }
  std::size_t Offset(long site, long seq) const {
    return static_cast<std::size_t>(site) * static_cast<std::size_t>(seqs_ + 1) + static_cast<std::size_t>(seq);
  }
  std::size_t Checked(long site, long seq) const {
    if (site < 0 || site > sites_ || seq < 0 || seq > seqs_) RaiseError(kErrSubscript);
    return Offset(site, seq);
  }
  std::shared_ptr<Cells> cells_;
  long sites_ = -1;
  long seqs_ = -1;
};

}  // namespace velmo
