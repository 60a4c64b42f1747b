#pragma once
// Shared by the reader tests: writes a fixture text (written with "\n" between lines) out with CR
// LF, CR or LF line ends, runs a reader on it with a recording host, and captures what the read
// left in the data model.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/read_start.hpp"
#include "platform/fixed_text.hpp"
#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"

namespace velmo::testing {

enum class Ends { CrLf, Cr, Lf };
inline const char* EndsName(Ends e) { return e == Ends::CrLf ? "CRLF" : e == Ends::Cr ? "CR" : "LF"; }
inline constexpr Ends kAllEnds[] = {Ends::CrLf, Ends::Cr, Ends::Lf};

// The text with every "\n" replaced by the chosen line end.
inline std::string WithEnds(const std::string& text, Ends ends) {
  if (ends == Ends::Lf) return text;
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += ends == Ends::CrLf ? "\r\n" : "\r";
    else
      out += c;
  }
  return out;
}

// What a read left behind.
struct ReadState {
  std::vector<std::string> sequences;  // each sequence's sites, from FileSequenceMatrix
  std::vector<std::string> names;      // SequenceNames, 20 bytes each
  long sites = 0, count = 0;
  int interleaved = 0, width = 0, error = 0;
  std::vector<MessageRequest> boxes;
  std::string path;
};

inline ReadState Capture(const RecordingHost& rec) {
  ReadState s;
  s.sites = NumSites;
  s.count = NumSequences;
  s.interleaved = FileInterleaved(1);
  s.width = FileBlockWidth(1);
  s.error = ReadErrorFlag;
  s.boxes = rec.Messages();
  if (ReadErrorFlag == 0) {
    for (long q = 1; q <= NumSequences; ++q) {
      std::string seq;
      for (long site = 1; site <= NumSites; ++site) seq += FileSequenceMatrix(site, q);
      s.sequences.push_back(seq);
      s.names.emplace_back(SequenceNames(q).view());
    }
  }
  return s;
}

inline void ExpectBoxProtocol(const RecordingHost& rec);

// A private folder per test, set as the temporary folder and the working folder while the test
// runs, so that a test can see that a read creates no file anywhere.
class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::path(VELMO_BUILD_DIR) / "test-files" / (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "files");
    fs::create_directories(root_ / "tmp");
    fs::create_directories(root_ / "cwd");
    old_cwd_ = fs::current_path();
    fs::current_path(root_ / "cwd");
    const char* tmp = std::getenv("TMPDIR");
    old_tmp_ = tmp ? tmp : "";
    had_tmp_ = tmp != nullptr;
    setenv("TMPDIR", (root_ / "tmp").c_str(), 1);
    ResetProgramState();
  }
  void TearDown() override {
    namespace fs = std::filesystem;
    fs::current_path(old_cwd_);
    if (had_tmp_)
      setenv("TMPDIR", old_tmp_.c_str(), 1);
    else
      unsetenv("TMPDIR");
    fs::remove_all(root_);
    ResetProgramState();
  }

  // Writes bytes to a fixture file and makes it the data file being opened.
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = (root_ / "files" / name).string();
    WriteWholeFile(path, bytes);
    return path;
  }
  static void Prepare(const std::string& path) {
    ResetFileForRead();
    ReadErrorFlag = 0;
    DataFilePath = path;
    DataFileShortName = path;
  }
  // Writes the fixture with the chosen line ends, reads it with `read` (given the path) under a
  // recording host, and captures the outcome; checks the box protocol and that no file was left.
  template <class ReadFn>
  ReadState ReadFixture(const std::string& file, const std::string& text, Ends ends, ReadFn read) {
    ResetProgramState();
    const std::string path = WriteFile(file, WithEnds(text, ends));
    Prepare(path);
    RecordingHost rec;
    read(path);
    ReadState s = Capture(rec);
    s.path = path;
    ExpectBoxProtocol(rec);
    EXPECT_TRUE(StrayFiles().empty());
    return s;
  }
  // Files in the private temporary and working folders (both must stay empty).
  [[nodiscard]] std::vector<std::string> StrayFiles() const {
    std::vector<std::string> out;
    for (const char* d : {"tmp", "cwd"})
      for (const auto& e : std::filesystem::directory_iterator(root_ / d)) out.push_back(e.path().string());
    return out;
  }
  std::filesystem::path root_;

 private:
  std::filesystem::path old_cwd_;
  std::string old_tmp_;
  bool had_tmp_ = false;
};

// The data-file error box as the shared reader services build it.
inline std::string DataFileBox(const std::string& path, const std::string& reason) {
  return "        Data File Error !\r\n\r\nInput data file: " + path + "\r\r" + reason;
}

// Every box came after the busy state went off, and the status was emptied after it.
inline void ExpectBoxProtocol(const RecordingHost& rec) {
  for (std::size_t i = 0; i < rec.events.size(); ++i) {
    if (rec.events[i].kind != HostEvent::Message) continue;
    if (rec.events[i].message.text.find("Error Reading Nexus") != std::string::npos) continue;  // not a refusal box
    bool busy_off = false;
    for (std::size_t j = i; j-- > 0;) {
      if (rec.events[j].kind == HostEvent::Busy) {
        busy_off = rec.events[j].value == 0;
        break;
      }
    }
    EXPECT_TRUE(busy_off) << "busy still on before: " << rec.events[i].message.text;
    bool emptied = false;
    for (std::size_t j = i + 1; j < rec.events.size(); ++j)
      if (rec.events[j].kind == HostEvent::Status && rec.events[j].text.empty()) emptied = true;
    EXPECT_TRUE(emptied) << "status not emptied after: " << rec.events[i].message.text;
  }
}

// A read without any box that left these sequences (names given short, compared padded to 20).
inline void ExpectRead(const ReadState& s, const std::vector<std::string>& sequences,
                       const std::vector<std::string>& names, int interleaved, int width) {
  EXPECT_EQ(s.error, 0);
  EXPECT_TRUE(s.boxes.empty()) << s.boxes.front().text;
  EXPECT_EQ(s.sequences, sequences);
  std::vector<std::string> padded;
  for (const auto& n : names) padded.emplace_back(FixedText20(n).view());
  EXPECT_EQ(s.names, padded);
  EXPECT_EQ(s.count, static_cast<long>(sequences.size()));
  if (!sequences.empty()) {
    EXPECT_EQ(s.sites, static_cast<long>(sequences[0].size()));
  }
  EXPECT_EQ(s.interleaved, interleaved);
  EXPECT_EQ(s.width, width);
}

// A refusal: ReadErrorFlag 1 and exactly one box, this text, with the warning icon, titled "Velmo".
inline void ExpectRefused(const ReadState& s, const std::string& text) {
  EXPECT_EQ(s.error, 1);
  ASSERT_EQ(s.boxes.size(), 1u);
  EXPECT_EQ(s.boxes[0].text, text);
  EXPECT_EQ(s.boxes[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(s.boxes[0].title, "Velmo");
}

}  // namespace velmo::testing
