// The walk over the blocks of a NEXUS file, the DATA, TAXA and CHARACTERS blocks up to their
// MATRIX command, the CODONUSAGE blocks and the choice of the codon-preference tables.
#include "data/nexus_reader.hpp"

#include <memory>
#include <new>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/reader_services.hpp"
#include "data/vlm_file.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

namespace {

// Only text is raised to capitals, so upper must be given in capitals.
bool HoldsUpper(std::string_view text, std::string_view upper) { return InStr(UCase(text), upper) > 0; }

// The number of an NTAX or NCHAR value: leading digits, rounded half to even; too large a number
// fails the read (code 0).
double DeclaredNumber(const std::string& value) { return Val(value); }

// The dimensions, symbols and matrix of a DATA (with_ntax) or CHARACTERS block.
bool ReadNexusAlignmentBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count,
                             bool with_ntax) {
  // Gathers the block's head, its pieces parted by NUL characters, and is stored under the block's
  // number only once the whole head has been accepted.
  std::string kept = line;
  std::string comments;
  ReadNexusLine(in, line, comments);
  kept.push_back(kNul);
  kept += line;

  std::string command;
  if (!ReadNexusCommandText(in, line, "DIMENSIONS", command, kept)) throw NexusFailure{8};
  // A CHARACTERS block states no taxa here: it uses the NexusDeclaredTaxa left by the TAXA block,
  // which ReadNexusFile requires before it.
  if (with_ntax) {
    const std::string ntax = GetNexusOption(command, "NTAX");
    // A single NUL is the answer for an option the command does not have.
    if (ntax == std::string(1, kNul)) throw NexusFailure{2};
    NexusDeclaredTaxa = CInt(DeclaredNumber(ntax));
    if (NexusDeclaredTaxa < 1) throw NexusFailure{2};
  }
  const std::string nchar = GetNexusOption(command, "NCHAR");
  if (nchar == std::string(1, kNul)) throw NexusFailure{3};
  NexusDeclaredCharacters = CLng(DeclaredNumber(nchar));
  if (NexusDeclaredCharacters < 1) throw NexusFailure{3};

  comments.clear();
  ReadNexusLine(in, line, comments);
  kept.push_back(kNul);
  if (!comments.empty()) {
    kept += comments;
    kept.push_back(kNul);
  }
  kept += line;
  if (!ReadNexusCommandText(in, line, "FORMAT", command, kept)) throw NexusFailure{19};

  // A missing option leaves NUL as its symbol; ReadNexusFile later tests the match symbol for this
  // to turn matching off.
  NexusMissingSymbol = GetNexusOption(command, "MISSING")[0];
  NexusGapSymbol = GetNexusOption(command, "GAP")[0];
  NexusMatchSymbol = GetNexusOption(command, "MATCHCHAR")[0];
  const std::string interleave = GetNexusOption(command, "INTERLEAVE");
  const std::string datatype = GetNexusOption(command, "DATATYPE");
  // NUCLEOTIDE is DNA or RNA: read as DNA, a U standing for T as in any DNA matrix.
  if (datatype == "DNA" || datatype == "NUCLEOTIDE")
    NexusRnaFlag = 0;
  else if (datatype == "RNA")
    NexusRnaFlag = 1;
  else if (datatype == "PROTEIN")
    throw NexusFailure{9};
  else
    throw NexusFailure{10};

  // Every cell takes at least one byte of the file: a larger declaration cannot be a matrix.
  const long long cells = static_cast<long long>(NexusDeclaredTaxa) * NexusDeclaredCharacters;
  // The product is formed in 64 bits: 3,000 taxa of 1,000,000 characters make 3,000,000,000 cells,
  // more than a signed 32-bit number holds. The test has to come before the arrays are sized, so
  // that a small file with huge counts is refused before it claims the memory.
  if (cells > in.Length()) throw NexusFailure{0};
  // The matrix itself is laid out by the matrix reader once its rows are read.
  FileSequenceMatrix.Erase();
  // From here the data model is replaced: arrays and counts are set together from the same two
  // declared numbers, so they agree when the matrix reader starts.
  SequenceNames.ReDim(NexusDeclaredTaxa);
  SiteCodonPosition.ReDim(NexusDeclaredCharacters);
  NumSequences = NexusDeclaredTaxa;
  NumSites = NexusDeclaredCharacters;

  comments.clear();
  ReadNexusLine(in, line, comments);
  std::string label = line;
  if (!ReadNexusLabelCommands(in, line, label)) throw NexusFailure{6};
  kept.push_back(kNul);
  kept += label;
  // The label reader stops at a line with MATRIX anywhere in it; here the line must also begin
  // with it.
  if (!NexusBeginsWith(line, "MATRIX")) throw NexusFailure{6};

  comments.clear();
  ReadNexusLine(in, line, comments);
  auto& texts = NexusBlockText(slot);
  // Growing with ReDimPreserve keeps the texts of the blocks before.
  if (block_count > texts.Upper()) texts.ReDimPreserve(block_count);
  texts(block_count) = std::move(kept);
  NexusDataBlockIndex(slot) = block_count;
  return ReadNexusMatrix(in, line, slot, interleave);
}

// The block-mode CODONUSAGE parser of one read, kept over the file's CODONUSAGE blocks.
struct CodonUsageState {
  // Outlives the single block because ChooseCodonPreferenceTables asks it for the name of the last
  // table after the whole file is read.
  std::unique_ptr<VLMFile> parser;
  std::int32_t line_counter = 0;
  GCPrefUnPrefRef collection;
};

// The parser draws its lines from the same input as the block walk, so the walk goes on where the
// parser stopped. A later CODONUSAGE block reuses the parser with its state and line count. A
// refused line, or a refused end of the block, drops the parser and returns false, which ends the
// whole read.
bool ReadCodonUsageBlock(NexusInput& in, std::string& line, CodonUsageState& cu) {
  if (!cu.parser) cu.parser = std::make_unique<VLMFile>();
  cu.parser->changePar({[&in](std::string& l) { return in.ReadLine(l); }, [&in] { in.Close(); }}, 2, 1);
  std::string text;
  while (cu.parser->readLine(text)) {
    if (!cu.parser->lexyacc(text, cu.line_counter)) {
      cu.parser->closeFile();
      cu.parser.reset();
      return false;
    }
    ++cu.line_counter;
  }
  if (!cu.parser->final_fd()) {
    cu.parser->closeFile();
    cu.parser.reset();
    return false;
  }
  cu.collection = cu.parser->GC();
  // The parser has consumed the block's lines itself, so the caller's line is set to an end
  // command for SkipToNexusEnd to find.
  line = "end;";
  return true;
}

// The slot's genetic code must be settled before this call, because a table from the file becomes
// current only if its code equals the slot's. If the codes differ, the user is told and the
// collection's default table is taken instead.
void ChooseCodonPreferenceTables(std::int16_t slot, const CodonUsageState& cu, bool codonusage_read) {
  if (!codonusage_read) {
    CodonPreferenceTables = std::make_shared<GCPrefUnPref>();
    CurrentCodonPreferenceTable = CodonPreferenceTables->defaultTable();
    return;
  }
  std::int16_t id = 0;
  CodPrefUnPrefRef table;
  // Looks up the table named last in the file; a result of 1 means that table was filled in.
  if (cu.collection->CodPrefUnPref(id, cu.parser->nameLastTable(), table, false) == 1) {
    if (table->GC() == FileGeneticCode(slot)) {
      CurrentCodonPreferenceTable = table;
    } else {
      MsgBox("The Genetic Code defined does not agree with the Codon Preference Table!", MsgButtons::OK,
             MsgIcon::Critical, "Velmo");
      CurrentCodonPreferenceTable = cu.collection->defaultTable();
    }
    cu.collection->copiar(CodonPreferenceTables, false);
  } else {
    // The copy must come first here, since the default table is then taken from
    // CodonPreferenceTables.
    cu.collection->copiar(CodonPreferenceTables, false);
    CurrentCodonPreferenceTable = CodonPreferenceTables->defaultTable();
  }
}

void TellBlockPassedOver(const std::string& name) {
  MsgBox("The " + name +
             " block stands between the TAXA and CHARACTERS blocks and was not read: its settings are not used.",
         MsgButtons::OK, MsgIcon::Information, "NEXUS");
}

}  // namespace

bool ReadNexusDataBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count) {
  return ReadNexusAlignmentBlock(in, line, slot, block_count, true);
}

bool ReadNexusCharactersBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count) {
  return ReadNexusAlignmentBlock(in, line, slot, block_count, false);
}

bool ReadNexusTaxaBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count) {
  std::string kept = line;
  kept.push_back(kNul);
  std::string comments;
  ReadNexusLine(in, line, comments);
  std::string command;
  // The command's lines are gathered apart from kept, because the current line must not enter the
  // block text twice.
  std::string scratch = line;
  if (!ReadNexusCommandText(in, line, "DIMENSIONS", command, scratch)) throw NexusFailure{8};
  // The lines the command ran over, all but the current one, which the block text takes next.
  const std::size_t last = scratch.rfind(kNul);
  // If scratch holds A, NUL, B, the NUL is at index 1, so A and its NUL are moved over and B is
  // left for StoreNexusBlockText. A command on one line has no NUL and adds nothing.
  if (last != std::string::npos) kept.append(scratch, 0, last + 1);
  // Reads on to the end of the block before NTAX is examined; command already holds the text
  // needed for that.
  if (!StoreNexusBlockText(in, line, "END;", block_count, kept, slot, true)) throw NexusFailure{2};
  const std::string ntax = GetNexusOption(command, "NTAX");
  if (ntax == std::string(1, kNul)) throw NexusFailure{2};
  NexusDeclaredTaxa = CInt(DeclaredNumber(ntax));
  if (NexusDeclaredTaxa < 1) throw NexusFailure{2};
  return true;
}

// The caller puts the current line into label beforehand; each further line is added after a NUL.
// On success line is the one holding MATRIX, already part of label. If the current line has it,
// nothing is read; if the input ends first, the result is false.
bool ReadNexusLabelCommands(NexusInput& in, std::string& line, std::string& label) {
  while (!HoldsUpper(line, "MATRIX")) {
    if (in.AtEnd()) return false;
    line = in.LineInput();
    label.push_back(kNul);
    label += line;
    long pos = 1;
    SkipNexusBlanks(pos, line);
  }
  return true;
}

// Walks the blocks in file order and returns false for a refused file. A refusal comes either as
// an exception, which is turned into a message here, or as a false result from a block reader, for
// which no message is added. Both ways meet after the catch clauses, where the input is closed.
bool ReadNexusFile(const std::string& path, std::int16_t slot) {
  // These globals describe a faulty row; clearing them keeps details of an earlier read out of
  // this one.
  NexusBadCharacter.clear();
  NexusShortRowSymbols = 0;
  NexusRowName.clear();
  NexusRowBlock = 0;
  NexusInput in;
  bool result = true;
  std::int16_t count = 0;
  bool characters_read = false, codons_read = false, codonusage_read = false, data_read = false;
  // Declared after the input because its parser holds callbacks that refer to it: locals are
  // destroyed in reverse order, so the parser goes first.
  CodonUsageState cu;
  try {
    if (!in.Open(path)) throw NexusFailure{0};
    auto& texts = NexusBlockText(slot);
    if (texts.Upper() < 10) texts.ReDimPreserve(10);
    long capacity = texts.Upper();
    NexusTaxaBlockIndex(slot) = -1;

    std::string line, comments;
    ReadNexusLine(in, line, comments);
    if (!NexusBeginsWith(line, "#NEXUS")) throw NexusFailure{1};
    int gauge = 1;
    host().SetGauge(gauge);

    comments.clear();
    ReadNexusLine(in, line, comments);
    // The state is -1 until an alignment block begins, then 0 for DATA or 1 for TAXA with
    // CHARACTERS.
    NexusBlockState = -1;
    // At the top of each round line must hold the next block's BEGIN command; the end of the loop
    // body reads it.
    while (result && !in.AtEnd()) {
      if (!NexusBeginsWith(line, "BEGIN")) throw NexusFailure{7};
      std::string name = line.size() > 5 ? line.substr(5) : std::string();
      long pos = 1;
      SkipNexusBlanks(pos, name);
      bool counted = true;
      if (NexusBeginsWith(name, "DATA")) {
        // DATA must be the first counted block. Program and CODONUSAGE blocks that are read do not
        // raise count, so they may stand before it.
        if (count != 0 || NexusBlockState != -1) throw NexusFailure{71};
        NexusBlockState = 0;
        result = ReadNexusDataBlock(in, line, slot, count);
        data_read = true;
      } else if (NexusBeginsWith(name, "TAXA")) {
        if (count != 0 || NexusBlockState != -1) throw NexusFailure{72};
        NexusBlockState = 1;
        result = ReadNexusTaxaBlock(in, line, slot, count);
        NexusTaxaBlockIndex(slot) = count;
      } else if (NexusBeginsWith(name, "CHARACTERS")) {
        if (count < 1 || NexusBlockState != 1) throw NexusFailure{73};
        characters_read = true;
        result = ReadNexusCharactersBlock(in, line, slot, count);
        data_read = true;
      } else if (NexusBeginsWith(name, "CODONS") || NexusBeginsWith(name, "SETS")) {
        const bool codons = NexusBeginsWith(name, "CODONS");
        // Codon and set definitions refer to sites, so they are read only once a matrix has been:
        // after DATA, or after TAXA and CHARACTERS.
        if (NexusBlockState == 0 || (NexusBlockState == 1 && characters_read)) {
          if (codons) {
            result = ReadNexusCodonsBlock(in, line, slot, count);
            codons_read = true;
          } else {
            result = ReadNexusSetsBlock(in, line, slot, count);
            FileHasSetsBlock = 1;
          }
        } else if (NexusBlockState == 1) {
          // Between TAXA and CHARACTERS: passed over without a block number or kept text, and
          // the user is told.
          TellBlockPassedOver(codons ? "CODONS" : "SETS");
          counted = false;
        }
        // Before any data block it is passed over and counted, so a DATA or TAXA block after
        // it is no longer the first block.
      } else if (NexusBeginsWith(name, "VELMO")) {
        result = ReadNexusProgramBlock(in, line, slot);
        counted = false;
      } else if (NexusBeginsWith(name, "CODONUSAGE")) {
        // The CODONS test above does not catch this name, as the two differ at the sixth letter.
        result = ReadCodonUsageBlock(in, line, cu);
        if (result) {
          codonusage_read = true;
          counted = false;
        }
      } else {
        std::string text;
        // A block of any other name is not interpreted, but its text is kept under its number.
        if (!StoreNexusBlockText(in, line, "END;", count, text, slot, true)) throw NexusFailure{0};
      }
      if (counted) {
        ++count;
        // Keeps the next block's number below the upper bound: with a bound of 10, the tenth
        // counted block raises count to 10 and the bound to 15.
        if (count >= capacity) {
          texts.ReDimPreserve(capacity + 5);
          capacity = texts.Upper();
        }
      }
      if (!result) break;
      if (!in.AtEnd()) SkipToNexusEnd(in, line, "END;");
      if (!in.AtEnd()) {
        comments.clear();
        ReadNexusLine(in, line, comments);
      }
    }
    if (result && !data_read) throw NexusFailure{7};
    if (result) {
      // Without a CODONS block the slot gets these defaults, and they must be in place before the
      // codon tables are compared with the genetic code.
      if (!codons_read) {
        FileCodingRegionsDefined(slot) = -1;
        FileGeneticCode(slot) = 1;
      }
      ChooseCodonPreferenceTables(slot, cu, codonusage_read);
    }
  } catch (const NexusFailure& f) {
    ShowNexusReadError(in, f.code, f.number);
    result = false;
  } catch (const std::bad_alloc&) {
    // This clause must stand before the std::exception one, which would otherwise catch bad_alloc
    // as well.
    ShowNexusReadError(in, 0, 0, true);
    result = false;
  } catch (const std::exception& e) {
    const int number = ErrorNumberOf(e);
    ShowNexusReadError(in, number == kErrNexusNulByte ? 7 : 0, 0, number == kErrOutOfMemory);
    result = false;
  }
  // Also runs after a refusal; if no block was counted the index is -1.
  NexusLastBlockIndex(slot) = static_cast<std::int16_t>(count - 1);
  in.Close();
  if (!result) {
    // Whatever message came before (the parser's own, say), a refused file leaves no busy state.
    SetBusyIndicator(0);
    host().SetStatusText("");
    return false;
  }
  // The slot takes over the symbols only here, past the refusal check.
  FileGapChar(slot) = std::string(1, NexusGapSymbol);
  FileMissingChar(slot) = std::string(1, NexusMissingSymbol);
  // Without MATCHCHAR matching is off, yet the slot still gets a full stop as its symbol.
  if (NexusMatchSymbol == kNul) {
    FileUseMatchChar(slot) = 0;
    FileMatchChar(slot) = ".";
  } else {
    FileMatchChar(slot) = std::string(1, NexusMatchSymbol);
    FileUseMatchChar(slot) = 1;
  }
  FileIsRna(slot) = NexusRnaFlag;
  // Stores 1 for a file with a DATA block and 2 for one with TAXA and CHARACTERS.
  FileNexusLayout(slot) = static_cast<std::int16_t>(NexusBlockState + 1);
  host().SetGauge(100);
  return true;
}

}  // namespace velmo
