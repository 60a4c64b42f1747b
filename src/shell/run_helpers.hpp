#pragma once
// The helpers every command, options dialog, reader and analysis calls around a computation: the
// output reset, the count of output windows, closing the output windows, the status text and the
// main caption, releasing the file copy of the alignment, the fatal exit and one shared warning.
// The busy indicator (platform/) and the repaints, the data-view rebuild, the minimum sample and
// the default region (data/run_support.hpp) lie lower down, for the readers and the codon code;
// they are included here for the callers that use them together with the rest.
#include <cstdint>
#include <string>

#include "data/run_support.hpp"
#include "platform/busy_indicator.hpp"

namespace velmo {

// What the single-set options dialog held at its last OK, copied from its controls: the texts of
// its number boxes, the data set, its check boxes (ticked 1) and option buttons (chosen 1). The run
// and the analyses read this record, never the controls. 0 and empty until the dialog sets them.
struct SingleSetDialogChoice {
  std::int16_t SlidingWindow = 0;       // "Compute" in the sliding-window frame
  std::int16_t CodingAndNoncoding = 0;  // the second option (code 8: "In Coding and Noncoding Regions")
  std::string FromSite;                 // "From site: "
  std::string ToSite;                   // "to:"
  std::string WindowLength;             // "Window length:  "
  std::string StepSize;                 // "Step size: "
  std::int16_t DataSet = 0;             // list index of "Data Set:" (0 all included sequences)
  std::int16_t VarianceOfPi = 0;        // Check3D1, code 2: "Compute Variance of Pi"; code 4: "Fisher's exact test"
  std::int16_t JukesCantor = 0;         // code 2: "Compute Pi (Jukes and Cantor)"
  std::int16_t MissingData = 0;         // Check3D3, code 2: "Nuc. Diversity w/missing data"; code 4: "Chi-square test"
  std::int16_t FirstOption = 1;         // the first option (codes 5, 11: "The total number of mutations";
                                        // code 4: "Consider only informative sites")
  std::int16_t PairwiseDifferences = 1;  // SSOption1, code 15: "Pairwise No. of Differences"
  // Code 15: the three parameter boxes "Theta initial", "Theta final" and the third ("Tau = 2ut"
  // or "Time in N units"), as normalised at OK.
  std::string ThetaInitial;
  std::string ThetaFinal;
  std::string Tau;
  // Code 23: the "G+C Percentage:" box (Text6), as normalised at OK. Its gap option is
  // CodingAndNoncoding (Option3D2, " excluded in All Sequences") and its Yates' correction
  // VarianceOfPi (Check3D1).
  std::string GcPercentage = "50";
};
extern SingleSetDialogChoice Form9Choice;

// Unloads the output windows, each running its own close: the text window Form5, the graph window
// Form8, the grids Form10 and Form10b and the gene-flow window Output_form.
void UnloadOutputWindows();
void ResetOutputForNewAnalysis();
// closing != 0: one output window closed. closing = 0: a run has shown its windows; sets the count
// by the code of the run.
void TrackOutputWindows(std::int16_t closing);
void CloseOutputWindows();
void ShowAnalysisNameInStatus();
void UpdateMainCaption();
void ClearRawSequenceArrays();
// The out-of-memory message of a run that stops for want of memory.
[[nodiscard]] std::string OutOfMemoryText();
void ShowNoPairwiseComparisonsMessage();

}  // namespace velmo
