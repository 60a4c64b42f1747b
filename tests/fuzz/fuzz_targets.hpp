#pragma once
// The entry points shared by the fuzzers (one program per target, built with clang and libFuzzer)
// and by the replay test of the normal suite. Each target takes the bytes of one data file, writes
// them to a private folder, runs a reader the way the reader tests run it (a recording host, a
// fresh program state), and checks what every read must leave behind: a refusal, or counts whose
// every cell lies inside the matrix; no file besides the input in the private folder. A broken
// rule ends the process at once with a message, so that the fuzzer or the test stops on it.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "analyses/polymorphism/summary.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/mega_reader.hpp"
#include "data/nbrf_reader.hpp"
#include "data/nexus_reader.hpp"
#include "data/phylip_reader.hpp"
#include "data/read_start.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"
#include "seqsets/extraction.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/open_road.hpp"

namespace velmo::fuzz {

enum class Target { Fasta, Nbrf, Mega, Nexus, Phylip, OpenRoad };

struct TargetInfo {
  Target target;
  const char* name;       // the fuzzer is fuzz_<name>; its reproducers are in reproducers/<name>/
  const char* extensions;  // the fixtures that seed it, by file extension (";" between)
};

inline constexpr TargetInfo kTargets[] = {
    {Target::Fasta, "fasta", ".fas"},
    {Target::Nbrf, "nbrf", ".pir;.nbr"},
    {Target::Mega, "mega", ".meg"},
    {Target::Nexus, "nexus", ".nex"},
    {Target::Phylip, "phylip", ".phy"},
    {Target::OpenRoad, "open_road", ".fas;.pir;.nbr;.meg;.nex;.phy"},
};

// The fixtures that seed a target: the files under `data` (tests/data) with one of its
// extensions, up to 64 KiB (larger fixtures add time and no new shapes of input), in path order.
inline std::vector<std::filesystem::path> SeedFiles(const TargetInfo& t, const std::filesystem::path& data) {
  constexpr std::uintmax_t kLargestSeed = 64 * 1024;
  const std::string list = std::string(";") + t.extensions + ";";
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && !ext.empty() && list.find(";" + ext + ";") != std::string::npos &&
        e.file_size() <= kLargestSeed)
      out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

[[noreturn]] inline void Broken(const std::string& what) {
  std::fprintf(stderr, "velmo fuzz: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

// The private folder of this process: under VELMO_FUZZ_WORK when that is set (./velmo fuzz gives
// each fuzzer a folder of its own in /dev/shm and removes it afterwards, also when a fuzzer ended
// mid-input), else in /dev/shm when it can be written (no disk traffic), else in the temporary
// folder. It is the working and the temporary folder, so that a temporary copy made by a reader
// lands there. Made at the first input and kept for the later ones (a folder made and removed per
// input cost more than most reads); between two inputs it holds the input file and an empty
// config folder, and it is removed when the process exits.
class Workspace {
 public:
  static Workspace& Get() {
    static Workspace w;
    return w;
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;
  [[nodiscard]] const std::filesystem::path& Root() const { return root_; }
  [[nodiscard]] const std::filesystem::path& Input() const { return input_; }

  // The input's bytes as the file Input(), in place of the last one.
  void WriteInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(input_.c_str(), "wb");
    const bool written = f && (size == 0 || std::fwrite(data, 1, size, f) == size);
    if (!f || std::fclose(f) != 0 || !written) Broken("cannot write the input file " + input_.string());
  }

  // No file may be left beside the input (temporary copies, recent-file lists of a failed open).
  // Then what an input may leave goes, so that no input finds it: the recent-files list a
  // successful open wrote in the config folder, and any folder.
  void CheckNothingLeftAndClear() {
    namespace fs = std::filesystem;
    const fs::path config = root_ / "config";
    for (const auto& e : fs::recursive_directory_iterator(root_)) {
      if (e.path() == input_ || e.is_directory()) continue;
      if (e.path().parent_path() == config) continue;  // the recent-files list
      Broken("a read left a file behind: " + e.path().string());
    }
    for (const auto& e : fs::directory_iterator(root_))
      if (e.path() != input_ && e.path() != config) fs::remove_all(e.path());
    for (const auto& e : fs::directory_iterator(config)) fs::remove_all(e.path());
  }

 private:
  Workspace() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    const char* given = std::getenv("VELMO_FUZZ_WORK");
    const fs::path base = given && *given ? fs::path(given)
                          : fs::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0 ? shm
                                                                                           : fs::temp_directory_path();
    root_ = base / ("velmo-fuzz-" + std::to_string(::getpid()));
    input_ = root_ / "input";
    fs::remove_all(root_, ec);
    fs::create_directories(root_ / "config");
    old_cwd_ = fs::current_path();
    fs::current_path(root_);
    ::setenv("TMPDIR", root_.c_str(), 1);
    ::setenv("VELMO_CONFIG_DIR", (root_ / "config").c_str(), 1);
  }
  ~Workspace() {
    std::error_code ec;
    std::filesystem::current_path(old_cwd_, ec);
    std::filesystem::remove_all(root_, ec);
  }
  std::filesystem::path root_;
  std::filesystem::path input_;
  std::filesystem::path old_cwd_;
};

// How many inputs this process read successfully (each MEGA layout and each open counts).
inline long& SuccessfulReads() {
  static long count = 0;
  return count;
}

// After a read that succeeded: the counts are sane and every cell of NumSites x NumSequences lies
// inside `matrix` (each is read through the checked accessor, which raises outside it).
inline void CheckCellsInside(const SiteMatrix<char>& matrix, const char* which) {
  if (NumSites < 0 || NumSequences < 0) Broken(std::string("negative counts after a read, ") + which);
  // A file of no sequence or no site may leave the matrix erased: it holds no cell to check.
  if (NumSites == 0 || NumSequences == 0) return;
  if (matrix.Sites() < NumSites || matrix.Sequences() < NumSequences)
    Broken(std::string(which) + " is smaller than NumSites x NumSequences: " + std::to_string(matrix.Sites()) + " x " +
           std::to_string(matrix.Sequences()) + " for " + std::to_string(NumSites) + " x " +
           std::to_string(NumSequences));
  unsigned sum = 0;
  for (long s = 1; s <= NumSites; ++s) {
    const char* cells = matrix.Site(s);
    for (long q = 1; q <= NumSequences; ++q) sum += static_cast<unsigned char>(cells[q]);
  }
  if (SequenceNames.Upper() < NumSequences) Broken("SequenceNames is shorter than NumSequences");
  // A symbol the readers never store (the cells hold "A", "C", "G", "T", "-" or "?") would show
  // a cell that no row filled; the sum only keeps the reads from being optimised away.
  if (sum == 1) Broken("impossible cell sum");
  ++SuccessfulReads();
}

// Every input starts from the start-up state: the first of the process resets it, and each
// input resets it again when it ends.
inline void PrepareRead(const std::string& path) {
  ResetFileForRead();
  ReadErrorFlag = 0;
  DataFilePath = path;
  DataFileShortName = path;
}

// A read succeeded when the reader says so: FASTA, NBRF/PIR and MEGA leave ReadErrorFlag at 0,
// NEXUS returns true, PHYLIP both.
inline void ReadOne(Target target, const std::string& path) {
  bool ok = false;
  switch (target) {
    case Target::Fasta:
      ReadFastaFile(path);
      ok = ReadErrorFlag == 0;
      break;
    case Target::Nbrf:
      ReadNbrfFile(path);
      ok = ReadErrorFlag == 0;
      break;
    case Target::Mega:
      // Both layouts the reading dialog offers, with its default symbols.
      for (const std::int16_t layout : {std::int16_t{0}, std::int16_t{1}}) {
        if (layout == 1) ResetProgramState();
        PrepareRead(path);
        RecordingHost rec;
        ReadMegaFile(path, layout, MegaSymbols{});
        if (ReadErrorFlag == 0) CheckCellsInside(FileSequenceMatrix, "FileSequenceMatrix");
      }
      return;
    case Target::Nexus: ok = ReadNexusFile(path, 1); break;
    case Target::Phylip:
      ok = ReadPhylipFile(path, 1);
      if (ok != (ReadErrorFlag == 0)) Broken("the PHYLIP reader's result and ReadErrorFlag disagree");
      break;
    case Target::OpenRoad: return;
  }
  if (ok) CheckCellsInside(FileSequenceMatrix, "FileSequenceMatrix");
}

// File > Open of the input (the MEGA reading dialog answering with the sequential layout and its
// default symbols, the Data Information window closed at once), then, when the file opened, the
// DNA polymorphism summary of every sequence over every site.
inline void OpenAndSummarise(const std::string& path) {
  RecordingWindows windows;
  InitAnalysisNamesAndPrinterFont();
  RegisterDialog("Form1", [] {});
  RegisterDialog("Mega_opcion", [] { MegaLayoutChoice = 0; });
  shell_hooks.OpenFileDialog = [path](const FileDialogRequest&, std::string& chosen) {
    chosen = path;
    return true;
  };
  const bool opened = fbLeer1(0);
  shell_hooks = {};
  UnregisterDialog("Form1");
  UnregisterDialog("Mega_opcion");
  if (!opened || OpenDataFileCount == 0) return;
  CheckCellsInside(SequenceMatrix, "SequenceMatrix");
  AnalysisCode = 2;
  AnalysisNumSites = NumSites;
  RegionStart = 1;
  RegionEnd = NumSites;
  ChosenSet1 = 0;
  try {
    ExtractSequenceSetForAnalysis(0);
    WritePolymorphismSummary();
  } catch (const std::exception&) {
    // A run's own handler reports such a failure; the summary may refuse a file this way.
  }
}

// Runs one input through a target. Always returns 0 (what libFuzzer expects).
inline int RunInput(Target target, const std::uint8_t* data, std::size_t size) {
  static const bool started = (ResetProgramState(), true);
  (void)started;
  Workspace& w = Workspace::Get();
  w.WriteInput(data, size);
  const std::string path = w.Input().string();
  PrepareRead(path);
  {
    RecordingHost rec;
    if (target == Target::OpenRoad)
      OpenAndSummarise(path);
    else
      ReadOne(target, path);
  }
  w.CheckNothingLeftAndClear();
  ResetProgramState();
  return 0;
}

}  // namespace velmo::fuzz
