#!/usr/bin/python3
"""Writes pairwise.fas, a seeded gap-free alignment, and prints DendroPy's average number of
pairwise differences for it. Run by hand (not by CI) with Debian's python3-dendropy:

    /usr/bin/python3 dendropy_pairwise.py > pairwise.txt
"""
import random

import dendropy
from dendropy.calculate import popgenstat

rnd = random.Random(77)
n, sites = 12, 200
ref = [rnd.choice("ACGT") for _ in range(sites)]
seqs = []
for i in range(n):
    s = list(ref)
    for p in range(sites):
        if rnd.random() < 0.08:
            s[p] = rnd.choice("ACGT")
    seqs.append("".join(s))
with open("pairwise.fas", "w", newline="\n") as f:
    for i, s in enumerate(seqs):
        f.write(f">p{i + 1}\n")
        for k in range(0, sites, 60):
            f.write(s[k:k + 60] + "\n")
matrix = dendropy.DnaCharacterMatrix.get(path="pairwise.fas", schema="fasta")
value = popgenstat.average_number_of_pairwise_differences(matrix)
print(f"dendropy {dendropy.__version__}")
print("dendropy.calculate.popgenstat.average_number_of_pairwise_differences("
      "dendropy.DnaCharacterMatrix.get(path='pairwise.fas', schema='fasta'))")
print(repr(value))
