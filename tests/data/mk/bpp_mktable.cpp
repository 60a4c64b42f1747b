// The McDonald and Kreitman table of adh-style.nex by Bio++ (libbpp-popgen-dev 2.4.1, Debian),
// for the record in mk_counts_peer.tsv. Not part of the build; run by hand:
//   awk '/^MATRIX/{m=1;next} /^;/{m=0} m{print ">"$1; print $2}' adh-style.nex > /tmp/adh.fas
//   g++ -std=c++17 bpp_mktable.cpp -o /tmp/bpp_mktable -lbpp-popgen -lbpp-seq -lbpp-core
//   /tmp/bpp_mktable /tmp/adh.fas 12
// The call: bpp::SequenceStatistics::mkTable(ingroup, outgroup, StandardGeneticCode, 0.), which
// returns Pa, Ps, Da, Ds; the first 12 sequences are the ingroup, the last one the outgroup.
#include <Bpp/PopGen/PolymorphismSequenceContainer.h>
#include <Bpp/PopGen/SequenceStatistics.h>
#include <Bpp/Seq/Alphabet/AlphabetTools.h>
#include <Bpp/Seq/Alphabet/CodonAlphabet.h>
#include <Bpp/Seq/Container/VectorSequenceContainer.h>
#include <Bpp/Seq/GeneticCode/StandardGeneticCode.h>
#include <Bpp/Seq/Io/Fasta.h>

#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::size_t n_in = std::stoul(argv[2]);
  bpp::CodonAlphabet codons(&bpp::AlphabetTools::DNA_ALPHABET);
  bpp::StandardGeneticCode code(&bpp::AlphabetTools::DNA_ALPHABET);
  bpp::Fasta fasta;
  std::unique_ptr<bpp::SequenceContainer> all(fasta.readSequences(argv[1], &codons));
  bpp::VectorSequenceContainer in(&codons), out(&codons);
  const auto names = all->getSequencesNames();
  for (std::size_t i = 0; i < names.size(); ++i) (i < n_in ? in : out).addSequence(all->getSequence(names[i]), false);
  bpp::PolymorphismSequenceContainer ingroup(in), outgroup(out);
  const std::vector<unsigned int> mk = bpp::SequenceStatistics::mkTable(ingroup, outgroup, code, 0.);
  std::cout << "Pa\t" << mk[0] << "\nPs\t" << mk[1] << "\nDa\t" << mk[2] << "\nDs\t" << mk[3] << "\n";
  return 0;
}
