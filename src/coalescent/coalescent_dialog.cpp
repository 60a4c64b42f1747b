/*
 * Turns the texts and choices of the coalescent dialog into a request for the simulation driver,
 * without touching a window. A selection looks up its statistic in a table, adjusted by
 * InternalMode, and stores the code in the boxes. At Run the checks normalise the texts in place
 * and return a refusal code or 0; only after a 0 should the request be built, because the builder
 * converts the same texts without checking ranges again. The boxes structure carries the state
 * between these steps.
 */
#include "coalescent/coalescent_dialog.hpp"

#include <limits>

#include "coalescent/coalescent_state.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/random.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

// Marks an open end of a range: no finite observed value compares beyond infinity, so that side
// never causes a reset.
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

// The table is built on the first call and shared afterwards. A row's position is its index in the
// dialog's list, while the code is what the simulation reads; the two are unrelated (row 0 has
// code 4), so rows can move but codes can't change alone.
const std::array<CoalescentStatisticEntry, kCoalescentStatisticCount>& CoalescentStatistics() {
  static const std::array<CoalescentStatisticEntry, kCoalescentStatisticCount> entries = {{
      {"Haplotype Diversity, Hd", 4, "Results of Haplotype Diversity, Hd", "P [Hd <= Hd(obs)]:", "Average value of Hd:", "Hd(obs), value:", 0, 1},
      {"Number of Haplotypes, h", 10, "Results of the number of Haplotypes, h", "P [h <= h(obs)]:", "Average value of h:", "h(obs), value:", 0, kNever},
      {"Nucleotide Diversity, Pi", 2, "Results of Nucleotide Diversity, Pi", "P [Pi <= Pi(obs)]:", "Average value of Pi:", "Pi(obs), value:", 0, kNever},
      {"Theta-W (from S)", 3, "Results of Theta-W (from S)", "P [Theta <= Theta(obs)]:", "Average value of Theta:", "Theta(obs), value:", 0, kNever},
      {"Linkage Disequilibrium, ZnS", 6, "Results of Linkage Disequilibrium, ZnS", "P [ZnS <= ZnS(obs)]:", "Average value of ZnS:", "ZnS(obs), value:", 0, 1},
      {"Linkage Disequilibrium, Za", 11, "Results of Linkage Disequilibrium, Za", "P [Za <= Za(obs)]:", "Average value of Za:", "Za(obs), value:", 0, 1},
      {"Linkage Disequilibrium, ZZ", 17, "Results of Linkage Disequilibrium, ZZ", "P [ZZ <= ZZ(obs)]:", "Average value of ZZ:", "ZZ(obs), value:", -1, 1},
      {"Recombination, Rm", 9, "Results of Recombination, Rm", "P [Rm <= Rm(obs)]:", "Average value of Rm:", "Rm(obs), value:", 0, kNever},
      {"Tajima's D", 0, "Results of Tajima's D", "P [D <= D(obs)]:", "Average value of D:", "D(obs), value:", -kNever, kNever},
      {"Fu and Li's D*", 12, "Results of Fu and Li's D*", "P [D* <= D*(obs)]:", "Average value of D*:", "D*(obs), value:", -kNever, kNever},
      {"Fu and Li's F*", 13, "Results of Fu and Li's F*", "P [F* <= F*(obs)]:", "Average value of F*:", "F*(obs), value:", -kNever, kNever},
      {"Fu and Li's D", 14, "Results of Fu and Li's D", "P [D <= D(obs)]:", "Average value of D:", "D(obs), value:", -kNever, kNever},
      {"Fu and Li's F", 15, "Results of Fu and Li's F", "P [F <= F(obs)]:", "Average value of F:", "F(obs), value:", -kNever, kNever},
      {"Fu's Fs", 5, "Results of Fu's Fs", "P [Fs <= Fs(obs)]:", "Average value of Fs:", "Fs(obs), value:", -kNever, kNever},
      {"Fay and Wu's H", 18, "Results of Fay and Wu's H", "P [H <= H(obs)]:", "Average value of H:", "H(obs), value:", -kNever, kNever},
      {"Raggedness, r", 1, "Results of Raggedness, r", "P [r <= r(obs)]:", "Average value of r:", "r(obs), value:", 0, 2},
      {"Wall's B", 19, "Results of Wall's B", "P [B <= B(obs)]:", "Average value of B:", "B(obs), value:", 0, kNever},
      {"Wall's Q", 20, "Results of Wall's Q", "P [Q <= Q(obs)]:", "Average value of Q:", "Q(obs), value:", 0, kNever},
      {"Quillet and Tarsel's R2", 16, "Results of R2", "P [R2 <= R2(obs)]:", "Average value of R2:", "R2(obs), value:", 0, kNever},
  }};
  return entries;
}

namespace {

// This and the next two entries share code 4 with Hd, so the run takes its Hd branch, where
// InternalHaplotypeValue supplies the value to record. Their ranges are open at both ends because
// they don't share the 0 to 1 range of Hd.
const CoalescentStatisticEntry kIdenticalLines{"Number of Identical lines, l", 4, "Results of the number of Identical lines, l",
                                               "P [l <= l(obs)]:", "Average value of l:", "l(obs), value:", -kNever, kNever};
const CoalescentStatisticEntry kIdenticalLinesStar{"N. of Identical lines*, l*", 4, "Results of the N. of Identical* lines, l*",
                                                   "P [l* <= l*(obs)]:", "Average value of l*:", "l*(obs), value:", -kNever, kNever};
const CoalescentStatisticEntry kSmax{"N. Max. SS in NH haplotypes, Smax", 4, "Results of the Smax", "P [Smax <= Smax(obs)]:",
                                     "Average value of Smax:", "Smax(obs), value:", -kNever, kNever};
const CoalescentStatisticEntry kTajimaDm{"Tajima w/missing Dm", 21, "Results of Tajima's Dm", "P [Dm <= Dm(obs)]:",
                                         "Average value of Dm:", "Dm(obs), value:", -kNever, kNever};

// Null means that the mode has no measure of its own; both callers test for it and then keep the
// ordinary entry.
const CoalescentStatisticEntry* HaplotypeMeasure(std::int32_t internal_mode) {
  switch (internal_mode) {
    case 4: return &kIdenticalLines;
    case 41: return &kIdenticalLinesStar;
    case 6: return &kSmax;
    default: return nullptr;
  }
}

}  // namespace

// Works on a copy, so the shared table stays unchanged. A haplotype measure takes over row 0 and
// leaves the other indexes as they were; mode 13 appends its entry at index 19, after the 19 fixed
// rows.
std::vector<CoalescentStatisticEntry> CoalescentStatisticList(std::int32_t internal_mode) {
  std::vector<CoalescentStatisticEntry> list(CoalescentStatistics().begin(), CoalescentStatistics().end());
  if (const CoalescentStatisticEntry* first = HaplotypeMeasure(internal_mode)) list[0] = *first;
  if (internal_mode == 13) list.push_back(kTajimaDm);
  return list;
}

// The index must come from the list of the same mode: at() throws when it is outside, for instance
// 19 in a mode other than 13.
CoalescentStatisticEntry CoalescentStatisticChosen(std::int32_t internal_mode, int index) {
  const std::vector<CoalescentStatisticEntry> list = CoalescentStatisticList(internal_mode);
  CoalescentStatisticEntry e = list.at(static_cast<std::size_t>(index));
  // In mode 3 every row leads to RnS, but the list text and the allowed range remain those of the
  // row chosen.
  if (internal_mode == 3) {
    e.code = kCoalRnS;
    e.title = "Results of Linkage Disequilibrium, RnS";
    e.probability = "P [RnS <= RnS(obs)]:";
    e.average = "Average value of RnS:";
    e.observed = "RnS(obs), value:";
  } else if (const CoalescentStatisticEntry* measure = HaplotypeMeasure(internal_mode)) {
    // The haplotype modes replace the whole entry whatever row was chosen, range included.
    e = *measure;
  }
  return e;
}

bool CoalescentObservedIsSigned(std::int32_t code) {
  return code == 0 || code == 5 || code == 7 || code == 8 || (code >= 12 && code <= 18);
}

bool NormalizeCoalescentDecimalText(std::string& text) { return NormalizeDecimalText(text); }

// last_theta survives a switch to segregating sites and back, since only a theta that passes the
// checks overwrites it.
ThetaBoxView CoalescentThetaBox(bool theta_given, double last_theta) {
  ThetaBoxView v;
  if (theta_given) {
    v.max_length = 8;
    v.text = CStr(last_theta);
    v.caption = "Theta (per gene): ";
  } else {
    v.max_length = 4;
    v.caption = "Segregating Sites: ";
    // A count must be whole and above zero, so the fraction is dropped: 12.7 proposes "12", while
    // 0.5 becomes 0 and proposes "20" instead.
    const double whole = Int(last_theta);
    v.text = whole == 0 ? "20" : CStr(static_cast<long long>(whole));
  }
  return v;
}

// The text is normalised before its value is read, so "1,5" counts as 1.5. That value stays under
// Theta-W, which has no upper end, but is reset to "0" under Hd, whose range is 0 to 1.
bool SelectCoalescentStatistic(CoalescentDialogBoxes& boxes, int index) {
  std::string text = boxes.observed;
  boxes.observed = NormalizeCoalescentDecimalText(text) ? text : "0";
  const CoalescentStatisticEntry e = CoalescentStatisticChosen(InternalMode, index);
  const double value = Val(boxes.observed);
  if (value < e.lowest || value > e.highest) boxes.observed = '0';
  // Compared before the new code is stored. Entries that share a code count as unchanged, so
  // moving between them returns false.
  const bool changed = e.code != boxes.selected_code;
  boxes.selected_code = e.code;
  return changed;
}

// Code 27, which the checks use for empty or malformed text, has no case of its own and gets the
// default text.
std::string CoalescentInputErrorText(std::int32_t code) {
  switch (code) {
    case 1: return "The minimum number of sequences is two";
    case 6: return "Theta must be higher than 0";
    case 7: return "The % Confidence Interval must be higher than 1";
    case 8: return "The % Confidence Interval must be lower than 100";
    case 9: return "The maximum number of sequences is 500";
    case 10: return "The minimum number of simulation replicates is 1";
    case 11: return "At least 4 sequences are needed to compute the Tajima's D";
    case 12: return "In the present version the maximum number of replicates is 50000";
    case 13: return "The number of segregating sites must be higher than 0";
    case 14: return "Out of memory !!\rTry to increase the Confidence Intervals or reduce the number of replicates";
    case 15: return "The maximum number of segregating sites is 3000";
    case 16: return "Theta must be lower than 1000";
    case 17: return "The maximum number of sites is 32767";
    case 18: return "The minimum number of sites is 2";
    case 19: return "The recombination parameter must be higher than 0";
    case 20: return "The recombination parameter must be lower than 500";
    case 21: return "The empirical distribution of theta (from S) can not be generated fixing the number of segregating sites";
    case 22: return "At least 4 sequences are needed to compute Fu and Li's D* and F* tests";
    case 23: return "At least 3 sequences are needed to compute Fu and Li's D and F tests";
    default: return "Invalid number";
  }
}

void ShowCoalescentInputError(std::int32_t code) {
  MsgBox(std::string("Invalid Selection ") + kCr + kCr + CoalescentInputErrorText(code), MsgButtons::OK, MsgIcon::Exclamation);
}

// Stops at the first refusal, so the order of the checks decides which message the user sees when
// several boxes are wrong. Boxes normalised before that point keep their new text even though the
// run is refused.
std::int32_t CheckCoalescentInputs(CoalescentDialogBoxes& b) {
  // Pasted text that the boxes' key filters could not have typed (a minus sign in the observed
  // value may have been typed under another statistic).
  const bool typed = (b.theta_given ? IsDecimalKeysText(b.theta) : IsDigitsText(b.theta)) && IsDigitsText(b.sample_size) &&
                     IsSignedDecimalKeysText(b.observed) &&
                     IsDecimalKeysText(b.percent) && IsDigitsText(b.replicates) && IsDigitsText(b.seed) &&
                     IsDecimalKeysText(b.r) && IsDigitsText(b.sites) && IsDigitsText(b.haplotype_limit);
  if (!typed) return 27;
  const std::int32_t code = b.selected_code;

  // The same box holds either theta or a count of segregating sites, with separate limits. Only
  // the theta branch stores last_theta, so a count can't replace the theta that a later switch
  // back restores.
  if (b.theta_given) {
    std::string t = b.theta;
    if (!NormalizeCoalescentDecimalText(t)) return 27;
    b.theta = t;
    if (t.empty()) return 27;
    const double v = Val(t);
    if (v <= 0) return 6;
    if (v > 1000) return 16;
    b.last_theta = v;
  } else {
    if (b.theta.empty()) return 27;
    const double v = Val(b.theta);
    if (v < 1) return 13;
    if (v > 3000) return 15;
  }

  if (b.sample_size.empty()) return 27;
  const std::int32_t n = CLngWholeText(b.sample_size);
  if (n > 500) return 9;
  if (n < 2) return 1;
  // These minimums depend on the statistic and come after the general limit of two. With 3
  // sequences, Fu and Li's D passes but D* is refused with 22. selected_code is still the plain
  // code here; the fixed-sites offset is added when the request is built.
  if (n < 4 && code == kCoalTajimaD) return 11;
  if (n < 3 && (code == kCoalFuLiD || code == kCoalFuLiF)) return 23;
  if (n < 4 && (code == kCoalFuLiDStar || code == kCoalFuLiFStar)) return 22;

  if (b.replicates.empty()) return 27;
  const std::int32_t replicates = CLngWholeText(b.replicates);
  if (replicates > 50000) return 12;
  if (replicates < 1) return 10;

  std::string observed = b.observed;
  if (!NormalizeCoalescentDecimalText(observed)) return 27;
  // An empty observed value or percentage is not an error: it is filled in, and the box then holds
  // the number the run uses.
  b.observed = observed.empty() ? "0" : observed;

  std::string percent = b.percent;
  if (!NormalizeCoalescentDecimalText(percent)) return 27;
  b.percent = percent.empty() ? "95" : percent;
  const double p = Val(b.percent);
  // Both ends are accepted. At 100 the tail fraction is 0, and CoalescentTails still keeps one
  // value in each tail.
  if (p < 1) return 7;
  if (p > 100) return 8;

  // With the number of sites fixed, Theta-W is the same count divided by the same constant in
  // every replicate, so there would be no distribution to describe.
  if (!b.theta_given && code == kCoalThetaW) return 21;

  // R and the number of sites are read only for intermediate recombination; in the other modes
  // they have to pass the key test above but no limit.
  if (b.recombination == kCoalIntermediate) {
    std::string r = b.r;
    if (!NormalizeCoalescentDecimalText(r)) return 27;
    b.r = r;
    if (r.empty()) return 27;
    const double rv = Val(r);
    if (rv < 0) return 19;
    if (rv > 500) return 20;
    if (b.sites.empty()) return 27;
    const std::int32_t sites = CLngWholeText(b.sites);
    if (sites > 32767) return 17;
    // Fewer than two sites is refused only when R is above 0, because BuildCoalescentRequest turns
    // R 0 into a run without recombination.
    if (sites < 2 && rv > 0 && b.recombination_enabled) return 18;
  }

  // Bounds the values kept for each tail, which CoalescentTails allocates from the same fraction.
  // 50000 replicates at 95 % need about 1250 and pass; at 30 % the fraction is 0.35, which gives
  // about 17500 and is refused.
  const float q = CoalescentTailFraction(p);
  const float product = static_cast<float>(Val(b.replicates)) * q;
  if (Int(product) > 15500) return 14;
  return 0;
}

// "P [Hd <= Hd(obs)]:" with "0.5" becomes "P [Hd <= 0.5000]:". The result still contains "<=", so
// it can be rewritten again at the next Run. Writing the bound as i + 1 also keeps an empty
// caption from wrapping below zero.
std::string RewriteProbabilityCaption(const std::string& caption, const std::string& observed) {
  std::string out;
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption.compare(i, 2, "<=") == 0) {
      out += "<= ";
      break;
    }
    out += caption[i];
  }
  return out + Format(Val(observed), "0.0000") + "]:";
}

std::string ConfidenceCaption(const std::string& percent) { return percent + " % " + "Confidence Interval"; }

// Expects boxes that CheckCoalescentInputs accepted with 0. The values for R and sites are copied
// only for intermediate recombination; otherwise the request keeps its defaults.
CoalescentRunRequest BuildCoalescentRequest(const CoalescentDialogBoxes& b) {
  CoalescentRunRequest q;
  q.haplotype_limit = CLngWholeText(b.haplotype_limit);
  q.recombination_mode = b.recombination;
  if (q.recombination_mode == kCoalIntermediate) {
    q.sites = CheckInt16(CLngWholeText(b.sites));
    q.r = Val(b.r);
    // The sites are already copied, so they stay in the request after the mode changes.
    if (q.r == 0) q.recombination_mode = kCoalNoRecombination;
  }
  q.n = CheckInt16(CLngWholeText(b.sample_size));
  // Holds the number of segregating sites when theta isn't given; the offset added to the
  // statistic code tells the driver which of the two it is.
  q.theta = Val(b.theta);
  q.observed = Val(b.observed);
  q.confidence_percent = Val(b.percent);
  q.replicates = CLngWholeText(b.replicates);
  q.seed = CLngWholeText(b.seed);
  q.statistic_code = b.selected_code + (b.theta_given ? 0 : kCoalFixedSOffset);
  return q;
}

// Gives a whole number from 0 to 9999999. A drawn 0 is still usable: PrepareCoalescentRun replaces
// it with its default seed.
std::string InitialCoalescentSeed() {
  Randomize();
  return CStr(static_cast<long long>(Int(Rnd() * 1e7)));
}

}  // namespace velmo
