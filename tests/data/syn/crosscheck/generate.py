#!/usr/bin/env python3
"""Seeded gap-free coding alignment for the synonymous cross-check, and the Ks/Ka of every pair by
two independent programs, run by hand (neither is needed to build or test):

  python3 generate.py alignment          writes crosscheck.fas and crosscheck.phy (20 x 300 codons)
  yn00 yn00.ctl                          PAML yn00 (Debian paml 4.9j), writes yn00.out
  python3 generate.py record             reads yn00.out, runs Biopython's NG86 and writes ng86_pairs.tsv
  python3 generate.py examples           runs yn00 and Biopython on the two small cases of
                                         examples.tsv (the worked example, a pair next to a stop)

Python is Debian's own /usr/bin/python3 with python3-biopython 1.80.

The codons are the 43 sense codons with no stop codon one change away under the standard code, so
that every program counts sites and pathways alike."""
import random
import re
import sys

SAFE = ("TTT TTC TCT TCC CTT CTC CTA CTG CCT CCC CCA CCG CAT CAC CGT CGC CGG ATT ATC ATA ATG "
        "ACT ACC ACA ACG AAT AAC AGT AGC AGG GTT GTC GTA GTG GCT GCC GCA GCG GAT GAC GGT GGC GGG").split()
N_SEQ, N_CODONS, SEED = 20, 300, 16


def alignment():
    rng = random.Random(SEED)
    ancestor = [rng.choice(SAFE) for _ in range(N_CODONS)]
    rows = []
    for _ in range(N_SEQ):
        # Each sequence keeps most of the ancestor's codons and draws the others afresh.
        rows.append("".join(c if rng.random() < 0.8 else rng.choice(SAFE) for c in ancestor))
    return rows


def write_alignment():
    rows = alignment()
    with open("crosscheck.fas", "w") as f:
        for k, r in enumerate(rows, 1):
            f.write(f">c{k}\n{r}\n")
    with open("crosscheck.phy", "w") as f:
        f.write(f"  {N_SEQ}  {3 * N_CODONS}\n")
        for k, r in enumerate(rows, 1):
            f.write(f"c{k}\n{r}\n")


def read_yn00():
    """The dN/dS (dN, dS) matrix of section (A) Nei-Gojobori (1986) method: -1 where not applicable."""
    text = open("yn00.out").read()
    block = text[text.index("(A) Nei-Gojobori (1986) method"):text.index("(B) Yang & Nielsen")]
    pairs = {}
    lines = [l for l in block.splitlines() if re.match(r"^c\d+", l)]
    for i, line in enumerate(lines, 1):
        cells = re.findall(r"(-?\d+\.\d+)\s*\((-?\d+\.\d+)\s+(-?\d+\.\d+)\)", line)
        for j, (_, dn, ds) in enumerate(cells, 1):
            pairs[(j, i)] = (float(ds), float(dn))
    return pairs


def record():
    from Bio.Seq import Seq
    from Bio.codonalign.codonseq import CodonSeq, cal_dn_ds
    import Bio
    rows = alignment()
    yn00 = read_yn00()
    with open("ng86_pairs.tsv", "w") as f:
        f.write("# Ks and Ka per pair of crosscheck.fas (i < j), all codons coding, standard code.\n")
        f.write("# yn00: PAML yn00 4.9j (Debian paml), yn00.ctl (icode = 0, weighting = 0, commonf3x4 = 0),\n")
        f.write("#   section (A) Nei-Gojobori (1986), dS and dN of \"dN/dS (dN, dS)\"; -1 not applicable.\n")
        f.write(f"# biopython: Biopython {Bio.__version__}, Bio.codonalign.codonseq.cal_dn_ds(a, b, method=\"NG86\") -> (dN, dS).\n")
        f.write("i\tj\tyn00_Ks\tyn00_Ka\tbiopython_Ks\tbiopython_Ka\n")
        for i in range(1, N_SEQ):
            for j in range(i + 1, N_SEQ + 1):
                dn, ds = cal_dn_ds(CodonSeq(rows[i - 1]), CodonSeq(rows[j - 1]), method="NG86")
                yds, ydn = yn00[(i, j)]
                f.write(f"{i}\t{j}\t{yds:.4f}\t{ydn:.4f}\t{ds:.6f}\t{dn:.6f}\n")


EXAMPLES = {
    "worked": ["ATGCTTGCAGTT", "ATGCTCGCGGTA", "ATACTAGCTATT"],
    "stop": ["TATGCTCCTACT", "TACGCTCCTACT"],
}


def examples():
    import subprocess
    from Bio.codonalign.codonseq import CodonSeq, cal_dn_ds
    out = ["# The small cases: yn00 (as for ng86_pairs.tsv, -1 not applicable) and Biopython NG86.",
           "case\ti\tj\tyn00_Ks\tyn00_Ka\tbiopython_Ks\tbiopython_Ka"]
    for name, rows in EXAMPLES.items():
        with open("example.phy", "w") as f:
            f.write(f"  {len(rows)}  {len(rows[0])}\n")
            for k, r in enumerate(rows, 1):
                f.write(f"c{k}\n{r}\n")
        ctl = open("yn00.ctl").read().replace("crosscheck.phy", "example.phy").replace("yn00.out", "example.out")
        open("example.ctl", "w").write(ctl)
        subprocess.run(["yn00", "example.ctl"], check=True, stdout=subprocess.DEVNULL)
        text = open("example.out").read()
        block = text[text.index("(A) Nei-Gojobori (1986) method"):text.index("(B) Yang & Nielsen")]
        lines = [l for l in block.splitlines() if re.match(r"^c\d+", l)]
        yn = {}
        for i, line in enumerate(lines, 1):
            for j, (_, dn, ds) in enumerate(re.findall(r"(-?\d+\.\d+)\s*\((-?\d+\.\d+)\s+(-?\d+\.\d+)\)", line), 1):
                yn[(j, i)] = (float(ds), float(dn))
        for i in range(1, len(rows)):
            for j in range(i + 1, len(rows) + 1):
                try:
                    dn, ds = cal_dn_ds(CodonSeq(rows[i - 1]), CodonSeq(rows[j - 1]), method="NG86")
                except Exception:  # a distance that cannot be corrected
                    dn, ds = -1.0, -1.0
                yds, ydn = yn[(i, j)]
                out.append(f"{name}\t{i}\t{j}\t{yds:.4f}\t{ydn:.4f}\t{ds:.6f}\t{dn:.6f}")
    open("examples.tsv", "w").write("\n".join(out) + "\n")


if __name__ == "__main__":
    {"alignment": write_alignment, "record": record, "examples": examples}[sys.argv[1]]()
