#pragma once
// Two populations opened in memory from columns "set 1 | set 2" (one character per sequence), set 1
// and set 2 extracted with their per-site summaries, the region the whole alignment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "data/sequence_sets.hpp"
#include "shell/result_output.hpp"

namespace velmo::test {

// Opens the columns (all of one shape, e.g. "AACCG|ACCT") and defines the two sets.
inline void OpenPopulations(const std::vector<std::string>& columns) {
  const std::string& first = columns.at(0);
  const std::size_t bar = first.find('|');
  const std::size_t n = first.size() - 1;
  std::vector<std::string> rows(n);
  for (const std::string& c : columns) {
    std::size_t k = 0;
    for (char ch : c)
      if (ch != '|') rows[k++] += ch;
  }
  OpenAlignment(rows);
  DataFileShortName = "/data/pops.nex";
  ClearSequenceSets();
  std::vector<int> one, two;
  for (std::size_t k = 1; k <= n; ++k) (k <= bar ? one : two).push_back(static_cast<int>(k));
  AppendSet("pop1", one);
  AppendSet("pop2", two);
  RegionStart = 1;
  RegionEnd = NumSites;
  AnalysisNumSites = NumSites;
  SummariseSets12();
}

class DivergenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitAnalysisNamesAndPrinterFont();
    MinGridRows = 20;
  }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

}  // namespace velmo::test
