/*
 * Sends the current output to the printer. PrintCurrentOutput opens the job and passes a PrintSink
 * over one PageWriter to the emitters, which write banner, text and grids in that order.
 */
#include "shell/output_print.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/printer.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_layout.hpp"
#include "shell/output_windows_view.hpp"
#include "shell/output_writers.hpp"
#include "shell/page_writer.hpp"

namespace velmo {

PageOrientation CurrentPrinterOrientation() {
  // Only the value 2 selects landscape; anything else prints as portrait.
  return PrinterOrientation == 2 ? PageOrientation::Landscape : PageOrientation::Portrait;
}

void ShowPrinterError() { MsgBox("Printer Error ", MsgButtons::OK, MsgIcon::Exclamation, "Velmo"); }

// Clears the choice first, so an answer other than Yes leaves full printing on. One grid row is
// not counted as data: 201 rows are announced as 200.
void AskPrintFinalResultsOnly(std::int32_t rowCount) {
  PrintFinalResultsOnly = 0;
  const MsgResult r = MsgBox("Output too big. There are " + CStr(static_cast<long long>(rowCount) - 1) +
                                 " rows of data !!!" + NewLine + "Do you want to print only the final results?",
                             MsgButtons::YesNo, MsgIcon::Question, "Velmo", 1);
  if (r == MsgResult::Yes) PrintFinalResultsOnly = 1;
}

void PrintPermutationTestGrid(PageWriter& writer) {
  PrintSink sink(writer);
  EmitPermutationTestGrid(sink);
}

void PrintCurrentOutput() {
  // Declared outside the try block so that the handler can still abort the job.
  PageWriter writer(printer());
  try {
    if (output_hooks().repaint_data_information) output_hooks().repaint_data_information();
    const GridView* grid = output_windows().ResultGrid();
    // The question comes before Start, so no print job is open while the user decides.
    if (OutputHasGrid == 1 && GridOutputOpen == 1 && grid && grid->Rows() > 200)
      AskPrintFinalResultsOnly(static_cast<std::int32_t>(grid->Rows()));
    writer.Start(CurrentPrinterOrientation());
    PrintSink sink(writer);
    sink.Line("");
    sink.Line(OutputBannerItem());
    sink.Line("");
    sink.Line("");
    EmitOutputTitleAndText(sink);
    // EmitPolDivGrid is told whether a grid was already printed, so this call has to come first.
    const bool grid_printed = EmitOutputGrid(sink);
    EmitPolDivGrid(sink, grid_printed);
    PrintPermutationTestGrid(writer);
    writer.End();
  } catch (const std::exception&) {
    writer.Abort();
    ShowPrinterError();
  }
}

}  // namespace velmo
