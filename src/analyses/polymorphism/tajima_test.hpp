#pragma once
// Tajima's test over the selected region of the analysed set 1, appended to the report.
namespace velmo {

// The constants of Tajima's D for n sequences (n of 2 or more).
struct TajimaConstants {
  double a1 = 0, a2 = 0, e1 = 0, e2 = 0;
};
[[nodiscard]] TajimaConstants ComputeTajimaConstants(long n);
// D from k and S (S above 0). Raises the runtime's errors on arithmetic faults.
[[nodiscard]] double TajimaD(const TajimaConstants& c, double k, double s);

// With `total_mutations` (the option "The total number of mutations"), S becomes Eta in
// RegionPolymorphicSites for the rest of the run. Without polymorphism an information message and
// nothing appended; on a failure "Error computing Tajima's Test : " and AnalysisFailed 1.
void WriteTajimaTest(bool total_mutations);

}  // namespace velmo
