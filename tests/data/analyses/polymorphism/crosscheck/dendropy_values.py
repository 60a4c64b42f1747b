#!/usr/bin/env python3
# DendroPy's population-genetic statistics of the three alignments (python3-dendropy 4.5.2 of
# Debian, run with Debian's python3):  /usr/bin/python3 dendropy_values.py
import dendropy
from dendropy.calculate import popgenstat

for name in ("sim_10x500.fas", "sim_200x5000.fas", "sim_50x2000.fas"):
    chars = dendropy.DnaCharacterMatrix.get(path=name, schema="fasta")
    print(name,
          popgenstat.num_segregating_sites(chars),
          "%.10f" % popgenstat.average_number_of_pairwise_differences(chars),
          "%.10f" % popgenstat.nucleotide_diversity(chars),
          "%.10f" % popgenstat.wattersons_theta(chars),
          "%.10f" % popgenstat.tajimas_d(chars))
