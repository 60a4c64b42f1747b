/*
 * Takes one sequence set from its empty state through appends, an overwrite and refused indexes,
 * then checks that resetting the program state empties the shared list of sets. Refusals surface
 * as runtime errors, which ErrorOf turns into plain numbers that can be compared, with 0 for a
 * call that did not throw.
 */
#include "seqsets/sequence_sets.hpp"

#include <gtest/gtest.h>

#include "platform/error.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

int ErrorOf(auto&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.number();
  }
  return 0;
}

TEST(SequenceSetsTest, NewSetAndAppends) {
  PoblacionSecuencias set;
  EXPECT_EQ(set.max(), 0);
  EXPECT_EQ(set.nombre(), "");
  EXPECT_EQ(set.active(), 0);
  EXPECT_EQ(ErrorOf([&] { (void)set.secuencia(0); }), kErrSubscript);
  EXPECT_EQ(ErrorOf([&] { (void)set.secuencia(1); }), kErrSubscript);
  set.secuenciaPop(1, 7);
  set.secuenciaPop(2, 3);
  set.secuenciaPop(3, 9);
  set.nombrePop("pop A");
  set.activePop(1);
  EXPECT_EQ(set.max(), 3);
  // Index 0 is refused on a new set but reads as 0 once members have been appended, so the valid
  // range here is 0 to max().
  EXPECT_EQ(set.secuencia(0), 0);
  EXPECT_EQ(set.secuencia(1), 7);
  EXPECT_EQ(set.secuencia(2), 3);
  EXPECT_EQ(set.secuencia(3), 9);
  EXPECT_EQ(ErrorOf([&] { (void)set.secuencia(4); }), kErrSubscript);
  EXPECT_EQ(set.nombre(), "pop A");
  EXPECT_EQ(set.active(), 1);
  // Overwriting a member; a gap in the numbering is refused and changes nothing.
  set.secuenciaPop(2, 4);
  EXPECT_EQ(set.secuencia(2), 4);
  EXPECT_EQ(ErrorOf([&] { set.secuenciaPop(6, 1); }), kErrSubscript);
  EXPECT_EQ(set.max(), 3);
}

TEST(SequenceSetsTest, TheListStartsEmpty) {
  SequenceSets.ReDim(2);
  SequenceSets(1).nombrePop("x");
  ResetProgramState();
  EXPECT_EQ(SequenceSets.Upper(), 0);
}

}  // namespace
}  // namespace velmo
