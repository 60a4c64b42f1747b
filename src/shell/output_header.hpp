#pragma once
// The standard header of the text reports, the lists of the sequences used, a wrapped list of
// numbers, sequence names for the MEGA and NEXUS writers, and small texts from paths and names.
// Texts are bytes: every character rule below applies to single bytes, so a UTF-8 character
// counts as its bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/array.hpp"

namespace velmo {

// The header of a report over the analysed set and the selected region; totalSites is the
// caller's count of net sites of the region. Starts with an empty line; every line ends in CR LF.
[[nodiscard]] std::string FormatOutputHeader(std::int32_t totalSites);
// Runs of consecutive included file sequences, each after one blank ("" when none is included).
[[nodiscard]] std::string FormatIncludedSequenceRanges();
// The included members of a set (file numbers in member order) as a range list. The set needs at
// least one included member (error 5 otherwise); a set number out of range raises error 9.
[[nodiscard]] std::string FormatIncludedSetRanges(std::int16_t set);
// Each number followed by a blank; with more than 4 numbers the text starts with CR LF and 13
// blanks, and the same break comes before the 14th, 28th, 42nd ... number. Always ends in CR LF.
[[nodiscard]] std::string FormatNumberList(const Array1<std::int32_t>& values);

// The name of the data file (with its extension) from the caption of Window-menu entry `index`;
// only entry 0 exists (any other index gives an empty text). A caption without a separator is
// taken whole.
[[nodiscard]] std::string GetDataFileTitle(std::int16_t index);
// The part of a path after its last separator; a text without one is returned whole.
[[nodiscard]] std::string GetFileNameFromPath(std::string_view path);
// The file name of a path with every byte that cannot stand in a plain file name (tab, blank,
// quotes, brackets, punctuation, 127 and above) replaced by "_".
[[nodiscard]] std::string MakeSafeFileName(std::string_view path);
[[nodiscard]] std::string ReplaceUnderscoresWithSpaces(std::string_view text);
// Mode 0: name for a MEGA file; mode 2: name for a NEXUS file (quoted when needed); any other
// mode, and any empty result, gives "Seq_XXX".
[[nodiscard]] std::string MakeExportSequenceName(std::int16_t mode, std::string_view name);

}  // namespace velmo
