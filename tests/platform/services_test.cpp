/*
 * Tests the services whose behaviour can be fixed from outside: the clock, the random numbers, the
 * host that shows messages and progress, and the reset of global state. A test puts a known source
 * in place, then calls the ordinary functions such as Now, Rnd or MsgBox and checks the results.
 * The fixed clock and the installed random source are program-wide, so their tests take them out
 * again.
 */
#include <gtest/gtest.h>

#include "platform/clock.hpp"
#include "platform/random.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

TEST(ClockTest, MasksAndFixedClock) {
  FixClock({2026, 3, 7, 9, 5, 4});
  const DateTime t = Now();
  // mm is the month, but the minutes after hh: mmdd gives 0307 and hhmm gives 0905.
  struct {
    const char* mask;
    const char* expected;
  } cases[] = {{"dd - mmmm - yyyy", "07 - March - 2026"}, {"dd/mm/yy", "07/03/26"}, {"hh:mm", "09:05"},
               {"hh:mm:ss", "09:05:04"},                 {"mmdd", "0307"},         {"hhmm", "0905"},
               {"mmm d, yyyy", "Mar 7, 2026"}};
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(t, c.mask), c.expected) << c.mask;
  // Seconds since midnight: 32400 + 300 + 4 = 32704.
  EXPECT_DOUBLE_EQ(Timer(), 9 * 3600 + 5 * 60 + 4);
  ReleaseClock();
  EXPECT_NE(Now().year, 2000);
  EXPECT_EQ(MonthName(12), "December");
}

TEST(RandomTest, SeededSourceIsReproducible) {
  SeedRandom(1234);
  const double a = Rnd(), b = Rnd();
  SeedRandom(1234);
  EXPECT_EQ(Rnd(), a);
  EXPECT_EQ(Rnd(), b);
  for (int i = 0; i < 10000; ++i) {
    const double r = Rnd();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
  }
  struct Fixed final : RandomSource {
    double Next() override { return 0.25; }
    void Reseed(std::uint32_t) override {}
  } fixed;
  InstallRandomSource(&fixed);
  EXPECT_EQ(Rnd(), 0.25);
  // fixed is a local object, so it has to be uninstalled before the test returns.
  InstallRandomSource(nullptr);
}

TEST(RecordingHostTest, RecordsCallsAndAnswersFromQueue) {
  RecordingHost rec;
  rec.QueueAnswer(MsgResult::No);
  EXPECT_EQ(MsgBox("Close file ? ", MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2), MsgResult::No);
  // Unanswered: the default button, counted.
  EXPECT_EQ(MsgBox("again", MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2), MsgResult::No);
  EXPECT_EQ(MsgBox("ok"), MsgResult::OK);
  // "again" and "ok" found the queue empty; the first box used up its one answer.
  EXPECT_EQ(rec.unanswered, 2);
  host().SetBusy(true);
  host().SetGauge(50);
  host().SetStatusText("Reading File: x");
  host().SetBusy(false);
  const auto msgs = rec.Messages();
  ASSERT_EQ(msgs.size(), 3u);
  EXPECT_EQ(msgs[0].text, "Close file ? ");
  EXPECT_EQ(msgs[0].icon, MsgIcon::Question);
  EXPECT_EQ(msgs[0].title, "Velmo");
  EXPECT_EQ(rec.GaugeValues(), std::vector<int>{50});
  EXPECT_EQ(rec.StatusText(), "Reading File: x");
  EXPECT_FALSE(rec.Busy());
  EXPECT_EQ(rec.events.back().kind, HostEvent::Busy);
}

int g_counter = 7;
// Registers the lambda during static initialisation; ResetProgramState runs it later.
StateReset g_counter_reset([] { g_counter = 7; });

TEST(StateTest, ResetRestoresStartUpValues) {
  g_counter = 99;
  ResetProgramState();
  EXPECT_EQ(g_counter, 7);
}

}  // namespace
}  // namespace velmo
