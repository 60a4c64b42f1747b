#pragma once
// Start-up tables and default settings: the initialisers the main window runs at start-up (in
// this order, with the standard genetic code built between the third and the fourth), and the two
// setters the open road applies after reading a file of any format but NEXUS.
#include <cstdint>
#include <functional>

namespace velmo {

// Substitution-class labels and tags, analysis titles, then the printer font ("Courier New" 9,
// else "Courier" 10, else the printer's own fixed-pitch font; silent without a printer).
void InitAnalysisNamesAndPrinterFont();
void InitGeneticCodeNames();
void InitChromosomeTypeNames();
void InitDefaultSettings();

// Defaults of one file slot for a file of the given DataFileFormat.
void SetFileFormatDefaults(std::int16_t slot, std::int16_t format);
// Default symbols and written-format settings of slot 1.
void SetDefaultFormatSymbols();

// Step 4 of InitDefaultSettings: the main window installs the setting of its toolbar pictures
// here (active pictures for buttons 0, 8, 9, 10; greyed for the others). Empty: nothing to do.
extern std::function<void()> ShowStartUpToolbarPictures;

}  // namespace velmo
