#include "shell/recent_files.hpp"

#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/paths.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "shell/menu_model.hpp"

namespace velmo {

std::array<std::string, 4> RecentFilePaths;
std::string ProgramFolder;

static StateReset reset_recent_files([] {
  RecentFilePaths.fill("");
  ProgramFolder.clear();
});

namespace {

// At most five lines of the list file are looked at; a line longer than this is kept cut (it can
// name no file, so it answers "File not found" or "Disk not ready" when chosen).
constexpr std::size_t kMaxListLine = 65536;
constexpr int kMaxListLines = 5;

std::string ItemName(int n) { return "mnuFicheros(" + std::to_string(n) + ")"; }
std::string ItemCaption(int n, std::string_view shortened) {
  return '&' + std::to_string(n) + " " + std::string(shortened);
}

// Reads up to kMaxListLines lines (CR LF or CR ends a line) without reading the whole file.
std::vector<std::string> ReadListLines(const std::string& path) {
  TextReader in;
  in.Open(path);
  std::vector<std::string> lines;
  std::string line;
  bool pending = false;  // some characters or a break were seen for the current line
  bool after_cr = false;
  while (static_cast<int>(lines.size()) < kMaxListLines) {
    const std::string chunk = in.ReadBytes(4096);
    if (chunk.empty()) break;
    for (char c : chunk) {
      if (after_cr) {
        after_cr = false;
        if (c == kLf) continue;
      }
      if (c == kCr) {
        lines.push_back(line);
        line.clear();
        pending = false;
        after_cr = true;
        if (static_cast<int>(lines.size()) >= kMaxListLines) break;
        continue;
      }
      pending = true;
      if (line.size() < kMaxListLine) line += c;
    }
  }
  if (pending && static_cast<int>(lines.size()) < kMaxListLines) lines.push_back(line);
  return lines;
}

void WriteList() {
  SafeFileWriter out;
  out.Open(RecentListPath());
  for (const auto& p : RecentFilePaths) {
    if (Trim(p).empty()) break;
    out.WriteLine(p);
  }
  out.Commit();
}

}  // namespace

std::string RecentListPath() { return JoinPath(ProgramFolder, kRecentListName); }

std::string ftCortarNombre(std::string_view path, int limit) {
  const long n = Len(path);
  if (n <= limit) return std::string(path);
  // The tail: the last component with its leading separator, or the whole path without one.
  long a = n;
  while (a > 1 && path[static_cast<std::size_t>(a - 1)] != kPathSeparator) --a;
  const std::string tail = Mid(path, a);
  const std::string root(1, kPathSeparator);
  if (Len(tail) >= 14) {
    if (a == 1) return std::string(path);  // a file directly under the root
    return root + "..." + tail;
  }
  if (a == 1) return std::string(path);
  // One parent folder more: prepend up to and including the separator before it.
  long b = a - 1;
  while (b > 1 && path[static_cast<std::size_t>(b - 1)] != kPathSeparator) --b;
  return root + "..." + Mid(path, b);
}

void fConsultaCFA() {
  RecentFilePaths.fill("");
  ProgramFolder = ConfigFolder();
  MenuModel& menu = MainMenu();
  const std::string path = RecentListPath();
  if (!FileExists(path)) return;
  std::vector<std::string> lines;
  try {
    lines = ReadListLines(path);
  } catch (const std::exception&) {
    return;  // an unreadable list starts the program with no recent items
  }
  int n = 0;
  for (const auto& line : lines) {
    if (++n > 4) break;
    menu.SetCaption(ItemName(n), ItemCaption(n, ftCortarNombre(line, 40)));
    menu.SetVisible(ItemName(n), true);
    RecentFilePaths[static_cast<std::size_t>(n - 1)] = line;
  }
  if (n >= 1) menu.SetVisible("fmnuFicheros", true);
}

void fActualizaCFA(const std::string& path, int position) {
  MenuModel& menu = MainMenu();
  // A path holding a line break would break the list file: such a file opens but is not recorded.
  if (position == 0 && path.find_first_of("\r\n") != std::string::npos) return;
  try {
    int p = position;
    if (p == 0) {
      for (int i = 1; i <= 4 && p == 0; ++i) {
        const std::string& e = RecentFilePaths[static_cast<std::size_t>(i - 1)];
        if (e == path)
          p = i;
        else if (Trim(e).empty())
          p = -1;
      }
    }
    if (p <= 0) {
      std::string carried = ItemCaption(1, ftCortarNombre(path, 40));
      for (int i = 1; i <= 4; ++i) {
        if (!menu.Visible(ItemName(i))) {
          menu.SetCaption(ItemName(i), carried);
          menu.SetVisible(ItemName(i), true);
          break;
        }
        const std::string old = menu.Caption(ItemName(i));
        menu.SetCaption(ItemName(i), carried);
        carried = ItemCaption(i + 1, Mid(old, 4));
      }
      for (int i = 3; i >= 1; --i) RecentFilePaths[static_cast<std::size_t>(i)] = RecentFilePaths[static_cast<std::size_t>(i - 1)];
      RecentFilePaths[0] = path;
    } else if (p > 1) {
      const std::string saved_path = RecentFilePaths[static_cast<std::size_t>(p - 1)];
      const std::string saved_caption = menu.Caption(ItemName(p));
      for (int j = p; j >= 2; --j) {
        RecentFilePaths[static_cast<std::size_t>(j - 1)] = RecentFilePaths[static_cast<std::size_t>(j - 2)];
        menu.SetCaption(ItemName(j), ItemCaption(j, Mid(menu.Caption(ItemName(j - 1)), 4)));
      }
      RecentFilePaths[0] = saved_path;
      menu.SetCaption(ItemName(1), ItemCaption(1, Mid(saved_caption, 4)));
    }
    // The separator shows with the first entry, also when the list file cannot be written.
    menu.SetVisible("fmnuFicheros", true);
    // The list is replaced only once the new one is complete: a failure keeps the old file.
    if (p != 1) WriteList();
  } catch (const std::exception& e) {
    const int number = ErrorNumberOf(e);
    std::string text(kCrLf);
    if (number == kErrPathAccess || number == kErrPermissionDenied)
      text += "Velmo can not save some configuration settings likely because you do not have permissions to write "
              "in the Application File Directory. You should contact with your system administrator. " +
              std::string(kCrLf) + std::string(kCrLf) + "You can use Velmo as usual.";
    else
      text += "Velmo can not save some configuration settings in the Application File Directory. Is it a "
              "Read-Only Directory ? " +
              std::string(kCrLf) + std::string(kCrLf) + "You can use Velmo as usual.";
    MsgBox(text, MsgButtons::OK, MsgIcon::Information);
  }
}

}  // namespace velmo
