#pragma once
// The commands that act on the open data file as a whole (Close, Export, Update NEXUS) and the
// File-menu output commands (Save Current Output, Print Output, Page Setup).
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

class SafeFileWriter;

// Full path of the data file that is open, kept from the successful open: Update NEXUS writes here.
extern std::string OpenDataFilePath;

// Sets the mismatch-distribution estimates (EstimatedThetaInitial, EstimatedTau,
// EstimatedThetaFinal) back to 0; installed by the report that owns them.
extern std::function<void()> ClearMismatchEstimates;

// A writer of one data-file format: writes the whole file of the included sequences.
using DataFileWriterFn = std::function<void(SafeFileWriter& out)>;
// Formats by export index: 0 FASTA, 1 MEGA, 2 NBRF, 3 NEXUS, 4 PHYLIP.
void RegisterDataFileWriter(std::int16_t format, DataFileWriterFn writer);
void UnregisterDataFileWriters();
// The writer registered for the format (empty when there is none).
[[nodiscard]] DataFileWriterFn RegisteredDataFileWriter(std::int16_t format);

void CloseDataFileCommand();
void ExportDataFile(std::int16_t format);
void UpdateNexusDataFile();
void SaveCurrentOutputCommand();
void PrintOutputCommand();
void PageSetupCommand();

}  // namespace velmo
