#!/usr/bin/env python3
"""Writes the fixtures of the polymorphism and divergence tests (run by hand; the files are kept):

  genes.nex      12 sequences x 150 sites: sets SpA (1-6), SpB (7-10), Out (11), One (12); a gene of
                 5' flank 1-20, exon 1 21-65, intron 66-95, exon 2 96-137, 3' flank 138-150
  nocoding.nex   the same alignment and sets without the coding map
  saturated.nex  two sets of three that differ at every site of 1-30 and share 31-60
  pair.nex       sequences c1 and c2 of ../syn/crosscheck/crosscheck.fas, one set each, all coding
  biallelic.nex  8 sequences x 60 sites without gaps, every variable site with two bases (one set)
"""
import random

SAFE = ("TTT TTC TCT TCC CTT CTC CTA CTG CCT CCC CCA CCG CAT CAC CGT CGC CGG ATT ATC ATA ATG "
        "ACT ACC ACA ACG AAT AAC AGT AGC AGG GTT GTC GTA GTG GCT GCC GCA GCG GAT GAC GGT GGC GGG").split()
NAMES = ["a1", "a2", "a3", "a4", "a5", "a6", "b1", "b2", "b3", "b4", "out", "one"]
SPA, SPB, OUT, ONE = range(0, 6), range(6, 10), 10, 11


def genes():
    rng = random.Random(25)
    flank5 = [rng.choice("ACGT") for _ in range(20)]
    intron = [rng.choice("ACGT") for _ in range(30)]
    flank3 = [rng.choice("ACGT") for _ in range(13)]
    exon1 = [rng.choice(SAFE) for _ in range(15)]
    exon2 = [rng.choice(SAFE) for _ in range(14)]
    exon1[1] = exon1[2] = "CTT"
    exon1[3] = "CTT"
    exon1[4] = "GCT"
    exon1[5] = "CTT"
    exon2[5] = "AAA"
    rows = []
    for k in range(12):
        f5, i, f3 = list(flank5), list(intron), list(flank3)
        e1, e2 = list(exon1), list(exon2)
        if k == OUT:
            e1[1] = "CTC"          # synonymous fixed difference against SpA
            e1[2] = "CAT"          # nonsynonymous fixed difference
            e1[5] = "CTG"          # the fourth base of SpA's three-state site
            f5[9] = "G" if f5[9] != "G" else "C"   # noncoding fixed difference
        if k in SPA:
            e1[3] = "CTT" if k < 3 else "ATG"      # two codons, pathways that disagree
            e1[4] = ["GCT", "GAC", "ACT", "GCT", "GAC", "GCT"][k]   # a complex codon
            e1[5] = ["CTT", "CTC", "CTA", "CTT", "CTT", "CTC"][k]   # three states at position 3
            if k in (1, 4):
                e2[2] = e2[2][:2] + ("C" if e2[2][2] != "C" else "T")
            if k == 2:
                e2[8] = ("A" if e2[8][0] != "A" else "G") + e2[8][1:]
            if k in (0, 5):
                f5[4] = "T" if f5[4] != "T" else "A"
                i[10] = "C" if i[10] != "C" else "G"
            if k == 3:
                f3[6] = "-"        # a gap in a flank
                f3[2] = "A" if f3[2] != "A" else "C"
        if k in SPB or k == ONE:
            e1[7] = e1[7][:2] + ("G" if e1[7][2] != "G" else "A")
            e2[10] = ("C" if e2[10][0] != "C" else "T") + e2[10][1:]
            i[20] = "A" if i[20] != "A" else "T"
            f3[9] = "G" if f3[9] != "G" else "T"
            if k == 7:
                e1[9] = e1[9][0] + "?" + e1[9][2]   # missing data in one SpB codon
            if k == 9:
                e2[5] = "TAA"      # a stop codon in one sequence
            if k == 8:
                e2[12] = e2[12][:2] + ("A" if e2[12][2] != "A" else "G")
        rows.append("".join(f5) + "".join(e1) + "".join(i) + "".join(e2) + "".join(f3))
    assert all(len(r) == 150 for r in rows)
    return rows


def matrix(names, rows):
    return "".join(f"{n:<6}{r}\n" for n, r in zip(names, rows))


def write(path, comment, names, rows, sets, codons):
    text = "#NEXUS\n[" + comment + "]\nBEGIN DATA;\n"
    text += f"   DIMENSIONS NTAX={len(rows)} NCHAR={len(rows[0])};\n   FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n"
    text += matrix(names, rows) + ";\nEND;\nBEGIN SETS;\n" + "".join(f"   TAXSET {n} = {m};\n" for n, m in sets)
    text += "END;\n"
    if codons:
        text += "BEGIN CODONS;\n   CODONPOSSET * CodonPositions =\n" + codons + "END;\n"
    open(path, "w").write(text)


GENE_SETS = [("SpA", "1-6"), ("SpB", "7-10"), ("Out", "11"), ("One", "12")]
GENE_CODONS = ("      N: 1-20 66-95 138-150,\n      1: 21-63\\3 96-135\\3,\n"
               "      2: 22-64\\3 97-136\\3,\n      3: 23-65\\3 98-137\\3;\n")


def saturated():
    rng = random.Random(7)
    shared = [rng.choice("ACGT") for _ in range(30)] + list("".join(rng.choice(SAFE) for _ in range(10)))
    other = [rng.choice([b for b in "ACGT" if b != s]) for s in shared[:30]]
    rows = []
    for k in range(6):
        r = list(shared)
        if k >= 3:
            r[:30] = other
        if k == 1:
            r[40] = "A" if r[40] != "A" else "G"
        if k == 4:
            r[50] = "C" if r[50] != "C" else "T"
        rows.append("".join(r))
    return rows


def pair():
    lines = open("../syn/crosscheck/crosscheck.fas").read().split()
    return [lines[1], lines[3]]


def biallelic():
    rng = random.Random(11)
    base = [rng.choice("ACGT") for _ in range(60)]
    rows = [list(base) for _ in range(8)]
    for site in rng.sample(range(60), 14):
        other = rng.choice([b for b in "ACGT" if b != base[site]])
        carriers = rng.sample(range(8), rng.randint(1, 4))
        for k in carriers:
            rows[k][site] = other
    return ["".join(r) for r in rows]


if __name__ == "__main__":
    rows = genes()
    write("genes.nex", "A gene of two exons around an intron, with flanks, in two species and an outgroup",
          NAMES, rows, GENE_SETS, GENE_CODONS)
    write("nocoding.nex", "The alignment of genes.nex without coding regions", NAMES, rows, GENE_SETS, None)
    write("saturated.nex", "Two sets that differ at every site of 1-30 and share 31-60",
          [f"s{k}" for k in range(1, 7)], saturated(), [("A", "1-3"), ("B", "4-6")],
          "      N: 1-30,\n      1: 31-58\\3,\n      2: 32-59\\3,\n      3: 33-60\\3;\n")
    p = pair()
    n = len(p[0])
    write("pair.nex", "Sequences c1 and c2 of the synonymous cross-check, 300 codons",
          ["c1", "c2"], p, [("first", "1"), ("second", "2")],
          f"      1: 1-{n - 2}\\3,\n      2: 2-{n - 1}\\3,\n      3: 3-{n}\\3;\n")
    write("biallelic.nex", "Eight sequences without gaps, every variable site with two bases",
          [f"h{k}" for k in range(1, 9)], biallelic(), [("all", "1-8")], None)
