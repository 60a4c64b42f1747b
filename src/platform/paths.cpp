/*
 * Builds the paths of the program's folders and files from the environment, the system's temporary
 * folder and plain string work. Lookups that take an error code answer with a fallback or false
 * instead of raising, while UniqueTempPath raises when it cannot create its file.
 */
#include "platform/paths.hpp"

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/error.hpp"

namespace velmo {
namespace fs = std::filesystem;

std::string ConfigFolder() {
  fs::path p;
  // A variable set to empty text counts as unset, so the next choice is tried.
  if (const char* v = std::getenv("VELMO_CONFIG_DIR"); v && *v) {
    p = v;
  } else if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) {
    p = fs::path(x) / "velmo";
  } else if (const char* h = std::getenv("HOME"); h && *h) {
    p = fs::path(h) / ".config" / "velmo";
  } else {
    p = fs::temp_directory_path() / "velmo-config";
  }
  std::error_code ec;
  fs::create_directories(p, ec);
  return p.string();
}

std::string TempFolder() {
  std::error_code ec;
  auto p = fs::temp_directory_path(ec);
  return ec ? std::string("/tmp") : p.string();
}

std::string UniqueTempPath(std::string_view stem, std::string_view extension) {
  std::string templ = JoinPath(TempFolder(), "velmo-" + std::string(stem) + "-XXXXXX" + std::string(extension));
  // mkstemps needs the extension's length to find the six X before it, and writes the chosen name
  // into templ; deleting the file is left to the caller.
  const int fd = ::mkstemps(templ.data(), static_cast<int>(extension.size()));
  if (fd < 0) RaiseError(kErrPathAccess);
  ::close(fd);
  return templ;
}

std::string FileNameOf(std::string_view path) {
  const auto p = path.rfind(kPathSeparator);
  return std::string(p == std::string_view::npos ? path : path.substr(p + 1));
}

// Adds a separator only where the folder lacks one: "/tmp" and "/tmp/" both give "/tmp/a" for "a".
std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string r(folder);
  if (r.back() != kPathSeparator) r.push_back(kPathSeparator);
  return r + std::string(name);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

std::string ExecutableFolder() {
  std::error_code ec;
  const auto exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

void DeleteFile(const std::string& path) noexcept {
  std::error_code ec;
  fs::remove(path, ec);
}

}  // namespace velmo
