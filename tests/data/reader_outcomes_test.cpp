// The FASTA, NBRF/PIR and PHYLIP readers on many generated files, read and refused, against the
// outcomes recorded in reader_outcomes/golden.txt: for each file a digest of everything the read
// left behind (flag, counts, layout, names, every cell) and every host call it made (boxes,
// status, gauge, busy), in order. A faster reader must leave exactly the same. On a difference
// the test prints the file and the new outcome. VELMO_UPDATE_GOLDEN=1 rewrites the golden file
// (and fails), for a change of behaviour that is meant.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/nbrf_reader.hpp"
#include "data/phylip_reader.hpp"
#include "data/reader_fixture.hpp"
#include "support/goldens.hpp"

namespace velmo {
namespace {

using testing::Ends;
using testing::ReaderTest;

// The numeric values are part of the golden data: they seed the generator of each kind and open
// each golden line, so reordering the names changes the generated files as well as the recorded
// lines.
enum class Kind { Fasta, Nbrf, Phylip };

// Builds the text of the test files from one stream of random numbers. Each draw moves the stream
// on, so one draw added, dropped or moved changes the rest of that file and the files generated
// after it from the same object, and their recorded digests no longer match.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : gen_(seed) {}
  // Gives 0 to n - 1. With n == 0 it returns 0 without drawing, which avoids a modulo by zero and
  // leaves the stream where it was.
  std::uint32_t Below(std::uint32_t n) { return n == 0 ? 0 : gen_() % n; }
  // Takes one draw whatever the odds; Chance(15) holds for draws 0 to 14 out of 1000.
  bool Chance(std::uint32_t per_thousand) { return Below(1000) < per_thousand; }

  // One sequence of `sites` symbols, mostly plain, with the rarer symbols and now and then a byte
  // that is refused.
  std::string Sequence(std::uint32_t sites, bool first) {
    static const std::string plain = "ACGTACGTACGTacgt";
    static const std::string rare = "uUnN?-";
    static const std::string bad = "XRmwbk1*>";
    std::string s;
    for (std::uint32_t i = 0; i < sites; ++i) {
      // One draw picks the class of the symbol and a second one, where needed, the symbol. Of 1000
      // draws, 990 to 992 put a '.' into the first sequence, where it is not allowed; in later
      // sequences the same three fall through to the bad symbols, which so get five draws there
      // instead of two.
      const std::uint32_t r = Below(1000);
      if (r < 900) s += plain[Below(static_cast<std::uint32_t>(plain.size()))];
      else if (r < 960) s += rare[Below(static_cast<std::uint32_t>(rare.size()))];
      else if (r < 990) s += first ? 'A' : '.';
      else if (r < 993 && first) s += '.';
      else if (r < 995) s += bad[Below(static_cast<std::uint32_t>(bad.size()))];
      else if (r < 996) s += std::string(1, '\0');
      else if (r < 997) s += '\xc3';
      else s += 'G';
    }
    return s;
  }
  // Cuts a sequence into lines of `width` with blanks and tabs now and then.
  std::vector<std::string> Lines(const std::string& seq, std::uint32_t width) {
    std::vector<std::string> out;
    // The last piece may be shorter: 10 symbols at width 4 give pieces of 4, 4 and 2. An empty
    // sequence gives no lines at all, a case the callers handle themselves.
    for (std::size_t p = 0; p < seq.size(); p += width) {
      std::string line = seq.substr(p, width);
      // The blank is drawn before its place, the order the golden was recorded in.
      if (Chance(40)) {
        const char blank = Chance(500) ? ' ' : '\t';
        // The + 1 lets the blank also land after the last symbol, so lines with a trailing blank
        // or tab occur too.
        line.insert(Below(static_cast<std::uint32_t>(line.size()) + 1), 1, blank);
      }
      if (Chance(20)) line = "  " + line;
      out.push_back(line);
      // The extra line is empty or holds only blanks, and it may follow the last piece as well as
      // stand between two.
      if (Chance(15)) out.push_back(Chance(500) ? "" : "   ");
    }
    return out;
  }
  // The length of one sequence: mostly the alignment's, now and then one more or one less.
  std::uint32_t Length(std::uint32_t sites) {
    // The chance stands before the test of sites, so the second draw is taken even when sites is 0
    // and cannot shrink; swapping the operands would shift the stream for empty alignments.
    if (Chance(15)) return sites + 1;
    if (Chance(15) && sites > 0) return sites - 1;
    return sites;
  }
  // One file in ten gets 0 to 2 sites, six in ten get 1 to 40 and the rest 40 to 239, so empty and
  // one-site alignments are covered beside those that need several lines.
  std::uint32_t Sites() {
    const std::uint32_t r = Below(10);
    if (r == 0) return Below(3);
    if (r < 7) return 1 + Below(40);
    return 40 + Below(200);
  }
  std::uint32_t Sequences() { return Chance(100) ? 60 + Below(10) : 1 + Below(6); }

  std::string Fasta() {
    // The three values are drawn from left to right, since each declarator is evaluated in full
    // before the next.
    const std::uint32_t n = Sequences(), sites = Sites(), width = 1 + Below(70);
    std::string text;
    for (std::uint32_t q = 0; q < n; ++q) {
      // Now and then a header has blanks where its name should be.
      if (Chance(10)) text += "> \t\n";
      else text += (Chance(50) ? ">  s" : ">s") + std::to_string(q + 1) + (Chance(200) ? " some words\there\n" : "\n");
      for (const auto& line : Lines(Sequence(Length(sites), q == 0), width)) text += line + "\n";
    }
    // A last header with no sequence after it.
    if (Chance(30)) text += ">last\n";
    // Drops the final line feed, so the last line is ended by the end of the file alone.
    if (Chance(100) && !text.empty()) text.pop_back();
    return text;
  }

  std::string Nbrf() {
    const std::uint32_t n = Sequences(), sites = Sites(), width = 1 + Below(70);
    std::string text;
    for (std::uint32_t q = 0; q < n; ++q) {
      // This header lacks the semicolon and the name after the type code.
      if (Chance(10)) text += ">P1\n";
      else text += (Chance(50) ? ">DL;\ts" : ">P1;s") + std::to_string(q + 1) + "\n";
      // Without the description line, the first line of symbols stands in its place.
      if (!Chance(15)) text += Chance(200) ? "\n" : "a description\n";
      auto lines = Lines(Sequence(Length(sites), q == 0), width);
      // A sequence of length 0 has no lines, and back() on an empty vector is undefined; the empty
      // line gives the closing '*' a place.
      if (lines.empty()) lines.push_back("");
      // Some entries lack their '*', and some carry symbols after it on the same line.
      if (!Chance(40)) lines.back() += Chance(100) ? "*AC" : "*";
      for (const auto& line : lines) text += line + "\n";
      if (Chance(60)) text += "C;a comment\n";
    }
    if (Chance(30)) text += ">P1;last\n";
    if (Chance(100) && !text.empty()) text.pop_back();
    return text;
  }

  std::string Phylip() {
    std::uint32_t n = Sequences(), sites = Sites();
    // Sequences() gives either 1 to 6 or 60 to 69, so this cuts about half of the large files down
    // to 2 to 6 sequences. The second draws happen only for large counts.
    if (n > 8 && Chance(500)) n = 2 + Below(5);
    const bool interleaved = Chance(500);
    const std::uint32_t width = 1 + Below(70);
    std::string text;
    // Four headers in a hundred are wrong: no site count, a site count that is not a number, one
    // sequence too many, or one site too many. The body below is still built from the true n and
    // sites.
    const std::uint32_t r = Below(100);
    if (r == 0) text += std::to_string(n) + "\n";
    else if (r == 1) text += std::to_string(n) + " x" + std::to_string(sites) + "\n";
    else if (r == 2) text += std::to_string(n + 1) + " " + std::to_string(sites) + "\n";
    else if (r == 3) text += std::to_string(n) + " " + std::to_string(sites + 1) + "\n";
    else text += (Chance(100) ? "  " : "") + std::to_string(n) + " " + std::to_string(sites) + "\n";
    std::vector<std::string> seqs;
    // Every sequence is drawn before any layout, because an interleaved block needs a piece of
    // each of them.
    for (std::uint32_t q = 0; q < n; ++q) seqs.push_back(Sequence(Length(sites), q == 0));
    auto name = [&](std::uint32_t q) {
      std::string s = (Chance(20) ? "n." : "seq") + std::to_string(q + 1);
      // Names are padded to the ten columns of the PHYLIP name field, or now and then to eight, so
      // that symbols begin inside the field.
      s.resize(Chance(20) ? 8 : 10, ' ');
      return s;
    };
    if (Chance(30)) text += "   \n";
    if (!interleaved) {
      for (std::uint32_t q = 0; q < n; ++q) {
        const auto lines = Lines(seqs[q], width);
        text += name(q) + (lines.empty() ? "" : lines[0]) + "\n";
        for (std::size_t i = 1; i < lines.size(); ++i) text += lines[i] + "\n";
      }
    } else {
      std::size_t longest = 0;
      for (const auto& s : seqs) longest = std::max(longest, s.size());
      // The floor of 1 makes the first block, which carries the names, appear even when every
      // sequence is empty.
      for (std::size_t b = 0; b < std::max<std::size_t>(longest, 1); b += width) {
        for (std::uint32_t q = 0; q < n; ++q) {
          // A sequence that ended in an earlier block gives an empty piece; substr would throw for
          // a start beyond its end.
          const std::string part = b < seqs[q].size() ? seqs[q].substr(b, width) : "";
          text += (b == 0 ? name(q) : std::string(Chance(20) ? " " : "")) + part + "\n";
        }
        // Three blocks in ten are followed directly by the next one, without a separating line.
        if (Chance(700)) text += Chance(500) ? "\n" : "  \n";
      }
    }
    if (Chance(100) && !text.empty()) text.pop_back();
    return text;
  }

 private:
  // The standard fixes this engine's output for a given seed but not the results of the library
  // distributions, so replacing the modulo in Below with a distribution could tie the golden file
  // to one library.
  std::mt19937 gen_;
};

// FNV-1a, 64 bits.
std::uint64_t Digest(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;
  for (const char c : s) {
    // Without the cast, a byte such as 0xc3 would be sign-extended where char is signed and would
    // flip the upper bits of h as well, giving another digest there.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Everything the read left and did, with the file's path shown as "<path>".
std::string Outcome(const RecordingHost& rec, const std::string& path) {
  // The digest would otherwise depend on the folder the test file was written to.
  auto unpath = [&](std::string t) {
    for (std::size_t p; (p = t.find(path)) != std::string::npos;) t.replace(p, path.size(), "<path>");
    return t;
  };
  std::ostringstream o;
  o << "flag " << ReadErrorFlag << " sites " << NumSites << " sequences " << NumSequences << " layout "
    << FileInterleaved(1) << " width " << FileBlockWidth(1) << "\n";
  for (const HostEvent& e : rec.events) {
    o << "event " << static_cast<int>(e.kind) << " " << e.value << " [" << unpath(e.text) << "]";
    if (e.kind == HostEvent::Message)
      o << " box [" << unpath(e.message.text) << "] " << static_cast<int>(e.message.icon) << " "
        << static_cast<int>(e.message.buttons) << " " << e.message.title;
    o << "\n";
  }
  // After a refusal only the flag, the counts, the layout and the events are compared, not names
  // or cells.
  if (ReadErrorFlag == 0) {
    // Both limits are needed: the count comes from the read, and Upper() keeps the loop inside the
    // names that are stored. The matrix loops below are bounded in the same way.
    for (long q = 1; q <= NumSequences && q <= SequenceNames.Upper(); ++q) o << "name [" << SequenceNames(q).str() << "]\n";
    for (long q = 1; q <= NumSequences && q <= FileSequenceMatrix.Sequences(); ++q) {
      o << "row ";
      for (long s = 1; s <= NumSites && s <= FileSequenceMatrix.Sites(); ++s) o << FileSequenceMatrix(s, q);
      o << "\n";
    }
  }
  return o.str();
}

// Makes control bytes visible in the failure message. Its text is never digested, so its form can
// change without touching the golden file.
std::string Shown(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n\n";
    else if (c == '\t') out += "\\t";
    else if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126) out += "\\x" + std::to_string(static_cast<unsigned char>(c));
    else out += c;
  }
  return out;
}

TEST_F(ReaderTest, GeneratedFilesReadAsRecorded) {
  constexpr int kPerKind = 100;
  const std::string golden_path = std::string(VELMO_TEST_DATA_DIR "/reader_outcomes/golden.txt");
  std::vector<std::string> lines;
  for (const Kind kind : {Kind::Fasta, Kind::Nbrf, Kind::Phylip}) {
    // Each kind starts its own stream, with seeds 1000, 1001 and 1002, so a change to one kind's
    // generator leaves the files of the others as they were.
    Generator g(1000 + static_cast<std::uint32_t>(kind));
    for (int i = 0; i < kPerKind; ++i) {
      // Drawn outside the loop over line ends, so that the variants of one file hold the same text
      // and differ only in their breaks.
      const std::string text = kind == Kind::Fasta ? g.Fasta() : kind == Kind::Nbrf ? g.Nbrf() : g.Phylip();
      for (const Ends ends : testing::kAllEnds) {
        ResetProgramState();
        const std::string bytes = testing::WithEnds(text, ends);
        const std::string path = WriteFile("g.txt", bytes);
        Prepare(path);
        std::string outcome;
        {
          // A new recorder for each read keeps the events of one file out of the next outcome,
          // which is taken while the recorder still exists.
          RecordingHost rec;
          if (kind == Kind::Fasta) ReadFastaFile(path);
          if (kind == Kind::Nbrf) ReadNbrfFile(path);
          if (kind == Kind::Phylip) (void)ReadPhylipFile(path, 1);
          outcome = Outcome(rec, path);
        }
        std::ostringstream line;
        // std::hex comes after the index, so only the digest is hexadecimal: file 10 is written as
        // 10, not as a.
        line << static_cast<int>(kind) << " " << i << " " << testing::EndsName(ends) << " " << std::hex
             << Digest(outcome);
        lines.push_back(line.str());
        if (!test::UpdatingGoldens()) {
          // Read once, on the first comparison, and not at all when updating, so a missing golden
          // file does not stop its own creation.
          static std::vector<std::string> golden = [&] {
            std::vector<std::string> g;
            std::istringstream in(test::ReadGolden(golden_path));
            for (std::string l; std::getline(in, l);) g.push_back(l);
            return g;
          }();
          // Lines are matched by position alone, so the order of kinds, files and line ends must
          // stay that of the golden file.
          const std::size_t k = lines.size() - 1;
          ASSERT_LT(k, golden.size()) << "golden file too short: " << golden_path;
          ASSERT_EQ(lines.back(), golden[k]) << "file:\n" << Shown(bytes) << "\noutcome:\n" << Shown(outcome);
        }
      }
    }
  }
  if (test::UpdatingGoldens()) {
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    test::UpdateGolden(golden_path, text);
  }
}

}  // namespace
}  // namespace velmo
