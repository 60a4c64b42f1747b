#pragma once
// Paths use the native separator throughout. The per-user configuration folder takes the place
// of the program's own folder for the files kept between sessions (the recent-files list);
// temporary copies go to the system's temporary folder under a unique name.
#include <string>
#include <string_view>

namespace velmo {

inline constexpr char kPathSeparator = '/';

// $VELMO_CONFIG_DIR when set (tests use it), else $XDG_CONFIG_HOME/velmo, else ~/.config/velmo.
// Created when missing.
[[nodiscard]] std::string ConfigFolder();
[[nodiscard]] std::string TempFolder();
// A path in the temporary folder that no file has yet, e.g. /tmp/velmo-<stem>-XXXXXX<ext>;
// the file is created empty so that no other caller gets the same name.
[[nodiscard]] std::string UniqueTempPath(std::string_view stem, std::string_view extension);
[[nodiscard]] std::string FileNameOf(std::string_view path);  // text after the last separator
[[nodiscard]] std::string JoinPath(std::string_view folder, std::string_view name);
[[nodiscard]] bool FileExists(const std::string& path);
// The folder of the running program's executable; "" when the system does not tell it.
[[nodiscard]] std::string ExecutableFolder();
void DeleteFile(const std::string& path) noexcept;

}  // namespace velmo
