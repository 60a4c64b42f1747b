/*
 * Opens a NEXUS file through the shared line-break conversion and hands out its lines; LineInput
 * is built on ReadLine, so both check a line for NUL bytes before returning it.
 */
#include "data/nexus_input.hpp"

#include <cstring>

#include "data/reader_services.hpp"
#include "platform/error.hpp"

namespace velmo {

bool NexusInput::Open(const std::string& path) { return ConvertUnixLineEndings(path, reader_) != 0; }

bool NexusInput::ReadLine(std::string& line) {
  if (!reader_.IsOpen() || !reader_.ReadLine(line)) return false;
  if (std::memchr(line.data(), '\0', line.size())) RaiseError(kErrNexusNulByte, "NUL byte in a NEXUS file");
  return true;
}

std::string NexusInput::LineInput() {
  std::string line;
  if (!ReadLine(line)) RaiseError(62, "Input past end of file");
  return line;
}

}  // namespace velmo
