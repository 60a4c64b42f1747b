/*
 * Wraps Qt's clipboard, image encoder and URL opener in plain functions, and builds a text report
 * on the machine from Qt and the Linux /proc files. A small modal form shows that report; it is
 * loaded by name through LoadForm and fills its text box when it loads. The clipboard calls need
 * an existing QGuiApplication.
 */
#include "platform/ui/services.hpp"

#include <QBuffer>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMimeData>
#include <QSysInfo>
#include <QThread>
#include <QUrl>
#include <fstream>

#include "platform/text_file.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {

// Returns what follows the colon on the first line that starts with the key, without leading
// blanks: "MemTotal:   16 kB" gives "16 kB". The key matches as a prefix, not as a whole name. A
// file that cannot be opened, or that has no match, gives an empty string.
std::string FirstValue(const char* file, const std::string& key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) {
      const auto colon = line.find(':');
      if (colon == std::string::npos) continue;
      std::string v = line.substr(colon + 1);
      while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.erase(v.begin());
      return v;
    }
  return {};
}

class SysInfo final : public Form {
 public:
  static constexpr const char* kName = "SysInfo";
  SysInfo() : Form(kName, "System Information", 7200, 3600) {
    Text1.Move(120, 120, 6840, 2640);
    Text1.SetLocked(true);
    Command1.Move(5760, 2880, 1200, 375);
    Command1.SetDefault(true);
    Command1.SetCancel(true);
    Command1.Click = [this] { Unload(); };
  }
  void Load() override {
    Text1.SetText(SystemInformationText());
    CentreOnMainWindow();
  }
  TextBox Text1{*this, "Text1", -1, true};
  CommandButton Command1{*this, "Command1", -1, "OK"};
};
VELMO_REGISTER_FORM(SysInfo);

}  // namespace

void CopyImageToClipboard(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }
QImage ClipboardImage() { return QGuiApplication::clipboard()->image(); }

bool SaveBmp(const QImage& image, const std::string& path) {
  // Encoded in memory, then written whole through the replace-write: a failed save leaves an
  // existing file of that name as it was and no partial file.
  QByteArray bytes;
  // The buffer writes into bytes through a pointer, so bytes is declared first and outlives it.
  QBuffer buffer(&bytes);
  // RGB888 has no alpha channel, so transparency is not kept in the file.
  if (!buffer.open(QIODevice::WriteOnly) || !image.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
    return false;
  try {
    SafeFileWriter w;
    w.Open(path);
    w.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    w.Commit();
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool OpenUrl(const std::string& url) {
  Trace("open web page " + url);
  // True here means only that the address was traced.
  if (QGuiApplication::platformName() == "offscreen") return true;
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

std::string SystemInformationText() {
  std::string mem = FirstValue("/proc/meminfo", "MemTotal");
  std::string cpu = FirstValue("/proc/cpuinfo", "model name");
  // On some processors cpuinfo has no "model name" line; the architecture then stands twice in the
  // Processor line, before and inside the brackets.
  if (cpu.empty()) cpu = QSysInfo::currentCpuArchitecture().toStdString();
  return "Operating system: " + QSysInfo::prettyProductName().toStdString() + "\r\n" +
         "Kernel: " + QSysInfo::kernelType().toStdString() + " " + QSysInfo::kernelVersion().toStdString() + "\r\n" +
         "Qt version: " + std::string(qVersion()) + "\r\n" + "Processor: " + cpu + " (" +
         std::to_string(QThread::idealThreadCount()) + " threads, " + QSysInfo::currentCpuArchitecture().toStdString() +
         ")\r\n" + "Memory: " + (mem.empty() ? std::string("unknown") : mem) + "\r\n";
}

void ShowSystemInformation() { LoadForm(SysInfo::kName)->Show(Modal); }

}  // namespace velmo::ui
