#include "support/goldens.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/text_file.hpp"

namespace velmo::test {

namespace fs = std::filesystem;

namespace {

// The goldens this process read, relative to tests/data, written out as the process ends: one
// file per program and test filter, so that the two runs of a program with different filters in
// one test run keep their own records. The test run empties the folder before its first program.
class GoldenReads {
 public:
  void Add(const std::string& path) {
    reads_.insert(fs::path(path).lexically_normal().lexically_relative(VELMO_TEST_DATA_DIR).generic_string());
  }
  ~GoldenReads() {
    if (reads_.empty()) return;
    std::string name = program_invocation_short_name;
    const std::string filter = ::testing::GTEST_FLAG(filter);
    if (filter != "*") {
      name += '.';
      for (const char c : filter) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    const fs::path dir = fs::path(VELMO_BUILD_DIR) / "golden-reads";
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::ofstream out(dir / (name + ".txt"), std::ios::trunc);
    for (const auto& r : reads_) out << r << '\n';
  }

 private:
  std::set<std::string> reads_;
};

GoldenReads& Reads() {
  static GoldenReads reads;
  return reads;
}

}  // namespace

bool UpdatingGoldens() {
  const char* v = std::getenv("VELMO_UPDATE_GOLDEN");
  return v != nullptr && *v != '\0';
}

std::string ReadGolden(const std::string& path) {
  NoteGoldenRead(path);
  return ReadWholeFile(path);
}

void NoteGoldenRead(const std::string& path) { Reads().Add(path); }

void UpdateGolden(const std::string& path, const std::string& content) {
  NoteGoldenRead(path);
  fs::create_directories(fs::path(path).parent_path());
  WriteWholeFile(path, content);
  ReportGoldenWritten(path);
}

void ReportGoldenWritten(const std::string& path) {
  ADD_FAILURE() << "VELMO_UPDATE_GOLDEN is set: wrote the golden file " << path
                << "; run again without it to compare";
}

}  // namespace velmo::test
