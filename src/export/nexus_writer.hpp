#pragma once
// The NEXUS file of the open alignment, as the export and the in-place update write it: the
// included sequences, the file's settings, sets, coding map and genetic code, the
// codon-preference tables, genome and location, and the blocks kept from a NEXUS file read, each
// in its place.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

class SafeFileWriter;

// The taxon labels of the included sequences (element 0 unused), made unique in the file.
[[nodiscard]] std::vector<std::string> NexusTaxonLabels();
void WriteNexusFile(SafeFileWriter& file, std::int16_t slot);
// The FORMAT command (or the kept head brought up to date), MATRIX, the rows, ";", "END;" and an
// empty line. Sequential rows break after every 70 sites; interleaved blocks carry their rulers.
void WriteNexusMatrix(SafeFileWriter& file, std::int16_t slot, std::int32_t ntax, std::int32_t nchar,
                      const std::vector<std::string>& names, const std::string& lineEnd);

}  // namespace velmo
