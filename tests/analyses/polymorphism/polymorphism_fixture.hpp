#pragma once
// A data file opened in memory and its set 1 extracted, as a run leaves them before its analysis
// steps: region 1 to NumSites, the analysis code, the file caption. The report text and the table
// go to the in-memory output.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/result_output.hpp"

namespace velmo::test {

inline void OpenForRun(const std::vector<std::string>& rows, std::int16_t code) {
  OpenAlignment(rows);
  DataFileShortName = "/data/test.fas";
  AnalysisCode = code;
  AnalysisNumSites = NumSites;
  RegionStart = 1;
  RegionEnd = NumSites;
  ChosenSet1 = 0;
  ExtractSequenceSetForAnalysis(0);
}

// The lines of a CR LF text.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t p = text.find("\r\n", start);
    if (p == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, p - start));
    start = p + 2;
  }
}

// Sequences of `sites` sites made from a base pattern, then changed cell by cell.
struct Change {
  int sequence;
  int site;
  char to;
};
inline std::vector<std::string> Alignment(int n, int sites, const std::vector<Change>& changes) {
  const std::string bases = "ACGT";
  std::string base;
  for (int s = 0; s < sites; ++s) base += bases[static_cast<std::size_t>(s % 4)];
  std::vector<std::string> rows(static_cast<std::size_t>(n), base);
  for (const Change& c : changes) rows[static_cast<std::size_t>(c.sequence - 1)][static_cast<std::size_t>(c.site - 1)] = c.to;
  return rows;
}

class PolymorphismTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitAnalysisNamesAndPrinterFont();
    MinGridRows = 20;
  }
  void TearDown() override { ResetProgramState(); }
  [[nodiscard]] static std::string Text() { return result_output().Text(); }
  RecordingHost host_;
  RecordingWindows windows_;
};

}  // namespace velmo::test
