#!/usr/bin/python3
"""Independent checks of the concatenation and multi-domain goldens (run by hand; see README.md).

- ../golden/concatenated_out.nex read by Biopython (Bio.AlignIO, Bio.Nexus) and DendroPy: 15 rows
  of 1200, the labels seq1..seq15, each row the three peer files side by side, the three
  character sets 1-400, 401-800, 801-1200;
- DendroPy's popgenstat on the whole matrix against the Total_included row of
  ../golden/joined_grid.tsv (S, k, Watterson's theta, Tajima's D) to the decimals shown;
- ../golden/unique_names.nex (four files whose set names would be equal) read by both, with four
  distinct character sets.
"""
import os
import sys

import dendropy
from dendropy.calculate import popgenstat
from Bio import AlignIO
from Bio.Nexus import Nexus

HERE = os.path.dirname(os.path.abspath(__file__))
GOLDEN = os.path.join(HERE, "..", "golden")
PEER = os.path.join(HERE, "..", "..", "peer")
failures = 0


def check(what, ok):
    global failures
    print(("ok      " if ok else "FAILED  ") + what)
    if not ok:
        failures += 1


def fasta_rows(path):
    rows = []
    for line in open(path):
        line = line.strip()
        if line.startswith(">"):
            rows.append("")
        elif line:
            rows[-1] += line
    return rows


def expand(rows):
    """The match symbol "." as the first row's base."""
    first = rows[0]
    return [first] + ["".join(f if c == "." else c for c, f in zip(r, first)) for r in rows[1:]]


out = os.path.join(GOLDEN, "concatenated_out.nex")
sources = [fasta_rows(os.path.join(PEER, "p1_00%d.fas" % i)) for i in (1, 2, 3)]
joined = ["".join(s[j] for s in sources) for j in range(15)]

aln = AlignIO.read(out, "nexus")
bio_rows = [str(r.seq).upper() for r in aln]
check("Biopython: 15 rows of 1200", len(bio_rows) == 15 and all(len(r) == 1200 for r in bio_rows))
check("Biopython: labels seq1..seq15", [r.id for r in aln] == ["seq%d" % i for i in range(1, 16)])
check("Biopython: rows are the three sources side by side", expand(bio_rows) == joined or bio_rows == joined)
charsets = Nexus.Nexus(out).charsets
want = {"p1_001.fas": list(range(0, 400)), "p1_002.fas": list(range(400, 800)), "p1_003.fas": list(range(800, 1200))}
check("Biopython: the three character sets " + str(sorted(charsets)), charsets == want)

matrix = dendropy.DnaCharacterMatrix.get(path=out, schema="nexus")
labels = [t.label for t in matrix.taxon_namespace]
check("DendroPy: labels seq1..seq15", labels == ["seq%d" % i for i in range(1, 16)])
dp_rows = [str(matrix[t]).upper() for t in matrix.taxon_namespace]
check("DendroPy: rows are the three sources side by side", dp_rows == joined)
# NEXUS reads an underscore of an unquoted word as a blank, and DendroPy names the sets so.
subsets = {name.replace(" ", "_"): sorted(sub.character_indices) for name, sub in matrix.character_subsets.items()}
check("DendroPy: the three character sets " + str(sorted(subsets)), subsets == want)

grid = [l.rstrip("\n").split("\t") for l in open(os.path.join(GOLDEN, "joined_grid.tsv"))]
total = next(r for r in grid if len(r) > 2 and r[2].strip() == "Total_included")
s = popgenstat.num_segregating_sites(matrix)
k = popgenstat.average_number_of_pairwise_differences(matrix)
w = popgenstat.wattersons_theta(matrix)
d = popgenstat.tajimas_d(matrix)
print("DendroPy: S %d  k %.6f  thetaW %.6f  D %.6f" % (s, k, w, d))
check("S %s" % total[7], str(s) == total[7].strip())
check("k %s" % total[15], "%.4f" % k == total[15].strip())
check("ThetaG %s" % total[16], "%.4f" % w == total[16].strip())
check("TajimaD %s" % total[19], "%.4f" % d == total[19].strip())

names = os.path.join(GOLDEN, "unique_names.nex")
nm = dendropy.DnaCharacterMatrix.get(path=names, schema="nexus")
check("DendroPy: four distinct sets " + str(sorted(nm.character_subsets.keys())), len(nm.character_subsets) == 4)
bc = Nexus.Nexus(names).charsets
check("Biopython: four distinct sets " + str(sorted(bc)), len(bc) == 4)

print("%d failure(s)" % failures)
sys.exit(1 if failures else 0)
