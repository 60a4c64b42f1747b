#pragma once
// The one road by which a data file enters the program: choose the path (a recent entry or the
// Open dialog), close the output windows, recognise the format by the first line, hand the file to
// its reader, then derive what the analyses need and show the Data Information window.
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// The steps of the road that other parts of the program provide. Each reader leaves ReadErrorFlag
// at 1 (after its own message) when it refuses the file; the NEXUS and PHYLIP readers also return
// false for a refusal.
struct OpenRoadSteps {
  std::function<void(const std::string& path)> ReadNbrfFile;
  std::function<void(const std::string& path)> ReadFastaFile;
  // The MEGA reader with the layout (0 sequential, 1 interleaved) and the symbols that the MEGA
  // reading dialog stored at slot 1 (gap, missing, match).
  std::function<void(const std::string& path, std::int16_t layout, char gap, char missing, char match)> ReadMegaFile;
  std::function<bool(const std::string& path, std::int16_t slot)> ReadNexusFile;
  std::function<bool(const std::string& path, std::int16_t slot)> ReadPhylipFile;
  // The data model's reset at the start of a read: empties the alignment, its counts and the
  // slot's kept texts, and resets slot 1's settings.
  std::function<void()> ResetForRead;
  std::function<void()> ClassifySites;
  std::function<void()> ComputeSiteDiversity;
  std::function<void(std::int16_t mode)> BuildSiteCodonLabels;
  std::function<void(std::int16_t selector)> RefreshCodonSiteClasses;
};
[[nodiscard]] OpenRoadSteps& open_road_steps();

// Chooses the path: 0 the Open dialog, 1 to 4 the recent entry. True with DataFilePath set.
[[nodiscard]] bool fbLeerTodo(std::int16_t position);
// The whole open; true when a file was read and set up.
[[nodiscard]] bool fbLeer1(std::int16_t index);

// Sizes SequenceIncluded and FileSequenceNames by FileNumSequences, marks every sequence included
// and copies its name; GapExclusionMode of slot 1 becomes 1 (mode 0; any other mode does nothing).
void InitSequenceInclusionAndNames(std::int16_t mode);

inline constexpr const char* kOpenDataFileFilter =
    "All Data Files|*.fas;*.meg;*.nbr;*.nex;*.phy;*.pir|FASTA Files (*.fas)|*.fas|MEGA Files (*.meg)|*.meg|"
    "NBRF/PIR files (*.nbr;*.pir)|*.nbr;*.pir|NEXUS files (*.nex)|*.nex|PHYLIP files (*.phy)|*.phy|"
    "All files (*.*)|*.*";

}  // namespace velmo
