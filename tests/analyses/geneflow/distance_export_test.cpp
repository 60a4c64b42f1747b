// The genetic-distance matrices: both layouts, the widths of the values, and the OK road with
// its refusals and failures (a failed write leaves the file as it was).
#include "analyses/geneflow/distance_export.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

// Populations with the given names; the pair table holds `value` + pair number / 100 in every
// column of gap mode `mode`.
GeneFlowPairData Table(const std::vector<std::string>& names, std::int16_t mode, double value) {
  GeneFlowPairData d;
  d.gap_mode = mode;
  d.populations.resize(1);
  for (const auto& n : names) {
    PoblacionIncluidas p;
    p.namePop(n);
    d.populations.push_back(p);
  }
  const long npop = static_cast<long>(names.size());
  const long pairs = npop * (npop - 1) / 2;
  const long columns = mode == 1 ? 10 : 6;
  d.index.ReDim(npop, npop);
  d.values.ReDim(pairs, columns);
  long p = 1;
  for (long i = 1; i < npop; ++i)
    for (long j = i + 1; j <= npop; ++j, ++p) {
      d.index(i, j) = static_cast<double>(p);
      d.names.push_back({names[static_cast<std::size_t>(i - 1)], names[static_cast<std::size_t>(j - 1)]});
      for (long c = 1; c <= columns; ++c) d.values(p, c) = value + static_cast<double>(p - 1) / 100;
    }
  return d;
}

DistanceStatistic Entry(std::int16_t mode, const std::string& name) {
  for (const auto& s : DistanceStatistics(mode))
    if (name == s.name) return s;
  return {"", 0};
}

TEST(DistanceMatrixTest, Layouts) {
  const struct {
    std::vector<std::string> names;
    std::int16_t mode;
    double value;
    const char* statistic;
    int layout, decimals;
    const char* text;
  } cases[] = {
      {{"PopA", "PopB"}, 2, 0.123456, "Fst", 1, 5,
       "#mega\r\n!Title:  Fst values exported by Velmoscope (Velmo); \r\n\r\n#PopA\r\n#PopB\r\n\r\n0.12346 \r\n"},
      {{"PopA", "PopB"}, 2, 0.123456, "Fst", 2, 5, " 2 \r\nPopA 0.00000 0.12346\r\nPopB 0.12346 0.00000\r\n"},
      // Kxy: three more places.
      {{"A", "B"}, 1, 2.5, "Kxy", 2, 3, " 2 \r\nA    0.000    2.500\r\nB    2.500    0.000\r\n"},
      // No decimals: the rounded number and a point, in two places.
      {{"A", "B"}, 1, 2.6, "Dxy", 2, 0, " 2 \r\nA 0. 3.\r\nB 3. 0.\r\n"},
      // DeltaSt: a blank more before values that are not negative.
      {{"A", "B"}, 1, -0.01, "DeltaSt", 1, 5, "#mega\r\n!Title:  DeltaSt values exported by Velmoscope (Velmo); "
                                              "\r\n\r\n#A\r\n#B\r\n\r\n-0.01000 \r\n"},
      {{"A", "B"}, 1, 0.02, "DeltaSt", 2, 5, " 2 \r\nA  0.00000  0.02000\r\nB  0.02000  0.00000\r\n"},
      // Names of 1 and 8 characters line up; MEGA names keep their blanks.
      {{"a", "Long pop", "c"}, 2, 0.5, "Gst", 2, 2,
       " 3 \r\na        0.00 0.50 0.51\r\nLong pop 0.50 0.00 0.52\r\nc        0.51 0.52 0.00\r\n"},
      {{"a", "Long pop", "c"}, 2, 0.5, "Gst", 1, 2,
       "#mega\r\n!Title:  Gst values exported by Velmoscope (Velmo); \r\n\r\n#a\r\n#Long pop\r\n#c\r\n\r\n"
       "0.50 \r\n0.51 0.52 \r\n"},
  };
  for (const auto& c : cases) {
    const GeneFlowPairData d = Table(c.names, c.mode, c.value);
    EXPECT_EQ(DistanceMatrixText(d, c.layout, Entry(c.mode, c.statistic), c.decimals), c.text)
        << c.statistic << " layout " << c.layout << " decimals " << c.decimals;
  }
}

TEST(DistanceMatrixTest, StatisticLists) {
  EXPECT_EQ(DistanceStatistics(1).size(), 8u);
  EXPECT_EQ(DistanceStatistics(2).size(), 4u);
  EXPECT_EQ(DistanceStatistics(3)[3].grid_column, 7);
  EXPECT_STREQ(DistanceStatistics(3)[2].name, "GammaSt");
  EXPECT_EQ(DistanceStatistics(1)[7].grid_column, 11);
}

class DistanceExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InstallHost(&host_);
    dir_ = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "geneflow_export";
    std::filesystem::create_directories(dir_);
    path_ = (dir_ / "dist.meg").string();
    saved_ = distance_export_hooks;
    distance_export_hooks.ask_path = [this](const std::string& title, const std::string&, const std::string&) {
      titles_.push_back(title);
      return answer_;
    };
    distance_export_hooks.move_grid_column = [this](std::int16_t c) { column_ = c; };
    distance_export_hooks.hide = [this] { ++hidden_; };
    PrepareDistanceExport(Table({"A", "B", "C"}, 1, 0.25));
    ActivateDistanceExport();
  }
  void TearDown() override {
    distance_export_hooks = saved_;
    InstallHost(nullptr);
    ResetProgramState();
  }
  RecordingHost host_;
  std::filesystem::path dir_;
  std::string path_;
  DistanceExportHooks saved_;
  std::optional<std::string> answer_;
  std::vector<std::string> titles_;
  int column_ = 0, hidden_ = 0;
};

TEST_F(DistanceExportTest, ChoicesLastAndTheGridFollows) {
  EXPECT_EQ(distance_export.decimals, "5");
  EXPECT_EQ(distance_export.format_choice, 1);
  EXPECT_EQ(distance_export.statistic_choice, 1);
  distance_export.statistic_choice = 6;  // Fst
  distance_export.format_choice = 2;
  distance_export.decimals = "3";
  PrepareDistanceExport(Table({"A", "B", "C"}, 1, 0.5));
  EXPECT_EQ(distance_export.statistic_choice, 6);
  EXPECT_EQ(distance_export.format_choice, 2);
  answer_ = path_;
  ASSERT_TRUE(ExportGeneticDistances());
  EXPECT_EQ(titles_, std::vector<std::string>{"Save Genetic Distances as PHYLIP Data File"});
  EXPECT_EQ(column_, 9);
  EXPECT_EQ(hidden_, 1);
  EXPECT_EQ(ReadWholeFile(path_), " 3 \r\nA 0.000 0.500 0.510\r\nB 0.500 0.000 0.520\r\nC 0.510 0.520 0.000\r\n");
  // Another gap mode brings its own list, from its first entry.
  PrepareDistanceExport(Table({"A", "B"}, 3, 0.5));
  EXPECT_EQ(distance_export.statistic_list.size(), 4u);
  EXPECT_EQ(distance_export.statistic_choice, 1);
}

TEST_F(DistanceExportTest, RefusalsAndFailures) {
  {
    std::ofstream out(path_, std::ios::binary);
    out << "kept";
  }
  // Pasted decimals are refused before the save dialog.
  distance_export.decimals = "5a";
  EXPECT_FALSE(ExportGeneticDistances());
  EXPECT_TRUE(titles_.empty());
  ASSERT_FALSE(host_.Messages().empty());
  EXPECT_EQ(host_.Messages().back().text, "Invalid Selection \r\rInvalid number");
  // A cancelled save dialog writes nothing and says nothing.
  distance_export.decimals = "5";
  const std::size_t before = host_.Messages().size();
  EXPECT_FALSE(ExportGeneticDistances());
  EXPECT_EQ(host_.Messages().size(), before);
  // A write that fails midway leaves the file as it was.
  answer_ = path_;
  distance_export_write_probe = [](int line) {
    if (line == 6) RaiseError(kErrPathAccess);
  };
  EXPECT_FALSE(ExportGeneticDistances());
  EXPECT_EQ(ReadWholeFile(path_), "kept");
  EXPECT_EQ(host_.Messages().back().text, "Disk not ready. Data file: \r\r" + path_);
  EXPECT_EQ(host_.Messages().back().icon, MsgIcon::Critical);
  EXPECT_EQ(hidden_, 0);
  distance_export_write_probe = nullptr;
  // A folder that does not exist.
  answer_ = (dir_ / "missing" / "d.meg").string();
  EXPECT_FALSE(ExportGeneticDistances());
  EXPECT_FALSE(std::filesystem::exists(*answer_));
  EXPECT_EQ(host_.Messages().back().text, "Disk not ready. Data file: \r\r" + *answer_);
}

}  // namespace
}  // namespace velmo
