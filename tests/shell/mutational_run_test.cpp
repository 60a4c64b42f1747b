// The hidden mutational input's run procedure: registering one makes it the procedure found,
// registering an empty one removes it.
#include "shell/mutational_run.hpp"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(MutationalPatternRun, RegistrationReplacesAndRemovesTheProcedure) {
  // The program's own procedure (registered when its library is linked) is put back at the end.
  const MutationalPatternRun program = MutationalPatternRunFor() ? *MutationalPatternRunFor() : MutationalPatternRun{};
  RegisterMutationalPatternRun({});
  EXPECT_EQ(MutationalPatternRunFor(), nullptr);
  int runs = 0;
  RegisterMutationalPatternRun([&runs] { ++runs; });
  ASSERT_NE(MutationalPatternRunFor(), nullptr);
  (*MutationalPatternRunFor())();
  EXPECT_EQ(runs, 1);
  RegisterMutationalPatternRun({});
  EXPECT_EQ(MutationalPatternRunFor(), nullptr);
  RegisterMutationalPatternRun(program);
}

}  // namespace
}  // namespace velmo
