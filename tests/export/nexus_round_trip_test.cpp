// NEXUS files read, written and read again, for CR LF, CR and LF files: the kept blocks come
// back as read (the DATA or CHARACTERS head with its FORMAT and NTAX brought up to date), and so
// do the alignment, the settings and the sets. The writer changes nothing in the data model.
#include <gtest/gtest.h>

#include <map>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/nexus_fixture.hpp"
#include "data/nexus_reader.hpp"
#include "data/sequence_sets.hpp"
#include "export/kept_blocks.hpp"
#include "export/nexus_writer.hpp"
#include "platform/recording_host.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

using testing::TempFolder;

// The codon-preference tables a NEXUS file carries: the current one and each with the File flag,
// by name, genetic code and codon states.
std::string TablesImage() {
  std::string s;
  const auto add = [&s](const std::string& t) { s += t + "\n"; };
  const auto table = [&](const CodPrefUnPref& t) {
    s += t.name() + " code " + std::to_string(t.GC()) + (t.File() ? " file:" : ":");
    const Array1<std::int16_t> states = t.GetStatesArray();
    for (long c = 1; c <= states.Upper(); ++c) s += ' ' + std::to_string(states[c]);
    add("");
  };
  add("current table");
  if (CurrentCodonPreferenceTable) table(*CurrentCodonPreferenceTable);
  add("file tables");
  if (CodonPreferenceTables)
    for (std::int16_t k = 1; k <= CodonPreferenceTables->numGC(); ++k)
      if (const CodPrefUnPrefRef t = CodonPreferenceTables->GiveMeTables(k); t && t->File()) table(*t);
  return s;
}

// What a read leaves that the writer reads, as one comparable text.
std::string ModelImage() {
  std::string s;
  const auto add = [&s](const std::string& t) { s += t + "\n"; };
  add(std::to_string(NumSequences) + " " + std::to_string(NumSites));
  for (std::int32_t i = 1; i <= NumSequences; ++i) {
    std::string row;
    for (std::int32_t j = 1; j <= NumSites; ++j) row.push_back(SequenceMatrix(j, i));
    add(RTrim(SequenceNames[i].str()) + " " + row);
  }
  for (std::int32_t j = 1; j <= NumSites; ++j) s += std::to_string(SiteCodonPosition[j]);
  add("");
  for (const auto* a : {&FileInterleaved, &FileUseMatchChar, &FileNexusLayout, &FileLineEnding, &FileIsRna,
                        &FileHaploid, &FileChromosomalLocation, &FileGeneticCode, &FileCodingRegionsDefined})
    s += std::to_string((*a)[1]) + " ";
  add(std::to_string(FileBlockWidth[1]) + FileGapChar[1].str() + FileMissingChar[1].str() + FileMatchChar[1].str());
  for (long k = 1; k <= SequenceSets.Upper(); ++k) {
    s += SequenceSets[k].nombre() + ":";
    for (std::int32_t m = 1; m <= SequenceSets[k].max(); ++m) s += ' ' + std::to_string(SequenceSets[k].secuencia(m));
    add("");
  }
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    s += DomainSets[k].Name + ":";
    for (long m = 1; m <= DomainSets[k].Sites.Upper(); ++m) s += ' ' + std::to_string(DomainSets[k].Sites[m]);
    add("");
  }
  s += TablesImage();
  for (long k = 0; k <= NexusLastBlockIndex[1]; ++k) add(NexusBlockText[1][k]);
  add(std::to_string(NexusDataBlockIndex[1]) + " " + std::to_string(NexusTaxaBlockIndex[1]) + " " +
      std::to_string(FileHasSetsBlock));
  return s;
}

class NexusRoundTripTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetProgramState(); }
  // Reads bytes as the open road does, every sequence included.
  void Read(const std::string& bytes) {
    const std::string path = dir_.Write("in.nex", bytes);
    testing::StartRead(path);
    DataFileShortName = path;
    ASSERT_TRUE(ReadNexusFile(path, 1)) << (host_.Messages().empty() ? "" : host_.Messages().back().text);
    FileNumSequences = static_cast<std::int16_t>(NumSequences);
    SequenceMatrix = FileSequenceMatrix;
    FileSequenceNames = SequenceNames;
    SequenceIncluded.ReDim(FileNumSequences);
    for (long i = 1; i <= FileNumSequences; ++i) SequenceIncluded[i] = true;
  }
  std::string Write() {
    const std::string path = dir_.Path() + "/out.nex";
    SafeFileWriter out;
    out.Open(path);
    WriteNexusFile(out, 1);
    out.Commit();
    return ReadWholeFile(path);
  }
  // The kept entries by block name, the data head and the CODONS entries aside.
  static std::map<std::string, std::string> Kept() {
    std::map<std::string, std::string> kept;
    for (long k = 0; k <= NexusLastBlockIndex[1]; ++k) {
      const std::string& t = NexusBlockText[1][k];
      const std::string name = KeptBlockName(t);
      if (k == NexusDataBlockIndex[1] || k == NexusTaxaBlockIndex[1] || name == "CODONS" || name.empty()) continue;
      kept[name] = t;
    }
    return kept;
  }
  RecordingHost host_;
  TempFolder dir_;
};

// Each line without its leading blanks, empty lines dropped: what the reader keeps of LF files.
std::string Unindented(const std::string& kept) {
  std::string out;
  std::size_t from = 0;
  while (from <= kept.size()) {
    std::size_t at = kept.find('\0', from);
    if (at == std::string::npos) at = kept.size();
    std::string line = kept.substr(from, at - from);
    line.erase(0, line.find_first_not_of(' '));
    if (!line.empty()) out += (out.empty() ? "" : std::string(1, '\0')) + line;
    from = at + 1;
  }
  return out;
}

TEST_F(NexusRoundTripTest, KeptBlocksAndSettingsComeBack) {
  for (const char* fixture : {"kept_blocks.nex", "dialect.nex"}) {
    const std::string source = ReadWholeFile(std::string(VELMO_TEST_DATA_DIR "/nexus/") + fixture);
    std::map<std::string, std::string> crlf_kept;
    for (const char* eol : {"\r\n", "\r", "\n"}) {
      SCOPED_TRACE(std::string(fixture) + " eol " + std::to_string(static_cast<int>(eol[0])) +
                   std::to_string(eol[1] ? static_cast<int>(eol[1]) : 0));
      std::string text;
      for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '\r' && i + 1 < source.size() && source[i + 1] == '\n') continue;
        text += source[i] == '\n' || source[i] == '\r' ? std::string(eol) : std::string(1, source[i]);
      }
      Read(text);
      const std::int16_t eolCode = std::string(eol) == "\r" ? 2 : std::string(eol) == "\n" ? 3 : 1;
      FileLineEnding[1] = eolCode;
      const std::map<std::string, std::string> first = Kept();
      const std::string head = RewrittenNexusDataHead(1, FileInterleaved[1] == 1 && FileBlockWidth[1] < NumSites);
      const std::string before = ModelImage();
      const std::string tables = TablesImage();
      const std::string written = Write();
      EXPECT_EQ(ModelImage(), before) << "the writer changed the data model";
      if (eolCode != 2) { EXPECT_EQ(written.find(eolCode == 3 ? "\r" : "\r\r"), std::string::npos); }
      Read(written);
      FileLineEnding[1] = eolCode;
      EXPECT_EQ(Kept(), first);
      EXPECT_EQ(TablesImage(), tables);
      EXPECT_EQ(NexusBlockText[1][NexusDataBlockIndex[1]], head);
      // A second write is the first: the dialect is a fixed point.
      EXPECT_EQ(Write(), written);
      if (eolCode == 1) crlf_kept = first;
      if (eolCode == 3) {
        for (const auto& [name, text] : crlf_kept)  // the SETS head is kept as read
          EXPECT_EQ(first.at(name), name == "SETS" ? text : Unindented(text)) << name;
      }
    }
  }
}

TEST_F(NexusRoundTripTest, SettingsSetsAndCodingComeBack) {
  Read(ReadWholeFile(std::string(VELMO_TEST_DATA_DIR "/nexus/dialect.nex")));
  // Change what the reader took, so that the file read back must carry it.
  FileIsRna[1] = 1;
  FileBlockWidth[1] = 7;
  FileLineEnding[1] = 3;
  const std::string image = ModelImage();
  // The file's two tables, each with the File flag, are part of what must come back.
  ASSERT_NE(image.find("myNuclear code "), std::string::npos) << image;
  ASSERT_NE(image.find("myMito code "), std::string::npos) << image;
  const std::string written = Write();
  Read(written);
  // The reader takes no line-end setting from the file: the one chosen stays the user's.
  EXPECT_EQ(FileLineEnding[1], 1);
  FileLineEnding[1] = 3;
  const std::string back = ModelImage();
  // The kept texts differ as the round trip above shows: compare the rest.
  const auto model = [](const std::string& s) { return s.substr(0, s.find("BEGIN")); };
  EXPECT_EQ(model(back), model(image));
}

}  // namespace
}  // namespace velmo
