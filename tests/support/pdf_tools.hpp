#pragma once
// Reading a printed PDF back with poppler-utils (pdftotext, pdfinfo), independently of the
// program's printer. A PDF carries a creation time and font subsets, so tests compare its text
// and page count, never its bytes.
#include <string>

namespace velmo::test {

// The standard output of a shell command ("" when it cannot start).
[[nodiscard]] std::string CommandOutput(const std::string& command);
// The text of the PDF as `pdftotext -layout` lays it out.
[[nodiscard]] std::string PdfText(const std::string& path);
// The page count `pdfinfo` reports, -1 when it reports none.
[[nodiscard]] int PdfPageCount(const std::string& path);

}  // namespace velmo::test
