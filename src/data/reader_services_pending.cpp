/*
 * Reports refused reads by calling the host directly. The data-file refusals go through
 * DataFileBox, which ends the busy state, shows the box and then empties the status text. The
 * out-of-memory case builds its own box in the same order. ReportDataFileReadError does not set
 * ReadErrorFlag, so its caller must.
 */
#include "data/reader_services_pending.hpp"

#include "data/data_model.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"

namespace velmo {

std::string CheckAmbiguityCode(const std::string& character) {
  const std::string u = UCase(character);
  if (u == "M" || u == "R" || u == "W" || u == "S" || u == "Y" || u == "K")
    return NewLine + NewLine + "NOTE: Velmo does not accept DNA ambiguity codes!";
  return "";
}

// Unlike DataFileBox, this also puts the gauge caption back to its idle text.
void ReaderBusyOff() {
  host().SetBusy(false);
  host().SetGaugeCaption("For Help, press F1");
  host().SetStatusText("");
}

namespace {
void DataFileBox(const std::string& reason) {
  host().SetBusy(false);
  MsgBox("        Data File Error !" + NewLine + NewLine + "Input data file: " + DataFilePath + "\r\r" + reason,
         MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  host().SetStatusText("");
}
}  // namespace

void ReportMegaFileError(std::int16_t code, const std::string& character) {
  switch (code) {
    case 0: DataFileBox("The character '.' is not allowed in the first sequence"); break;
    case 1:
      // The note is empty unless the character is one of the six codes, so it can be joined on
      // without a test.
      DataFileBox("Invalid character detected:  '" + character + "'" + CheckAmbiguityCode(character));
      break;
    case 3:
      DataFileBox(
          "Bad or unknown file format. Velmo can not read MEGA Data Files with Genetic Distances Information.");
      break;
    case 30: DataFileBox("Blocks of sequences (interleaved format) are of unequal lengths."); break;
    // An unlisted code shows no box and leaves the busy state and status text as they were; only
    // ReadErrorFlag is set below.
    default: break;
  }
  ReadErrorFlag = 1;
}

void ReportUnequalSequenceLengths() {
  DataFileBox("Sequences are of unequal lengths");
  ReadErrorFlag = 1;
}

void ReportDataFileReadError(int error_number) {
  if (error_number == 7) {
    host().SetBusy(false);
    MsgBox("        Out of memory !!!" + NewLine + NewLine +
               "Try to reduce the number of programs running, or try to increase the RAM or virtual memory.",
           MsgButtons::OK, MsgIcon::Critical, "Velmo");
    host().SetStatusText("");
    // Returning here keeps the general data-file box from following the memory box.
    return;
  }
  DataFileBox("Bad or unknown file format");
}

}  // namespace velmo
