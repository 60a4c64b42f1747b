#!/usr/bin/env python3
"""Turns one replicate of a coalescent simulator's ms-format output (standard input) into an
aligned FASTA file of DNA sequences, for the whole-process benchmarks.

    scrm 500 1 -t 1000 -seed 20261215 | python3 bench/coalescent_fasta.py 100000 SEED > out.fas

Each segregating site of the replicate is placed at its position scaled to the number of sites
(the next free site when two positions meet); the other sites carry the ancestral base of a
random sequence drawn with SEED, and a derived allele (1) carries another base drawn with SEED.
Lines are 60 symbols long and end in LF. The same input and SEED give the same file.
"""
import random
import sys


def main() -> None:
    sites = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 1)
    lines = sys.stdin.read().split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith("segsites:"))
    positions = [float(p) for p in lines[start + 1].split()[1:]]
    haplotypes = [l.strip() for l in lines[start + 2:] if l.strip() and l.strip()[0] in "01"]
    ancestral = bytearray(rng.choice(b"ACGT") for _ in range(sites))
    taken = set()
    placed = []  # (site index, derived base)
    for p in positions:
        s = min(sites - 1, int(p * sites))
        while s in taken:
            s = (s + 1) % sites
        taken.add(s)
        placed.append((s, rng.choice([b for b in b"ACGT" if b != ancestral[s]])))
    out = sys.stdout.buffer
    for q, h in enumerate(haplotypes, 1):
        seq = bytearray(ancestral)
        for (s, derived), allele in zip(placed, h):
            if allele == "1":
                seq[s] = derived
        out.write(b">seq%d\n" % q)
        for k in range(0, sites, 60):
            out.write(bytes(seq[k:k + 60]) + b"\n")


if __name__ == "__main__":
    main()
