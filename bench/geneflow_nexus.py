#!/usr/bin/env python3
"""Writes a NEXUS file of N distinct random sequences of L sites (A, C, G, T drawn alike) with POPS
taxon sets of consecutive sequences, their sizes a sequence apart at most, for the gene-flow
benchmarks.

    bench/geneflow_nexus.py N L POPS SEED >out.nex      e.g. bench/geneflow_nexus.py 32767 1000 2 1
"""
import random
import sys


def main():
    n, sites, pops, seed = (int(a) for a in sys.argv[1:5])
    rng = random.Random(seed)
    seen = set()
    out = sys.stdout
    out.write("#NEXUS\nBEGIN DATA;\n")
    out.write(f"   DIMENSIONS NTAX={n} NCHAR={sites};\n   FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n")
    k = 0
    while k < n:
        row = "".join(rng.choices("ACGT", k=sites))
        if row in seen:
            continue
        seen.add(row)
        k += 1
        out.write(f"s{k} {row}\n")
    out.write(";\nEND;\nBEGIN SETS;\n")
    first = 1
    for i in range(pops):
        size = n // pops + (1 if i < n % pops else 0)
        out.write(f"   TAXSET P{i + 1} = {first}-{first + size - 1};\n")
        first += size
    out.write("END;\n")


if __name__ == "__main__":
    main()
