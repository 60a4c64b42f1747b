/*
 * Computes what the output windows show and where they open, as functions of the analysis code,
 * sizes and a few globals, without touching a window. Captions, help contexts and button
 * visibility reduce the code modulo 1000, so 1017 behaves like 17. The placement functions propose
 * a position and let FitInside have the last word. The codon functions turn table positions into
 * base numbers and those into text.
 */
#include "shell/output_window_rules.hpp"

#include <algorithm>

#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"
#include "shell/output_header.hpp"

namespace velmo {

std::string TextWindowCaption(std::int16_t code) {
  const int c = code % 1000;
  switch (c) {
    case 1: case 2: case 4: case 5: case 7: case 8: case 11: case 20: case 21: case 22: case 23: case 24:
    case 25: case 26: case 27: case 28: case 30:
      return "Output of: " + GetDataFileTitle(CurrentFileSlot);
    case 3: return "Output: DNA Div. Between Populations";
    case 6: return "Output: Gene Conversion";
    case 9: case 10: return "Output: HKA Test";
    case 12: return "Output: Fu and Li's Tests";
    case 13: return "Output: Gene Flow";
    case 16: return "Output: Polymorphism and Divergence";
    case 17: return "Output: Pol. and Divergence in Functional Regions";
    case 18: return "Output: VOV Aveziz";
    case 29: return "Output: Analysis of Preferred and Unpreferred Substitutions";
    case 32: return "Output of: " + GetFileNameFromPath(ConcatenatedFilePath);
    default: return "Output";
  }
}

std::string GridWindowCaption(std::int16_t code) {
  switch (code % 1000) {
    case 1: case 2: case 4: case 5: case 7: case 8: case 11: case 23:
      return "Output. Table of: " + GetDataFileTitle(0);
    case 3: case 6: case 12: return "Output: Table";
    case 9: case 10: return "Output: Table of HKA Test";
    case 17: return "Output: Nuc. Polymorphism and Divergence";
    case 18: return "Polym. and Fixed Differences";
    case 29: return "Pref/Unpref. Synonymous Changes";
    default: return "Output. Grid";
  }
}

std::string PolDivWindowCaption(std::int16_t code) {
  switch (code % 1000) {
    case 17: return "Output: No. of Mutations and Sites (Intraspecific Data)";
    case 23: return "Codon Usage of:";
    case 29: return "Pref/Unpref. Changes";
    default: return "Output.PolDiv";
  }
}

int OutputHelpContext(std::int16_t code) { return 10000 + code % 1000; }

TextWindowWidths TextWindowWidthsFor(std::int32_t sites) {
  // The larger threshold must be tested first, because a count above 100000 also passes the second
  // test. Both are exclusive: exactly 100000 sites gives 9930, exactly 10000 the design widths.
  if (sites > 100000) return {11130, 10815};
  if (sites > 10000) return {9930, 9615};
  return {kTextWindowDesignWidth, kTextBoxDesignWidth};
}

ResultsGridPlacement PlaceResultsGrid(int grid_width, std::int16_t code) {
  ResultsGridPlacement p{};
  // A grid 6000 wide gives a window of 6490 with the button at 5370; code 33 ignores the grid and
  // puts the button at 13330.
  p.window_width = code % 1000 == 33 ? 14450 : grid_width + 490;
  p.button_left = p.window_width - 1120;
  return p;
}

WindowBox TextWindowPlace(int width, const WindowBox& area) { return FitInside({50, 0, width, area.height}, area); }

WindowBox AtRightEdge(WindowBox window, int top, const WindowBox& area) {
  // With the area's right edge at 10000, a window 3000 wide starts at 6650. One 9800 wide would
  // start at -150, so the maximum holds it at the area's left edge.
  window.left = std::max(area.left, area.Right() - window.width - 350);
  window.top = area.top + top;
  return FitInside(window, area);
}

WindowBox SecondGridPlace(WindowBox second, const WindowBox& grid, const WindowBox* text, const WindowBox& area) {
  constexpr int kGap = 60;
  // Coverage is the sum over both windows, so a spot where grid and text overlap counts twice.
  const auto covered = [&](const WindowBox& b) { return CoveredArea(b, grid) + (text ? CoveredArea(b, *text) : 0); };
  WindowBox candidates[3] = {second, second, second};
  candidates[0].left = text ? text->Right() + kGap : 400;
  candidates[0].top = 250;
  candidates[1].left = area.Right() - second.width - 350;
  candidates[1].top = grid.Bottom() + kGap;
  candidates[2].left = 400;
  candidates[2].top = 250;
  WindowBox best{};
  long least = -1;
  for (WindowBox& c : candidates) {
    // Fitted before it is measured, since moving or shrinking the window changes what it covers;
    // the box returned is the one that was measured.
    c = FitInside(c, area);
    const long k = covered(c);
    // A negative least means that no candidate has been taken yet. The strict comparison keeps the
    // earlier candidate on a tie, so the order of the array is the order of preference.
    if (least < 0 || k < least) {
      best = c;
      least = k;
    }
  }
  return best;
}

bool GraphButtonVisible(std::int16_t code, std::int16_t sub_mode) {
  switch (code % 1000) {
    case 8: case 9: case 10: case 17: case 18: case 23: case 29: case 31: case 33: return false;
    case 6: return sub_mode != 0;
    case 4: return InternalMode != 8 && InternalMode != 81 && InternalMode != 82;  // the block tables draw no graph
    default: return true;
  }
}

std::string FormatCodonCell(std::int16_t first, std::int16_t second, std::int16_t third) {
  static constexpr char kBases[] = {'?', 'U', 'C', 'A', 'G'};
  auto base = [](std::int16_t b) { return b >= 1 && b <= 4 ? kBases[b] : '?'; };
  std::string s{base(first), base(second), base(third), '-'};
  // Maps the 64 codons to 1 to 64 with the third base running fastest: UUU is 16 + 4 + 1 - 20 = 1,
  // AUG is 48 + 4 + 4 - 20 = 36, GGG is 64 + 16 + 4 - 20 = 64. An index outside the table leaves
  // the text ending at the dash.
  const long index = 16L * first + 4L * second + third - 20;
  if (index >= 1 && index <= AminoAcidOfCodon.Upper()) s.push_back(AminoAcidOfCodon[index]);
  return s;
}

std::string CodonTableCell(int row, int col) {
  // Row 6, column 2 gives first 2, third 3 and second 3, which is the codon CAA.
  const auto first = static_cast<std::int16_t>(row / 4 + 1);
  const auto third = static_cast<std::int16_t>(row % 4 + 1);
  const auto second = static_cast<std::int16_t>(col + 1);
  return FormatText(Left(FormatCodonCell(first, second, third), 5), "!@@@@@");
}

}  // namespace velmo
