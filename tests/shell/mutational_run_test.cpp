// The hidden mutational input stays pending until its run procedure registers; the
// preferred/unpreferred command that shares its dialog does not.
#include "shell/mutational_run.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "shell/dialog_table.hpp"

namespace velmo {
namespace {

bool Pending(std::string_view item) {
  for (const CommandEntry& e : CommandTable())
    if (item == e.item) return CommandPending(e);
  ADD_FAILURE() << item;
  return false;
}

TEST(MutationalPatternRun, RegistrationEndsThePendingCommand) {
  // The program's own procedure (registered when its library is linked) is put back at the end.
  const MutationalPatternRun program = MutationalPatternRunFor() ? *MutationalPatternRunFor() : MutationalPatternRun{};
  RegisterMutationalPatternRun({});
  EXPECT_TRUE(Pending("MenuMutationalInput"));
  EXPECT_FALSE(Pending("MenuPrefUnprefCodons"));
  int runs = 0;
  RegisterMutationalPatternRun([&runs] { ++runs; });
  ASSERT_NE(MutationalPatternRunFor(), nullptr);
  (*MutationalPatternRunFor())();
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(Pending("MenuMutationalInput"));
  RegisterMutationalPatternRun({});
  EXPECT_TRUE(Pending("MenuMutationalInput"));
  RegisterMutationalPatternRun(program);
}

}  // namespace
}  // namespace velmo
