/*
 * Opens a sequence data file, from the choice of its path to a session ready for analysis. fbLeer1
 * drives the work: fbLeerTodo stores the path in DataFilePath, the first line selects a reader
 * from the OpenRoadSteps table, and results pass on through shared globals such as NumSequences,
 * FileSequenceMatrix and SiteClass. The order counts, because NumSequences gives FileNumSequences,
 * which then sizes the inclusion and name arrays. Failures arrive as exceptions, as ReadErrorFlag
 * or as a reader's false return, and fbLeer1 turns them into a false result.
 */
#include "shell/open_road.hpp"

#include <cerrno>
#include <new>
#include <sys/stat.h>

#include "codon/codon_labels.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/data_model.hpp"
#include "data/fasta_reader.hpp"
#include "data/mega_reader.hpp"
#include "data/nbrf_reader.hpp"
#include "data/nexus_reader.hpp"
#include "data/phylip_reader.hpp"
#include "data/read_start.hpp"
#include "data/reader_services.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/site_classes.hpp"
#include "data/startup_tables.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/data_file_format.hpp"
#include "shell/data_information.hpp"
#include "shell/dialog_table.hpp"
#include "shell/enabling.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/recent_files.hpp"
#include "shell/run_helpers.hpp"
#include "shell/splash.hpp"

namespace velmo {

// The table is built once, on the first call, and handed out by reference, so a step replaced by a
// caller stays replaced for later opens. The lambda for MEGA only packs the three symbols into
// MegaSymbols in the order gap, missing, match.
OpenRoadSteps& open_road_steps() {
  static OpenRoadSteps steps = [] {
    OpenRoadSteps s;
    s.ReadNbrfFile = ReadNbrfFile;
    s.ReadFastaFile = ReadFastaFile;
    s.ReadPhylipFile = ReadPhylipFile;
    s.ReadNexusFile = ReadNexusFile;
    s.ReadMegaFile = [](const std::string& path, std::int16_t layout, char gap, char missing, char match) {
      ReadMegaFile(path, layout, MegaSymbols{gap, missing, match});
    };
    s.ResetForRead = ResetFileForRead;
    s.ClassifySites = ClassifySites;
    s.ComputeSiteDiversity = ComputeSiteDiversity;
    s.BuildSiteCodonLabels = BuildSiteCodonLabels;
    s.RefreshCodonSiteClasses = RefreshCodonSiteClasses;
    return s;
  }();
  return steps;
}

namespace {

// NotFound and Unreadable are kept apart because fbLeerTodo shows a different message for each.
enum class PathState { Exists, NotFound, Unreadable };

PathState CheckPath(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return PathState::Exists;
  // ENOTDIR means that a folder part of the path is not a folder, so the file cannot exist there.
  // Other failures, such as a denied permission, say nothing about existence and count as
  // Unreadable.
  return (errno == ENOENT || errno == ENOTDIR) ? PathState::NotFound : PathState::Unreadable;
}

// stat follows symbolic links, so a link to a regular file passes; a path that cannot be examined
// gives false.
bool IsRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Exits that have shown the busy indicator or a status text come through here, or both would stay
// on screen after the open has ended.
void Idle() {
  SetBusyIndicator(0);
  host().SetStatusText("");
}

// Passes 0 because no error was raised: the content was refused. The catch block of fbLeer1 passes
// a real error number to the same report.
void ReportBadFormat() { ReportDataFileReadError(0); }

// Gives back what a failed open allocated: no alignment of a failed file stays in memory.
void ReleaseFailedOpen() {
  // The step may be empty, so the large arrays are also erased one by one below, and NumSequences
  // goes to 0 to agree with them.
  if (open_road_steps().ResetForRead) open_road_steps().ResetForRead();
  FileSequenceMatrix.Erase();
  SequenceMatrix.Erase();
  FileSiteClass.Erase();
  SiteClass.Erase();
  SiteDiversity.Erase();
  NumSequences = 0;
}

}  // namespace

// FileNumSequences and SequenceNames must be set beforehand, since both arrays take their size
// from the first and the names come from the second.
void InitSequenceInclusionAndNames(std::int16_t mode) {
  if (mode != 0) return;
  SequenceIncluded.ReDim(FileNumSequences);
  FileSequenceNames.ReDim(FileNumSequences);
  // The counter is long because the count may be as high as 32767, and a 16-bit counter could not
  // step past that to end the loop.
  for (long k = 1; k <= FileNumSequences; ++k) {
    SequenceIncluded(k) = true;
    FileSequenceNames(k) = SequenceNames(k);
  }
  // FormatOutputHeader reports excluded gap sites only for the value 2, so a newly opened file
  // starts without that line.
  GapExclusionMode(1) = 1;
}

// Both kinds of failure leave through the catch block below, so DataFilePath changes only when a
// path was really obtained.
bool fbLeerTodo(std::int16_t position) {
  std::string path;
  try {
    if (position >= 1 && position <= 4) {
      // Positions count from 1 and the list from 0: position 1 reads entry 0.
      path = RecentFilePaths[static_cast<std::size_t>(position - 1)];
      switch (CheckPath(path)) {
        case PathState::NotFound:
          MsgBox("File not found: " + std::string(1, kCr) + kCr + path, MsgButtons::OK, MsgIcon::Critical);
          return false;
        // Caught by this function's own handler, which shows the "Disk not ready" message with the
        // path.
        case PathState::Unreadable: RaiseError(kErrBadFileName);
        case PathState::Exists: break;
      }
      DataFilePath = path;
      return true;
    }
    FileDialogRequest request;
    // While AnalysisCode is 32 the title numbers the file about to be added: with 2 files counted
    // so far it asks for number 3.
    request.title = AnalysisCode == 32 ? "Open Data File Number: " + std::to_string(ConcatenatedFileCount + 1)
                                       : "Open Data File";
    request.filter = kOpenDataFileFilter;
    // A missing dialog hook is treated like Cancel. The error 32755 gets no message in the
    // handler, so cancelling is silent.
    if (!shell_hooks.OpenFileDialog || !shell_hooks.OpenFileDialog(request, path)) RaiseError(32755, "Cancel");
    DataFilePath = path;
    return true;
  } catch (const std::exception& e) {
    if (ErrorNumberOf(e) == kErrBadFileName)
      MsgBox("Disk not ready. Data file: " + std::string(1, kCr) + kCr + path, MsgButtons::OK, MsgIcon::Critical);
    Idle();
    return false;
  }
}

// Up to the path choice the earlier data stay loaded; after it they are cleared, so a later
// failure does not bring them back.
bool fbLeer1(std::int16_t index) {
  // Every road to a data file passes here (the File menu, its shortcut, the toolbar, a recent
  // file): the start-up picture goes before the Open dialog, as it goes when the File menu opens.
  HideSplashPanel();
  // Code 32 has to survive because fbLeerTodo chooses the dialog title by it; other codes belong
  // to the previous output and are dropped.
  if (AnalysisCode != 32) AnalysisCode = 0;
  ReadingFileIndex = 1;
  ReadErrorFlag = 0;
  // Cancel or a missing recent file returns here, before output windows are unloaded or data are
  // reset.
  if (!fbLeerTodo(index)) return false;
  OpenRoadSteps& steps = open_road_steps();
  MenuModel& menu = MainMenu();
  bool opened = false;  // the file was opened for reading (step 5)
  TextReader in;
  try {
    UnloadOutputWindows();
    windows().BringMainToFront();
    ClearSequenceSets();
    IncludeDialogSetChoice = 0;
    ClearDomainSets();
    // Nothing of an earlier file may survive into this one (counts, kept blocks, slot settings).
    if (steps.ResetForRead) steps.ResetForRead();
    // A folder, a FIFO or a device is not read at all.
    if (!IsRegularFile(DataFilePath)) RaiseError(kErrFileNotFound);
    in.Open(DataFilePath);
    // Set only once Open has returned, so the catch block can tell a file that would not open from
    // one that failed while being read.
    opened = true;
    DataFileShortName = ftCortarNombre(DataFilePath, 29);
    SetBusyIndicator(1);
    menu.SetCaption("cambio(0)", DataFileShortName);
    host().SetStatusText("Reading File: " + GetDataFileTitle(0) + "...");
    // The probe is needed only to choose the format. The cases below close this reader, and the
    // format's own reader receives the path, not the open stream.
    const std::string first = ReadFormatProbe(in);
    FileGeneticCode(1) = 0;
    FileCodingRegionsDefined(1) = 0;
    windows().BringMainToFront();
    windows().Repaint("botones");
    windows().Repaint("mensajes");
    FileHasSetsBlock = 0;
    const FirstLineFormat format = ChooseFormat(first);
    auto refuse = [&] {  // a reader said no: the program is idle again (its message is shown)
      Idle();
      return false;
    };
    switch (format) {
      case FirstLineFormat::Nbrf:
        in.Close();
        if (!steps.ReadNbrfFile) RaiseError(kErrInvalidCall);
        steps.ReadNbrfFile(DataFilePath);
        DataFileFormat = kFormatNbrf;
        break;
      case FirstLineFormat::Fasta:
        in.Close();
        if (!steps.ReadFastaFile) RaiseError(kErrInvalidCall);
        steps.ReadFastaFile(DataFilePath);
        DataFileFormat = kFormatFasta;
        break;
      case FirstLineFormat::Mega: {
        in.Close();
        // The layout and symbols come from the MEGA reading dialog; Cancel ends the open silently.
        MegaLayoutChoice = 2;
        OpenDialog("Mega_opcion");
        windows().BringMainToFront();
        if (MegaLayoutChoice != 0 && MegaLayoutChoice != 1) {
          Idle();
          return false;
        }
        if (!steps.ReadMegaFile) RaiseError(kErrInvalidCall);
        steps.ReadMegaFile(DataFilePath, MegaLayoutChoice, FileGapChar(1)[0], FileMissingChar(1)[0], FileMatchChar(1)[0]);
        DataFileFormat = kFormatMega;
        break;
      }
      case FirstLineFormat::Nexus:
        in.Close();
        if (!steps.ReadNexusFile) RaiseError(kErrInvalidCall);
        if (!steps.ReadNexusFile(DataFilePath, 1)) return refuse();
        DataFileFormat = kFormatNexus;
        break;
      case FirstLineFormat::Phylip:
        in.Close();
        if (!steps.ReadPhylipFile) RaiseError(kErrInvalidCall);
        if (!steps.ReadPhylipFile(DataFilePath, 1)) return refuse();
        DataFileFormat = kFormatPhylip;
        break;
      case FirstLineFormat::Refused:
        in.Close();
        ReportBadFormat();
        return false;
    }
    // The NBRF, FASTA and MEGA steps return nothing, so this flag is their only way to refuse a
    // file without an exception.
    if (ReadErrorFlag == 1) return refuse();
    if (NumSequences == 0) {
      ReportBadFormat();
      return false;
    }
    host().SetGauge(100);
    host().SetStatusText("Processing Data...");
    CurrentFileSlot = 0;
    if (steps.ClassifySites) steps.ClassifySites();
    // More sequences than the file count can hold: refused as a bad file.
    FileNumSequences = CheckInt16(NumSequences);
    // Copied after ClassifySites has run, so that the file's own site classes start equal to the
    // working ones.
    FileSiteClass = SiteClass;
    InitSequenceInclusionAndNames(0);
    // A NEXUS file skips these defaults and keeps what its reader left in place.
    if (DataFileFormat != kFormatNexus) {
      SetFileFormatDefaults(1, DataFileFormat);
      SiteCodonPosition.ReDim(NumSites);
      SetDefaultFormatSymbols();
    }
    // Sized before ComputeSiteDiversity is called below, with one element for each site number up
    // to NumSites.
    SiteDiversity.ReDim(NumSites);
    OpenDataFileCount = static_cast<std::int16_t>(OpenDataFileCount + 1);
    menu.SetEnabled("leer", false);
    menu.SetEnabled("del", true);
    DataInformationTitle = menu.Caption("cambio(0)");
    menu.SetVisible("cambio(0)", true);
    menu.SetChecked("cambio(0)", true);
    ActivarMenu(11);
    if (steps.ComputeSiteDiversity) steps.ComputeSiteDiversity();
    // Here the copy goes the other way: the working alignment starts as a full copy of the file's,
    // before the codon steps run.
    SequenceMatrix = FileSequenceMatrix;
    if (steps.BuildSiteCodonLabels) steps.BuildSiteCodonLabels(0);
    if (steps.RefreshCodonSiteClasses) steps.RefreshCodonSiteClasses(0);
    SetExportMenuEnabled(DataFileFormat);
    ShowAnalysisNameInStatus();
    UpdateMainCaption();
    Idle();
    // DataFilePath changes as soon as a path is chosen, this one only after the whole set-up, so
    // the two can differ after a failed open.
    OpenDataFilePath = DataFilePath;
    DataInformationCommand();
    if (DataFileFormat == kFormatNexus) {
      menu.SetEnabled("MenuUpdateNEXUS", true);
      menu.SetCaption("MenuUpdateNEXUS", "Update NEXUS Data File:  " + GetDataFileTitle(0));
    } else {
      menu.SetEnabled("MenuUpdateNEXUS", false);
    }
    return true;
  } catch (const std::exception& e) {
    // The error may have come before a case closed the probe reader, so it is closed here first.
    in.Close();
    const int number = ErrorNumberOf(e);
    if (number == kErrOutOfMemory) {
      // Too large for memory: the open is abandoned, the session goes on.
      ReleaseFailedOpen();
      ReportDataFileReadError(kErrOutOfMemory);
    } else if (!opened) {
      // Whatever the error number, a failure before the file was open is told as "not found"; a
      // folder chosen as data file ends here.
      ReportDataFileNotFound();
    } else {
      ReportDataFileReadError(number);
    }
    Idle();
    return false;
  }
}

}  // namespace velmo
