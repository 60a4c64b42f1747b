/*
 * Supplies the fixed text around results: banner, titles, log separators and column headers. The
 * saved header is chosen from OutputKind and its option globals, and ResultGridHeader derives the
 * printed form from it, so a change to a saved header normally reaches the printout too. Column
 * texts are aligned by their blanks and must keep their widths to stay above the grid columns.
 */
#include "shell/output_layout.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/clock.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

// One reading of the clock serves both parts, so date and time cannot come from different sides of
// midnight.
std::string DateAndTime() {
  const DateTime now = Now();
  return FormatDateTime(now, "dd - mmmm - yyyy") + "  " + FormatDateTime(now, "hh:mm:ss");
}

// An index outside the label array gives an empty text instead of a bad access.
std::string Label(long i) {
  return i >= 0 && i <= SubstClassLabels.Upper() ? SubstClassLabels[i] : std::string();
}

// The saved header of the current kind.
std::vector<std::string> SavedHeader() {
  // A combination of kind and options without a header returns an empty list, which callers must
  // accept as no header lines.
  const int a = AnalysisOptionA, b = AnalysisOptionB, sub = AnalysisSubMode;
  switch (OutputKind) {
    case 2: return {"     Window  Midpoint  Pi     Theta      S"};
    case 3: return {"     Window Midpoint Pi(1)    Pi(2)     Dxy       Da"};
    case 4:
      // LinkageTableHeader would treat an unknown value as 0, so values outside 0 to 3 are stopped
      // here to give no header at all.
      if (a < 0 || a > 3) return {};
      return {LinkageTableHeader(static_cast<std::int16_t>(a))};
    case 5: return {"     Window Midpoint  D     Sign"};
    case 6: return {sub == 1 ? "     Window Midpoint  Psi" : " Site    Psi"};
    case 8: return {SynonymousTableHeader(IncludeNoncodingRegions == 1)};
    case 9:
    case 10:
      return {Space(35) + "Locus 1       Locus 2", Space(35) + "-------       -------"};
    case 11: return {"     Window Midpoint   D*    Sign     F*    Sign"};
    case 12: return {"     Window Midpoint   FL-D  Sign     FL-F  Sign     FW-H"};
    case 15:
      if (b == 11 || b == 12) return {"Differences  Freq. Obs.  Freq. Exp."};
      if (b == 21) return {"Segreg. i    Freq. Obs.  Freq. Exp."};
      // The empty first entry is a blank line above the column names, and the sample size is
      // filled in at run time.
      if (b == 22) return {"", "Time (N gen)   n = 2      n = " + CStr(static_cast<long long>(AnalysisSampleSize))};
      return {};
    case 16:
      if (sub == 5) {
        if (b == 0) return {"     Window Midpoint Pi(a)/Pi(s)   Ka/Ks"};
        if (b == 1) return {"     Window Midpoint Pi(a)/Pi(s)"};
        if (b == 10) return {"     Window Midpoint    Ka/Ks"};
        return {};
      }
      // Submodes 0 to 4 index the substitution labels, whereas 5 above has fixed ratio headers. In
      // both, option 0 shows two measures and options 1 and 10 show one of them.
      if (sub >= 0 && sub <= 4) {
        const std::string l = Label(sub);
        if (b == 0) return {"     Window Midpoint Pi(" + l + " K(JC-" + l};
        if (b == 1) return {"     Window Midpoint Pi(" + l};
        if (b == 10) return {"     Window Midpoint K(JC-" + l};
      }
      return {};
    case 17:
      if (b == 0) return {Space(18) + "Region  SitesT Pi(Tot) Pi(Sil) ThetaT  Theta(S) K(JC-Tot) K(JC-Sil)"};
      if (b == 1) return {Space(18) + "Region  SitesT Pi(Tot) Pi(Sil) ThetaT  Theta(Sil) "};
      return {};
    case 23: return {"Sequence_Name         ENC     CBI    SChi2   G+Cn    G+C2    G+C3s   G+Cc    G+C"};
    case 29: return {Space(9) + "Position            Ancestral -> Derived    Freq.   Status       Change"};
    default: return {};
  }
}

}  // namespace

std::string LinkageTableHeader(std::int16_t tests) {
  switch (tests) {
    case 1: return "Site1  Site2   Dist     D       D'      R    Fisher";
    case 2: return "Site1  Site2   Dist     D       D'      R    Chi-sq";
    case 3: return "Site1  Site2   Dist     D       D'      R    Fisher     Chi-sq";
    default: return "Site1  Site2   Dist     D       D'      R";
  }
}

std::string SynonymousTableHeader(bool silent) {
  return silent ? "Seq 1       Seq 2     SilentDif SilentPos   Ks    NSynDif  NSynPos    Ka"
                : "Seq 1       Seq 2        SynDif   SynPos    Ks    NSynDif  NSynPos    Ka";
}

std::vector<std::string> OutputBannerLines() {
  const std::string first = " Velmo  Ver. 1.00.0" + Space(24) + DateAndTime();
  // The length of the date varies with the month's name, so the rule is measured from the first
  // line. One is taken off for the leading blank, which makes both lines equally long.
  return {first, ' ' + StringOf(Len(first) - 1, '=')};
}

std::string OutputBannerItem() {
  const auto lines = OutputBannerLines();
  return lines[0] + NewLine + lines[1];
}

std::vector<std::string> TitleBlockLines(const std::string& title) {
  // The title "Pi" gives " Pi" and " --": the underline starts below the first letter.
  return {' ' + title, ' ' + StringOf(Len(title), '-')};
}

std::string LogSeparatorItem() { return NewLine + StringOf(38, '<') + StringOf(38, '>') + NewLine + NewLine; }

std::string SessionClosingLine() { return " Velmo Session Terminated on  " + DateAndTime(); }

std::vector<std::string> ResultGridHeader(bool printed) {
  // Kind 23 cannot just be shifted by a blank, because its printed form writes "Sequence Name"
  // where the saved one has "Sequence_Name".
  if (printed && OutputKind == 23)
    return {" Sequence Name         ENC     CBI    SChi2   G+Cn    G+C2    G+C3s   G+Cc    G+C"};
  // The extra blank goes only before lines that have text, so a spacer line stays empty in print.
  std::vector<std::string> lines = SavedHeader();
  if (printed)
    for (auto& l : lines)
      if (!l.empty()) l.insert(l.begin(), ' ');
  return lines;
}

std::string FunctionalRegionsHeader(bool printed) {
  return Space(printed ? 21 : 20) + "Region  SitesT  SilSites NSynSites   Mut(Tot)  SilMut   NSynMut";
}

// The 8-column form is the 12-column one without DeltaSt, Nst, Dxy and Da. Other counts return an
// empty list.
std::vector<std::string> PermutationGridHeader(long columns) {
  if (columns == 12)
    return {" Population 1      Population 2          Hs        Ks        Kxy       Gst     DeltaSt   GammaSt     Nst"
            "       Fst       Dxy       Da"};
  if (columns == 8)
    return {" Population 1      Population 2          Hs        Ks        Kxy       Gst     GammaSt     Fst"};
  return {};
}

}  // namespace velmo
