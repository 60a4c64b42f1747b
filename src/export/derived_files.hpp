#pragma once
// The derived data files made from the analysed set 1 besides the haplotype files: the table of
// polymorphic sites, the protein translation, the reverse complement and the submission sheet for
// the sequence databases. Each entry builds what its file holds, runs the save road and writes its
// report.
#include <cstdint>
#include <string>
#include <vector>

#include "codon/codon_pathways.hpp"

namespace velmo {

class SafeFileWriter;

// --- Polymorphic sites ---
void GeneratePolymorphicSitesFile();
// The sites of the region chosen by the gap option (AnalysisOptionA) and the substitution class
// (AnalysisOptionB) into the generator state, and the report.
void BuildPolymorphicSitesTable();
// Adds the site when its substitution-class mark belongs to the class option.
void AddSiteIfOfSubstitutionClass(std::int16_t sequence, std::int32_t site, std::int16_t classOption);
// Whether a site whose mark (the last character of its class code) counts for the class option.
[[nodiscard]] bool MarkIsOfSubstitutionClass(char mark, std::int16_t classOption) noexcept;
// 0 when slot is not 0; else 1 when every set-1 row holds "-" or "?" at the site.
[[nodiscard]] std::int16_t IsSiteAllGapsOrMissing(std::int16_t slot, std::int32_t site);
void SavePolymorphicSitesFile();
// The whole file from the generator state, under the settings of the slot.
void WritePolymorphicSitesNexusFile(SafeFileWriter& file, std::int16_t slot);

// --- Protein ---
void GenerateProteinDataFile();
void TranslateSequencesToProtein();
// The "-" count plus 100 times the "?" count among the row's cells at the codon's three sites.
[[nodiscard]] std::int16_t CountCodonGapsAndMissing(const CodonSites& sites, std::int32_t row);
// 1 for A C D E F G H I K L M N P Q R S T V W Y and "*", else 0.
[[nodiscard]] std::int16_t IsAminoAcidLetter(char c) noexcept;
// The protein file's missing, gap and match symbols from the file's own (slot).
struct ProteinSymbols {
  char missing = '?', gap = '-', match = '.';
};
[[nodiscard]] ProteinSymbols ChooseProteinSymbols(char missing, char gap, char match) noexcept;
void SaveProteinDataFile();
void WriteProteinNexusFile(SafeFileWriter& file, std::int16_t slot);

// --- Reverse complement ---
void GenerateReverseComplementFile();
void SaveReverseComplementFile();
void WriteReverseComplementNexusFile(SafeFileWriter& file, std::int16_t slot);

// --- Submission sheet ---
void GenerateSubmissionInfoFile();
// The block of set-1 row `row` over the region: coding-region ends, exons, length, the ungapped
// sequence 70 a line.
[[nodiscard]] std::string FormatCodingRegionSummary(std::int32_t row);
// The exon lines of an ungapped sequence of length L whose nucleotide i has codon position
// positions[i] (index 1..L).
[[nodiscard]] std::string FormatExonBoundaries(std::int32_t length, const std::vector<std::int16_t>& positions);
void SaveSubmissionInfoFile();
void WriteSubmissionSheet(SafeFileWriter& file);

}  // namespace velmo
