#!/usr/bin/env python3
# Writes adh-style.nex: the counts of the classic Adh example of the McDonald and Kreitman test.
# "Sp1" of 12 sequences and "Out" of one, 300 codons: 7 fixed nonsynonymous, 17 fixed synonymous,
# 2 polymorphic nonsynonymous and 42 polymorphic synonymous changes, each alone in its codon (the
# outgroup carries one allele of each polymorphism); every other codon is monomorphic. Every pair
# of codons used differs at one position, its class is plain and neither codon is a stop codon.
# Run: python3 make_adh_style.py > adh-style.nex
import random

BASES = "TCAG"
AA = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"
CODONS = [a + b + c for a in BASES for b in BASES for c in BASES]
aa = dict(zip(CODONS, AA))

rng = random.Random(1014)
synonymous, nonsynonymous = [], []
for x in CODONS:
    for p in range(3):
        for b in BASES:
            y = x[:p] + b + x[p + 1:]
            if y == x or aa[x] == "*" or aa[y] == "*":
                continue
            (synonymous if aa[x] == aa[y] else nonsynonymous).append((x, y))
kinds = ["fn"] * 7 + ["fs"] * 17 + ["pn"] * 2 + ["ps"] * 42 + ["m"] * (300 - 68)
rng.shuffle(kinds)
rows = [""] * 13
for k in kinds:
    if k == "m":
        c = rng.choice([c for c in CODONS if aa[c] != "*"])
        for r in range(13):
            rows[r] += c
        continue
    x, y = rng.choice(synonymous if k[1] == "s" else nonsynonymous)
    if k[0] == "f":
        for r in range(12):
            rows[r] += x
        rows[12] += y
    else:
        carriers = set(rng.sample(range(12), rng.randint(1, 11)))
        for r in range(12):
            rows[r] += y if r in carriers else x
        rows[12] += x
print("#NEXUS")
print("[The counts of the classic Adh example: written by make_adh_style.py, seed 1014]")
print("BEGIN DATA;")
print("   DIMENSIONS NTAX=13 NCHAR=900;")
print("   FORMAT DATATYPE=DNA MISSING=? GAP=-;")
print("MATRIX")
for r in range(13):
    print("s%-3d %s" % (r + 1, rows[r]))
print(";")
print("END;")
print("BEGIN SETS;")
print("   TAXSET Sp1 = 1-12;")
print("   TAXSET Out = 13;")
print("END;")
print("BEGIN CODONS;")
print("   CODONPOSSET * CodonPositions =")
print("      1: 1-898\\3,")
print("      2: 2-899\\3,")
print("      3: 3-900\\3;")
print("END;")
