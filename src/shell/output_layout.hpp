#pragma once
// The fixed pieces of every output file and printout: the banner, the title block, the
// separator of the session log, its closing line, and the column headers of the result grids in
// their saved and printed forms. Dates and times come from the program's clock.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

// " Velmo  Ver. 1.00.0" + 24 blanks + date + 2 blanks + time, and a line of "=" as long, after one
// blank. The two lines without line ends.
[[nodiscard]] std::vector<std::string> OutputBannerLines();
// The banner as one item: both lines joined by CR LF (no final line end).
[[nodiscard]] std::string OutputBannerItem();
// " " + title, then " " + as many "-" as the title has bytes.
[[nodiscard]] std::vector<std::string> TitleBlockLines(const std::string& title);
// The item that separates logged outputs: CR LF, 38 "<" and 38 ">", CR LF, CR LF.
[[nodiscard]] std::string LogSeparatorItem();
[[nodiscard]] std::string SessionClosingLine();

// The column header of the result grid of the current output (OutputKind and its options):
// zero, one or two lines. The printed form has one more leading blank on each line, and its own
// text for kind 23.
[[nodiscard]] std::vector<std::string> ResultGridHeader(bool printed);
// The header of the linkage-disequilibrium pair table for its tests (0 none, 1 Fisher, 2
// chi-square, 3 both; any other value as 0), and of the synonymous pair table (silent: coding and
// noncoding regions).
[[nodiscard]] std::string LinkageTableHeader(std::int16_t tests);
[[nodiscard]] std::string SynonymousTableHeader(bool silent);
// The header of the second grid of kind 17 (20 leading blanks saved, 21 printed).
[[nodiscard]] std::string FunctionalRegionsHeader(bool printed);
// The header of the gene-flow pair grid for its number of columns (12 or 8; none otherwise).
[[nodiscard]] std::vector<std::string> PermutationGridHeader(long columns);

}  // namespace velmo
