#pragma once
// Storage for the program's large arrays (an alignment of 1,000 x 100,000 cells is 100 MB).
// A block of 4 MB or more starts on a 2 MB boundary and the kernel is asked to back it with huge
// pages: first touching 100 MB then costs a few dozen page faults instead of some 25,000, which
// on a loaded or virtual machine is most of the time of reading a large file. Smaller blocks come
// from the ordinary heap. The contents are the same either way; a failure raises std::bad_alloc.
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace velmo {

inline constexpr std::size_t kLargeBlockBytes = std::size_t{4} << 20;

[[nodiscard]] void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block, std::size_t bytes) noexcept;
// Gives the system back the whole pages inside [begin, begin + bytes) of storage still held but
// no longer in use (the end of a matrix trimmed in place): they stop counting as resident memory
// and read as zeros when next touched.
void ReleaseSparePages(void* begin, std::size_t bytes) noexcept;

template <class T>
struct LargeBlockAllocator {
  using value_type = T;
  static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned cells are not supported");

  LargeBlockAllocator() noexcept = default;
  template <class U>
  LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

  // A cell made without a value is left as the storage holds it (default-initialised, not
  // value-initialised): a matrix sized for a caller that writes every cell is not cleared first.
  // A cell made with a value gets it as usual.
  template <class U>
  void construct(U* p) noexcept(noexcept(::new (static_cast<void*>(p)) U)) {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }

  [[nodiscard]] T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(AllocateLargeBlock(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { FreeLargeBlock(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargeBlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace velmo
