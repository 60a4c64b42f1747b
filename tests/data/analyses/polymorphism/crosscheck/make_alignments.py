#!/usr/bin/env python3
# Writes the three gap-free alignments of the cross-check with a fixed seed:
#   sim_10x500.fas     10 sequences x 500 sites, biallelic segregating sites
#   sim_200x5000.fas   200 sequences x 5,000 sites, biallelic
#   sim_50x2000.fas    50 sequences x 2,000 sites, with three- and four-state sites
import random

def alignment(rng, n, sites, p_segregating, multi):
    rows = [[] for _ in range(n)]
    for _ in range(sites):
        base = rng.choice("ACGT")
        column = [base] * n
        if rng.random() < p_segregating:
            others = [b for b in "ACGT" if b != base]
            states = 1
            if multi:
                r = rng.random()
                states = 3 if r < 0.15 else (2 if r < 0.30 else 1)
            rng.shuffle(others)
            carriers = rng.sample(range(n), rng.randint(states, max(states, n // 2)))
            for k, q in enumerate(carriers):
                column[q] = others[k % states] if k < states else rng.choice(others[:states])
        for q in range(n):
            rows[q].append(column[q])
    return ["".join(r) for r in rows]

def write(path, rows):
    with open(path, "w", newline="\n") as f:
        for q, r in enumerate(rows, 1):
            f.write(">sim%d\n" % q)
            for i in range(0, len(r), 60):
                f.write(r[i:i + 60] + "\n")

rng = random.Random(20261215)
write("sim_10x500.fas", alignment(rng, 10, 500, 0.04, False))
write("sim_200x5000.fas", alignment(rng, 200, 5000, 0.03, False))
write("sim_50x2000.fas", alignment(rng, 50, 2000, 0.05, True))
