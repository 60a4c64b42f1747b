// The data-file writers join the shell's File > Save / Export Data As... and Update NEXUS Data
// File commands when the program starts.
#include "data/data_model.hpp"
#include "export/flat_writers.hpp"
#include "export/nexus_writer.hpp"
#include "shell/data_file_commands.hpp"

namespace velmo {
namespace {

struct DataFileWriterRegistration {
  DataFileWriterRegistration() {
    RegisterDataFileWriter(0, WriteFastaFile);
    RegisterDataFileWriter(1, WriteMegaFile);
    RegisterDataFileWriter(2, WriteNbrfFile);
    RegisterDataFileWriter(3, [](SafeFileWriter& out) { WriteNexusFile(out, static_cast<std::int16_t>(FileSlot())); });
    RegisterDataFileWriter(4, WritePhylipFile);
  }
};
const DataFileWriterRegistration registration;

}  // namespace
}  // namespace velmo
