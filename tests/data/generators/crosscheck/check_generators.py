#!/usr/bin/python3
"""Reads the generators' golden files with independent NEXUS readers and checks them against the
fixture. Run by hand from this folder with the Debian packages python3-biopython and
python3-dendropy (see README.md here); CI needs neither."""
import io
import re
import sys

from Bio import AlignIO
from Bio.Nexus import Nexus
from Bio.Seq import Seq
import dendropy

GOLDEN = "../golden/"
FIXTURE = "../gen.nex"


def fixture_rows():
    rows = []
    with open(FIXTURE, newline="") as f:
        text = f.read()
    body = text[text.index("MATRIX") + 6:text.index(";", text.index("MATRIX"))]
    for line in body.split("\r\n"):
        if line.strip():
            rows.append(line.split()[-1])
    return rows


def coding_sites():
    # Codon positions 7-30 and 39-53 (the fixture's CODONS block).
    return list(range(7, 31)) + list(range(39, 54))


failures = []


def check(what, ok):
    print(("ok   " if ok else "FAIL ") + what)
    if not ok:
        failures.append(what)


def read_both(path, kind):
    with open(path, newline="") as f:
        text = f.read()
    try:
        bio = AlignIO.read(io.StringIO(text), "nexus")
    except Exception as e:  # Biopython 1.80 reads CHARLABELS as "number label" pairs
        print("note %s: Biopython refused (%s: %s); read again without CHARLABELS" % (path, type(e).__name__, e))
        text = re.sub(r"CHARLABELS.*?\n;\r?\n", "", text, flags=re.S)
        bio = AlignIO.read(io.StringIO(text), "nexus")
    matrix = {"dna": dendropy.DnaCharacterMatrix, "rna": dendropy.RnaCharacterMatrix,
              "protein": dendropy.ProteinCharacterMatrix}[kind].get(data=text, schema="nexus")
    return bio, matrix, Nexus.Nexus(text)


rows = fixture_rows()

# Every NEXUS golden reads back with its labels, rows and sets.
for name, kind in [("ps_excluded_all.nex", "dna"), ("ps_included_all.nex", "dna"),
                   ("hap_notconsidered_removed.nex", "dna"), ("hap_considered_included.nex", "dna"),
                   ("revcomp_5_40.nex", "dna"), ("revcomp_rna.nex", "rna"), ("protein_code1.nex", "protein"),
                   ("protein_code2.nex", "protein")]:
    bio, dp, nx = read_both(GOLDEN + name, kind)
    labels = [r.id for r in bio]
    check(name + ": Biopython and DendroPy agree on the rows",
          [str(r.seq).upper() for r in bio] == [str(dp[t]).upper() for t in dp.taxon_namespace])
    with open(GOLDEN + name, newline="") as f:
        text = f.read()
    sets = re.findall(r"   (TaxSet|CharSet) (\S+) = ([^;]*);", text)
    check(name + ": the SETS block as Biopython reads it",
          all((nx.taxsets if k == "TaxSet" else nx.charsets).get(n) is not None for k, n, _ in sets))
    check(name + ": %d taxa" % len(labels), len(labels) == len(dp.taxon_namespace))

# Reverse complement of the region 5..40.
bio, _, _ = read_both(GOLDEN + "revcomp_5_40.nex", "dna")
for r, row in zip(bio, rows):
    want = str(Seq(row[4:40].replace("-", "N").replace("?", "N")).reverse_complement())
    got = str(r.seq).upper().replace("-", "N").replace("?", "N")
    check("revcomp " + r.id, got == want)

# Translation under codes 1 and 2.
for name, table in [("protein_code1.nex", 1), ("protein_code2.nex", 2)]:
    bio, _, _ = read_both(GOLDEN + name, "protein")
    for r, row in zip(bio, rows):
        codons = "".join(row[s - 1] for s in coding_sites())
        if "-" in codons or "?" in codons:
            continue
        check("%s %s" % (name, r.id), str(Seq(codons).translate(table=table)) == str(r.seq).upper())

# Haplotypes: distinct rows over the compared sites, and Hd.
for name, gaps in [("hap_notconsidered_removed", 1), ("hap_considered_included", 2)]:
    with open(GOLDEN + name + "_report.txt", newline="") as f:
        report = f.read()
    h = int(re.search(r"Number of haplotypes, h: (\d+)", report).group(1))
    hd = re.search(r"Haplotype diversity, Hd: ([0-9.]+)", report).group(1)
    columns = list(zip(*rows))
    def cls(col):
        if any(c in "-?" for c in col):
            return 5
        return 0 if len(set(col)) == 1 else 1
    compared = [i for i, col in enumerate(columns) if (cls(col) == 1 if gaps == 1 else cls(col) != 0)]
    keys = ["".join(r[i] for i in compared) for r in rows]
    counts = {}
    for k in keys:
        counts[k] = counts.get(k, 0) + 1
    n = len(rows)
    want_hd = (1 - sum((c / n) ** 2 for c in counts.values())) * n / (n - 1)
    check(name + ": h", len(counts) == h)
    check(name + ": Hd", "%.4f" % want_hd == hd)

# The submission sheet: lengths and ungapped sequences, and the coding sequence's translation.
with open(GOLDEN + "sheet.txt", newline="") as f:
    sheet = f.read()
blocks = sheet.split("Sequence Submission Number: ")[1:]
for block, row in zip(blocks, rows):
    ungapped = row.replace("-", "").replace("?", "N")
    length = int(re.search(r"Sequence Length: (\d+) nucs\.", block).group(1))
    seq = "".join(re.search(r"nucs\.\r\n\r\n(.*?)\r\n\r\n=", block, re.S).group(1).split("\r\n"))
    exons = [(int(a), int(b)) for a, b in re.findall(r"Exon No: \d+\s+from\s+(\d+)\s+to\s+(\d+)", block)]
    cds = "".join(ungapped[a - 1:b] for a, b in exons)
    protein = str(Seq(cds.replace("N", "A")).translate(table=1)) if len(cds) % 3 == 0 else ""
    start = "X Start codon is not included" not in block
    stop = "X Stop codon is not included" not in block
    check("sheet row %s: length" % block.split("\r\n")[0], length == len(ungapped) and seq == ungapped)
    check("sheet row %s: start and stop" % block.split("\r\n")[0],
          (not start or protein.startswith("M")) and (protein.endswith("*") == stop))

sys.exit(1 if failures else 0)
