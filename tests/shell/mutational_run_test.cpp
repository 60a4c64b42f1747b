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
  ASSERT_EQ(MutationalPatternRunFor(), nullptr);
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
}

}  // namespace
}  // namespace velmo
