#pragma once
// Helpers of the reader tests: fixture files written to a temporary folder, with a chosen line end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "data/data_model.hpp"
#include "data/read_start.hpp"
#include "data/startup_tables.hpp"
#include "platform/state.hpp"

namespace velmo::testing {

// Lines given with "\n" are written with `eol`.
inline std::string WithEol(const std::string& text, const std::string& eol) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += eol;
    else
      out.push_back(c);
  }
  return out;
}

class TempFolder {
 public:
  TempFolder() {
    static int n = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("velmo-readers-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
    std::filesystem::create_directories(dir_);
  }
  ~TempFolder() { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const auto p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  [[nodiscard]] std::size_t FileCount() const {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++n;
    return n;
  }
  [[nodiscard]] std::string Path() const { return dir_.string(); }

 private:
  std::filesystem::path dir_;
};

// The state the open road leaves before a read: start-up values, then the reset of every read.
inline void StartUp() {
  ResetProgramState();
  InitGeneticCodeNames();
  InitChromosomeTypeNames();
  InitDefaultSettings();
}

inline void StartRead(const std::string& path) {
  StartUp();
  ResetFileForRead();
  ReadingFileIndex = 1;
  DataFilePath = path;
}

// Row t of FileSequenceMatrix as text.
inline std::string Row(long t) {
  std::string s;
  for (long site = 1; site <= NumSites; ++site) s.push_back(FileSequenceMatrix(site, t));
  return s;
}

}  // namespace velmo::testing
