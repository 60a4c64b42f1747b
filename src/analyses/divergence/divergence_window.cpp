#include "analyses/divergence/divergence_window.hpp"

#include <cmath>
#include <exception>

#include "analyses/polymorphism/sliding_windows.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

// The per-site values of the net sites (class 5 in neither set) as prefix sums over the region.
struct DivergencePrefixSums {
  CompensatedPrefixSums pi1, pi2, dxy;
  DivergencePrefixSums() : pi1(RegionStart), pi2(RegionStart), dxy(RegionStart) {
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const bool net = SiteClassSet1(s) != 5 && SiteClassSet2(s) != 5;
      pi1.Add(net ? SiteDiversitySet1(s) : 0.0);
      pi2.Add(net ? SiteDiversitySet2(s) : 0.0);
      dxy.Add(net ? SiteDivergence(s) : 0.0);
    }
  }
};

}  // namespace

double NetDivergence(double dxy, double pi1, double pi2) {
  const double within = (pi1 + pi2) / 2;
  const double da = dxy - within;
  // Sums taken as differences of prefix sums carry a rounding of a few units in the last place;
  // a Da that small against its terms is 0, not a sign.
  return std::fabs(da) <= 1e-13 * (dxy + within) ? 0.0 : da;
}

std::string DaCell(double da) { return da >= 0 ? Format(da, " 0.00000") : Format(da, "0.00000"); }

std::vector<DivergenceWindowRow> DivergenceWindowRows() {
  const DivergencePrefixSums sums;
  std::vector<DivergenceWindowRow> rows;
  (void)WalkSlidingWindows(
      PlannedWindowCount(),
      [&](std::int32_t, const WindowPlace& w) {
        double pi1 = 0, pi2 = 0, dxy = 0, da = 0;
        if (w.net != 0) {
          const double net = w.net;
          pi1 = sums.pi1.Sum(w.first, w.last) / net;
          pi2 = sums.pi2.Sum(w.first, w.last) / net;
          dxy = sums.dxy.Sum(w.first, w.last) / net;
          da = NetDivergence(dxy, pi1, pi2);
        }
        DivergenceWindowRow row;
        row.cells = {WindowRangeCell(w), WindowMidpointCell(w), Format(pi1, "0.00000"), Format(pi2, "0.00000"),
                     Format(dxy, "0.00000"), DaCell(da)};
        row.midpoint = static_cast<float>(w.midpoint);
        row.pi1 = static_cast<float>(pi1);
        row.pi2 = static_cast<float>(pi2);
        row.dxy = static_cast<float>(dxy);
        row.da = da < 0 ? 0.0f : static_cast<float>(da);
        rows.push_back(std::move(row));
      },
      GapSites::Set1OrSet2);
  return rows;
}

void ShowDivergenceSlidingWindow() {
  try {
    std::vector<DivergenceWindowRow> rows = DivergenceWindowRows();
    const auto planned = static_cast<long>(PlannedWindowCount());
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    GraphData.ReDim(5, planned);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const long point = static_cast<long>(r) + 1;
      const DivergenceWindowRow& row = rows[r];
      GraphData(1, point) = row.midpoint;
      GraphData(2, point) = row.pi1;
      GraphData(3, point) = row.pi2;
      GraphData(4, point) = row.dxy;
      GraphData(5, point) = row.da;
      cells.push_back(row.cells);
    }
    // Midpoint and Da are a little wider than the classic 950 and 920 twips, so that the header
    // and a signed value show whole in the program's font.
    ResultGrid g = MakeWindowTable(6750, {"Window", "Midpoint", "Pi(1)", "Pi(2)", "Dxy", "Da"},
                                   {1650, 1000, 920, 920, 920, 1000}, std::move(cells));
    g.fixed_alignment = {3, 3, 3, 3, 3, 3};
    g.col_alignment = {3, 3, 7, 7, 7, 7};
    result_output().SetGrid(g);
    RefreshOpenWindows();
    GraphPointCount = static_cast<std::int32_t>(rows.size());
    GraphKind = 2;
    BetweenSetsWindowTooBig = 0;
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox(DataFileShortName + kCr + "Error displaying DNA Divergence with SW" + kCr, MsgButtons::OK,
           MsgIcon::Exclamation);
    BetweenSetsWindowTooBig = 1;
  }
}

}  // namespace velmo
