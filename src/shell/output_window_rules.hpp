#pragma once
// The rules of the output windows that need no window: captions and help contexts by analysis
// code, the text window's width by the number of sites, where the text window and the grids open
// in the main window's client area, when the Graph button shows, and the cells of the codon
// table. All geometry is in twips.
#include <cstdint>
#include <string>

#include "platform/window_placement.hpp"

namespace velmo {

// Captions of the text window (Form5), the result grid (Form10) and the second grid (Form10b) for
// AnalysisCode (taken modulo 1000); Form10b's empty text means its design caption stays.
[[nodiscard]] std::string TextWindowCaption(std::int16_t code);
[[nodiscard]] std::string GridWindowCaption(std::int16_t code);
[[nodiscard]] std::string PolDivWindowCaption(std::int16_t code);
// 10000 + code modulo 1000.
[[nodiscard]] int OutputHelpContext(std::int16_t code);

struct TextWindowWidths {
  int window;
  int text;
};
// 11130 / 10815 above 100000 sites, 9930 / 9615 above 10000, else the design widths.
[[nodiscard]] TextWindowWidths TextWindowWidthsFor(std::int32_t sites);
inline constexpr int kTextWindowDesignWidth = 8640;
inline constexpr int kTextBoxDesignWidth = 8415;

struct ResultsGridPlacement {
  int window_width;
  int button_left;
};
// Form10 as wide as its grid plus 490 (14450 for code 33), the Graph button 1120 from its right
// edge.
[[nodiscard]] ResultsGridPlacement PlaceResultsGrid(int grid_width, std::int16_t code);

// Where the output windows open in the main window's client area (`area`, its top-left corner at
// 0, 0), each moved into it and shrunk only where it does not fit (FitInside).
// The text window at the left, 50 from the edge, at the top and as high as the area.
[[nodiscard]] WindowBox TextWindowPlace(int width, const WindowBox& area);
// A grid window at the right edge, 350 from it (at the left edge when it is wider), `top` below
// the top: 500 for the result grid, 300 for the codon table.
[[nodiscard]] WindowBox AtRightEdge(WindowBox window, int top, const WindowBox& area);
// The second grid window beside the result grid (`text`: the text window, when shown): between the
// text window and the result grid (at its own place, 400 and 250, without the text window), else
// under the result grid at the right edge, else at its own place; of these the first that covers
// neither window, else the one that covers them least.
[[nodiscard]] WindowBox SecondGridPlace(WindowBox second, const WindowBox& grid, const WindowBox* text,
                                        const WindowBox& area);

// The Graph button is hidden for codes 8, 9, 10, 17, 18, 23, 29, 31, 33, and for 6 over the whole
// region (sub-mode 0), and for 4 while the internal mode runs the block tables (8, 81, 82).
[[nodiscard]] bool GraphButtonVisible(std::int16_t code, std::int16_t sub_mode);

// The three bases (1 U, 2 C, 3 A, 4 G) + "-" + the amino acid of the codon under the current code.
[[nodiscard]] std::string FormatCodonCell(std::int16_t first, std::int16_t second, std::int16_t third);
// The text of the codon table's cell (row 0 to 15, column 0 to 3): rows grouped by the first base
// and ordered by the third, columns by the second; cut or padded to 5 characters.
[[nodiscard]] std::string CodonTableCell(int row, int col);

}  // namespace velmo
