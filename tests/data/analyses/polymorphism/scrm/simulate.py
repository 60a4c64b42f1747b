#!/usr/bin/env python3
# Simulates the replicates of the sampling-variance check with scrm and records, per replicate,
# the number of segregating sites S and the sum D over sites of c (n - c) (c the count of the
# derived allele), so that k = D / (n (n - 1) / 2). Run by hand (needs Debian's scrm):
#     python3 simulate.py > replicates.txt
# The scrm calls are written to commands.txt and the empirical variances across replicates, with
# their Monte Carlo standard errors, to figures.txt, both beside this file.
#
# No recombination: one scrm locus per replicate. Free recombination: every replicate is the sum
# of LOCI independent loci of theta / LOCI each (independent genealogies, as under free
# recombination between sites); what that finite number of loci leaves of linkage changes the
# variance of k by 2 (n^2 + n + 3) theta^2 / (9 n (n - 1) LOCI), below 1.7 % here.
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

REPLICATES = {"none": 10000, "free": 1000}
LOCI = 400
CONFIGS = [(20, 5), (20, 10), (50, 5), (50, 10)]


def run(n, args):
    out = subprocess.run(["scrm"] + args, check=True, capture_output=True, text=True).stdout
    loci = []
    lines = iter(out.splitlines())
    for line in lines:
        if not line.startswith("segsites:"):
            continue
        s = int(line.split()[1])
        d = 0
        if s:
            next(lines)  # positions
            haps = [next(lines) for _ in range(n)]
            for site in range(s):
                c = sum(h[site] == "1" for h in haps)
                d += c * (n - c)
        loci.append((s, d))
    return loci


def variance_and_error(xs):
    m = len(xs)
    mean = sum(xs) / m
    v = sum((x - mean) ** 2 for x in xs) / (m - 1)
    m4 = sum((x - mean) ** 4 for x in xs) / m
    return v, math.sqrt(max(m4 - v * v * (m - 3) / (m - 1), 0.0) / m)


figures = []
commands = ["# scrm " + subprocess.run(["scrm", "--version"], capture_output=True, text=True).stdout.split()[1]]
print("# n theta recombination replicates; then one line per replicate: S D")
seed = 1500
for recombination in ("none", "free"):
    for n, theta in CONFIGS:
        reps = REPLICATES[recombination]
        seed += 3
        per = 1 if recombination == "none" else LOCI
        args = [str(n), str(reps * per), "-t", repr(theta / per), "-seed", str(seed), str(seed + 1), str(seed + 2)]
        commands.append("scrm " + " ".join(args))
        loci = run(n, args)
        assert len(loci) == reps * per, (args, len(loci))
        print("config %d %s %s %d" % (n, theta, recombination, reps))
        a1 = sum(1.0 / i for i in range(1, n))
        pairs = n * (n - 1) / 2
        thetas, ks = [], []
        for r in range(reps):
            chunk = loci[r * per:(r + 1) * per]
            s, d = sum(s for s, _ in chunk), sum(d for _, d in chunk)
            print("%d %d" % (s, d))
            thetas.append(s / a1)
            ks.append(d / pairs)
        vt, et = variance_and_error(thetas)
        vk, ek = variance_and_error(ks)
        figures.append("%d %s %s %.4f %.4f %.4f %.4f" % (n, theta, recombination, vt, et, vk, ek))
        sys.stdout.flush()

with open(os.path.join(HERE, "commands.txt"), "w") as f:
    f.write("\n".join(commands) + "\n")
with open(os.path.join(HERE, "figures.txt"), "w") as f:
    f.write("# n theta recombination: the variance across replicates of Watterson's theta (per sequence)\n"
            "# and of k, each with its standard error (from the fourth central moment)\n")
    f.write("\n".join(figures) + "\n")
