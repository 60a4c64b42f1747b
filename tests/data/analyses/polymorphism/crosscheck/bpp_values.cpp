// Bio++'s population-genetic statistics of the three alignments (libbpp-popgen-dev 2.4.1 of
// Debian), built outside the program:
//   g++ -std=c++14 bpp_values.cpp -lbpp-popgen -lbpp-seq -lbpp-core -o /tmp/bpp_values && /tmp/bpp_values
#include <Bpp/PopGen/PolymorphismSequenceContainer.h>
#include <Bpp/PopGen/SequenceStatistics.h>
#include <Bpp/Seq/Alphabet/AlphabetTools.h>
#include <Bpp/Seq/Container/VectorSiteContainer.h>
#include <Bpp/Seq/Io/Fasta.h>

#include <cstdio>
#include <memory>

int main() {
  using bpp::SequenceStatistics;
  for (const char* name : {"sim_10x500.fas", "sim_200x5000.fas", "sim_50x2000.fas"}) {
    bpp::Fasta fasta;
    std::unique_ptr<bpp::SequenceContainer> seqs(fasta.readSequences(name, &bpp::AlphabetTools::DNA_ALPHABET));
    bpp::VectorSiteContainer sites(*seqs);
    bpp::PolymorphismSequenceContainer psc(sites);
    std::printf("%s %u %u %.10f %.10f %u %.10f %.10f %.10f\n", name, SequenceStatistics::numberOfPolymorphicSites(psc),
                SequenceStatistics::totalNumberOfMutations(psc), SequenceStatistics::tajima83(psc),
                SequenceStatistics::watterson75(psc), SequenceStatistics::dvk(psc), SequenceStatistics::dvh(psc),
                SequenceStatistics::tajimaDss(psc), SequenceStatistics::tajimaDtnm(psc));
  }
}
