/*
 * Runs the poppler tools through a shell pipe and reads their output back; both PDF helpers go
 * through CommandOutput.
 */
#include "support/pdf_tools.hpp"

#include <cstdio>
#include <memory>

namespace velmo::test {

std::string CommandOutput(const std::string& command) {
  std::string out;
  // The deleter closes the pipe on every return path.
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(command.c_str(), "r"), pclose);
  if (!p) return out;
  char buf[4096];
  while (std::size_t n = fread(buf, 1, sizeof buf, p.get())) out.append(buf, n);
  return out;
}

std::string PdfText(const std::string& path) { return CommandOutput("pdftotext -layout '" + path + "' - 2>/dev/null"); }

int PdfPageCount(const std::string& path) {
  const std::string info = CommandOutput("pdfinfo '" + path + "' 2>/dev/null");
  // The leading newline ties the match to a line start; the offset of 7 below skips it and
  // "Pages:", and stoi skips the blanks.
  const auto at = info.find("\nPages:");
  if (at == std::string::npos) return -1;
  return std::stoi(info.substr(at + 7));
}

}  // namespace velmo::test
