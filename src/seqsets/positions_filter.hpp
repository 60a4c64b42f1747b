#pragma once
// The positions filter: inside the selected region, keep only the positions of one kind (coding,
// noncoding, one codon position or one degeneracy class) of the analysed set 1, with a rule for
// positions with alignment gaps, and either write them to a new NEXUS file or remove every other
// position from the data in memory.
//
// The selection classifies each codon of the region by the degeneracy of its three positions
// over the sequences of set 1 and leaves, per site, a code in FilterSiteCodes: 1 for a kept site.
// The removal builds the whole reduced data model aside and commits it at once, so that a failure
// on the way leaves the data as it was.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

// Kinds of positions (AnalysisOptionB).
enum FilterKind : std::int16_t {
  kFilterCoding = 0,
  kFilterNoncoding = 1,
  kFilterFirst = 2,
  kFilterSecond = 3,
  kFilterThird = 4,
  kFilterZeroFold = 5,
  kFilterTwoFold = 6,
  kFilterFourFold = 7,
};
// Gap options (AnalysisOptionA).
enum FilterGapOption : std::int16_t {
  kGapsExcluded = 1,
  kGapsIfPolymorphic = 2,
  kGapsIncluded = 3,
};

// "Coding Positions" ... "Four-fold Degenerate Positions"; "" outside 0 to 7.
[[nodiscard]] std::string_view FilterKindName(std::int16_t kind);
// The dialog's texts of the gap options 1 to 3 ("excluded", "included if there is a
// polymorphism", "included"), as the file comment ends them.
[[nodiscard]] std::string_view FilterGapOptionText(std::int16_t option);

// Per codon index 1 to 64, the three digits of the filter ("0", "2", "3", "4": how many of the
// three other bases at that position keep the amino acid, a stop counting as one class).
extern Array1<FixedText<3>> FilterCodonDegeneracyCodes;
// Per site 0 to NumSites: the class code of each classified codon position, then 1 on every kept
// site (class codes never take the value 1).
extern Array1<std::int32_t> FilterSiteCodes;
extern std::int32_t FilterKeptCount;
// Kept sites in ascending order from element 1.
extern Array1<std::int32_t> FilterKeptSites;

// Fills FilterCodonDegeneracyCodes from the current AminoAcidOfCodon.
void BuildFilterDegeneracyCodes();
// Writes the class codes of the codons from first to last into FilterSiteCodes; advances first.
void ComputeCodonPositionDegeneracy(std::int32_t& first, std::int32_t& last);
// The selection of the region's positions of kind AnalysisOptionB with gap option
// AnalysisOptionA over set 1, and its short report. A failure sets AnalysisFailed after its
// message.
void SelectPositionsForFilter();

// The run behind both commands: the selection, then mode 1 writes the filtered NEXUS file and
// any other mode removes the other positions from the data in memory.
void ApplyPositionsFilter(std::int16_t mode);
// The removal in memory, after a selection that kept at least one site. On a failure the data
// model is as it was before the call and the error goes to the caller.
void RemoveUnselectedPositions();
// Called at each step of the removal with the step's number (1 to 8), so that tests can make a
// step fail; empty in the program.
extern std::function<void(int)> PositionsRemovalProbe;

// What the options dialog of the filter held at its OK.
struct FilterDialogChoice {
  std::string FromSite;
  std::string ToSite;
  std::int16_t DataSet = 0;     // list index of "Data Set:"
  std::int16_t Kind = 0;        // list index of "Selected Positions:"
  std::int16_t GapOption = 3;   // 1 excluded, 2 included if polymorphic, 3 included
  bool WriteFile = false;       // "Generate a NEXUS File with Selected" chosen
};
// The first steps every generator's OK handler shares: the region boxes read and checked against
// 1..AnalysisNumSites (" Invalid Selection "), the output of the last run closed, the data set
// extracted and its size checked against the code's minimum ("Invalid Selection !" with the
// minimum). False after a refusal (InputRejected set, the dialog stays open).
bool AcceptGeneratorRegionAndSet(const std::string& fromSite, const std::string& toSite, std::int16_t dataSet);

// The OK handler's road for codes 26 and 1026. Returns false when the dialog stays open (a
// refusal: the region, or a data set without a sequence); true once the run has gone (the
// caller unloads the dialog first through `unload`).
bool FilterPositionsFileOpt(const FilterDialogChoice& choice, const std::function<void()>& unload);

}  // namespace velmo
