// A report never depends on what ran before it in the session. Every analysis of
// support/analysis_runs.hpp, on each of its three fixtures, first alone in a fresh session: its
// report, its grids (or its dialog's result boxes) and the message boxes it shows are the
// reference. Then in one session per
// seed, all of them in a seeded order, with an excluded sequence, a gap rule, removed positions
// (each undone by reopening the file, after one run under it) and a refused damaged file at
// seeded points: each run must give its reference byte for byte. The sequences that once gave
// another report are fixed cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/startup.hpp"
#include "support/analysis_runs.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

using test::AnalysisFixtures;
using test::AnalysisRun;
using test::AnalysisRuns;
using test::kAnalysisFixtures;

// The banner's clock, fixed in every part of a session.
constexpr const char* kClock = "clock 2026-12-15 09:30\n";
// What the open road says of damaged.nex, a NEXUS file cut inside its matrix.
constexpr const char* kDamagedMessage = "Error Reading Nexus File";

// What a run shows: each output window's text or grid, and its message boxes in order.
struct Outcome {
  std::map<std::string, std::string> outputs;
  std::string messages;
  std::string failure;  // the script's failure, empty when it ran whole
};

std::string MessageLines(const std::string& log) {
  std::istringstream in(log);
  std::string line, messages;
  while (std::getline(in, line))
    if (line.rfind("    message ", 0) == 0) messages += line + "\n";
  return messages;
}

// A line as the failure message shows it: a carriage return written as \r.
std::string Shown(std::string line) {
  for (auto at = line.find('\r'); at != std::string::npos; at = line.find('\r', at + 2)) line.replace(at, 1, "\\r");
  return line;
}

// The first line where two texts differ, for the failure message.
std::string FirstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int n = 1;; ++n) {
    const bool more_a = static_cast<bool>(std::getline(a, la)), more_b = static_cast<bool>(std::getline(b, lb));
    if (!more_a && !more_b) return "no difference";
    if (!more_a || !more_b || la != lb)
      return "line " + std::to_string(n) + ":\n  fresh:   " + (more_a ? Shown(la) : "<end>") +
             "\n  session: " + (more_b ? Shown(lb) : "<end>");
  }
}

// What differs between a run's reference and its outcome in a session, empty when nothing does.
std::string Difference(const Outcome& fresh, const Outcome& got) {
  if (!got.failure.empty()) return "the script failed: " + got.failure;
  if (fresh.messages != got.messages) return "message boxes, " + FirstDifference(fresh.messages, got.messages);
  for (const auto& [output, text] : fresh.outputs) {
    const auto it = got.outputs.find(output);
    if (it->second != text) return output + ", " + FirstDifference(text, it->second);
  }
  return {};
}

// The program started for a session and stopped, its state reset, at the end of the scope.
struct Session {
  Session() { ui::StartProgram(); }
  ~Session() {
    ui::StopProgram();
    ResetProgramState();
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

class SessionOrderTest : public test::EndToEndTest {
 protected:
  SessionOrderTest() : EndToEndTest("session") {}

  [[nodiscard]] static std::string FixtureFile(std::size_t fixture) {
    return std::string(VELMO_TEST_DATA_DIR "/") + AnalysisFixtures()[fixture].path;
  }
  [[nodiscard]] static std::string OpenFixture(std::size_t fixture) {
    return "file " + FixtureFile(fixture) + "\nmenu leer\nclick Form1.Command1\n";
  }
  // Closes the open file and opens `fixture`: what the user does to undo a change of the data.
  [[nodiscard]] static std::string Reopen(std::size_t fixture) { return "answer Yes\nmenu del\n" + OpenFixture(fixture); }
  static std::string Label(const AnalysisRun& run, std::size_t fixture) {
    return run.name + " on " + AnalysisFixtures()[fixture].path;
  }

  // Runs `script` then the analysis in the running program and reads what it shows.
  Outcome RunAnalysis(const std::string& script, const AnalysisRun& run, std::size_t fixture, const std::string& tag) {
    const std::string prefix = Path(tag + ".");
    const auto r = Continue(kClock + script + test::AnalysisRunScript(run, fixture) +
                                test::SaveOutputsScript(run, fixture, prefix),
                            tag + ".log");
    Outcome o;
    if (!r.ok) o.failure = "line " + std::to_string(r.line) + ": " + r.reason;
    o.messages = MessageLines(ReadWholeFile(Path(tag + ".log")));
    for (const std::string& output : run.outputs[fixture]) o.outputs[output] = r.ok ? ReadWholeFile(prefix + output) : "";
    return o;
  }
  // A part of a session that must run whole.
  bool Step(const std::string& script, const std::string& tag, const std::string& what) {
    const auto r = Continue(kClock + script, tag + ".log");
    EXPECT_TRUE(r.ok) << what << ", line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(tag + ".log"));
    return r.ok;
  }

  // The run alone in a fresh session: the file opened, the run, nothing else. Kept for the
  // whole test program.
  const Outcome& Fresh(std::size_t run_index, std::size_t fixture) {
    static std::map<std::pair<std::size_t, std::size_t>, Outcome> references;
    const auto key = std::make_pair(run_index, fixture);
    if (const auto it = references.find(key); it != references.end()) return it->second;
    const AnalysisRun& run = AnalysisRuns()[run_index];
    const std::string tag = "fresh_" + run.name + "_" + std::to_string(fixture);
    Outcome o;
    {
      Session session;
      o = RunAnalysis(OpenFixture(fixture), run, fixture, tag);
      // The table names every window the run leaves.
      EXPECT_EQ(OpenOutputWindowCount, test::OutputWindowCount(run, fixture)) << Label(run, fixture);
    }
    EXPECT_EQ(o.failure, "") << Label(run, fixture) << " in a fresh session\n" << ReadWholeFile(Path(tag + ".log"));
    return references.emplace(key, std::move(o)).first->second;
  }
  void AllFresh() {
    for (std::size_t f = 0; f < kAnalysisFixtures; ++f)
      for (std::size_t i = 0; i < AnalysisRuns().size(); ++i) (void)Fresh(i, f);
  }

  static std::size_t RunIndex(const std::string& name) {
    for (std::size_t i = 0; i < AnalysisRuns().size(); ++i)
      if (AnalysisRuns()[i].name == name) return i;
    ADD_FAILURE() << "no analysis run " << name;
    return 0;
  }
};

// Every analysis runs and leaves its outputs in a fresh session on each fixture.
TEST_F(SessionOrderTest, EachRunAloneInAFreshSession) { AllFresh(); }

// Sequences of runs in one session that once gave a report other than the fresh one.
TEST_F(SessionOrderTest, FixedSequences) {
  const struct {
    std::size_t fixture;
    std::vector<std::string> runs;
  } cases[] = {
      // The stop-codon note of all included sequences read the flag of the last run that
      // classified the codons of its own sets.
      {0, {"mk", "synonymous", "polisite"}},
      {0, {"regions", "polisite"}},
  };
  for (const auto& c : cases)
    for (const std::string& name : c.runs) (void)Fresh(RunIndex(name), c.fixture);
  for (const auto& c : cases) {
    Session session;
    std::string done;
    if (!Step(OpenFixture(c.fixture), "fixed_open", "open")) continue;
    for (const std::string& name : c.runs) {
      const std::size_t i = RunIndex(name);
      const Outcome got = RunAnalysis("", AnalysisRuns()[i], c.fixture, "fixed_" + name);
      done += (done.empty() ? "" : ", ") + name;
      const std::string diff = Difference(Fresh(i, c.fixture), got);
      EXPECT_EQ(diff, "") << "after " << done << " on " << AnalysisFixtures()[c.fixture].path;
      if (!diff.empty()) break;
    }
  }
}

// The changes a session makes to the data at a seeded point, each undone by reopening the file
// after one run under it, and the refused damaged file.
enum class Change { ExcludeSequence, GapRule, RemovePositions, DamagedFile };
constexpr Change kChanges[] = {Change::ExcludeSequence, Change::GapRule, Change::RemovePositions, Change::DamagedFile};

std::string ChangeScript(Change change, std::size_t fixture, std::uint32_t choice) {
  switch (change) {
    case Change::ExcludeSequence:
      return "menu MenuIncluirSeqs\nset Include_seqs.check3d1(" + std::to_string(1 + choice % 9) +
             ") 0\nclick Include_seqs.Command2\n";
    case Change::GapRule:
      return "menu MenuGapsSeqSets\nclick Form17.Panel3d2\nclick Form17.Command2\n";
    case Change::RemovePositions:
      // The command needs a coding region: the file without one gets one first.
      return (AnalysisFixtures()[fixture].path.find("nocoding") == std::string::npos
                  ? ""
                  : "menu MenuAsignarCodones\nset Form14.Text1 21\nset Form14.Text2 62\nanswer No\nclick Form14.Command2\n") +
             std::string("menu MenuModificaDataFile\nset Form9b.Combo1 \"Third Codon Positions\"\nclick Form9b.Command2\n");
    case Change::DamagedFile:
      return "answer Yes\nmenu del\nfile " + std::string(VELMO_TEST_DATA_DIR) +
             "/session/damaged.nex\nanswer OK\nmenu leer\nexpect-message " + kDamagedMessage + "\n";
  }
  return {};
}

const char* ChangeName(Change change) {
  switch (change) {
    case Change::ExcludeSequence: return "a sequence excluded";
    case Change::GapRule: return "the gap rule of the whole file";
    case Change::RemovePositions: return "positions removed";
    case Change::DamagedFile: return "the damaged file refused";
  }
  return "";
}

// Ten seeds: the stop-codon note's order above shows in three of them.
constexpr std::uint32_t kSeeds = 10;

TEST_F(SessionOrderTest, SeededOrdersGiveTheFreshReports) {
  AllFresh();
  for (std::uint32_t seed = 1; seed <= kSeeds; ++seed) {
    std::mt19937 rng(seed);
    const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    const auto shuffled = [&pick](std::size_t n) {
      std::vector<std::size_t> v(n);
      for (std::size_t i = 0; i < n; ++i) v[i] = i;
      for (std::size_t i = n; i > 1; --i) std::swap(v[i - 1], v[pick(i)]);
      return v;
    };
    const std::size_t runs = AnalysisRuns().size();
    // Where each change comes: before the run at a position of a fixture's turn.
    std::map<std::pair<std::size_t, std::size_t>, std::vector<Change>> changes;
    for (Change c : kChanges) changes[{pick(kAnalysisFixtures), pick(runs)}].push_back(c);

    Session session;
    std::string done;  // the session so far, for the failure message
    bool differs = false;
    const std::vector<std::size_t> fixtures = shuffled(kAnalysisFixtures);
    for (std::size_t turn = 0; turn < kAnalysisFixtures && !differs; ++turn) {
      const std::size_t f = fixtures[turn];
      const std::string file = AnalysisFixtures()[f].path;
      const std::string at = "seed " + std::to_string(seed) + ", " + file;
      done += (done.empty() ? "open " : "; open ") + file;
      if (!Step(turn == 0 ? OpenFixture(f) : Reopen(f), "open", at)) break;
      const std::vector<std::size_t> order = shuffled(runs);
      for (std::size_t k = 0; k < runs && !differs; ++k) {
        for (Change c : changes[{turn, k}]) {
          done += std::string("; ") + ChangeName(c);
          const std::string tag = "seed" + std::to_string(seed) + "_change" + std::to_string(static_cast<int>(c));
          if (!Step(ChangeScript(c, f, static_cast<std::uint32_t>(rng())), tag, at + ", " + ChangeName(c))) return;
          if (c != Change::DamagedFile) {
            // One run under the change, whatever it shows, then the file as it was.
            const std::size_t under = pick(runs);
            done += ", " + AnalysisRuns()[under].name;
            (void)RunAnalysis("", AnalysisRuns()[under], f, tag + "_run");
          }
          if (!Step(c == Change::DamagedFile ? OpenFixture(f) : Reopen(f), tag + "_reopen", at + ", reopened")) return;
          done += ", reopened";
        }
        const AnalysisRun& run = AnalysisRuns()[order[k]];
        const std::string tag = "seed" + std::to_string(seed) + "_" + run.name + "_" + std::to_string(f);
        const Outcome got = RunAnalysis("", run, f, tag);
        done += ", " + run.name;
        const std::string diff = Difference(Fresh(order[k], f), got);
        if (!diff.empty()) {
          ADD_FAILURE() << "seed " << seed << ": " << Label(run, f) << " differs from its fresh session: " << diff
                        << "\nthe session: " << done;
          differs = true;
        }
      }
    }
  }
}

}  // namespace
}  // namespace velmo
