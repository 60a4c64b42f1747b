/*
 * Walks the codon positions of the open alignment to fill SiteCodonLabels, one callback labelling
 * complete codons from the first sequence and the other labelling single sites; a separate
 * function tests one site for parsimony informativeness.
 */
#include "codon/codon_labels.hpp"

#include <string_view>

#include "codon/codon_walk.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "platform/error.hpp"
#include "stats/parsimony_informative.hpp"

namespace velmo {

void BuildSiteCodonLabels(std::int16_t /*mode*/) {
  SetGeneticCode(FileGeneticCode[FileSlot()]);
  SiteCodonLabels.ReDim(NumSites);
  bool second_digit = false;
  WalkCodons(
      SiteCodonPosition, 1, NumSites,
      [&](const CodonSites& sites, std::int32_t) {
        std::string_view name = "???";
        if (NumSequences >= 1) {
          const char b1 = SequenceMatrix(sites[1], 1), b2 = SequenceMatrix(sites[2], 1),
                     b3 = SequenceMatrix(sites[3], 1);
          // A base digit of 0 means no codon index can be formed, so the lookup is skipped.
          if (BaseDigit(b1) != 0 && BaseDigit(b2) != 0 && BaseDigit(b3) != 0)
            name = ThreeLetterAminoAcid(AminoAcidOfCodon[CodonIndexOfBases(b1, b2, b3)]);
        }
        const char digit = second_digit ? '2' : '1';
        // Flips for unreadable codons too, so successive complete codons keep different digits.
        second_digit = !second_digit;
        for (int p = 1; p <= 3; ++p) {
          const char label[2] = {digit, name[static_cast<std::size_t>(p - 1)]};
          SiteCodonLabels[sites[p]] = std::string_view(label, 2);
        }
        return true;
      },
      [](std::int32_t site) { SiteCodonLabels[site] = SiteCodonPosition[site] == 0 ? "4n" : "3#"; });
}

std::int16_t IsMultiStateSiteParsimonyInformative(std::int32_t site) {
  // Stops a count larger than the matrix holds before the site is read.
  if (NumSequences > SequenceMatrix.Sequences()) RaiseError(kErrSubscript);
  return IsParsimonyInformativeMultiState(CountNucleotides(SequenceMatrix.Site(site), NumSequences)) ? 1 : 0;
}

}  // namespace velmo
