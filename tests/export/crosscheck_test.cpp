// The export goldens as independent readers read them (Biopython, DendroPy, EMBOSS seqret),
// recorded once by tests/data/export/crosscheck/read_goldens.py: every reader gets the written
// names, unique, and the included sequences, with the match symbols resolved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "shell/unique_labels.hpp"
#include "platform/text_file.hpp"
#include "support/goldens.hpp"

namespace velmo {
namespace {

const std::string kDir = std::string(VELMO_TEST_DATA_DIR) + "/export/";

struct Pairs {
  std::vector<std::string> names, rows, notes;
};

Pairs Recorded(const std::string& name) {
  Pairs p;
  const std::string text = ReadWholeFile(kDir + "crosscheck/results/" + name + ".tsv");
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1) {
    const std::string line = text.substr(from, at - from);
    const std::size_t tab = line.find('\t');
    if (line.substr(0, tab) == "#") {
      p.notes.push_back(line.substr(tab + 1));
      continue;
    }
    p.names.push_back(line.substr(0, tab));
    p.rows.push_back(line.substr(tab + 1));
  }
  return p;
}

// Rows compared as bases: upper case, "U" as "T", missing data ("?" or "N") as "N".
std::string Bases(std::string row) {
  for (char& c : row) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == 'U') c = 'T';
    if (c == '?') c = 'N';
  }
  return row;
}

std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  const std::string text = ReadWholeFile(path);
  std::size_t from = 0;
  while (from < text.size()) {
    std::size_t at = text.find_first_of("\r\n", from);
    if (at == std::string::npos) at = text.size();
    lines.push_back(text.substr(from, at - from));
    from = at + (text.compare(at, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::vector<std::string> GoldenLines(const std::string& file) {
  test::NoteGoldenRead(kDir + "golden/" + file);
  return Lines(kDir + "golden/" + file);
}

// The names and rows of a FASTA golden, as the program wrote them.
Pairs FastaGolden(const std::string& file) {
  Pairs p;
  for (const std::string& l : GoldenLines(file)) {
    if (!l.empty() && l[0] == '>') {
      p.names.push_back(l.substr(1, l.find(' ') - 1));
      p.rows.emplace_back();
    } else if (!p.rows.empty()) {
      p.rows.back() += l;
    }
  }
  return p;
}

// The taxon labels of a NEXUS golden as written: from TAXLABELS, or from the sequential matrix
// rows of a DATA block.
std::vector<std::string> NexusLabels(const std::string& file) {
  std::vector<std::string> labels;
  const std::vector<std::string> lines = GoldenLines(file);
  auto at = std::find(lines.begin(), lines.end(), "TAXLABELS");
  if (at != lines.end()) {
    for (++at; at != lines.end(); ++at) {
      std::string l = *at;
      const bool last = !l.empty() && l.back() == ';';
      if (last) l.pop_back();
      labels.push_back(l);
      if (last) break;
    }
    return labels;
  }
  // A sequential row starts after MATRIX or an empty line; its continuation lines hold symbols.
  for (at = std::find(lines.begin(), lines.end(), "MATRIX") + 1; at != lines.end() && *at != ";"; ++at)
    if (!at->empty() && ((at - 1)->empty() || *(at - 1) == "MATRIX")) labels.push_back(at->substr(0, at->find(' ')));
  return labels;
}

// What a NEXUS reader takes from a label: the quotes undone; in an unquoted label "_" stands for a
// blank (DendroPy follows that rule; Biopython keeps the "_").
std::vector<std::string> ReadLabels(const std::vector<std::string>& labels, bool underscoreIsBlank) {
  std::vector<std::string> out;
  for (const std::string& l : labels) {
    std::string t = UnquotedNexusLabel(l);
    if (underscoreIsBlank && t == l) std::replace(t.begin(), t.end(), '_', ' ');
    out.push_back(t);
  }
  return out;
}

void ExpectUnique(const std::vector<std::string>& names, const std::string& what) {
  std::set<std::string> seen;
  for (std::string n : names) {
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    EXPECT_TRUE(seen.insert(n).second) << what << ": " << n;
  }
}

TEST(ExportCrossCheckTest, NexusGoldensReadTheSame) {
  const Pairs fasta = FastaGolden("mixed_excluded.fas");
  for (const std::string file : {"mixed_excluded.nex", "mixed_rna_interleaved_lf.nex", "dialect_excluded.nex",
                                 "kept_blocks_excluded.nex", "data_block_excluded.nex", "dialect_updated.nex",
                                 "coding_updated.nex", "names_utf8_brackets.nex", "names_utf8_brackets_updated.nex"}) {
    const std::vector<std::string> labels = NexusLabels(file);
    for (const std::string reader : {"biopython_", "dendropy_"}) {
      const Pairs got = Recorded(reader + file);
      // Biopython 1.80 cannot resolve the CHARLABELS of a kept DATA head (the fixture's own
      // command, copied as read); DendroPy reads that file.
      if (!got.notes.empty() && got.notes[0].rfind("refused: ", 0) == 0) {
        EXPECT_EQ(reader + file, "biopython_kept_blocks_excluded.nex") << got.notes[0];
        continue;
      }
      EXPECT_EQ(got.names, ReadLabels(labels, reader == std::string("dendropy_"))) << reader << file;
      ExpectUnique(got.names, reader + file);
      if (file == "mixed_excluded.nex") {
        for (std::size_t i = 0; i < got.rows.size() && i < fasta.rows.size(); ++i)
          EXPECT_EQ(Bases(got.rows[i]), Bases(fasta.rows[i])) << reader << file << " row " << i;
      }
    }
  }
  // The sets as written: the renumbered TaxSet lines and the CharSet lines.
  const Pairs dialect = Recorded("biopython_dialect_excluded.nex");
  EXPECT_NE(std::find(dialect.notes.begin(), dialect.notes.end(), "taxset pop1 = seq_1"), dialect.notes.end());
  EXPECT_NE(std::find(dialect.notes.begin(), dialect.notes.end(), "taxset pop2 = seq_3"), dialect.notes.end());
  // The update of a file with an apostrophe in a name: both readers undo the doubling.
  for (const std::string reader : {"biopython_", "dendropy_"}) {
    const Pairs got = Recorded(reader + "coding_updated.nex");
    EXPECT_NE(std::find(got.names.begin(), got.names.end(), "5'UTR_x"), got.names.end()) << reader;
  }
  // Sets made in the program for a file that had none: both sequence sets and the character set.
  const Pairs rna = Recorded("biopython_mixed_rna_interleaved_lf.nex");
  for (const char* line : {"taxset north = D.mel_(2) Seq_1 Seq_1_2", "taxset south = ABC_2 population_A_seq_0 population_A_seq_2",
                           "charset exon = 10 11 12 13 14 15 16 17 18 19 20 30"})
    EXPECT_NE(std::find(rna.notes.begin(), rna.notes.end(), line), rna.notes.end()) << line;
}

// The names of a PHYLIP golden as written: its first 10 bytes without the padding blanks.
std::vector<std::string> PhylipGoldenNames(const std::string& file) {
  std::vector<std::string> names;
  for (const std::string& l : GoldenLines(file))
    if (l.size() > 10) {
      std::string n = l.substr(0, 10);
      n.erase(n.find_last_not_of(' ') + 1);
      names.push_back(n);
    }
  return names;
}

// The names of a MEGA golden: its "#" lines but the first.
std::vector<std::string> MegaGoldenNames(const std::string& file) {
  std::vector<std::string> names;
  for (const std::string& l : GoldenLines(file))
    if (!l.empty() && l[0] == '#' && l != "#MEGA ") names.push_back(l.substr(1));
  return names;
}

TEST(ExportCrossCheckTest, FlatGoldensReadTheSame) {
  const Pairs fasta = FastaGolden("mixed_excluded.fas");
  struct Case {
    const char* recorded;
    std::vector<std::string> names;
  };
  const std::vector<std::string> phylip = PhylipGoldenNames("mixed_excluded.phy"),
                                 mega = MegaGoldenNames("mixed_excluded.meg");
  const std::vector<Case> cases = {
      {"biopython_mixed_excluded.fas", fasta.names}, {"dendropy_mixed_excluded.fas", fasta.names},
      {"biopython_mixed_excluded.pir", fasta.names}, {"biopython_mixed_excluded.phy", phylip},
      {"dendropy_mixed_excluded.phy", phylip},        {"emboss_mixed_excluded.meg", mega},
  };
  for (const Case& c : cases) {
    const Pairs got = Recorded(c.recorded);
    EXPECT_EQ(got.names, c.names) << c.recorded;
    ExpectUnique(got.names, c.recorded);
    ASSERT_EQ(got.rows.size(), fasta.rows.size()) << c.recorded;
    for (std::size_t i = 0; i < got.rows.size(); ++i)
      EXPECT_EQ(Bases(got.rows[i]), Bases(fasta.rows[i])) << c.recorded << " row " << i;
  }
}

// Names of UTF-8 characters and of brackets: the PHYLIP names cut to 10 bytes on a character
// boundary as the relaxed readers read them, the MEGA names without their brackets as EMBOSS reads
// them, each golden's own labels; a strict PHYLIP reader counts characters and refuses the file.
TEST(ExportCrossCheckTest, NamesOfUtf8AndBracketsReadTheSame) {
  const std::vector<std::string> rows = {"ACGTACGT", "ACGAACGT", "ACGGACGT", "ACGTACGA"};
  const std::vector<std::string> phylip = PhylipGoldenNames("names_utf8_brackets.phy"),
                                 mega = MegaGoldenNames("names_utf8_brackets.meg");
  const std::string e = "\xc3\xa9";
  EXPECT_EQ(phylip, (std::vector<std::string>{"a" + e + e + e + e, "sp[1]_x", "sp[2]_x", "b"}));
  EXPECT_EQ(mega, (std::vector<std::string>{"a" + e + e + e + e + e, "sp1_x", "sp2_x", "b"}));
  for (const auto& [recorded, names] : std::vector<std::pair<std::string, std::vector<std::string>>>{
           {"biopython_names_utf8_brackets.phy", phylip},
           {"dendropy_names_utf8_brackets.phy", phylip},
           {"emboss_names_utf8_brackets.meg", mega}}) {
    const Pairs got = Recorded(recorded);
    EXPECT_EQ(got.names, names) << recorded;
    EXPECT_EQ(got.rows, rows) << recorded;
  }
  const Pairs strict = Recorded("biopython_strict_names_utf8_brackets.phy");
  EXPECT_TRUE(strict.names.empty());
  EXPECT_EQ(strict.notes, std::vector<std::string>{"refused: Sequences must all be the same length"});
}

}  // namespace
}  // namespace velmo
