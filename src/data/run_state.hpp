#pragma once
// Program-wide state of the analysis being configured or run and of its output: the analysis code
// and options, region, window and sample, the run flags, results one step leaves for the next,
// graph data, output-window flags, the session output log and a few main-window values.
#include <cstdint>
#include <string>

#include "platform/array.hpp"
#include "platform/fixed_text.hpp"

namespace velmo {

class dlgDefPop;
class dlgActivePop;

// --- Analysis code, options and run flags ---
extern std::int16_t AnalysisCode;
extern std::int16_t OutputKind;
extern std::int16_t AnalysisFailed;
extern std::int16_t InputRejected;
extern std::int16_t RunOutcome;
extern std::int16_t AnalysisOptionA;
extern std::int16_t AnalysisOptionB;
extern std::int16_t AnalysisSubMode;
extern std::int16_t DialogArgument;
extern std::int16_t IncludeNoncodingRegions;
extern std::int16_t WindowCountsGapSites;
extern std::int16_t UseSegregatingSites;
// Switches of internal variants: 0 at start-up and never changed.
extern std::int16_t InternalMode;
extern std::int16_t InternalOutputMode;
// Per file slot: 1 while the slot holds a data file (the open road and Close set it).
extern Array1<std::int16_t> DataFileLoaded;

// --- Region, window and sample ---
extern std::int32_t RegionStart;
extern std::int32_t RegionEnd;
extern std::int32_t AnalysisNumSites;
extern std::int32_t AnalysisSampleSize;
extern std::int32_t SlidingWindowLength;
extern std::int32_t SlidingWindowStep;
extern double RegionDiversitySum;
extern std::int32_t RegionPolymorphicSites;
extern std::int32_t NetSites;
extern double NucleotideDiversityPi;
extern std::int32_t SegregatingSiteCount;
extern std::int16_t AuxResultCount;
extern std::int16_t GeneticCodeSnapshot;
// The genetic code the polymorphism and divergence reports name, and their mark that the
// Jukes-Cantor correction was not applicable to a divergence (the per-site preparation sets both).
extern std::int16_t DivergenceGeneticCode;
extern std::int16_t UncorrectedDivergenceFlag;
extern std::int16_t IsNuclearCode;
extern SiteMatrix<std::int32_t> CodingSegments;  // (0 start / 1 end, segment)

// --- Results left by one step for the next ---
extern std::int32_t PairwiseComparisonCount;
extern std::int16_t PairwiseOutputMode;
extern std::int16_t LargeOutputDeclined;
extern std::int16_t LargeOutputFileFailed;
extern std::int16_t NoPairwiseComparisons;
extern std::int32_t LdSitesAnalyzed;
extern std::int32_t LdSignificantFisher;
extern std::int32_t LdSignificantChiSquare;
extern std::int32_t LdSignificantFisherBonferroni;
extern std::int32_t LdSignificantChiSquareBonferroni;
extern std::int16_t LdMultiStateSitesSkipped;
extern Array1<FixedText2> SiteVariantPair;
extern Array1<std::int16_t> LdSignificantFlags;
extern SiteMatrix<double> LdRegressionCoefficients;  // (statistic 0..4, coefficient 0..1)
extern Array1<float> GeneConversionSiteMarks;
extern std::int16_t WindowTooBig;
extern std::int16_t BetweenSetsWindowTooBig;
// The estimates of the last mismatch distribution (0: none); every change of the data clears them.
extern double EstimatedThetaInitial;
extern double EstimatedThetaFinal;
extern double EstimatedTau;

// --- Graph data ---
extern SiteMatrix<float> GraphData;  // (column, point); column 1 the x value
extern std::int32_t GraphPointCount;
extern std::int16_t GraphKind;

// --- Output windows and printing ---
extern std::int16_t OpenOutputWindowCount;
extern std::int16_t TextOutputOpen;
extern std::int16_t GraphWindowOpen;
extern std::int16_t GridOutputOpen;
extern std::int16_t PolDivOutputOpen;
extern std::int16_t PermutationOutputOpen;
extern std::int16_t OutputHasGrid;
extern std::int16_t PrintFinalResultsOnly;
extern std::string TextOutputTrailer;
extern std::string ReportText;
extern std::int16_t MinGridRows;
extern std::int16_t PrinterOrientation;
extern std::int16_t DataViewOpen;
extern std::int16_t ShowIdentityDots;
extern std::int16_t PolymorphicLowerCase;

// --- Session output log ---
extern std::int16_t OutputLogActive;
extern std::int16_t OutputLogFileNumber;
extern std::string OutputLogPath;

// --- Concatenation of data files ---
extern std::string ConcatenatedFilePath;
extern std::int32_t ConcatenatedFileCount;
extern std::int16_t ConcatenatedFileNumber;
extern std::string ConcatenatedSetsText;

// --- Main window ---
extern std::int16_t ExitConfirmed;
extern float SplashHelixPhase;
// The set-dialog wrappers while their dialogs run (null otherwise).
extern dlgDefPop* DefPopDialog;
extern dlgActivePop* ActivePopDialog;

}  // namespace velmo
