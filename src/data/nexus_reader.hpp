#pragma once
// The NEXUS reader. It reads a whole NEXUS file line by line in one pass, keeping one current
// line, looking for keywords inside it and calling small routines that move to the next useful
// line, skip bracketed comments, gather a command up to its ";", pick an option's value out of a
// command and keep the raw text of a block for writing it back later.
//
// It fills the alignment, names, counts, coding positions, genetic code, sequence sets,
// character sets, codon-preference tables, genome and chromosomal location of the file slot,
// and keeps the text of every block (lines joined with NUL) in NexusBlockText. The open road
// resets the data model before the read; the reader sets what its file declares.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/nexus_input.hpp"

namespace velmo {

// --- Working state of the reader (survives from one read to the next) ---
extern std::int16_t NexusDeclaredTaxa;
extern std::int32_t NexusDeclaredCharacters;
extern char NexusMissingSymbol;
extern char NexusGapSymbol;
extern char NexusMatchSymbol;  // '\0' when not declared
extern std::int16_t NexusRnaFlag;
extern std::int16_t NexusCodonLabelSeen[5];
extern std::int16_t NexusBlockState;  // -1 before any data block, 0 after DATA, 1 after TAXA
extern std::string NexusBadCharacter;
extern std::int32_t NexusShortRowSymbols;  // the symbols of a row that ended before NCHAR
extern std::string NexusRowName;           // the name a later interleaved block gave a taxon
extern std::int32_t NexusRowBlock;         // the interleaved block (from 1) a refusal names

inline constexpr char kNul = '\0';

// --- Entry ---
// True when the file was read; false after a failure, whose message has been shown. Every false
// result leaves the busy state off and the status panel empty; only the reader's own input is
// closed.
bool ReadNexusFile(const std::string& path, std::int16_t slot);

// --- Lines, comments, commands and errors ---
// Makes the next line with content the current line: leading blanks and tabs removed, comments
// at its start skipped (their text appended to `comments`), empty lines skipped while the file
// has more lines. At the end of the file the line may come back empty.
void ReadNexusLine(NexusInput& in, std::string& line, std::string& comments);
// From `position` (1-based), skips blanks and tabs; the text is cut to start at the first other
// character, the position becomes 1 and that character is returned ("" when none is left).
std::string SkipNexusBlanks(long& position, std::string& text);
// Skips the rest of a bracketed comment whose "[" stands just before `position` (nesting
// counted), possibly over several lines; the line becomes what follows the "]".
void SkipNexusCommentInFile(NexusInput& in, std::string& line, bool read_on_blank, std::string& raw,
                            long position, std::string& comment);
// Reads lines until one that is not empty and not all blanks (or the end of the file),
// appending NUL and each line read to `raw`.
void ReadNextFilledLine(NexusInput& in, std::string& line, std::string& raw);
// Finds `keyword` in the current line and gathers the upper-cased command text that follows it
// up to its ";"; further lines go to `block` after a NUL.
bool ReadNexusCommandText(NexusInput& in, std::string& line, std::string_view keyword, std::string& command,
                          std::string& block);
// The value given to an option inside a command text (upper-cased). Absent: "?" for MISSING, "-"
// for GAP, NUL for any other key. INTERLEAVE gives "S" (interleaved) unless it is "= NO". Blanks
// may stand on both sides of the "=".
[[nodiscard]] std::string GetNexusOption(std::string_view command, std::string_view key);
// Collects the current block up to its "END;" into `text` (from the current line on) and, with
// `keep`, stores it in NexusBlockText(slot, index). False at the end of the file without "END;".
bool StoreNexusBlockText(NexusInput& in, std::string& line, std::string_view end, std::int16_t index,
                         std::string& text, std::int16_t slot, bool keep);
// Moves to the line that holds "END;" (from the current line on); false at the end of the file.
bool SkipToNexusEnd(NexusInput& in, std::string& line, std::string_view end);
// Shows the message of a read failure (title "NEXUS", information icon), closes the reader's
// input, turns the busy state off and empties the status panel.
void ShowNexusReadError(NexusInput& in, int code, long number = 0, bool out_of_memory = false);
// The message text of a code.
[[nodiscard]] std::string NexusErrorMessage(int code, long number);

// --- Blocks (used by the walk of ReadNexusFile) ---
bool ReadNexusDataBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count);
bool ReadNexusTaxaBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count);
bool ReadNexusCharactersBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count);
bool ReadNexusLabelCommands(NexusInput& in, std::string& line, std::string& label);
bool ReadNexusCodonsBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t& block_count);
bool ReadNexusSetsBlock(NexusInput& in, std::string& line, std::int16_t slot, std::int16_t block_count);
bool ReadNexusProgramBlock(NexusInput& in, std::string& line, std::int16_t slot);
// The matrix rows; `interleave` is "S" or NUL.
bool ReadNexusMatrix(NexusInput& in, std::string& line, std::int16_t slot, const std::string& interleave);

// --- CODONS and SETS helpers ---
// Sets FileGeneticCode(slot) from a genetic-code name (upper-cased): the first row whose name
// cell (columns 2 to 4) is a prefix of it; no match shows the erroneous-name message and gives 1.
void LookupGeneticCodeName(std::int16_t slot, const std::string& name);
// The code name of a CODESET command: the text between the first "=" and the first ":".
[[nodiscard]] std::string GetNexusCodeSetName(std::string_view text);
// Reads one TAXSET / CHARSET command (the text after the keyword). False after an error that
// ends the read (shown with its code).
bool ReadNexusTaxset(NexusInput& in, const std::string& command);
bool ReadNexusCharset(NexusInput& in, const std::string& command);

// True when the text begins with the upper-case prefix, compared upper-cased.
[[nodiscard]] bool NexusBeginsWith(std::string_view text, std::string_view upper_prefix);

// A failure that ends the read with the given code (raised inside a block reader, caught by it).
struct NexusFailure {
  int code;
  long number = 0;
};

}  // namespace velmo
