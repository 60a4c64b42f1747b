#pragma once
// The benchmark program's own temporary folder: made on first use in the system's temporary
// folder, named with the process id, and removed with everything in it when the program ends.
// Every file a benchmark writes goes there.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace velmo::bench {

inline const std::filesystem::path& TempDir() {
  struct Folder {
    std::filesystem::path path;
    ~Folder() {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    }
  };
  static const Folder folder = [] {
    Folder f{std::filesystem::temp_directory_path() / ("velmo-bench-" + std::to_string(::getpid()))};
    std::filesystem::create_directories(f.path);
    return f;
  }();
  return folder.path;
}

// A path in that folder.
inline std::string TempPath(const std::string& name) { return (TempDir() / name).string(); }

}  // namespace velmo::bench
