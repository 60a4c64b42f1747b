#!/usr/bin/env python3
"""Writes the three seeded alignments of the linkage cross-check (no gaps):
sim20x300.fas   20 sequences x 300 sites, two variants at every polymorphic site, copied from a few
                founder haplotypes with mutations (so that sites are linked);
sim50x2000.fas  50 x 2000, the same way, with some sites of three and four nucleotides;
sim100x1000.fas 100 x 1000, every site drawn on its own (free recombination between sites)."""
import random

BASES = "ACGT"


def linked(n, sites, founders, rate, multi, rng):
    ref = [rng.choice(BASES) for _ in range(sites)]
    alt = [rng.choice([b for b in BASES if b != r]) for r in ref]
    found = [[rng.random() < 0.3 for _ in range(sites)] for _ in range(founders)]
    rows = []
    for q in range(n):
        f = found[rng.randrange(founders)]
        row = []
        for s in range(sites):
            minor = f[s] != (rng.random() < rate)
            row.append(alt[s] if minor else ref[s])
        rows.append(row)
    for s in rng.sample(range(sites), multi):
        others = [b for b in BASES if b not in (ref[s], alt[s])]
        for q in rng.sample(range(n), rng.randint(1, 3)):
            rows[q][s] = rng.choice(others)
    return ["".join(r) for r in rows]


def free(n, sites, rng):
    rows = [[] for _ in range(n)]
    for s in range(sites):
        a, b = rng.sample(BASES, 2)
        p = rng.uniform(0.02, 0.5)
        for q in range(n):
            rows[q].append(b if rng.random() < p else a)
    return ["".join(r) for r in rows]


def write(name, rows):
    with open(name, "w", newline="\n") as f:
        for q, r in enumerate(rows):
            f.write(">s%d\n" % (q + 1))
            for i in range(0, len(r), 60):
                f.write(r[i:i + 60] + "\n")


if __name__ == "__main__":
    rng = random.Random(20261215)
    write("sim20x300.fas", linked(20, 300, 5, 0.03, 0, rng))
    write("sim50x2000.fas", linked(50, 2000, 8, 0.02, 40, rng))
    write("sim100x1000.fas", free(100, 1000, rng))
