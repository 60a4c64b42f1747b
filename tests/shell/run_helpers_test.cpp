#include "shell/run_helpers.hpp"

#include <gtest/gtest.h>

#include "platform/recording_host.hpp"

namespace velmo {
namespace {

TEST(BusyIndicatorTest, OnAndOff) {
  RecordingHost rec;
  SetBusyIndicator(1);
  EXPECT_TRUE(rec.Busy());
  EXPECT_EQ(rec.GaugeValues(), std::vector<int>{1});
  for (const std::int16_t off : {0, 2, -1}) {
    SetBusyIndicator(1);
    rec.Clear();
    SetBusyIndicator(off);
    EXPECT_FALSE(rec.Busy());
    EXPECT_EQ(rec.GaugeValues(), std::vector<int>{0});
    ASSERT_FALSE(rec.events.empty());
    EXPECT_EQ(rec.events.back().kind, HostEvent::GaugeCaption);
    EXPECT_EQ(rec.events.back().text, "For Help, press F1");
  }
}

}  // namespace
}  // namespace velmo
