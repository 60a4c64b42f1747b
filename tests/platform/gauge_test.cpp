/*
 * Checks that RaiseGauge reports a percentage only when it exceeds the current one, which lives in
 * the program state.
 */
#include <gtest/gtest.h>

#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

TEST(GaugeTest, RaisedOnlyWhenThePercentageGrows) {
  ResetProgramState();
  RecordingHost rec;
  EXPECT_EQ(GaugePercent(), 0);
  EXPECT_FALSE(RaiseGauge(0));
  EXPECT_TRUE(RaiseGauge(10));
  EXPECT_FALSE(RaiseGauge(10));
  EXPECT_FALSE(RaiseGauge(5));
  EXPECT_TRUE(RaiseGauge(100));
  EXPECT_EQ(rec.GaugeValues(), (std::vector<int>{10, 100}));
  // Setting the percentage back lowers the threshold, so 1 counts as growth again after 100.
  SetGaugePercent(0);
  EXPECT_EQ(GaugePercent(), 0);
  EXPECT_TRUE(RaiseGauge(1));
  ResetProgramState();
  EXPECT_EQ(GaugePercent(), 0);
}

}  // namespace
}  // namespace velmo
