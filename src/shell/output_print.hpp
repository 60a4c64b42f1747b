#pragma once
// File > Print Output: the current output (banner, title, text, result grid, second grid and
// gene-flow pair grid) on the installed printer, with explicit page breaks between grid rows and
// an offer to leave out a result grid of more than 200 rows. Any failure aborts the job (nothing
// half printed is sent) and shows "Printer Error ".
#include <cstdint>

#include "platform/printer.hpp"

namespace velmo {

class PageWriter;

// The orientation chosen in Page Setup (PrinterOrientation).
[[nodiscard]] PageOrientation CurrentPrinterOrientation();

void PrintCurrentOutput();
// The question for a long result grid; sets PrintFinalResultsOnly.
void AskPrintFinalResultsOnly(std::int32_t rowCount);
void PrintPermutationTestGrid(PageWriter& writer);
// The warning of every printing failure.
void ShowPrinterError();

}  // namespace velmo
