#pragma once
// The names of the genetic codes: per code (row 1 to GeneticCodeCount; row 0 repeats code 1) the
// display name (column 1) and the three further names a NEXUS or codon-table file may give for it
// (columns 2 to 4). Column 0 is not used. The data model's start-up fills the table
// (InitGeneticCodeNames), and its state reset fills it again.
#include <cstdint>
#include <string>

#include "platform/array.hpp"

namespace velmo {

// Indexed (row, column): rows 0 to 10, columns 0 to 4.
extern SiteMatrix<std::string> GeneticCodeNames;
extern std::int16_t GeneticCodeCount;

// The display name of code `code`, "" for a code outside 1 to the table's last row.
[[nodiscard]] std::string GeneticCodeNameOf(std::int16_t code);

}  // namespace velmo
