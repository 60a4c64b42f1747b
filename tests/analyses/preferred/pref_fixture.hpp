#pragma once
// What the tests of the preferred/unpreferred analysis share: the table of the fixtures (PREF* CTG
// GCC GGC TTC AAG GAG CAG, PREF** GGT, UNKNOWN GTA, under the standard code) as the current table,
// and the analysed sets loaded from rows: the sample as set 1 with its site classes, the close and
// the distant outgroup as row 1 of sets 2 and 3, and the codon positions of the sites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/preferred/pref_state.hpp"
#include "data/analysed_sets.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "seqsets/site_summaries.hpp"
#include "support/analysed_set_fixture.hpp"

namespace velmo::test {

class PrefTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    auto tables = std::make_shared<GCPrefUnPref>();
    Array1<std::int16_t> states(64);
    for (const char* c : {"CTG", "GCC", "GGC", "TTC", "AAG", "GAG", "CAG"}) states(GetCodonIndex(c)) = 4;
    states(GetCodonIndex("GGT")) = 5;
    states(GetCodonIndex("GTA")) = 1;
    tables->creatModifyGC("MyTable", states, 1, true);
    std::int16_t id = 0;
    CodPrefUnPrefRef table;
    tables->CodPrefUnPref(id, "MyTable", table);
    CodonPreferenceTables = tables;
    CurrentCodonPreferenceTable = table;
    FileGeneticCode(1) = 1;
    SetGeneticCode(1);
  }
  void TearDown() override { ResetProgramState(); }
  // positions: one digit per site (0 noncoding, 1 to 3 codon position); the region is every site.
  static void Load(const std::vector<std::string>& sample, const std::string& close, const std::string& distant,
                   const std::string& positions) {
    LoadSet1(sample);
    const long sites = static_cast<long>(sample[0].size());
    Array1<std::int16_t> settled(sites);
    settled.Fill(1);
    ClassifyRows(Set1Matrix, Set1SequenceCount, settled, 1, SiteClassSet1);
    SetRow(Set2Matrix, close.empty() ? sample[0] : close);
    SetRow(Set3Matrix, distant.empty() ? sample[0] : distant);
    Set2SequenceCount = Set3SequenceCount = 1;
    Set2Names.ReDim(1);
    Set3Names.ReDim(1);
    SiteCodonPosition.ReDim(sites);
    for (long s = 1; s <= sites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>(positions[static_cast<std::size_t>(s - 1)] - '0');
    NumSites = static_cast<std::int32_t>(sites);
    RegionStart = 1;
    RegionEnd = static_cast<std::int32_t>(sites);
    StopCodonFound.ReDim(2);
  }
  // The sample of n sequences all `base` but the last `derived` ones, which carry `other`.
  static std::vector<std::string> Sample(int n, const std::string& base, int derived, const std::string& other) {
    std::vector<std::string> rows(static_cast<std::size_t>(n), base);
    for (int i = n - derived; i < n; ++i) rows[static_cast<std::size_t>(i)] = other;
    return rows;
  }
  RecordingHost host_;  // installed while the test runs

 private:
  static void SetRow(SiteMatrix<char>& m, const std::string& row) {
    m.ReDim(static_cast<long>(row.size()), 1);
    for (long s = 1; s <= static_cast<long>(row.size()); ++s) m(s, 1) = row[static_cast<std::size_t>(s - 1)];
  }
};

}  // namespace velmo::test
