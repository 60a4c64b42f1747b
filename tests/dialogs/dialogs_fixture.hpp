#pragma once
// An open data file in memory with the options dialogs' hooks recorded: what the run road asks of
// the dialog's window ("show again", "relayout", "hide", "unload") in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "dialogs/single_set_run.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/windows.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "shell/result_output.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo::test {

class DialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitAnalysisNamesAndPrinterFont();
    MinGridRows = 20;
    single_set_dialog_hooks.show_again = [this] { dialog.push_back("show again"); };
    single_set_dialog_hooks.relayout = [this] { dialog.push_back("relayout"); };
    single_set_dialog_hooks.unload = [this] { dialog.push_back("unload"); };
    two_set_dialog_hooks.relayout = [this] { dialog.push_back("relayout"); };
    two_set_dialog_hooks.hide = [this] { dialog.push_back("hide"); };
    two_set_dialog_hooks.unload = [this] { dialog.push_back("unload"); };
  }
  void TearDown() override {
    single_set_dialog_hooks = {};
    two_set_dialog_hooks = {};
    ResetProgramState();
  }
  // Opens the rows as the data file and sets the dialog's code, as the menu command does.
  static void Open(const std::vector<std::string>& rows, std::int16_t code) {
    OpenAlignment(rows);
    DataFileShortName = "/data/test.fas";
    AnalysisCode = code;
    AnalysisNumSites = NumSites;
  }
  // The dialog's controls with the region typed.
  static SingleSetDialogChoice Choice(const std::string& from, const std::string& to) {
    SingleSetDialogChoice c;
    c.FromSite = from;
    c.ToSite = to;
    c.WindowLength = "100";
    c.StepSize = "25";
    return c;
  }
  [[nodiscard]] std::vector<std::string> MessageTexts() const {
    std::vector<std::string> out;
    for (const auto& m : host_.Messages()) out.push_back(m.text);
    return out;
  }
  RecordingHost host_;
  RecordingWindows windows_;
  std::vector<std::string> dialog;
};

}  // namespace velmo::test
