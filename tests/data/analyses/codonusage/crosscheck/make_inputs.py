#!/usr/bin/env python3
"""Writes the cross-check inputs (seeded, so the files are always the same): eight wholly coding
sequences under the standard code (seqs.fa for codonw, seqs.nex for Velmo) and four under the
vertebrate mitochondrial code (mito.fa, mito.nex). The NEXUS files pad the shorter sequences with
"?" to the longest; padded codons are not counted."""
import random

STD = {}
bases = "TCAG"
aa = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"
i = 0
for a in bases:
    for b in bases:
        for c in bases:
            STD[a + b + c] = aa[i]
            i += 1
MITO = dict(STD, TGA="W", ATA="M", AGA="*", AGG="*")


def codons_of(code, letter):
    return [c for c, x in code.items() if x == letter]


def sequence(rng, code, n, gc_rich=False, no_ile=False, single_cys=False, internal_stop=False):
    sense = [c for c, x in code.items() if x != "*"]
    if no_ile:
        sense = [c for c in sense if code[c] != "I"]
    if single_cys:
        sense = [c for c in sense if code[c] != "C"]
    weights = [1 + 6 * (c[2] in "GC") if gc_rich else 1 + (c[2] in "CG") * rng.random() for c in sense]
    body = rng.choices(sense, weights=weights, k=n)
    if single_cys:
        body[n // 3] = "TGT"
        body[2 * n // 3] = "TGC"
    if internal_stop:
        body[n // 2] = codons_of(code, "*")[0]
    return ["ATG"] + body[1:]


def write(name, code_name, seqs):
    with open(name + ".fa", "w", newline="\n") as f:
        for k, s in seqs:
            f.write(">%s\n%s\n" % (k, "".join(s)))
    longest = max(len(s) for _, s in seqs) * 3
    with open(name + ".nex", "w", newline="\r\n") as f:
        f.write("#NEXUS\nBEGIN DATA;\nDIMENSIONS NTAX=%d NCHAR=%d;\n" % (len(seqs), longest))
        f.write("FORMAT DATATYPE=DNA MISSING=? GAP=-;\nMATRIX\n")
        for k, s in seqs:
            f.write("%s %s\n" % (k, "".join(s).ljust(longest, "?")))
        f.write(";\nEND;\n\nBEGIN CODONS;\n   CODONPOSSET * UNTITLED = \n")
        f.write("      1: 1-%d\\3,\n      2: 2-%d\\3,\n      3: 3-%d\\3;\n" % (longest - 2, longest - 1, longest))
        f.write("   CODESET * UNTITLED = %s: all;\nEND;\n" % code_name)


rng = random.Random(20261216)
std = []
for k in range(8):
    n = rng.randrange(200, 501)
    std.append(("std%d" % (k + 1), sequence(rng, STD, n, gc_rich=k == 1, no_ile=k == 2, single_cys=k == 3,
                                            internal_stop=k == 4)))
write("seqs", "Universal", std)
mito = [("mito%d" % (k + 1), sequence(rng, MITO, rng.randrange(200, 501))) for k in range(4)]
write("mito", "mtDNA.Mam", mito)
