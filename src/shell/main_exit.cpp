/*
 * Ends the program through ExitConfirmed, which the user's Yes or an empty file list sets.
 */
#include "shell/main_exit.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/windows.hpp"
#include "shell/menu_model.hpp"
#include "shell/session_log.hpp"

namespace velmo {

std::int16_t salida_programa() {
  if (OpenDataFileCount < 1 ||
      MsgBox("       Exit Velmo ? ", MsgButtons::YesNo, MsgIcon::Question, "Velmo", 2) == MsgResult::Yes)
    ExitConfirmed = 1;
  if (ExitConfirmed == 1) {
    // The enabled close command stands for an open log, which is closed before the process ends.
    if (MainMenu().Enabled("MenuCloseOutput")) CloseSessionLog();
    windows().HelpQuit();
    windows().EndProcess(0);
  }
  return ExitConfirmed;
}

}  // namespace velmo
