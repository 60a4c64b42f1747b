#include "shell/output_header.hpp"

#include "data/data_model.hpp"
#include "platform/paths.hpp"

namespace velmo {
std::string GetDataFileTitle(std::int16_t index) {
  if (index != 0) return {};
  return FileNameOf(DataFileShortName);
}
}  // namespace velmo
