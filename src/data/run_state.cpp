/*
 * Holds the shared variables of an analysis run and the one function that puts them back to their
 * starting values. Each variable defined here has its line in ClearRunState, in the same order,
 * and a new one needs both or its value survives a reset. The object at the end hands that
 * function to StateReset when the program's static objects are built. The variables are plain
 * globals with no locking, so code that writes them from several threads must do its own ordering.
 */
#include "data/run_state.hpp"

#include "data/data_model.hpp"
#include "platform/state.hpp"

namespace velmo {

std::int16_t AnalysisCode = 0;
std::int16_t OutputKind = 0;
std::int16_t AnalysisFailed = 0;
std::int16_t InputRejected = 0;
std::int16_t RunOutcome = 0;
std::int16_t AnalysisOptionA = 0;
std::int16_t AnalysisOptionB = 0;
std::int16_t AnalysisSubMode = 0;
std::int16_t DialogArgument = 0;
std::int16_t IncludeNoncodingRegions = 0;
std::int16_t WindowCountsGapSites = 0;
std::int16_t UseSegregatingSites = 0;
std::int16_t InternalMode = 0;
std::int16_t InternalOutputMode = 0;
// The only array here given a size at definition; the others start empty and must be dimensioned
// before an element is used.
Array1<std::int16_t> DataFileLoaded(kFileSlots);
std::int32_t RegionStart = 0;
std::int32_t RegionEnd = 0;
std::int32_t AnalysisNumSites = 0;
std::int32_t AnalysisSampleSize = 0;
std::int32_t SlidingWindowLength = 0;
std::int32_t SlidingWindowStep = 0;
double RegionDiversitySum = 0;
std::int32_t RegionPolymorphicSites = 0;
std::int32_t NetSites = 0;
double NucleotideDiversityPi = 0;
std::int32_t SegregatingSiteCount = 0;
std::int16_t AuxResultCount = 0;
std::int16_t GeneticCodeSnapshot = 0;
std::int16_t IsNuclearCode = 0;
SiteMatrix<std::int32_t> CodingSegments;
std::int32_t PairwiseComparisonCount = 0;
std::int16_t PairwiseOutputMode = 0;
std::int16_t LargeOutputDeclined = 0;
std::int16_t LargeOutputFileFailed = 0;
std::int16_t NoPairwiseComparisons = 0;
std::int32_t LdSitesAnalyzed = 0;
std::int32_t LdSignificantFisher = 0;
std::int32_t LdSignificantChiSquare = 0;
std::int32_t LdSignificantFisherBonferroni = 0;
std::int32_t LdSignificantChiSquareBonferroni = 0;
std::int16_t LdMultiStateSitesSkipped = 0;
Array1<FixedText2> SiteVariantPair;
Array1<std::int16_t> LdSignificantFlags;
SiteMatrix<double> LdRegressionCoefficients;
Array1<float> GeneConversionSiteMarks;
std::int16_t WindowTooBig = 0;
std::int16_t BetweenSetsWindowTooBig = 0;
SiteMatrix<float> GraphData;
std::int32_t GraphPointCount = 0;
std::int16_t GraphKind = 0;
std::int16_t OpenOutputWindowCount = 0;
std::int16_t TextOutputOpen = 0;
std::int16_t GraphWindowOpen = 0;
std::int16_t GridOutputOpen = 0;
std::int16_t PolDivOutputOpen = 0;
std::int16_t PermutationOutputOpen = 0;
std::int16_t OutputHasGrid = 0;
std::int16_t PrintFinalResultsOnly = 0;
std::string TextOutputTrailer;
std::string ReportText;
std::int16_t MinGridRows = 0;
std::int16_t PrinterOrientation = 0;
std::int16_t DataViewOpen = 0;
std::int16_t ShowIdentityDots = 0;
std::int16_t PolymorphicLowerCase = 0;
std::int16_t OutputLogActive = 0;
std::int16_t OutputLogFileNumber = 0;
std::string OutputLogPath;
std::string ConcatenatedFilePath;
std::int32_t ConcatenatedFileCount = 0;
std::int16_t ConcatenatedFileNumber = 0;
std::string ConcatenatedSetsText;
std::int16_t ExitConfirmed = 0;
float SplashHelixPhase = 0;
// Plain pointers that start null, so code using them has to test for null first.
dlgDefPop* DefPopDialog = nullptr;
dlgActivePop* ActivePopDialog = nullptr;

namespace {

// The values repeat the initialisers above, so a reset leaves the same state as program start.
// When a starting value changes, change it in both places.
void ClearRunState() {
  AnalysisCode = 0;
  OutputKind = 0;
  AnalysisFailed = 0;
  InputRejected = 0;
  RunOutcome = 0;
  AnalysisOptionA = 0;
  AnalysisOptionB = 0;
  AnalysisSubMode = 0;
  DialogArgument = 0;
  IncludeNoncodingRegions = 0;
  WindowCountsGapSites = 0;
  UseSegregatingSites = 0;
  InternalMode = 0;
  InternalOutputMode = 0;
  // Sized again rather than erased, so that its slots still exist after a reset, as they do at the
  // start.
  DataFileLoaded.ReDim(kFileSlots);
  RegionStart = 0;
  RegionEnd = 0;
  AnalysisNumSites = 0;
  AnalysisSampleSize = 0;
  SlidingWindowLength = 0;
  SlidingWindowStep = 0;
  RegionDiversitySum = 0;
  RegionPolymorphicSites = 0;
  NetSites = 0;
  NucleotideDiversityPi = 0;
  SegregatingSiteCount = 0;
  AuxResultCount = 0;
  GeneticCodeSnapshot = 0;
  IsNuclearCode = 0;
  CodingSegments.Erase();
  PairwiseComparisonCount = 0;
  PairwiseOutputMode = 0;
  LargeOutputDeclined = 0;
  LargeOutputFileFailed = 0;
  NoPairwiseComparisons = 0;
  LdSitesAnalyzed = 0;
  LdSignificantFisher = 0;
  LdSignificantChiSquare = 0;
  LdSignificantFisherBonferroni = 0;
  LdSignificantChiSquareBonferroni = 0;
  LdMultiStateSitesSkipped = 0;
  SiteVariantPair.Erase();
  LdSignificantFlags.Erase();
  LdRegressionCoefficients.Erase();
  GeneConversionSiteMarks.Erase();
  WindowTooBig = 0;
  BetweenSetsWindowTooBig = 0;
  // The matrix is emptied together with the point count and kind that follow, so no old count is
  // left beside an empty matrix.
  GraphData.Erase();
  GraphPointCount = 0;
  GraphKind = 0;
  // From here to GridOutputOpen and the two flags after it, only the records of open output are
  // cleared. No window is closed by this, so closing them is the work of other code.
  OpenOutputWindowCount = 0;
  TextOutputOpen = 0;
  GraphWindowOpen = 0;
  GridOutputOpen = 0;
  PolDivOutputOpen = 0;
  PermutationOutputOpen = 0;
  OutputHasGrid = 0;
  PrintFinalResultsOnly = 0;
  TextOutputTrailer.clear();
  ReportText.clear();
  MinGridRows = 0;
  PrinterOrientation = 0;
  DataViewOpen = 0;
  ShowIdentityDots = 0;
  PolymorphicLowerCase = 0;
  // The log's flag, number and path are forgotten together, but no file is closed here. The same
  // holds for the concatenated file's path, count and number below.
  OutputLogActive = 0;
  OutputLogFileNumber = 0;
  OutputLogPath.clear();
  ConcatenatedFilePath.clear();
  ConcatenatedFileCount = 0;
  ConcatenatedFileNumber = 0;
  ConcatenatedSetsText.clear();
  ExitConfirmed = 0;
  SplashHelixPhase = 0;
  // The pointers are dropped without deleting what they point to, so this state does not own the
  // dialogs.
  DefPopDialog = nullptr;
  ActivePopDialog = nullptr;
}

// Must stay below the variables: within one source file, static objects are built in the order of
// their definitions, so the arrays and strings that ClearRunState touches already exist when it is
// handed over.
const StateReset reset_run_state(ClearRunState);

}  // namespace
}  // namespace velmo
