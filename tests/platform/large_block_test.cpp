#include "platform/large_block.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace velmo {
namespace {

// Only the whole pages inside the range are given back (they read as zeros); every byte around
// them, in the range's partial pages too, keeps its value.
TEST(LargeBlockTest, SparePagesAreOnlyTheWholePagesInside) {
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  struct Case {
    std::size_t from, bytes;
  } cases[] = {{100, 3 * page + 50}, {0, 2 * page}, {10, page - 20}, {page - 1, page + 2}};
  for (const auto& c : cases) {
    std::vector<char> storage(8 * page, 'x');
    const auto base = reinterpret_cast<std::uintptr_t>(storage.data());
    char* begin = storage.data() + page + c.from;
    const auto at = reinterpret_cast<std::uintptr_t>(begin);
    const std::uintptr_t first = (at + page - 1) / page * page;
    const std::uintptr_t end = (at + c.bytes) / page * page;
    ReleaseSparePages(begin, c.bytes);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < storage.size(); ++i) {
      const std::uintptr_t a = base + i;
      const char expected = a >= first && a < end ? '\0' : 'x';
      wrong += storage[i] != expected;
    }
    EXPECT_EQ(wrong, 0u) << c.from << " " << c.bytes;
  }
}

}  // namespace
}  // namespace velmo
