#pragma once
// The text pieces every NEXUS file the program writes shares: the line end of the file, the line
// writer, the TaxSet and CharSet lines of a SETS block, the FORMAT
// command, the two ruler comments over a stretch of positions, the CODESET line and the program's
// own block. The whole-file writers build on these; a file written with them reads back through
// the program's NEXUS reader and through other NEXUS readers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

class SafeFileWriter;

// The program's version as files name it.
inline constexpr std::string_view kNexusProgramVersion = "Ver. 1.00.0";

// The line end of the file slot's setting: 2 CR, 3 LF, anything else CR LF.
[[nodiscard]] std::string NexusLineEnd(std::int16_t slot);
// Appends lineEnd to text (the caller's text changes) and writes it as bytes.
void PutLine(SafeFileWriter& file, std::string& text, std::string_view lineEnd);
// Writes text and lineEnd, leaving the caller's text as it was.
void PutLineCopy(SafeFileWriter& file, std::string_view text, std::string_view lineEnd);

// The members of a set, in member order, that have a new number above 0 (newNumber indexed by
// data-file sequence number), as a range list of those numbers. Error 5 when none has one.
[[nodiscard]] std::string FormatTaxSetMembers(std::int16_t set, const Array1<std::int32_t>& newNumber);
// "   TaxSet name = members;" per set with an included member, the taxa numbered as the included
// sequences in file order; lines joined by sep, "" when no set qualifies.
[[nodiscard]] std::string FormatNexusTaxSets(std::string_view sep);
// For files made from the analysed set 1: as FormatNexusTaxSets when ChosenSet1 is 0; otherwise
// only the chosen set, its included members numbered 1, 2, ... in member order.
[[nodiscard]] std::string FormatNexusTaxSetsForGenerated(std::string_view sep);

// The places i (ascending) whose positions(i) is a site of character set `set`; positions holds,
// from index 1, the ascending alignment sites written to a file. result gets elements 1 to k (k 0:
// element 0 alone).
void FindPlacesInCharacterSet(std::int16_t set, const Array1<std::int32_t>& positions, Array1<std::int32_t>& result);
// "   CharSet name = places;" per character set with at least one place; lines joined by sep.
[[nodiscard]] std::string FormatNexusCharSetsForPositions(const Array1<std::int32_t>& positions, std::string_view sep);

// "   CharSet name = sites;" per character set, its sites as a range list; a set without a site
// is written "   CharSet name = ;" (an empty set, as NEXUS readers take it). Lines joined by sep.
[[nodiscard]] std::string FormatNexusCharSets(std::string_view sep);
// As FormatNexusCharSetsForPositions, the places mirrored in the region first by
// ReversePositionList: for the reverse complement, whose place 1 is the region's last site.
[[nodiscard]] std::string FormatNexusCharSetsReversed(const Array1<std::int32_t>& positions, std::string_view sep);
// result(n - i + 1) = RegionEnd - RegionStart + 2 - places(i), i = 1..n: an ascending list of
// places of the region stays ascending.
void ReversePositionList(const Array1<std::int32_t>& places, Array1<std::int32_t>& result);

// The body of a CODONPOSSET command for sites first..last, numbered from 1 at first: the
// noncoding list "      N:" and the lists "      1:" to "      3:" of the sites that hold each
// codon position (runs of every third site as "a-b\3"), the lists present joined by "," + sep.
// "" when the file has no coding regions.
[[nodiscard]] std::string FormatCodonPositionSets(std::string_view sep, std::int32_t first, std::int32_t last);

// A text put inside a bracketed comment: "[" and "]" become "(" and ")", since NEXUS comments
// nest and a bracket would end the comment early or swallow the rest of the file.
[[nodiscard]] std::string NexusCommentSafe(std::string text);

// "FORMAT DATATYPE=DNA  MISSING=? GAP=-[ MATCHCHAR=.][ INTERLEAVE ];" from the slot's settings.
[[nodiscard]] std::string FormatNexusFormatCommand(std::int16_t slot, bool interleaved);
// The numbering and the marking ruler comments over positions first..last, for a name column of
// width nameWidth: "[" + nameWidth + 1 blanks + one column per position + "]". A multiple of 10
// is written with its last digit in its column; digits that would overwrite the "[" are dropped.
[[nodiscard]] std::pair<std::string, std::string> FormatNexusRulerLines(long nameWidth, std::int32_t first,
                                                                         std::int32_t last);
// "   CODESET * UNTITLED = " + the NEXUS name of the genetic code + ": all;".
[[nodiscard]] std::string FormatNexusCodesetLine(std::int16_t geneticCode);
// The five lines of the program's own block for the slot's genome and chromosomal location.
[[nodiscard]] std::vector<std::string> FormatNexusProgramBlock(std::int16_t slot);
// Today's date as the files' head comments write it, "mmm d, yyyy".
[[nodiscard]] std::string NexusDateText();

}  // namespace velmo
