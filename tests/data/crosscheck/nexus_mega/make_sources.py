#!/usr/bin/python3
"""Writes the two FASTA sources of the cross-check (seeded, so the files are reproducible):
src350.fas and src157.fas with missing data as "?", and their twins src350n.fas and
src157n.fas with missing data as "N" (for EMBOSS, which declares missing=N)."""
import random

def make(nseq, nsites, seed):
    rnd = random.Random(seed)
    base = [rnd.choice("ACGT") for _ in range(nsites)]
    rows = []
    for i in range(nseq):
        row = list(base)
        for s in range(nsites):
            r = rnd.random()
            if r < 0.05:
                row[s] = rnd.choice("ACGT")
            elif r < 0.07:
                row[s] = "-"
            elif r < 0.08:
                row[s] = "?"
        rows.append("".join(row))
    names = ["Seq%d" % (i + 1) if i % 2 == 0 else "Pop%dx" % (i + 1) for i in range(nseq)]
    return names, rows

def write(path, names, rows, missing):
    with open(path, "w", newline="\n") as f:
        for n, r in zip(names, rows):
            f.write(">%s\n" % n)
            r = r.replace("?", missing)
            for k in range(0, len(r), 60):
                f.write(r[k:k + 60] + "\n")

for nsites, seed in ((350, 1), (157, 2)):
    names, rows = make(6, nsites, seed)
    write("src%d.fas" % nsites, names, rows, "?")
    write("src%dn.fas" % nsites, names, rows, "N")
