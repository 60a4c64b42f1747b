#!/usr/bin/python3
"""Writes sets.fas, a seeded gap-free alignment of 12 sequences, and prints DendroPy's average
number of pairwise differences for two sets of it, and a brute-force count of the mean number of
differences between a sequence of set A and one of set B, summed over the sites. Run by hand (not
by CI) with Debian's python3-dendropy:

    /usr/bin/python3 dendropy_sets.py > sets.txt
"""
import random

import dendropy
from dendropy.calculate import popgenstat

rnd = random.Random(2026)
n, sites = 12, 150
ref = [rnd.choice("ACGT") for _ in range(sites)]
seqs = []
for i in range(n):
    s = list(ref)
    for p in range(sites):
        if rnd.random() < 0.1:
            s[p] = rnd.choice("ACGT")
    seqs.append("".join(s))
with open("sets.fas", "w", newline="\n") as f:
    for i, s in enumerate(seqs):
        f.write(f">q{i + 1}\n{s}\n")

set_a = [9, 1, 4, 3, 7]
set_b = [2, 5, 6, 8, 10, 11, 12]


def pi_of(members):
    m = dendropy.DnaCharacterMatrix.from_dict({f"q{k}": seqs[k - 1] for k in members})
    return popgenstat.average_number_of_pairwise_differences(m)


between = 0.0
for p in range(sites):
    diff = sum(1 for a in set_a for b in set_b if seqs[a - 1][p] != seqs[b - 1][p])
    between += diff / (len(set_a) * len(set_b))
print(f"dendropy {dendropy.__version__}")
print("set A", set_a, repr(pi_of(set_a)))
print("set B", set_b, repr(pi_of(set_b)))
print("brute-force sum over sites of the mean differences between A and B", repr(between))
