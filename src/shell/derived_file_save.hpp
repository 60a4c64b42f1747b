#pragma once
// The save road of every derived data file: the notice when the analysed set is not the whole
// file, the save dialog, the busy state and "Saving...", and a replace-write, so that the file
// chosen is either the complete new file or, after an error, left as it was ("Error in saving
// file"); no partial or temporary file stays behind.
#include <functional>
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

class SafeFileWriter;

// What a kind of file gives the road.
struct DerivedFileKind {
  std::string notice;     // between the two counts: " sequences. Velmo will generate a Data File with "
  std::string title;      // before the data file's name: "Save Polymorphic Sites from File:  "
  std::string file_name;  // "*.nex"
  std::string filter;     // "NEXUS Format (*.nex) |*.nex|All Files (*.*)|*.*"
};

enum class DerivedSaveResult { Cancelled, Written, Failed };

// The road with `write` as the writer. Cancel at the notice or the dialog writes nothing and shows
// nothing. The busy state ends off and the status shows the analysis name. Running out of memory
// while writing is not a save error: the file is left as it was and the error goes on to the
// caller.
DerivedSaveResult SaveDerivedFile(const DerivedFileKind& kind, const std::function<void(SafeFileWriter&)>& write);

// The names of set-1 rows 1..n as NEXUS taxon labels (without their trailing blanks; index 0
// unused).
[[nodiscard]] std::vector<std::string> Set1TaxonLabels(std::int32_t n);
// The same labels made unique in one file as the exported NEXUS file's are: equal names, and the
// "Seq_XXX" of empty ones, are told apart ("_2", "_3", ...).
[[nodiscard]] std::vector<std::string> UniqueSet1TaxonLabels(std::int32_t n);

// Called once the writer has written the whole file, before it replaces the chosen one, so that a
// test can make the writing fail there; empty in the program.
extern std::function<void()> DerivedSaveProbe;

}  // namespace velmo
