// Files written by independent programs read back to the alignment they were written from.
// crosscheck/make_files.py wrote them with Biopython 1.80 and EMBOSS 6.6.0.0 seqret (commands in
// crosscheck/commands.txt); crosscheck/dendropy_pairwise.py gave DendroPy's value below.
#include <fstream>
#include <sstream>

#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/nbrf_reader.hpp"
#include "data/phylip_reader.hpp"
#include "data/reader_fixture.hpp"
#include "data/site_classes.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {
namespace {

using testing::Ends;
using testing::ReaderTest;

const std::string kDir = std::string(VELMO_TEST_DATA_DIR) + "/crosscheck/";

struct Source {
  std::vector<std::string> names, sequences;
};

// source.txt: a name, a tab and the sequence per line, as the tools were given them. The cells
// after the readers' rules: upper case, N and ? both "?".
Source LoadSource() {
  Source s;
  std::ifstream in(kDir + "source.txt");
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    s.names.push_back(line.substr(0, tab));
    std::string seq = line.substr(tab + 1);
    for (char& c : seq) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      if (c == 'N') c = '?';
    }
    s.sequences.push_back(seq);
  }
  return s;
}

enum class Reader { Fasta, Nbrf, Phylip };

void Read(Reader r, const std::string& path) {
  if (r == Reader::Fasta) ReadFastaFile(path);
  if (r == Reader::Nbrf) ReadNbrfFile(path);
  if (r == Reader::Phylip) (void)ReadPhylipFile(path, 1);
}

TEST_F(ReaderTest, FilesOfBiopythonAndSeqretReadBack) {
  const Source source = LoadSource();
  ASSERT_EQ(source.sequences.size(), 10u);
  struct {
    const char* file;
    Reader reader;
    int interleaved, width;
  } files[] = {
      {"bio.fas", Reader::Fasta, 0, 60},
      {"bio-interleaved.phy", Reader::Phylip, 1, 50},
      {"bio-sequential.phy", Reader::Phylip, 0, 60},
      {"bio.pir", Reader::Nbrf, 0, 60},
      {"seqret.fas", Reader::Fasta, 0, 60},
      {"seqret-interleaved.phy", Reader::Phylip, 1, 50},
      {"seqret-sequential.phy", Reader::Phylip, 0, 60},
  };
  for (const auto& f : files) {
    std::ifstream in(kDir + f.file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    for (const Ends ends : {Ends::Lf, Ends::CrLf}) {
      SCOPED_TRACE(std::string(f.file) + " / " + testing::EndsName(ends));
      const auto s = ReadFixture(f.file, bytes.str(), ends, [&](const std::string& p) { Read(f.reader, p); });
      // seqret's sequential file indents its continuation lines by ten blanks (kept in the CR LF
      // twin, dropped from the LF one): both read as sequential.
      std::vector<std::string> names;
      for (const auto& n : source.names) names.push_back(f.reader == Reader::Phylip ? n.substr(0, 10) : n);
      testing::ExpectRead(s, source.sequences, names, f.interleaved, f.width);
      EXPECT_EQ(s.count, 10);
      EXPECT_EQ(s.sites, 250);
    }
  }
}

// DendroPy 4.5.2, dendropy.calculate.popgenstat.average_number_of_pairwise_differences(
// dendropy.DnaCharacterMatrix.get(path='pairwise.fas', schema='fasta')) = 20.939393939393938
// (crosscheck/pairwise.txt). The sum of the per-site diversity is the same quantity.
TEST_F(ReaderTest, DiversitySumMatchesDendroPy) {
  const std::string path = kDir + "pairwise.fas";
  Prepare(path);
  ReadFastaFile(path);
  ASSERT_EQ(ReadErrorFlag, 0);
  ClassifySites();
  SiteDiversity.ReDim(NumSites);
  ComputeSiteDiversity();
  double sum = 0;
  for (long s = 1; s <= NumSites; ++s) sum += SiteDiversity(s);
  EXPECT_NEAR(sum, 20.939393939393938, 1e-9);
}

}  // namespace
}  // namespace velmo
