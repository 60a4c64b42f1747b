// The save road of the data-file generators when writing fails, end to end through the main window
// (offscreen): a writer that fails after its first line over an existing file, targets that no one
// can write (root included), running out of memory while writing, and the Roehl file's limits at
// and past them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "export/forms/form9b.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"
#include "support/out_of_memory_text.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

// The three families of written file: a NEXUS kind, the Roehl file and the sheet.
struct Kind {
  const char* name;
  const char* menu;
  const char* file;
  bool failed;  // whether a failed write sets AnalysisFailed (and so closes the report)
};
const Kind kKinds[] = {
    {"polymorphic sites", "MenuPolimorphicSitesFile", "ps.nex", false},
    {"Roehl", "export(6)", "roehl.rdf", false},
    {"sheet", "MenuGenBank", "sheet.txt", true},
};

std::size_t EntryCount(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

class GeneratorFailuresEndToEndTest : public test::EndToEndTest {
 protected:
  GeneratorFailuresEndToEndTest() : EndToEndTest("generators") {}
  void TearDown() override {
    SafeFileWriter::SetWriteProbe(nullptr);
    SafeFileWriter::ForceRoad(std::nullopt);
    EndToEndTest::TearDown();
  }
  // The kind's command and OK, the file dialog answered with `target` and the message boxes on
  // the way with `answers` (one "answer" line each, in order).
  static std::string Save(const Kind& k, const std::string& target, const std::vector<std::string>& answers = {}) {
    std::string script = std::string("menu ") + k.menu + "\nfile " + target + "\n";
    for (const std::string& a : answers) script += "answer " + a + "\n";
    return script + "click Form9b.Command2\n";
  }
  // A folder of its own holding `name` with old bytes.
  std::string OldFile(const std::string& folder, const std::string& name) const {
    fs::create_directories(dir_ / folder);
    const fs::path p = dir_ / folder / name;
    std::ofstream(p, std::ios::binary) << "old bytes\r\n";
    return p.string();
  }
};

// The writer fails once its first line is in the temporary file, over an existing file, on both
// kinds of temporary file: the old file stays byte for byte, the folder holds nothing else, the
// message is "Error in saving file", and AnalysisFailed and the report follow the kind.
TEST_F(GeneratorFailuresEndToEndTest, WriteFailingAfterTheFirstLineKeepsTheOldFile) {
  Start();
  ASSERT_SCRIPT_OK(Continue(Open("gen.nex"), "open.log"));
  std::vector<std::pair<const Kind*, std::string>> partials;
  for (const SafeFileWriter::Road road : {SafeFileWriter::Road::Unnamed, SafeFileWriter::Road::Named}) {
    for (const Kind& k : kKinds) {
      const std::string what = std::string(k.name) + (road == SafeFileWriter::Road::Named ? " named" : " unnamed");
      const std::string folder = "first_line_" + std::to_string(static_cast<int>(road)) + "_" + k.file;
      const std::string target = OldFile(folder, k.file);
      SafeFileWriter::ForceRoad(road);
      int writes = 0;
      std::string partial;  // the named temporary file's bytes when the writer fails
      SafeFileWriter::SetWriteProbe([&] {
        if (++writes > 1) return;
        if (road == SafeFileWriter::Road::Named)
          for (const auto& e : fs::directory_iterator(dir_ / folder))
            if (e.path().filename().string().front() == '.') partial = ReadWholeFile(e.path().string());
        RaiseError(kErrPathAccess);
      });
      const auto r = Continue(Save(k, target, {"Yes", "OK"}) + "expect-message \"Error in saving file\"\n", folder + ".log");
      SafeFileWriter::SetWriteProbe(nullptr);
      SafeFileWriter::ForceRoad(std::nullopt);
      ASSERT_SCRIPT_OK(r) << what << "\n" << ReadWholeFile(Path(folder + ".log"));
      EXPECT_EQ(writes, 1) << what;
      if (road == SafeFileWriter::Road::Named) partials.emplace_back(&k, partial);
      EXPECT_EQ(ReadWholeFile(target), "old bytes\r\n") << what;
      EXPECT_EQ(EntryCount(dir_ / folder), 1u) << what;
      EXPECT_EQ(AnalysisFailed, k.failed ? 1 : 0) << what;
      EXPECT_EQ(ui::IsLoaded<Form5>(), !k.failed) << what;
      EXPECT_FALSE(host().Busy()) << what;
    }
  }
  // The road works again afterwards, and each failure came part way: the temporary file held the
  // start of the whole file, its first line at least.
  for (const auto& [k, partial] : partials) {
    const std::string target = Path(std::string("whole_") + k->file);
    const auto r = Continue(Save(*k, target), "whole.log");
    ASSERT_SCRIPT_OK(r) << k->name << "\n" << ReadWholeFile(Path("whole.log"));
    const std::string whole = ReadWholeFile(target);
    const std::size_t firstLine = whole.find('\n');
    ASSERT_NE(firstLine, std::string::npos) << k->name;
    EXPECT_GT(partial.size(), firstLine) << k->name;
    EXPECT_LT(partial.size(), whole.size()) << k->name;
    EXPECT_EQ(whole.substr(0, partial.size()), partial) << k->name;
  }
}

// Targets that fail for every user: a folder chosen as the file (with a file inside it) and a
// path below a regular file.
TEST_F(GeneratorFailuresEndToEndTest, TargetsNoOneCanWrite) {
  Start();
  ASSERT_SCRIPT_OK(Continue(Open("gen.nex"), "open.log"));
  for (const Kind& k : kKinds) {
    const std::string folder = std::string("unwritable_") + k.file;
    const fs::path base = dir_ / folder;
    fs::create_directories(base / k.file);
    std::ofstream(base / k.file / "inside", std::ios::binary) << "kept";
    std::ofstream(base / "plain", std::ios::binary) << "plain bytes";
    for (const fs::path& target : {base / k.file, base / "plain" / k.file}) {
      const std::string what = std::string(k.name) + " " + target.string();
      const auto r = Continue(Save(k, target.string(), {"OK"}) + "expect-message \"Error in saving file\"\n", folder + ".log");
      ASSERT_SCRIPT_OK(r) << what << "\n" << ReadWholeFile(Path(folder + ".log"));
      EXPECT_TRUE(fs::is_directory(base / k.file)) << what;
      EXPECT_EQ(ReadWholeFile((base / k.file / "inside").string()), "kept") << what;
      EXPECT_EQ(EntryCount(base / k.file), 1u) << what;
      EXPECT_EQ(ReadWholeFile((base / "plain").string()), "plain bytes") << what;
      EXPECT_EQ(EntryCount(base), 2u) << what;
      EXPECT_EQ(AnalysisFailed, k.failed ? 1 : 0) << what;
      EXPECT_FALSE(host().Busy()) << what;
    }
  }
}

// Running out of memory while the file is written: the program's out-of-memory text (not "Error
// in saving file"), AnalysisFailed, the output windows closed, busy off, the old file as it was
// and no temporary file.
TEST_F(GeneratorFailuresEndToEndTest, OutOfMemoryWhileWritingKeepsTheOldFile) {
  Start();
  ASSERT_SCRIPT_OK(Continue(Open("gen.nex"), "open.log"));
  const Kind cases[] = {kKinds[0], {"haplotypes", "MenuHaplotypeDataFile", "hap.nex", false}, kKinds[1], kKinds[2]};
  for (const auto& c : cases) {
    const std::string folder = std::string("oom_") + c.file;
    const std::string target = OldFile(folder, c.file);
    SafeFileWriter::ForceRoad(SafeFileWriter::Road::Named);
    SafeFileWriter::SetWriteProbe([] { throw std::bad_alloc(); });
    const auto r = Continue(Save(c, target, {"Yes", "OK"}) + "expect-message \"" + test::kOutOfMemoryScriptText +
                                "\"\nexpect-enabled salvar 0\n",
                            folder + ".log");
    SafeFileWriter::SetWriteProbe(nullptr);
    SafeFileWriter::ForceRoad(std::nullopt);
    const std::string log = ReadWholeFile(Path(folder + ".log"));
    ASSERT_SCRIPT_OK(r) << c.name << "\n" << log;
    EXPECT_NE(log.find("message [Velmo] critical OK:"), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(log.find("Error in saving file"), std::string::npos) << c.name << "\n" << log;
    EXPECT_EQ(ReadWholeFile(target), "old bytes\r\n") << c.name;
    EXPECT_EQ(EntryCount(dir_ / folder), 1u) << c.name;
    EXPECT_EQ(AnalysisFailed, 1) << c.name;
    EXPECT_FALSE(ui::IsLoaded<Form5>()) << c.name;
    EXPECT_EQ(OpenOutputWindowCount, 0) << c.name;
    EXPECT_FALSE(host().Busy()) << c.name;
  }
}

// The Roehl file's fixed fields at their limits and one past them, through File > Save / Export >
// Roehl: 9,999 haplotypes and site number 999,999 are written; 10,000 haplotypes and site number
// 1,000,000 give the warning, write no file, and the report is still written.
TEST_F(GeneratorFailuresEndToEndTest, RoehlLimitsThroughTheSaveRoad) {
  // Rows of seven sites, the base-4 digits of the row number: every row its own haplotype.
  const auto distinctRows = [](int n) {
    std::string text;
    for (int k = 0; k < n; ++k) {
      std::string row(7, 'A');
      for (int d = 0, v = k; d < 7; ++d, v /= 4) row[static_cast<std::size_t>(6 - d)] = "ACGT"[v % 4];
      text += ">s" + std::to_string(k) + "\r\n" + row + "\r\n";
    }
    return text;
  };
  // Two rows that differ only at their last site.
  const auto lastSiteDiffers = [](int sites) {
    const std::string same(static_cast<std::size_t>(sites - 1), 'A');
    return ">a\r\n" + same + "A\r\n>b\r\n" + same + "C\r\n";
  };
  const struct {
    std::string name;
    std::string fasta;
    std::string problem;  // "" when the file is written
  } cases[] = {
      {"hap9999", distinctRows(9999), ""},
      {"hap10000", distinctRows(10000), "more than 9999 haplotypes"},
      {"site999999", lastSiteDiffers(999999), ""},
      {"site1000000", lastSiteDiffers(1000000), "site numbers above 999999"},
  };
  for (const auto& c : cases) {
    std::ofstream(Path(c.name + ".fas"), std::ios::binary) << c.fasta;
    const std::string rdf = Path(c.name + ".rdf");
    const auto r = Run("file " + Path(c.name + ".fas") + "\nmenu leer\nclick Form1.Command1\nmenu export(6)\n" +
                           (c.problem.empty() ? "file " + rdf + "\nclick Form9b.Command2\n"
                                              : "answer OK\nclick Form9b.Command2\n"
                                                "expect-message \"The Roehl Data File cannot hold " + c.problem +
                                                    ". Velmo will not generate the Roehl Data File.\"\n") +
                           "save-text Form5.Text1 " + Path(c.name + "_report.txt") + "\n",
                       c.name + ".log");
    ASSERT_SCRIPT_OK(r) << c.name << "\n" << ReadWholeFile(Path(c.name + ".log"));
    const std::string report = ReadWholeFile(Path(c.name + "_report.txt"));
    EXPECT_NE(report.find("Hap_1: "), std::string::npos) << c.name;
    ASSERT_EQ(fs::exists(rdf), c.problem.empty()) << c.name;
    if (!c.problem.empty()) continue;
    const std::string text = ReadWholeFile(rdf);
    if (c.name == "hap9999") {
      EXPECT_NE(text.find("\r\nH_9999 GCTAATG  1\r\n"), std::string::npos) << c.name;
      EXPECT_EQ(text.find("H_10000"), std::string::npos) << c.name;
      EXPECT_NE(report.find("Number of haplotypes, h: 9999"), std::string::npos) << c.name;
    } else {
      // The one column's site number written downwards, one digit a header line.
      EXPECT_EQ(text.substr(0, 6 * 10), std::string("       9\r\n") + "       9\r\n" + "       9\r\n" + "       9\r\n" +
                                            "       9\r\n" + "       9\r\n")
          << c.name;
      EXPECT_NE(text.find("H_2    C  1\r\n"), std::string::npos) << c.name;
    }
  }
}

// The dialog has no close box; a window-manager close acts as its Cancel: RunOutcome 2, no file
// asked for, nothing published.
TEST_F(GeneratorFailuresEndToEndTest, WindowManagerCloseActsAsCancel) {
  Start();
  ASSERT_SCRIPT_OK(Continue(Open("gen.nex"), "open.log"));
  for (const char* menu : {"MenuGenBank", "MenuHaplotypeDataFile", "export(6)"}) {
    const std::string log = std::string("close_") + menu + ".log";
    const auto r = Continue(std::string("menu ") + menu + "\nclose Form9b\nexpect-enabled salvar 0\n", log);
    ASSERT_SCRIPT_OK(r) << menu << "\n" << ReadWholeFile(Path(log));
    EXPECT_EQ(RunOutcome, 2) << menu;
    EXPECT_FALSE(ui::IsLoaded<Form9b>()) << menu;
    EXPECT_EQ(ReadWholeFile(Path(log)).find("save dialog"), std::string::npos) << menu;
    EXPECT_EQ(OutputKind, 0) << menu;
    EXPECT_FALSE(host().Busy()) << menu;
  }
}

}  // namespace
}  // namespace velmo
