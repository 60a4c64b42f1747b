#pragma once
// The list of the four data files opened most recently: kept in the per-user configuration folder
// as "RADIVARA.INI" (one full path per line, CR LF, newest first), shown as the items
// mnuFicheros(1) to mnuFicheros(4) of the File menu, read once at start-up and rewritten after an
// open that changes the order.
#include <array>
#include <string>
#include <string_view>

namespace velmo {

// Element 0 is the most recent; an empty text marks a free place.
extern std::array<std::string, 4> RecentFilePaths;
// The folder of the list file, taken when the list is read at start-up.
extern std::string ProgramFolder;

inline constexpr std::string_view kRecentListName = "RADIVARA.INI";
[[nodiscard]] std::string RecentListPath();

// A path shortened for display: the root, "..." and the file name with at most one parent
// folder. The whole file name is always kept, so the result can be longer than the limit.
[[nodiscard]] std::string ftCortarNombre(std::string_view path, int limit);

// Reads the list file into RecentFilePaths and the menu items. A missing or unreadable file
// leaves the list empty without a message.
void fConsultaCFA();
// Records an opened file: position 0 with the full path of a file just opened, or 1 to 4 when
// the file came from that item (the path is then not used).
void fActualizaCFA(const std::string& path, int position);

}  // namespace velmo
