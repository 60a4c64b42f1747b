#pragma once
// The MEGA reader. A MEGA file does not tell its layout or its symbols: the MEGA reading dialog
// asks for them at each open, and the open road hands them to the reader. Entries begin with "#"
// in column 1 (the name runs to the first blank or tab, cut to 20 characters); lines before the
// first entry are skipped; blanks, tabs, empty lines and comments in double quotes are skipped
// anywhere in the data.
//
// Sequential: one entry per sequence. Interleaved: blocks of entries, one per sequence in the
// order of the first block, which ends where the first name comes again; every entry of a later
// block must carry the name of the first block's entry at its position, and every cell must be
// filled (a missing or short entry is refused with code 30).
//
// The readers fill FileSequenceMatrix, SequenceNames, NumSites, NumSequences, FileInterleaved and
// FileBlockWidth of slot 1, or show their refusal and leave ReadErrorFlag 1. No entry at all
// leaves NumSequences 0 without a message (the open road reports it). The file is closed on
// every return.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_file.hpp"

namespace velmo {

// The symbols chosen in the dialog, one character each as typed (the reader compares them
// upper-cased).
struct MegaSymbols {
  char gap = '-';
  char missing = '?';
  char match = '.';
};

// `file` is open and positioned after the file's first line.
void ReadMegaSequentialData(TextReader& file, const MegaSymbols& symbols);
void ReadMegaInterleavedData(TextReader& file, const MegaSymbols& symbols);

// Opens a MEGA file with the line rule that keeps every line, skips its first line and reads it
// with the layout chosen (0 sequential, 1 interleaved). A file that cannot be opened shows
// "Bad or unknown file format".
void ReadMegaFile(const std::string& path, std::int16_t layout, const MegaSymbols& symbols);

// The key filter of the dialog's symbol boxes: whether a typed character is taken into a box,
// given the contents of the two other boxes. Refused: Enter, Backspace and every code outside 33
// to 126, letters other than N and n, "#", "*", the double quote, and a character equal to the
// content of another box.
[[nodiscard]] bool MegaSymbolKeyAccepted(int key, std::string_view other1, std::string_view other2);
// The check of OK: every box holds one character that the key filter would have taken (pasted
// text goes through the same rule).
[[nodiscard]] bool MegaSymbolsComplete(std::string_view gap, std::string_view match, std::string_view missing);

}  // namespace velmo
