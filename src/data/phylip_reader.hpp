#pragma once
// The PHYLIP reader, sequential or interleaved: a header of two numbers (sequences, sites), then
// names in columns 1 to 10 of each sequence's first line and the data. Fills NumSequences,
// NumSites, SequenceNames, FileSequenceMatrix, FileInterleaved(1) and FileBlockWidth(1).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text_file.hpp"

namespace velmo {

// 1 when the last layout test chose the interleaved layout.
extern std::int16_t PhylipInterleavedLayout;

// True when the file was read; false after a refusal (a box was shown, ReadErrorFlag is 1).
[[nodiscard]] bool ReadPhylipFile(const std::string& path, std::int16_t file_index);

// The parts of the reader, in the order the entry runs them. `in` is the reader's open file.
// Parses the header, sizes SequenceNames and FileSequenceMatrix; false after a refusal (code 3
// shown). A header that declares more sequences, sites or cells than the file has bytes is refused
// before sizing.
[[nodiscard]] bool ParsePhylipHeader(TextReader& in, std::string_view header, std::int16_t file_index);
// Sets PhylipInterleavedLayout and, interleaved, FileBlockWidth(1); closes `in`. False after a
// refusal (its box shown).
[[nodiscard]] bool DetectPhylipLayout(TextReader& in, std::int32_t sites);
// The body readers open `path` anew into `in`, with the line rule `in` had, and skip the header.
void ReadPhylipSequential(TextReader& in, std::int16_t file_index, const std::string& path);
void ReadPhylipInterleaved(TextReader& in, std::int16_t file_index, const std::string& path);
// The reader's refusal box: busy off, box, ReadErrorFlag 1, `in` closed, status emptied.
void ReportPhylipError(std::int16_t code, TextReader& in, std::string_view character, std::int32_t sequence);

}  // namespace velmo
