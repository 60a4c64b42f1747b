#!/usr/bin/env python3
"""Nucleotide diversity and Watterson's theta of biallelic.nex by DendroPy, run by hand (not needed
to build or test):

  /usr/bin/python3 crosscheck.py     writes dendropy.tsv

Python is Debian's own /usr/bin/python3 with python3-dendropy 4.5.2, calls
dendropy.calculate.popgenstat.nucleotide_diversity(matrix) (per site) and
dendropy.calculate.popgenstat.wattersons_theta(matrix) (per sequence, i.e. theta x L)."""
import dendropy
from dendropy.calculate import popgenstat

matrix = dendropy.DnaCharacterMatrix.get(path="biallelic.nex", schema="nexus")
with open("dendropy.tsv", "w") as f:
    f.write("# DendroPy " + dendropy.__version__ + ", popgenstat on biallelic.nex\n")
    f.write("nucleotide_diversity\twattersons_theta\tsites\n")
    f.write(f"{popgenstat.nucleotide_diversity(matrix):.10f}\t{popgenstat.wattersons_theta(matrix):.10f}\t{matrix.max_sequence_size}\n")
