#!/usr/bin/python3
"""Independent checks of the preferred/unpreferred goldens, run by hand (CI needs none of this):

    /usr/bin/python3 tests/data/analyses/preferred/crosscheck/crosscheck.py > values.txt

needs Debian's python3-scipy and python3-biopython. For each golden run it rebuilds the two
samples of the Mann-Whitney test from the change grid (the derived-allele count of every P->U and
U->P row, n for a fixed difference) and compares Velmo's U and z with
scipy.stats.mannwhitneyu(use_continuity=False, alternative='two-sided', method='asymptotic'):
U against max(U1, N1 N2 - U1) to 0.005, z against norm.isf(p / 2) to 0.00005. Then it translates
the ancestral and the derived codon of every codon row with Bio.Seq.translate (table 1, table 2
for the mitochondrial copy) and checks the amino acids of the cells and that "NonSyn." stands
exactly where they differ. It prints the values and exits 1 on any disagreement.
"""
import os
import re
import sys

from Bio.Seq import Seq
from scipy.stats import mannwhitneyu, norm

GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "golden")
RUNS = {"one_outgroup": 1, "coding_only": 1, "two_outgroups": 1, "many": 1, "single": 1,
        "editor_table": 1, "mito": 2}
N = 10
failed = False


def fail(text):
    global failed
    failed = True
    print("  DISAGREES: " + text)


for run, table in RUNS.items():
    rows = [line.rstrip("\n").split("\t") for line in open(os.path.join(GOLDEN, run + "_changes.tsv"))][1:]
    rows = [r for r in rows if len(r) == 7 and r[0].strip()]
    s1, s2 = [], []
    for r in rows:
        k = round(float(r[4]) * N)
        if r[6] == "Syn: P->U":
            s1.append(k)
        elif r[6] == "Syn: U->P":
            s2.append(k)
        if r[6] == "NonCoding":
            continue
        a, d = r[2][:3], r[3][:3]
        aa_a, aa_d = str(Seq(a).translate(table=table)), str(Seq(d).translate(table=table))
        if r[2][5] != aa_a or r[3][5] != aa_d:
            fail("%s row %s: %s %s translate to %s %s" % (run, r[0], r[2], r[3], aa_a, aa_d))
        if (aa_a != aa_d) != (r[6] == "NonSyn."):
            fail("%s row %s: %s -> %s is %s" % (run, r[0], a, d, r[6]))
    print("%s: %d codon rows translated (table %d)" % (run, sum(1 for r in rows if r[6] != "NonCoding"), table))
    text = open(os.path.join(GOLDEN, run + ".txt"), newline="").read()
    m = re.search(r"N1 = (\d+);   N2 = (\d+);.*?U = ([\d.]+).*?", text)
    if len(s1) < 2 or len(s2) < 2 or max(len(s1), len(s2)) < 3:
        print("  samples %s %s: no test (Velmo writes %s)" % (s1, s2, "one" if m else "none"))
        if m:
            fail("a test where none is due")
        continue
    u1 = mannwhitneyu(s1, s2, use_continuity=False, alternative="two-sided", method="asymptotic")
    u = max(u1.statistic, len(s1) * len(s2) - u1.statistic)
    z = norm.isf(u1.pvalue / 2)
    line = re.search(r"   N1 = .*\r\n", text).group(0).strip()
    vu = float(re.search(r"U = ([\d.]+)", line).group(1))
    vz = float(re.search(r"z = ([\d.]+)", line).group(1))
    print("  samples %s %s: scipy U = %.4f z = %.6f; Velmo %s" % (s1, s2, u, z, line))
    if abs(vu - u) > 0.005:
        fail("U")
    if abs(vz - z) > 0.00005:
        fail("z")

sys.exit(1 if failed else 0)
