// The libFuzzer program of one target; the build names the target with VELMO_FUZZ_TARGET.
// `fuzz_<name> --seeds` prints the paths of the fixtures that seed it, separated by commas, as
// libFuzzer's -seed_inputs=@file reads them (./velmo fuzz does this).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "fuzz/fuzz_targets.hpp"

namespace {
constexpr velmo::fuzz::Target kTarget = velmo::fuzz::Target::VELMO_FUZZ_TARGET;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  if (*argc == 2 && std::strcmp((*argv)[1], "--seeds") == 0) {
    const char* separator = "";
    for (const auto& t : velmo::fuzz::kTargets)
      if (t.target == kTarget)
        for (const auto& p : velmo::fuzz::SeedFiles(t, VELMO_TEST_DATA_DIR)) {
          std::printf("%s%s", separator, p.c_str());
          separator = ",";
        }
    std::fflush(stdout);
    std::_Exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return velmo::fuzz::RunInput(kTarget, data, size);
}
