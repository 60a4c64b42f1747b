// The graph printout: a text header naming the program, the date, the analysis and its data,
// then the graph shown, drawn again on the page from the points kept when it was drawn on the
// screen; and the two full pages of the scatter and of the polymorphism series.
#include <algorithm>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "graphs/graph_window.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_layout.hpp"

namespace velmo::graphs {

// Gives the twips by which the y labels move on the page, further left for longer captions: 7
// characters give -400, 4 give -250 and 9 give -500.
int GraphWindow::YLabelShift(int longest) { return -400 + 50 * (7 - longest); }

std::string GraphWindow::RegressionEquationText() const {
  // The sign is written apart from the number, so b = -0.25 ends as " - 0.2500X" and not as " +
  // -0.2500X".
  auto coefficients = [](int row) {
    const double a = LdRegressionCoefficients(row, 0), b = LdRegressionCoefficients(row, 1);
    return Format(a, "0.0000") + (b >= 0 ? " + " + Format(b, "0.0000") : " - " + Format(-b, "0.0000")) + "X";
  };
  std::string t = " ===== Regression Equation:  Y = a + bX  (X measured in kb) =====";
  t += NewLine + "   |D| values:  Y = " + coefficients(1);
  t += NewLine + "   |D'| values:  Y = " + coefficients(2);
  // Row 3 is left out when both its coefficients are zero; the other rows are printed whatever
  // they hold.
  if (LdRegressionCoefficients(3, 0) != 0 || LdRegressionCoefficients(3, 1) != 0)
    t += NewLine + "   |D'|* values:  Y = " + coefficients(3);
  t += NewLine + "   r^2 values:  Y = " + coefficients(4);
  return t;
}

std::string GraphWindow::DataDescription() {
  const std::string f = " Input Data File: " + DataFileShortName;
  const std::string s1 = SequenceSetName(ChosenSet1), s2 = SequenceSetName(ChosenSet2);
  const std::string c1 = std::to_string(Set1SequenceCount), c2 = std::to_string(Set2SequenceCount);
  const std::string& nl = NewLine;
  switch (OutputKind) {
    case 2:
    case 4:
    case 5:
    case 11:
    case 15:
      if (ChosenSet1 <= 0)
        return nl + f + nl + " Number of sequences: " + std::to_string(FileNumSequences) +
               "    Number of sequences used: " + c1 + nl;
      return nl + f + nl + " Population used: " + s1 + nl + "    Number of sequences used: " + c1 + nl;
    case 3:
    case 6:
      return nl + f + nl + " Population 1: " + s1 + nl + "     Number of sequences: " + c1 + nl + " Population 2: " + s2 +
             nl + "     Number of sequences: " + c2;
    case 12:
      return nl + f + nl + " Intraspecific Data: " + s1 + nl + "     Number of sequences: " + c1 + nl +
             " Interspecific Data (outgroup): " + s2 + nl + "     Number of sequences: " + c2;
    case 16:
      // A units digit other than 0 in AnalysisOptionB means a single data set. The next test is
      // therefore reached only by multiples of ten: 10 or 20 name the sets Data #1 and Data #2,
      // while 0 names an intraspecific and an interspecific set.
      if (AnalysisOptionB % 10 != 0) return nl + f + nl + "     Number of sequences: " + c1 + nl + " Intraspecific Data: " + s1;
      if (AnalysisOptionB != 0)
        return nl + f + nl + " Data #1: " + s1 + nl + "     Number of sequences: " + c1 + nl + " Data #2: " + s2 + nl +
               "     Number of sequences: " + c2;
      return nl + f + nl + " Intraspecific Data: " + s1 + nl + "     Number of sequences: " + c1 + nl +
             " Interspecific Data: " + s2 + nl + "     Number of sequences: " + c2;
    default: return {};
  }
}

// The description goes in as one entry with its line breaks inside, so the number of entries is
// not the number of printed lines. For a kind without a description that entry is an empty string
// and still takes a line.
std::vector<std::string> GraphWindow::PrintoutHeaderLines() {
  std::vector<std::string> lines{""};
  for (const auto& l : OutputBannerLines()) lines.push_back(l);
  lines.insert(lines.end(), {"", ""});
  // AnalysisTitles is indexed only within its bounds; a kind outside them gets an empty title.
  const std::string title = OutputKind >= 0 && OutputKind <= AnalysisTitles.Upper() ? AnalysisTitles(OutputKind) : "";
  for (const auto& l : TitleBlockLines(title)) lines.push_back(l);
  lines.push_back(DataDescription());
  return lines;
}

// Prints the header in the page's text coordinates, then moves the origin and draws the labels and
// the graph in twips through target_. Meanwhile target_ points at a surface local to this method,
// so both ways out must set it back to screen_, or later drawing would go to a destroyed object.
void GraphWindow::OptPrint(int colour_mode) {
  if (hooks.set_busy) hooks.set_busy(true);
  Printer& p = printer();
  try {
    if (!p.Available()) RaiseError(482, "Printer error");
    p.SetOrientation(PrinterOrientation == 2 ? PageOrientation::Landscape : PageOrientation::Portrait);
    p.SetOrigin(-0.5, 0);
    p.SetCurrentX(0);
    p.SetCurrentY(1.5);
    for (const auto& l : PrintoutHeaderLines()) p.PrintLine(l);
    // The equations only of regressions that were fitted (three pairs or more).
    if (OutputKind == 4 && RegressionFitted()) p.PrintLine(RegressionEquationText());
    p.SetTwipsOrigin(-1000, -4500);
    PrinterSurface page(p);
    target_ = &page;
    DrawColour fore = 0;
    if (colour_mode == 1) {
      print_in_colour = -1;
      page.Box(-1000, -1000, 8475, 4755, palette[0]);
      fore = palette[9];
    } else {
      print_in_colour = 0;
    }
    for (int i = 0; i <= 5; ++i) {
      const GraphLabel& l = labels_.Get(Lh(i));
      if (l.visible) page.Text(l.left, l.top, l.caption, fore);
    }
    int longest = 0;
    // One shift, taken from the longest visible caption, serves all the y labels, so they stay in
    // line with each other: with 4 characters at most, a label at 280 goes to 30.
    for (int i = 0; i <= 5; ++i)
      if (labels_.Get(Lv(i)).visible) longest = std::max(longest, static_cast<int>(labels_.Get(Lv(i)).caption.size()));
    for (int i = 0; i <= 5; ++i) {
      const GraphLabel& l = labels_.Get(Lv(i));
      if (l.visible) page.Text(l.left + YLabelShift(longest), l.top, l.caption, fore);
    }
    // Get raises an error for Lab(1) to Lab(7), which would abandon the whole printout, so the
    // loop names the valid indexes.
    for (int i : {0, 8, 9, 10, 11}) {
      const GraphLabel& l = labels_.Get(Lab(i));
      if (l.visible) page.Text(l.left, l.top, l.caption, colour_mode == 1 ? l.fore : 0);
    }
    switch (GraphKind) {
      case 1:
      case 6:
      case 7: PrintSeriesGraph(shown_graph_index + 2, colour_mode); break;
      case 2:
        // The first five graphs are passed on two places higher (index 3 prints 5), while 5, 6 and
        // 7 become 0, 8 and 11. With another index the page has its header and labels but no
        // series.
        if (shown_graph_index >= 0 && shown_graph_index <= 4) PrintSeriesGraph(shown_graph_index + 2, colour_mode);
        else if (shown_graph_index == 5) PrintSeriesGraph(0, colour_mode);
        else if (shown_graph_index == 6) PrintSeriesGraph(8, colour_mode);
        else if (shown_graph_index == 7) PrintSeriesGraph(11, colour_mode);
        break;
      case 3: PrintLdScatter(ld_shown_column, colour_mode); break;
      case 4:
      case 5: PrintSeriesGraph(2, colour_mode); break;
      case 15: ReescribirOp15(6, colour_mode); break;
      case 16: ReescribirOp16(6, colour_mode); break;
      default: break;
    }
    target_ = &screen_;
    p.EndDoc();
  } catch (const std::exception&) {
    // An unavailable printer ends here too, as does a failure in EndDoc. The busy state is lifted
    // before the message on both paths, so it does not last while the message waits for an answer.
    target_ = &screen_;
    p.KillDoc();
    if (hooks.set_busy) hooks.set_busy(false);
    MsgBox("Printer Error", MsgButtons::OK, MsgIcon::Critical);
    return;
  }
  if (hooks.set_busy) hooks.set_busy(false);
  MsgBox("Graph sent to the printer", MsgButtons::OK, MsgIcon::Information);
}

// ---- The full pages

void GraphWindow::PrintPageHeader(const std::string& title, const std::string& rule,
                                  const std::vector<std::string>& files) {
  Printer& p = printer();
  p.SetOrigin(-0.5, 0);
  p.SetCurrentX(0);
  p.SetCurrentY(1.5);
  const std::vector<std::string> banner = OutputBannerLines();
  // The fixed-width banner of these pages: one blank more after the name, one less before the date.
  std::string first = banner[0];
  // The new text has 20 characters and replaces 19; erasing the one at index 20 restores the
  // length, so what follows in the banner keeps its column.
  first.replace(0, 19, " Velmo   Ver. 1.00.0");
  first.erase(20, 1);
  p.PrintLine("");
  p.PrintLine(first);
  p.PrintLine(" " + std::string(67, '='));
  p.PrintLine("");
  // An empty title drops its rule as well, so callers may pass a rule without checking.
  if (!title.empty()) {
    p.PrintLine(title);
    p.PrintLine(rule);
  }
  p.PrintLine("");
  for (const auto& f : files) p.PrintLine(f);
  for (int i = 0; i < 4; ++i) p.PrintLine("");
  // Comes last because the header lines are placed under SetOrigin, while the axes and points that
  // follow are given in twips.
  p.SetTwipsOrigin(-1000, -4500);
}

// Draws on the current target, so target_ must already be the page. The labels go where labels_
// has them; only the ticks and the centring of the caption are worked out again here.
void GraphWindow::PrintPageXAxis() {
  GraphSurface& s = Target();
  for (auto [x1, y1, x2, y2] : {std::array<int, 4>{700, 300, 700, 4000}, {700, 300, 6900, 300}, {700, 4000, 6900, 4000},
                                {6900, 300, 6900, 4000}})
    s.Line(x1, y1, x2, y2, 0);
  std::int64_t d = 0;
  int next = 0;
  // Counting from 6 decides which ticks are labelled: with x_label_every at 2 the first tick has a
  // label, with 5 the first labelled one is the fifth (c = 10). The divisor must not be zero.
  for (std::int64_t c = 6; c <= static_cast<std::int64_t>(axis.x_tick_count) + 6; ++c) {
    // The range covers 6000 twips starting at 800: over 1000 units, d = 100 falls at 1400 and the
    // end at 6800. Ticks beyond the right border at 6900 are skipped and use up no label.
    const double x = std::floor(800.0 + 6000.0 * static_cast<double>(d) / static_cast<double>(axis.x_end - axis.x_start));
    if (x <= 6900) {
      s.Line(x, 4000, x, 4050, 0);
      if (c % axis.x_label_every == 0 && next <= 5) {
        const GraphLabel& l = labels_.Get(Lh(next++));
        s.Text(l.left, l.top, l.caption, 0);
      }
    }
    d += axis.x_step;
  }
  const GraphLabel& cap = labels_.Get(Lab(8));
  // Centres the caption between the borders at 700 and 6900: a width of 1000 leaves 5200, half of
  // which puts the text at 3300.
  s.Text((6200 - s.TextWidth(cap.caption)) / 2 + 700, cap.top, cap.caption, 0);
}

// Prints the scatter from the cached points of the slot last drawn, which also chooses the y ticks
// and labels. A slot outside 2 to 7 gets neither, only the points and the legend. Unlike OptPrint,
// it shows no message on success.
void GraphWindow::PrintLdGraphPage() {
  Printer& p = printer();
  PrinterSurface page(p);
  try {
    if (!p.Available()) RaiseError(482, "Printer error");
    PrintPageHeader(" Linkage Disequilibrium ", " ---------------------- ", {" Input Data File: " + DataFileShortName});
    target_ = &page;
    PrintPageXAxis();
    const int slot = drawn_cache_slot;
    std::vector<int> captions;
    if (slot == 2 || (slot >= 5 && slot <= 7)) {
      // The two series interleave as 650, 950, 1250 and so on; with the tick at 3650 added below
      // they make eleven, 300 twips apart. The other branch makes nine, 375 apart.
      for (int i = 0; i <= 4; ++i) {
        YTick(650 + 600 * i);
        YTick(950 + 600 * i);
      }
      captions = slot == 2 ? std::vector<int>{1, 2, 3, 4, 5} : std::vector<int>{0, 1, 2, 3, 4, 5};
    } else if (slot == 3 || slot == 4) {
      for (int i = 0; i <= 3; ++i) {
        YTick(650 + 750 * i);
        YTick(1025 + 750 * i);
      }
      captions = {1, 2, 3, 4, 5};
    }
    if (!captions.empty()) {
      YTick(3650);
      // Lv(5) alone sets the common left edge: if it is 270 wide, the labels start at 330 and it
      // ends at 600.
      const double x = 600 - page.TextWidth(labels_.Get(Lv(5)).caption);
      for (int i : captions) page.Text(x, labels_.Get(Lv(i)).top, labels_.Get(Lv(i)).caption, 0);
    }
    const GraphLabel& legend = labels_.Get(Lab(9));
    page.Text(legend.left, legend.top, legend.caption, 0);
    // The sample mark sits to the left of the legend text, at half the height of a text line.
    page.Circle(7550, legend.top + p.TextHeightTwips() / 2, 50, 0);
    const int r = LdRadius();
    // Cached points are counted from 1, so the last index is GraphPointCount itself.
    for (std::int32_t i = 1; i <= GraphPointCount; ++i) page.Circle(CacheX(slot, i), CacheY(slot, i), r, 0);
    target_ = &screen_;
    p.EndDoc();
  } catch (const std::exception&) {
    target_ = &screen_;
    p.KillDoc();
    MsgBox("Printer Error ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

void GraphWindow::PrintPolymorphismGraphPage() {
  Printer& p = printer();
  PrinterSurface page(p);
  try {
    if (!p.Available()) RaiseError(482, "Printer error");
    const int slot = drawn_cache_slot;
    // One array holds both extremes, the maxima 12 places after the minima: slot 3 reads entries 3
    // and 15. The members set here keep these values after the page is printed.
    graph_minimum = series_extremes[static_cast<std::size_t>(slot)];
    graph_maximum = series_extremes[static_cast<std::size_t>(slot) + 12];
    const std::string title = OutputKind == 2   ? " DNA Polymorphism "
                              : OutputKind == 3 ? " DNA Divergence between populations"
                                                : "";
    // The 34 dashes match the length of the divergence title after its leading blank. Kinds other
    // than 2 and 3 also get this rule, but their empty title keeps it off the page.
    const std::string rule = OutputKind == 2 ? " ---------------- " : " " + std::string(34, '-');
    std::vector<std::string> files;
    if (OutputKind == 2) files = {" Input Data File: " + DataFileShortName};
    else
      files = {" Input Data File 1: " + MainMenu().Caption("cambio(0)"),
               " Input Data File 2: " + (MainMenu().Has("cambio(1)") ? MainMenu().Caption("cambio(1)") : std::string())};
    PrintPageHeader(title, rule, files);
    target_ = &page;
    PrintPageXAxis();
    // Without a positive maximum the y ticks, the value labels and the legends are all replaced by
    // what PrintZeroLineLabels draws.
    if (graph_maximum > 0) {
      ZeroBasedYTicks(axis.y_tick_count, axis_line_colour);
      // The rise is cut to whole twips before the test: 240.7 becomes 240 and puts a tick at 4190,
      // while a rise above 500 adds none.
      const double step = std::floor(ZeroBasedTickRise(axis.y_step));
      if (step <= 500) YTick(3950 + step);
      // Hidden labels do not count towards the width. The visible ones share a left edge that lets
      // the widest end at 600: at 450 wide, they start at 150.
      double widest = 0;
      for (int i = 0; i <= 5; ++i)
        if (labels_.Get(Lv(i)).visible) widest = std::max(widest, page.TextWidth(labels_.Get(Lv(i)).caption));
      for (int i = 0; i <= 5; ++i) {
        const GraphLabel& l = labels_.Get(Lv(i));
        if (l.visible) page.Text(600 - widest, l.top, l.caption, 0);
      }
      for (int i : {9, 10, 11}) {
        const GraphLabel& l = labels_.Get(Lab(i));
        if (l.visible) page.Text(l.left, l.top, l.caption, 0);
      }
    } else {
      PrintZeroLineLabels();
    }
    // Value initialisation sets the three colours to 0, which is black, so the series is printed
    // without its screen colours.
    std::array<DrawColour, 3> black{};
    ReplaySeries(slot, black, false);
    page.SetLineStyle(DrawStyle::Solid);
    target_ = &screen_;
    p.EndDoc();
  } catch (const std::exception&) {
    target_ = &screen_;
    p.KillDoc();
    MsgBox("Printer Error ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

}  // namespace velmo::graphs
