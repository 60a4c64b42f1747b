/*
 * Checks the text FormatRangeList makes of a list of integers: rising runs shortened to "a-b", the
 * error for an empty list, and the two ends of a long result.
 */
#include "data/range_list.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "platform/error.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

Array1<std::int32_t> List(const std::vector<std::int32_t>& v) {
  Array1<std::int32_t> a(static_cast<long>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a[static_cast<long>(i) + 1] = v[i];
  return a;
}

TEST(FormatRangeListTest, RunsOnlyJoinStepsOfPlusOne) {
  // Equal or falling neighbours start a new item: 1, 3, 4, 5, 4, 5 breaks after 1 and after the
  // first 5.
  struct Case {
    std::vector<std::int32_t> items;
    const char* text;
  } cases[] = {
      {{1, 2, 3, 5, 7, 8}, "1-3 5 7-8"},
      {{4}, "4"},
      {{2, 2}, "2 2"},
      {{5, 4}, "5 4"},
      {{1, 3, 4, 5, 4, 5}, "1 3-5 4-5"},
      {{2147483646, 2147483647}, "2147483646-2147483647"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatRangeList(List(c.items)), c.text);
}

TEST(FormatRangeListTest, EmptyListRaisesInvalidCall) {
  // An array never sized and one sized to 0 both count as empty.
  for (const auto& empty : {Array1<std::int32_t>(), Array1<std::int32_t>(0)})
    EXPECT_EQ(test::ErrorOf([&] { (void)FormatRangeList(empty); }), kErrInvalidCall);
}

TEST(FormatRangeListTest, LongListIsBuiltInOnePass) {
  Array1<std::int32_t> a(30000);
  // Even numbers only, so nothing joins and all 30000 items are written.
  for (long i = 1; i <= 30000; ++i) a[i] = static_cast<std::int32_t>(2 * i);
  const std::string s = FormatRangeList(a);
  EXPECT_EQ(s.substr(0, 6), "2 4 6 ");
  EXPECT_EQ(s.substr(s.size() - 6), " 60000");
}

}  // namespace
}  // namespace velmo
