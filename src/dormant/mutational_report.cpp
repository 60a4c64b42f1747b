// The results grid, the reports and the run of the mutational-pattern analysis.
#include <exception>
#include <string>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "dormant/mutational.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/menu_model.hpp"
#include "shell/mutational_run.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"

namespace velmo {

namespace {

// Runs the mutational-pattern analysis from the extraction of the sequences to the finished
// output, which is a text, a trailer of tables and a grid. The run extracts the sets the mode
// needs, checks their sizes, classifies the sites, builds the mask, empties the grid, counts, and
// then writes the report. The report reads the counts and matrices from the shared mutational
// state and passes them section by section to the table writers. Those writers only fill cells at
// fixed positions, so the grid has to be set up before them.
constexpr long kYellow = 0xFFFF00, kRose = 0xFFD3D3, kLightCyan = 0xE1FFFF;

ResultGrid& Grid() { return mutational.grid; }

void Colour(long row, long col, long colour) { Grid().Style(row, col).back = colour; }

// The title row, the column header and the row labels of a table whose label column is `c`.
void TableFrame(long t, long c, const std::string& title, const char* header_label, const char* const letters[4],
                const char* const labels[4]) {
  // From row t down, a table has its title, a spacer row, the column header and four body rows. It
  // takes five columns from c: the labels and one for each base.
  ResultGrid& g = Grid();
  g.mergeable_rows[static_cast<std::size_t>(t)] = 1;
  for (long k = c; k <= c + 4; ++k) g.Cell(t, k) = ' ';
  g.Style(t, c).alignment = 1;  // left, vertically centred
  g.Cell(t + 2, c) = header_label;
  Colour(t + 2, c, kYellow);
  for (long k = 0; k < 4; ++k) {
    g.Cell(t + 2, c + 1 + k) = letters[k];
    Colour(t + 2, c + 1 + k, kYellow);
  }
  for (long i = 0; i < 4; ++i) {
    g.Cell(t + 3 + i, c) = labels[i];
    Colour(t + 3 + i, c, kYellow);
  }
  // Written last, because the loop above blanks this cell along with the rest of the title row.
  g.Cell(t, c) = title;
}

// The eight placeholders match the width of the column letters and of the blank header label of
// the count tables.
std::string GridCount(std::int32_t v) { return FormatText(CStr(static_cast<long long>(v)), "@@@@@@@@"); }

const char* const kCountLetters[4] = {"   A    ", "   C    ", "   G    ", "   T    "};
const char* const kMatrixLetters[4] = {"  A   ", "  C   ", "  G   ", "  T   "};
const char* const kDirectedLabels[4] = {" A ->", " C ->", " G ->", " T ->"};
const char* const kUnorderedLabels[4] = {" A <->", " C <->", " G <->", " T <->"};

}  // namespace

// Starts from an empty grid, so nothing of an earlier run remains. Columns 0 to 4 hold the counts,
// 5 is the gap and 6 to 10 hold the mutational matrix.
void SetupMutationalGrid() {
  ResultGrid& g = Grid();
  g = ResultGrid{};
  const bool two = AnalysisOptionB == 2;
  // Two outgroups need three tables, one below another, with tops at rows 0, 8 and 16. The last
  // body row is then 22, which fits into the 25 rows.
  g.Resize(two ? 25 : 20, 11);
  g.width = 9810;
  if (two) {
    g.grid_height = 6200;
    g.window_height = 7500;
  }
  g.fixed_rows = 0;
  g.fixed_cols = 0;
  g.row_height = 0;  // the grid's default
  g.row_heights[0] = 225;
  for (long b = 0; b <= 1; ++b) {
    // Runs for both tables: column 0 or 6 takes the labels, and the four wider columns after it
    // take the bases.
    g.col_widths[static_cast<std::size_t>(6 * b)] = 600;
    for (long k = 1; k <= 4; ++k) g.col_widths[static_cast<std::size_t>(6 * b + k)] = 1000;
  }
  g.col_widths[5] = 500;
  for (long c = 0; c < 11; ++c) g.col_alignment[static_cast<std::size_t>(c)] = 3;
  result_output().SetGrid(g);
}

void WriteDirectedSubstitutionTable(std::int16_t top, const CountMatrix& counts, const std::string& suffix) {
  ResultGrid& g = Grid();
  const long t = top;
  // With stacked tables, the spacer under the title is made thin and the row after the body tall
  // to set the tables apart. For the table at row 16 the latter is row 23, still inside the grid.
  if (AnalysisOptionB == 2) {
    g.row_heights.at(static_cast<std::size_t>(t + 1)) = 100;
    g.row_heights.at(static_cast<std::size_t>(t + 7)) = 500;
  }
  for (long i = 0; i < 4; ++i)
    for (long j = 0; j < 4; ++j) {
      g.Cell(t + 3 + i, j + 1) = GridCount(counts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
      if (i == j) Colour(t + 3 + i, j + 1, kRose);
    }
  // These are the transitions: A to G, C to T, G to A and T to C. G, for example, has index 2,
  // which puts it in row t + 5 and column 3.
  for (const auto& [r, c] : {std::pair{3L, 3L}, {4L, 4L}, {5L, 1L}, {6L, 2L}}) Colour(t + r, c, kLightCyan);
  TableFrame(t, 0, "Nucleotide Substitution Matrix: " + suffix, "        ", kCountLetters, kDirectedLabels);
}

// The top argument is not used, as this mode has a single table at row 0. Only cells with j <= i
// are written, matching the lower triangle filled by the unpolarized count.
void WriteSymmetricSubstitutionTable(std::int16_t, const CountMatrix& counts, const std::string& suffix) {
  ResultGrid& g = Grid();
  for (long i = 0; i < 4; ++i)
    for (long j = 0; j <= i; ++j) {
      g.Cell(3 + i, j + 1) = GridCount(counts[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
      if (i == j) Colour(3 + i, j + 1, kRose);
    }
  // G with A and T with C, the two transitions of the lower triangle.
  Colour(5, 1, kLightCyan);
  Colour(6, 2, kLightCyan);
  TableFrame(0, 0, "Nucleotide Substitution Matrix: " + suffix, "        ", kCountLetters, kUnorderedLabels);
}

// Stands to the right of the count table with the same top, so both share their title, header and
// body rows. The base columns start at 7, after the label column 6.
void WriteMutationalMatrixTable(std::int16_t top, const RateMatrix& matrix, const std::string& suffix) {
  ResultGrid& g = Grid();
  const long t = top;
  for (long i = 0; i < 4; ++i)
    for (long j = 0; j < 4; ++j) {
      if (i == j) {
        g.Cell(t + 3 + i, 7 + j) = " ---- ";
        Colour(t + 3 + i, 7 + j, kRose);
      } else {
        g.Cell(t + 3 + i, 7 + j) = Format(matrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], "0.0000");
      }
    }
  // The same four transitions as in the count table, moved right by six columns.
  for (const auto& [r, c] : {std::pair{3L, 9L}, {4L, 10L}, {5L, 7L}, {6L, 8L}}) Colour(t + r, c, kLightCyan);
  TableFrame(t, 6, "Mutational Matrix: " + suffix, "      ", kMatrixLetters, kDirectedLabels);
}

namespace {

std::string Num(long long v) { return CStr(v); }
std::string Cell5(std::int32_t v) { return FormatText(CStr(static_cast<long long>(v)), "@@@@@"); }
std::string F3(double v) { return Format(v, "0.000"); }

// Turns content sums into fractions of n sites, so n must not be zero; the report calls it only
// with at least one analysed site. C+G is added before rounding and may differ from the printed
// parts: 0.2004 and 0.3004 show as 0.200 and 0.300, but their sum as 0.501.
std::string ContentLine(const BaseVector& c, std::int32_t n) {
  const double d = n;
  return "   [A] = " + F3(c[0] / d) + "   [C] = " + F3(c[1] / d) + "   [G] = " + F3(c[2] / d) + "   [T] = " + F3(c[3] / d) +
         "     [C+G] = " + F3((c[2] + c[1]) / d) + NewLine;
}

// Takes values that are already fractions, so unlike ContentLine it does not divide.
std::string FrequencyLine(const BaseVector& e) {
  return "       [A] = " + F3(e[0]) + "   [C] = " + F3(e[1]) + "   [G] = " + F3(e[2]) + "   [T] = " + F3(e[3]) +
         "     [C+G] = " + F3(e[2] + e[1]) + NewLine;
}

const char* const kRowLabels[4] = {"    A ->   ", "    C ->   ", "    G ->   ", "    T ->   "};
const char* const kTriangleLabels[4] = {"    A <->  ", "    C <->  ", "    G <->  ", "    T <->  "};

// A triangular table stops each row at the diagonal, so the G row prints three counts and the A
// row one. Five characters for a count and three between counts give the eight-character step of
// the header line in WriteSection.
std::string CountRows(const CountMatrix& n, bool triangular) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    out += triangular ? kTriangleLabels[i] : kRowLabels[i];
    const int last = triangular ? i : 3;
    for (int j = 0; j <= last; ++j) {
      if (j) out += "   ";
      out += Cell5(n[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    }
    out += NewLine;
  }
  return out;
}

// Six characters for a cell and four between cells keep the ten-character step of the matrix
// header. The diagonal shows dashes, because an unchanged base has no mutation rate.
std::string MatrixRows(const RateMatrix& m) {
  std::string out;
  for (int i = 0; i < 4; ++i) {
    out += kRowLabels[i];
    for (int j = 0; j < 4; ++j) {
      if (j) out += "    ";
      out += i == j ? std::string(" ---- ") : Format(m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)], "0.0000");
    }
    out += NewLine;
  }
  return out;
}

// Describes one pair of tables and its lines of text. The pointers refer to members of the shared
// state and are not owned; a section is used only during the WriteSection call it is built for.
struct Section {
  std::string heading;
  int empty_lines;
  std::string count_title, matrix_title, grid_suffix;
  const CountMatrix* counts;
  double ratio;
  bool matrix_written;
  const RateMatrix* matrix;
  std::int16_t top;
  const BaseVector* content;  // nullptr: mode 3, the frequencies as they stand
};

// Writes one section into the text, the trailer and the grid.
void WriteSection(const Section& s, int mode, std::string& text, std::string& trailer) {
  MutationalState& m = mutational;
  for (int k = 0; k < s.empty_lines; ++k) text += NewLine;
  text += s.heading + NewLine;
  trailer += s.count_title + NewLine + "              A       C       G       T" + NewLine + CountRows(*s.counts, mode == 3);
  // A negative ratio means there were no transversions to divide by. The modes with one section
  // then print the fixed line below, while the two-outgroup mode prints no ratio.
  if (s.ratio >= 0)
    text += "    Transition/Transversion Ratio: " + Format(s.ratio, "0.0000") + NewLine;
  else if (mode != 2)
    text += "    Transversion/Transition Ratio: " + Format(0.0, "0.00") + NewLine;
  if (mode == 3)
    WriteSymmetricSubstitutionTable(s.top, *s.counts, s.grid_suffix);
  else
    WriteDirectedSubstitutionTable(s.top, *s.counts, s.grid_suffix);
  // Without a change the matrix was not built in this run and may still hold an earlier one, so
  // the matrix and the frequencies are left out.
  if (!s.matrix_written) return;
  trailer += NewLine + s.matrix_title + NewLine + "             A         C         G         T" + NewLine + MatrixRows(*s.matrix);
  WriteMutationalMatrixTable(s.top, *s.matrix, s.grid_suffix);
  if (s.content) {
    // The result goes to the shared state and is printed at once, because the next section's call
    // overwrites it. The start is the content of the section's upper node, divided by the analysed
    // sites.
    ComputeEquilibriumFrequencies(*s.matrix, *s.content, m.analysed_sites);
    text += "    Expected Nucleotide Frequency at Equilibrium: " + NewLine + FrequencyLine(m.equilibrium_frequencies);
  } else {
    // The frequencies were stored together with the symmetric matrix during the count.
    text += "    Nucleotide Frequencies (at equilibrium): " + NewLine + FrequencyLine(m.equilibrium_frequencies);
  }
}

std::string SetNameOf(std::int16_t set) { return SequenceSets(set).nombre(); }

// The header, the exclusion summary and the body up to the contents, then the sections; the text
// window and the trailer are assigned at the end.
void WriteReport(int mode) {
  MutationalState& m = mutational;
  std::string kind_title, kind_word;
  switch (AnalysisOptionA) {
    case 1: kind_title = "Non Coding Positions", kind_word = "Non Coding "; break;
    case 2: kind_title = "Coding Positions", kind_word = "Coding "; break;
    // The word stays empty for all sites, so the later lines read just "positions".
    case 3: kind_title = "All Sites"; break;
    default: break;
  }
  std::string h = NewLine + " Input Data File: " + MainMenu().Caption("cambio(0)") + NewLine;
  h += " Intraspecific Data: " + SetNameOf(ChosenSet1) + NewLine;
  h += "   Number of sequences: " + Num(Set1SequenceCount) + NewLine;
  if (mode == 1) {
    h += " Interspecific Data (outgroup): " + SetNameOf(ChosenSet2) + NewLine;
    // The size check has let exactly one outgroup sequence through, so the count is also the index
    // of its name.
    h += "   Sequence Name: " + Set2Names(Set2SequenceCount).str() + NewLine;
  } else if (mode == 2) {
    h += " Interspecific Data (Close Outgroup): " + SetNameOf(ChosenSet2) + NewLine;
    h += "   Sequence Name: " + Set2Names(1).str() + NewLine;
    h += " Interspecific Data (Distant Outgroup): " + SetNameOf(ChosenSet3) + NewLine;
    h += "   Sequence Name: " + Set3Names(1).str() + NewLine;
  }
  h += NewLine;
  // Widened before the subtraction, so the length is computed without 32-bit overflow. It covers
  // the whole region, including sites the chosen kind of position leaves out.
  h += " Selected region: " + Num(RegionStart) + "-" + Num(RegionEnd) + "     Number of sites: " +
       Num(static_cast<long long>(RegionEnd) - RegionStart + 1) + NewLine;
  h += " Total number of sites (excluding alignment gaps): " + Num(static_cast<long long>(m.selected_sites) - m.gap_excluded_sites);
  if (GapExclusionMode(1) == 2) h += NewLine + " Sites with alignment gaps in the complete data file have been excluded";

  std::string b = NewLine + NewLine + " Total number of " + kind_word + "positions: " + Num(m.selected_sites) + NewLine;
  if (m.gap_excluded_sites > 0) {
    // These label arrays are indexed by the mode, so entry 0 is only a filler.
    static const char* const kGapLabels[] = {"", "    Number of positions with gaps or missing data (intraspecific data): ",
                                             "    Number of positions with gaps (intraspecific and close outgroup): ",
                                             "    Number of positions with gaps or missing data: "};
    b += kGapLabels[mode] + Num(m.gap_excluded_sites) + NewLine;
  }
  if (m.multiple_hit_count > 0) {
    static const char* const kMultipleLabels[] = {"", "    Number of positions with multiple substitutions (intraspecific data): ",
                                                  "    Number of positions with multiple substitutions (Polymorphism): ",
                                                  "    Number of positions with multiple substitutions: "};
    b += kMultipleLabels[mode] + Num(m.multiple_hit_count) + NewLine;
    b += "       Sites with multiple substitutions: " + FormatNumberList(m.multiple_hit_sites);
  }
  // The unpolarized count does not reset the outgroup counts, so they may belong to an earlier run
  // and are not read in that mode.
  if (mode != 3) {
    // The fixed-difference count is added only in mode 2, the one that resets and fills it; in
    // mode 1 it could be left over from an earlier run.
    const long long ambiguous = static_cast<long long>(m.outgroup_unusable_count) + m.ambiguous_outgroup_count +
                                (mode == 2 ? m.ambiguous_fixed_count : 0);
    if (ambiguous > 0) b += "    Total number of positions with ambiguous information: " + Num(ambiguous) + NewLine;
    if (m.outgroup_unusable_count > 0) b += "       Sites with gaps in outgroup: " + FormatNumberList(m.outgroup_unusable_sites);
    if (m.ambiguous_outgroup_count > 0)
      b += "       Sites with ambiguous information in outgroup: " + FormatNumberList(m.ambiguous_outgroup_sites);
    if (mode == 2 && m.ambiguous_fixed_count > 0)
      b += "       Sites with ambiguous information (Fixed differences): " + FormatNumberList(m.ambiguous_fixed_sites);
  }

  static const char* const kTitles[] = {"", " ======== Polarized Polymorphism Data: ",
                                        " ======== Polarized Polymorphism/Fixed Differences Data: ",
                                        " ======== Unpolarized Polymorphism Data: "};
  std::string t = NewLine + kTitles[mode] + kind_title + " ========" + NewLine;
  t += " Total number of " + kind_word + "positions analyzed: " + Num(m.analysed_sites) + NewLine;
  if (mode == 2) {
    t += "    Polymorphic Positions: " + Num(m.polarized_polymorphic_sites) + NewLine;
    t += "    Fixed Differences: " + Num(m.fixed_difference_sites) + NewLine;
    t += "    Invarible Positions: " + Num(m.monomorphic_sites) + NewLine;
  } else {
    t += "    Monomorphic Positions: " + Num(m.monomorphic_sites) + NewLine;
    t += "    Polymorphic Positions: " + Num(m.polymorphic_sites) + NewLine;
  }
  std::string trailer;
  // Protects the divisions by the number of analysed sites. With none, the text ends after the
  // position counts, the trailer stays empty and no table is written.
  if (m.analysed_sites >= 1) {
    t += NewLine;
    // Node A comes before node O, and only two outgroups make it possible to tell them apart.
    if (mode == 2) t += " Nucleotide Content at the most internal node [node A]: " + NewLine + ContentLine(m.node_a_content, m.analysed_sites);
    if (mode != 3) t += " Nucleotide Content at the MRCA [node O]: " + NewLine + ContentLine(m.node_o_content, m.analysed_sites);
    t += " Nucleotide Content at the terminal nodes [tips]: " + NewLine + ContentLine(m.tips_content, m.analysed_sites);
    const std::string rule = " --------------------------------------------------------------------";
    trailer = NewLine + rule + NewLine + (mode == 2 ? NewLine : NewLine + NewLine);
    // The same condition under which the counting step built the matrix in modes 1 and 3, so a
    // section never shows an old matrix.
    const bool some_change = m.analysed_sites - m.monomorphic_sites > 0;
    if (mode == 1) {
      WriteSection({" Polymorphism. Nodes: O -> Tips", 2, " Nucleotide Substitutions [Polymorphism: O -> Tips]",
                    " Mutational Matrix [Polymorphism: O -> Tips]", "[O -> Tips]", &m.polymorphism_counts,
                    m.polymorphism_ts_tv, some_change, &m.polymorphism_matrix, 0, &m.node_o_content},
                   mode, t, trailer);
    } else if (mode == 3) {
      WriteSection({" Polymorphism. Nodes: O <-> Tips", 1, " Nucleotide Substitutions [Polymorphism: O <-> Tips]",
                    " Mutational Matrix (assuming equilibrium)", "[O <-> Tips]", &m.polymorphism_counts,
                    m.polymorphism_ts_tv, some_change, &m.polymorphism_matrix, 0, nullptr},
                   mode, t, trailer);
    } else {
      // Three sections at rows 0, 8 and 16. Each matrix is shown under the condition that governed
      // its building, so polymorphism may have one where fixed differences have none.
      WriteSection({" Fixed Differences. Nodes: A -> O", 1, " Nucleotide Substitutions [Fixed Differences: A -> O]",
                    " Mutational Matrix [Fixed Differences: A -> O]", "[A -> O]", &m.fixed_counts, m.fixed_ts_tv,
                    m.fixed_difference_sites > 0, &m.fixed_matrix, 0, &m.node_a_content},
                   mode, t, trailer);
      trailer += NewLine + NewLine;
      WriteSection({" Polymorphism. Nodes: O -> Tips", 1, " Nucleotide Substitutions [Polymorphism: O -> Tips]",
                    " Mutational Matrix [Polymorphism: O -> Tips]", "[O -> Tips]", &m.polymorphism_counts,
                    m.polymorphism_ts_tv, m.polarized_polymorphic_sites > 0, &m.polymorphism_matrix, 8, &m.node_o_content},
                   mode, t, trailer);
      trailer += NewLine + NewLine;
      // Starts from node A like the fixed differences: each site goes into the same row of both
      // matrices, so their row sums agree.
      WriteSection({" Total: Fixed Differences & Polimorphism. Nodes: A -> Tips", 1,
                    " Nucleotide Substitutions [Total: A -> Tips]", " Mutational Matrix [Total: A -> Tips]",
                    "[Total: A -> Tips]", &m.total_counts, m.total_ts_tv,
                    m.fixed_difference_sites + m.polarized_polymorphic_sites > 0, &m.total_matrix, 16, &m.node_a_content},
                   mode, t, trailer);
    }
  }
  result_output().SetText(h + b + t);
  // Assigned even when empty, so the tables of an earlier analysis do not stay behind.
  TextOutputTrailer = trailer;
  // Handed over again, now that the sections have filled the cells.
  result_output().SetGrid(m.grid);
  result_output().BringGridToFront();
}

}  // namespace

void WriteMutationalReportOneOutgroup() { WriteReport(1); }
void WriteMutationalReportTwoOutgroups() { WriteReport(2); }
void WriteMutationalReportUnpolarized() { WriteReport(3); }

// Shows a message for the first rule that fails, sets the failure flag and returns false. Sizes a
// mode does not use are ignored, such as set3 with one outgroup. A mode outside 1 to 3 passes.
bool CheckMutationalSampleSizes(std::int32_t set1, std::int32_t set2, std::int32_t set3) {
  const auto refuse = [](const std::string& text) {
    MsgBox(text, MsgButtons::OK, MsgIcon::Information, "Velmo");
    AnalysisFailed = 1;
    return false;
  };
  const std::string none = "There are 0 included sequences. Can't analyse the mutational pattern.";
  const std::string two = "Two or more sequences are needed in the intraspecific data to analyse the mutational pattern.";
  switch (AnalysisOptionB) {
    case 1:
      // Tested before the minimum of two, which an empty set would fail as well. With set 1 empty
      // and an outgroup present, the message about two sequences is shown instead.
      if (set1 == 0 && set2 == 0) return refuse(none);
      if (set1 < 2) return refuse(two);
      if (set2 != 1) return refuse("Only one sequence must be included as outgroup.");
      return true;
    case 2:
      if (set1 == 0 && set2 == 0) return refuse(none);
      if (set1 < 2) return refuse(two);
      if (set2 != 1) return refuse("Only one sequence must be included as close outgroup.");
      if (set3 != 1) return refuse("Only one sequence must be included as distant outgroup.");
      return true;
    case 3:
      // Set 1 alone counts here, since this mode has no outgroup.
      if (set1 == 0) return refuse(none);
      if (set1 == 1) return refuse(two);
      return true;
    default:
      return true;
  }
}

// The order of the steps matters: the check needs the extracted sets, the mask needs the site
// classes, and the count needs the mask. A refused check leaves before the grid and the counts are
// touched, and a standard exception in a step ends in the failure flag and a message.
void RunMutationalPatternAnalysis() {
  AnalysisFailed = 0;
  try {
    const std::int16_t mode = AnalysisOptionB;
    if (mode == 1) {
      ExtractTwoSequenceSets();
    } else if (mode == 2) {
      ExtractTwoSequenceSets();
      ExtractThirdSequenceSet();
    } else if (mode == 3) {
      ExtractSequenceSetForAnalysis(ChosenSet1);
    }
    if (!CheckMutationalSampleSizes(Set1SequenceCount, Set2SequenceCount, Set3SequenceCount)) {
      AnalysisFailed = 1;
      return;
    }
    ClassifySitesSet1();
    // Only the two-outgroup mask reads the classes of set 2.
    if (mode == 2) ClassifySitesSet2();
    // Rebuilt in each run, because counting overwrites codes in it.
    BuildMutationalSiteMask();
    SetupMutationalGrid();
    if (mode == 1) {
      CountSubstitutionsOneOutgroup();
      WriteMutationalReportOneOutgroup();
    } else if (mode == 2) {
      CountSubstitutionsTwoOutgroups();
      WriteMutationalReportTwoOutgroups();
    } else if (mode == 3) {
      CountUnpolarizedSubstitutions();
      WriteMutationalReportUnpolarized();
    }
    // The trim: the last row goes, then the grid is padded without scroll bars or scrolls.
    ResultGrid& g = mutational.grid;
    // Takes the 25 rows of the stacked layout to 24 and the 20 rows of the single one to 19. The
    // last body rows, 22 and 6, are kept.
    if (g.rows > 2) g.SetRowCount(g.rows - 1);
    if (g.rows < MinGridRows) {
      g.SetRowCount(MinGridRows + 1);
      g.scroll_bars = 0;
    } else {
      g.scroll_bars = 2;
    }
    // The row count and the scroll bars changed after the report handed over the grid, so it is
    // passed on once more.
    result_output().SetGrid(g);
    OutputHasGrid = 0;
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error analysing the Mutational Pattern. M31b", MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
}

// The hidden "Mutational Input..." command's options dialog lies below: it runs the analysis
// through its registration.
static MutationalPatternRunRegistration register_mutational_run(RunMutationalPatternAnalysis);

}  // namespace velmo
