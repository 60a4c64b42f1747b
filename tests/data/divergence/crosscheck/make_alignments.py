"""Alignments of 2,000 sites from scrm's 0/1 tables, and the values of the cross-check.

Each segregating site takes its own alignment site (its position scaled to 1..2000, moved on to the
next free site on a collision); its ancestral and derived nucleotides, and the nucleotide of every
other (monomorphic) site, come from random.Random(2026). The first 20 haplotypes form pop1, the
other 12 pop2.

With --values: Dxy and Da by scikit-allel's definitions (Dxy = mean pairwise differences between the
populations / L, Da = Dxy - (pi1 + pi2) / 2), computed with DendroPy's
popgenstat.PopulationPairSummaryStatistics; the fixed, shared and private counts by the definitions
of libsequence's FST::fixed, shared and Private, counted from scrm's table; the Jukes-Cantor means
from R ape's dist.dna(model = "JC69") (the *.ape.txt files). Written to values.txt.
"""
import random
import sys

SITES = 2000
N1, N2 = 20, 12


def read_scrm(path):
    lines = open(path).read().split("\n")
    at = lines.index("//")
    positions = [float(p) for p in lines[at + 2].split()[1:]]
    haplotypes = [l.strip() for l in lines[at + 3 : at + 3 + N1 + N2]]
    return positions, haplotypes


def alignment(name):
    positions, haplotypes = read_scrm("scrm_%s.txt" % name)
    rng = random.Random(2026)
    base = [rng.choice("ACGT") for _ in range(SITES)]
    taken = set()
    rows = [list(base) for _ in haplotypes]
    for k, pos in enumerate(positions):
        site = min(int(pos * SITES), SITES - 1)
        while site in taken:
            site = (site + 1) % SITES
        taken.add(site)
        ancestral = rng.choice("ACGT")
        derived = rng.choice([b for b in "ACGT" if b != ancestral])
        for h, row in zip(haplotypes, rows):
            row[site] = derived if h[k] == "1" else ancestral
    return ["".join(r) for r in rows], haplotypes


def write(name, rows):
    with open("%s.nex" % name, "w") as f:
        f.write("#NEXUS\n[scrm sample '%s' on 2000 sites; see make_alignments.py]\n" % name)
        f.write("BEGIN DATA;\n   DIMENSIONS NTAX=32 NCHAR=2000;\n   FORMAT DATATYPE=DNA;\nMATRIX\n")
        for k, r in enumerate(rows):
            f.write("h%d   %s\n" % (k + 1, r))
        f.write(";\nEND;\nBEGIN SETS;\n   TAXSET pop1 = 1-20;\n   TAXSET pop2 = 21-32;\nEND;\n")
    with open("%s.fas" % name, "w") as f:
        for k, r in enumerate(rows):
            f.write(">h%d\n%s\n" % (k + 1, r))


def values(name, rows, haplotypes):
    import dendropy
    from dendropy.calculate import popgenstat

    chars = dendropy.DnaCharacterMatrix.get(path="%s.fas" % name, schema="fasta")
    seqs = [chars[t] for t in chars.taxon_namespace]
    s = popgenstat.PopulationPairSummaryStatistics(seqs[:N1], seqs[N1:])
    between = s.average_number_of_pairwise_differences_between
    within = s.average_number_of_pairwise_differences_within
    kt = s.average_number_of_pairwise_differences
    dxy = between / SITES
    da = dxy - (within / SITES) / 2  # pi1 + pi2 = (k1 + k2) / L
    fixed = shared = private1 = private2 = 0
    for k in range(len(haplotypes[0])):
        a = {h[k] for h in haplotypes[:N1]}
        b = {h[k] for h in haplotypes[N1:]}
        if len(a) == 1 and len(b) == 1 and a != b:
            fixed += 1
        elif len(a) == 2 and len(b) == 2:
            shared += 1
        elif len(a) == 2:
            private1 += 1
        elif len(b) == 2:
            private2 += 1
    jc1, jc2, jcxy = open("%s.ape.txt" % name).read().split()
    return "%s %.12f %.12f %.12f %.12f %.12f %d %d %d %d %s %s %s" % (
        name, within, kt, dxy, da, within, fixed, private1, private2, shared, jc1, jc2, jcxy)


if __name__ == "__main__":
    out = []
    for name in ("isolation", "migration"):
        rows, haplotypes = alignment(name)
        if "--values" in sys.argv:
            out.append(values(name, rows, haplotypes))
        else:
            write(name, rows)
    if out:
        with open("values.txt", "w") as f:
            f.write("# name within kt dxy da k1+k2 fixed private1 private2 shared pi1jc pi2jc dxyjc\n")
            f.write("\n".join(out) + "\n")
