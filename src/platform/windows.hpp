#pragma once
// What the Qt-free shell asks of the program's windows, by form name: unload, hide, repaint, the
// help viewer, the desktop's browser and the end of the process. The
// Qt main window installs the real services; tests install a RecordingWindows.
#include <functional>
#include <string>
#include <vector>

namespace velmo {

class WindowServices {
 public:
  virtual ~WindowServices() = default;
  // Closes a form when it is loaded (its close handler runs); nothing when it is not.
  virtual void Unload(const std::string& form) = 0;
  // Loads a form again (it rebuilds itself from the current data) and shows it as before.
  virtual void Reload(const std::string& form) = 0;
  // Hides a form and keeps it loaded.
  virtual void Hide(const std::string& form) = 0;
  // Repaints now (a control of the main window, "botones", "mensajes", "panel3d1", or a form).
  virtual void Repaint(const std::string& what) = 0;
  // Brings the main window to the front.
  virtual void BringMainToFront() = 0;
  // Restores a minimised or maximised form to its normal size.
  virtual void RestoreNormal(const std::string& form) = 0;
  // The help viewer: contents, keyword search, quit. False when it could not open.
  virtual bool HelpContents() = 0;
  virtual bool HelpSearch() = 0;
  virtual void HelpQuit() = 0;
  // Hands an address to the desktop's browser; false on failure.
  virtual bool OpenAddress(const std::string& address) = 0;
  // Ends the process at once with the status: no window's close handler runs.
  [[noreturn]] virtual void EndProcess(int status) = 0;
};

[[nodiscard]] WindowServices& windows();
void InstallWindows(WindowServices* w);  // nullptr restores the stand-in

// Thrown by RecordingWindows::EndProcess so that a test sees the end of the process.
struct ProcessEnded {
  int status;
};

// Records every call as a line ("Unload Form5", "Hide Form9", ...); forms in `loaded` count as
// loaded until they are unloaded. Installs itself.
class RecordingWindows final : public WindowServices {
 public:
  RecordingWindows();
  ~RecordingWindows() override;
  void Unload(const std::string& form) override;
  void Hide(const std::string& form) override;
  void Reload(const std::string& form) override { calls.push_back("Reload " + form); }
  void Repaint(const std::string& what) override { calls.push_back("Repaint " + what); }
  void BringMainToFront() override;
  void RestoreNormal(const std::string& form) override { calls.push_back("RestoreNormal " + form); }
  bool HelpContents() override;
  bool HelpSearch() override;
  void HelpQuit() override { calls.push_back("HelpQuit"); }
  bool OpenAddress(const std::string& address) override;
  [[noreturn]] void EndProcess(int status) override;

  std::vector<std::string> calls;
  std::vector<std::string> loaded;
  bool help_works = true;
  bool browser_works = true;
  // Runs when a loaded form is unloaded, as its close handler would.
  std::function<void(const std::string&)> on_unload;

 private:
  WindowServices* previous_;
};

}  // namespace velmo
