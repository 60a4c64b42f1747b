// Ks and Ka of every pair against two independent programs (PAML yn00 and Biopython's NG86),
// recorded in tests/data/syn/crosscheck/ng86_pairs.tsv by generate.py, on a seeded alignment of
// codons that have no stop codon one change away, where the three programs count alike; and one
// pair next to a stop codon, where they differ by design.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "codon/codon_site_classes.hpp"
#include "codon/synonymous.hpp"
#include "analyses/synonymous/synonymous_report.hpp"
#include "codon/report_blocks.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/run_state.hpp"
#include "data/site_classes.hpp"
#include "dialogs/dialogs_fixture.hpp"
#include "seqsets/extraction.hpp"

namespace velmo {
namespace {

class SynonymousCrossCheckTest : public test::DialogsTest {
 protected:
  // Runs the computation over every site of the open alignment, all coding.
  static void Compute() {
    for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    FileCodingRegionsDefined[FileSlot()] = 1;
    FileGeneticCode[FileSlot()] = 1;
    AnalysisNumSites = NumSites;
    RefreshCodonSiteClasses(0);
    RegionStart = 1;
    RegionEnd = NumSites;
    ChosenSet1 = 0;
    ExtractSequenceSetForAnalysis(0);
    ClearSynonymousResults();
    ComputeSynonymousSitesPerSequence();
    CountSynonymousPairwiseDifferences();
  }
  static double Ks(std::int32_t i, std::int32_t j) {
    const float ls = (SynonymousSitesPerSequence[i] + SynonymousSitesPerSequence[j]) / 2;
    return PairDistance(PairSynonymousDifferences[PairPlace(i, j, Set1SequenceCount)], ls);
  }
  static double Ka(std::int32_t i, std::int32_t j) {
    const float ls = (SynonymousSitesPerSequence[i] + SynonymousSitesPerSequence[j]) / 2;
    return PairDistance(PairNonsynonymousDifferences[PairPlace(i, j, Set1SequenceCount)],
                        static_cast<float>(CodingSitesAnalysed) - ls);
  }
};

struct Recorded {
  int i, j;
  double yn00_ks, yn00_ka, bio_ks, bio_ka;
};

std::vector<Recorded> ReadRecorded() {
  std::ifstream f(std::string(VELMO_TEST_DATA_DIR "/syn/crosscheck/ng86_pairs.tsv"));
  std::vector<Recorded> out;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'i') continue;
    std::istringstream in(line);
    Recorded r{};
    in >> r.i >> r.j >> r.yn00_ks >> r.yn00_ka >> r.bio_ks >> r.bio_ka;
    out.push_back(r);
  }
  return out;
}

TEST_F(SynonymousCrossCheckTest, KsAndKaOfEveryPairAgreeWithYn00AndBiopython) {
  Open({"A"}, 8);
  ReadFastaFile(std::string(VELMO_TEST_DATA_DIR "/syn/crosscheck/crosscheck.fas"));
  ASSERT_EQ(ReadErrorFlag, 0);
  ClassifySites();
  SequenceMatrix = FileSequenceMatrix;
  SiteCodonPosition.ReDim(NumSites);
  Compute();
  ASSERT_EQ(AnalysisFailed, 0);
  const std::vector<Recorded> recorded = ReadRecorded();
  ASSERT_EQ(recorded.size(), 190u);
  double pi_s = 0;
  for (const Recorded& r : recorded) {
    const double ks = Ks(r.i, r.j), ka = Ka(r.i, r.j);
    if (r.yn00_ks < 0)
      EXPECT_EQ(PairDistanceCell(ks), "  n.a.") << r.i << "," << r.j;
    else
      EXPECT_NEAR(ks, r.yn00_ks, 5.1e-5) << r.i << "," << r.j;
    EXPECT_NEAR(ka, r.yn00_ka, 5.1e-5) << r.i << "," << r.j;
    EXPECT_NEAR(ks, r.bio_ks, 2e-6) << r.i << "," << r.j;
    EXPECT_NEAR(ka, r.bio_ka, 2e-6) << r.i << "," << r.j;
    pi_s += ks;
  }
  // The Jukes and Cantor mean of Pi(s) follows from the recorded pairs.
  double recorded_mean = 0;
  for (const Recorded& r : recorded) recorded_mean += r.bio_ks;
  EXPECT_NEAR(PiSynonymousJC, recorded_mean / recorded.size(), 1e-5);
  EXPECT_NEAR(PiSynonymousJC, pi_s / recorded.size(), 1e-6);
}

// examples.tsv: case, i, j, then Ks and Ka of yn00 and of Biopython.
std::vector<std::pair<std::string, Recorded>> ReadExamples() {
  std::ifstream f(std::string(VELMO_TEST_DATA_DIR "/syn/crosscheck/examples.tsv"));
  std::vector<std::pair<std::string, Recorded>> out;
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("case", 0) == 0) continue;
    std::istringstream in(line);
    std::string name;
    Recorded r{};
    in >> name >> r.i >> r.j >> r.yn00_ks >> r.yn00_ka >> r.bio_ks >> r.bio_ka;
    out.emplace_back(name, r);
  }
  return out;
}

TEST_F(SynonymousCrossCheckTest, TheWorkedExampleAndAPairNextToAStopCodon) {
  const auto examples = ReadExamples();
  ASSERT_EQ(examples.size(), 4u);
  Open({"ATGCTTGCAGTT", "ATGCTCGCGGTA", "ATACTAGCTATT"}, 8);
  Compute();
  for (const auto& [name, r] : examples) {
    if (name != "worked") continue;
    if (r.yn00_ks < 0)
      EXPECT_EQ(PairDistanceCell(Ks(r.i, r.j)), "  n.a.") << r.i << "," << r.j;
    else
      EXPECT_NEAR(Ks(r.i, r.j), r.yn00_ks, 5.1e-5);
    EXPECT_NEAR(Ka(r.i, r.j), r.yn00_ka, 5.1e-5);
    if (r.bio_ks >= 0) { EXPECT_NEAR(Ks(r.i, r.j), r.bio_ks, 2e-6); }
    EXPECT_NEAR(Ka(r.i, r.j), r.bio_ka, 2e-6);
  }
  // TAT counts one synonymous site here: its stop alternatives are left out of the sites, while
  // yn00 and Biopython count them differently; the difference is by design.
  ResetProgramState();
  test::DialogsTest::SetUp();
  Open({"TATGCTCCTACT", "TACGCTCCTACT"}, 8);
  Compute();
  EXPECT_NEAR(Ks(1, 2), 0.3041, 5e-5);
  EXPECT_EQ(examples[3].first, "stop");
  EXPECT_GT(examples[3].second.yn00_ks - Ks(1, 2), 0.05);
  EXPECT_GT(examples[3].second.bio_ks - Ks(1, 2), 0.05);
}

}  // namespace
}  // namespace velmo
