#pragma once
// The tools' unit tests start from the start-up state with a recording host, and leave it so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo::test {

class ToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitAnalysisNamesAndPrinterFont();
  }
  void TearDown() override { ResetProgramState(); }
  // The texts of the message boxes shown since the last call.
  std::vector<std::string> TakeMessages() {
    std::vector<std::string> out;
    const auto all = host.Messages();
    if (seen_ > all.size()) seen_ = 0;  // the host was cleared
    for (std::size_t i = seen_; i < all.size(); ++i) out.push_back(all[i].text);
    seen_ = all.size();
    return out;
  }
  // The gauge percentages written while busy (the busy indicator's own 1 and 0 left out).
  [[nodiscard]] std::vector<int> ProgressValues() const {
    std::vector<int> out;
    for (int v : host.GaugeValues())
      if (v > 1) out.push_back(v);
    return out;
  }
  RecordingHost host;

 private:
  std::size_t seen_ = 0;
};

inline std::string Refusal(const std::string& reason) { return "Invalid Selection \r\n\r\n" + reason; }

}  // namespace velmo::test
