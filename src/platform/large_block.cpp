#include "platform/large_block.hpp"

#include <cstdint>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace velmo {

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void* AllocateLargeBlock(std::size_t bytes) {
  if (bytes < kLargeBlockBytes) return ::operator new(bytes);
  if (bytes > static_cast<std::size_t>(-1) - kHugePage) throw std::bad_alloc();
  const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
  void* block = std::aligned_alloc(kHugePage, rounded);
  if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are not available the block works with ordinary pages. Only the
  // huge pages the data fills whole are asked for: the last, partly used one keeps ordinary pages,
  // so that the unused rest of the rounding is never given memory.
  (void)::madvise(block, bytes / kHugePage * kHugePage, MADV_HUGEPAGE);
#endif
  return block;
}

void FreeLargeBlock(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes < kLargeBlockBytes)
    ::operator delete(block);
  else
    std::free(block);
}

namespace {
// Advice on the whole pages inside [begin, begin + bytes); only advice: where it is refused the
// pages simply stay.
[[maybe_unused]] void AdviseWholePages(void* begin, std::size_t bytes, int advice) noexcept {
  static const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  if (page == 0 || page > (std::uintptr_t{1} << 30)) return;
  const auto from = reinterpret_cast<std::uintptr_t>(begin);
  const std::uintptr_t first = (from + page - 1) / page * page;
  const std::uintptr_t end = (from + bytes) / page * page;
  if (end > first) (void)::madvise(reinterpret_cast<void*>(first), end - first, advice);
}
}  // namespace

void ReleaseSparePages(void* begin, std::size_t bytes) noexcept {
#ifdef MADV_DONTNEED
  AdviseWholePages(begin, bytes, MADV_DONTNEED);
#else
  (void)begin;
  (void)bytes;
#endif
}

}  // namespace velmo
