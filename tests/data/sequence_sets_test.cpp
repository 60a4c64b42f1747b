/*
 * Pins down how a set of sequence numbers grows, is read and is copied. Members are read by index
 * from 1, and index 0 reads as 0 once the set has been filled or copied onto. A set grows only by
 * writing the position just after its last member, which is how MakeSet fills one. Reads and
 * writes outside these bounds raise the subscript error, which the tests catch as a number.
 */
#include "data/sequence_sets.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "data/sequence_sets_fixture.hpp"
#include "platform/error.hpp"

namespace velmo {
namespace {

// Returns 0 when nothing is thrown. Exceptions of other types pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

// Each case builds a set and states what its members read as: the count, the values of
// secuencia(0..count), and the first index that raises error 9.
struct SetCase {
  const char* what;
  std::function<PoblacionSecuencias()> build;
  std::int32_t max;
  std::vector<std::int32_t> members;  // secuencia(0), (1), ...; empty when secuencia(0) fails
  std::int32_t failing;               // an index that raises error 9
};

TEST(SequenceSetTest, MembersCountAndBounds) {
  // A new set and a copy of one differ: both count 0 members, but index 0 raises the error in the
  // first and reads 0 in the second.
  const std::vector<SetCase> cases = {
      {"new set", [] { return PoblacionSecuencias(); }, 0, {}, 0},
      {"appended 7, 3, 9", [] { return test::MakeSet("p", {7, 3, 9}); }, 3, {0, 7, 3, 9}, 4},
      {"copy of a new set",
       [] {
         PoblacionSecuencias s;
         s.Copy(PoblacionSecuencias());
         return s;
       },
       0, {0}, 1},
      {"two members copied onto five",
       [] {
         PoblacionSecuencias s = test::MakeSet("five", {1, 2, 3, 4, 5});
         // The shorter set must replace all five members: index 3 has to fail afterwards, not give
         // the old 3.
         s.Copy(test::MakeSet("two", {8, 6}, 0));
         return s;
       },
       2, {0, 8, 6}, 3},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.what);
    const PoblacionSecuencias s = c.build();
    EXPECT_EQ(s.max(), c.max);
    for (std::size_t i = 0; i < c.members.size(); ++i) EXPECT_EQ(s.secuencia(static_cast<std::int32_t>(i)), c.members[i]);
    EXPECT_EQ(ErrorOf([&] { (void)s.secuencia(c.failing); }), kErrSubscript);
    EXPECT_EQ(ErrorOf([&] { (void)s.secuencia(-1); }), kErrSubscript);
  }
  PoblacionSecuencias fresh;
  EXPECT_EQ(fresh.nombre(), "");
  EXPECT_EQ(fresh.active(), 0);
  EXPECT_EQ(ErrorOf([&] { (void)fresh.secuencia(1); }), kErrSubscript);
}

TEST(SequenceSetTest, CopyTakesNameFlagAndMembersAsOwnCopy) {
  PoblacionSecuencias source = test::MakeSet("popA", {4, 1}, 1);
  PoblacionSecuencias copy = test::MakeSet("old", {9, 9, 9}, 0);
  copy.Copy(source);
  // Changes the source after the copy; shared storage would show up as a third member or the new
  // name in the copy.
  source.secuenciaPop(3, 5);
  source.nombrePop("changed");
  EXPECT_EQ(copy.nombre(), "popA");
  EXPECT_EQ(copy.active(), 1);
  EXPECT_EQ(copy.max(), 2);
  EXPECT_EQ(copy.secuencia(1), 4);
  EXPECT_EQ(copy.secuencia(2), 1);
}

TEST(SequenceSetTest, OnlyTheNextPositionCanBeWritten) {
  PoblacionSecuencias s = test::MakeSet("p", {2, 5});
  // With two members only position 3 is free: 0, 1 and 2 would overwrite, 4 would leave a gap, and
  // -1 is no position. Each refused write must leave the count and both members as they were.
  for (std::int32_t j : {0, 1, 2, 4, -1}) {
    SCOPED_TRACE(j);
    EXPECT_EQ(ErrorOf([&] { s.secuenciaPop(j, 7); }), kErrSubscript);
    EXPECT_EQ(s.max(), 2);
    EXPECT_EQ(s.secuencia(1), 2);
    EXPECT_EQ(s.secuencia(2), 5);
  }
  s.secuenciaPop(3, 7);
  EXPECT_EQ(s.secuencia(3), 7);
}

}  // namespace
}  // namespace velmo
