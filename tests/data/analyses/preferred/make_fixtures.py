#!/usr/bin/env python3
"""Writes the NEXUS fixtures of the preferred/unpreferred analysis from their case tables.

sample.nex: ten sample sequences (s1..s10), a close (C) and a distant (D) outgroup, 132 sites:
a 6-site 5' flank, exon 1 (sites 7-68), a 6-site intron (69-74) and exon 2 (75-132); codon 21
spans the intron (sites 67, 68, 75). README.md works its counts out by hand.
many.nex: 25 P->U and 4 U->P changes (the t table); single.nex: 1 P->U and 3 U->P (no test).
Run once by hand; the files are committed.
"""

TABLE = """BEGIN CODONUSAGE;
   PREFUNPREFCODONS GENETICCODE={code} MyTable =
      PREF*: CTG GCC GGC TTC AAG GAG CAG,
      PREF**: GGT,
      UNKNOWN: GTA;
END;
"""


def codon_column(base, changes=None, close=None, distant=None, n=10):
    """The codon of each of the n sample sequences, then C and D."""
    rows = [base] * n
    for i, codon in (changes or {}).items():
        rows[i - 1] = codon
    return rows + [close or base, distant or base]


# Codons 1 to 40 of sample.nex (sequence numbers from 1).
CODONS = [
    codon_column("ATG"),                                              # 1 monomorphic, 1-fold
    codon_column("CTG", {8: "CTA", 9: "CTA", 10: "CTA"}),              # 2 P->U, k 3
    codon_column("GCA", {1: "GCC", 2: "GCC"}),                          # 3 U->P, k 2, sequence 1 derived
    codon_column("GGC", {10: "GGT"}),                                   # 4 P->P
    codon_column("TCA", {9: "TCT", 10: "TCT"}),                         # 5 U->U
    codon_column("GTA", {10: "GTG"}),                                   # 6 unknown preference
    codon_column("TAA", {10: "TAG"}),                                   # 7 stop to stop
    codon_column("AAA", {9: "GAA", 10: "GAA"}),                         # 8 nonsynonymous
    codon_column("GCT", {5: "GC-"}),                                    # 9 gap in the sample
    codon_column("TTC", {9: "CTC", 10: "TTT"}),                         # 10 two segregating sites
    codon_column("CAG", {8: "CAA", 9: "CAC"}),                          # 11 three variants
    codon_column("GAG", {10: "GAA"}, close="GA?"),                      # 12 close outgroup "?"
    codon_column("AAG", {10: "AAA"}, close="AAC", distant="AAT"),       # 13 outgroup third base
    codon_column("TGA"),                                                # 14 monomorphic stop
    codon_column("GCC", {9: "GCA", 10: "GCA"}, close="GCA", distant="GCC"),  # 15 ancestral polymorphism
    codon_column("CTG", close="CTA", distant="CTA"),                    # 16 fixed difference, C = D
    codon_column("GCC", close="GCA", distant="GCC"),                    # 17 close outgroup's lineage, D = S
    codon_column("AAG", close="GAA", distant="GAA"),                    # 18 two differences
    codon_column("GCT", {10: "GCC"}, distant="GC-"),                    # 19 distant gap, close resolves
    codon_column("GAG", close="GAA", distant="GAT"),                    # 20 ambiguous fixed difference
    codon_column("CAG"),                                                # 21 across the intron
    codon_column("CTG", {9: "CTA", 10: "CTA"}, close="TTG", distant="TTG"),  # 22 polymorphism and fixed
] + [codon_column(c) for c in ("GTA AAA TGG GGC TTC GCT CTG AAG GAG TCT CAG GCC ATG TTT GGA CCC ACG GAT".split())]

# Noncoding sites: the 5' flank (1-6) and the intron (69-74), as (sample base, changes, C, D).
FLANK = [
    ("A", {}, "A", "A"),                      # 1 monomorphic
    ("C", {3: "-"}, "C", "C"),                # 2 gap in the sample
    ("C", {9: "T", 10: "G"}, "C", "C"),       # 3 three variants
    ("A", {7: "G", 8: "G", 9: "G", 10: "G"}, "A", "A"),  # 4 polymorphism, k 4
    ("C", {10: "T"}, "?", "C"),               # 5 close outgroup "?"
    ("C", {10: "T"}, "G", "A"),               # 6 outgroup third base
]
INTRON = [
    ("A", {6: "G", 7: "G", 8: "G", 9: "G", 10: "G"}, "G", "A"),  # 69 ancestral polymorphism
    ("T", {}, "C", "C"),                      # 70 fixed difference, C = D
    ("T", {}, "A", "T"),                      # 71 close outgroup's lineage, D = S
    ("G", {}, "A", "C"),                      # 72 ambiguous fixed difference
    ("C", {10: "T"}, "C", "-"),               # 73 distant gap, close resolves
    ("A", {}, "A", "A"),                      # 74 monomorphic
]


def site_column(column, n=10):
    base, changes, close, distant = column
    rows = [base] * n
    for i, b in changes.items():
        rows[i - 1] = b
    return rows + [close, distant]


def sample_rows():
    rows = [""] * 12
    def add(column):
        for i, c in enumerate(column):
            rows[i] += c
    for column in FLANK:
        add(site_column(column))
    for codon in CODONS[:20]:
        add(codon_column_text(codon))
    first_two = [c[:2] for c in CODONS[20]]
    add(first_two)
    for column in INTRON:
        add(site_column(column))
    add([c[2] for c in CODONS[20]])
    for codon in CODONS[21:]:
        add(codon_column_text(codon))
    return rows


def codon_column_text(codon):
    return codon


def nexus(names, rows, sets, positions, comment, table=True, code="Universal"):
    out = ["#NEXUS", "[" + comment + "]", "BEGIN DATA;",
           "   DIMENSIONS NTAX=%d NCHAR=%d;" % (len(rows), len(rows[0])),
           "   FORMAT DATATYPE=DNA MISSING=? GAP=-;", "MATRIX"]
    out += ["%-10s%s" % (n, r) for n, r in zip(names, rows)]
    out += [";", "END;", "BEGIN SETS;"] + ["   TAXSET %s = %s;" % s for s in sets] + ["END;"]
    if positions:
        out += ["BEGIN CODONS;", "   CODONPOSSET * CodonPositions =", "      " + positions + ";",
                "   CODESET * UNTITLED = " + code + ": all;", "END;"]
    return "\n".join(out) + "\n" + (TABLE.replace("{code}", code) if table else "")


def write_sample():
    names = ["s%d" % i for i in range(1, 11)] + ["close", "distant"]
    rows = sample_rows()
    assert all(len(r) == 132 for r in rows)
    positions = ("N: 1-6 69-74,\n      1: 7-67\\3 76-130\\3,\n      2: 8-68\\3 77-131\\3,\n"
                 "      3: 9-66\\3 75 78-132\\3")
    sets = [("Sample", "1-10"), ("Close", "11"), ("Distant", "12"), ("Pair", "11-12")]
    with open("sample.nex", "w") as f:
        f.write(nexus(names, rows, sets, positions,
                      "Preferred and unpreferred changes: every case of the codon walks and of the noncoding sites"))
    # The same data under the vertebrate mitochondrial code (TGA codes for W, AGA and AGG are stops).
    with open("sample_mito.nex", "w") as f:
        f.write(nexus(names, rows, sets, positions, "sample.nex under the vertebrate mitochondrial code",
                      code="mtDNA.Mam"))
    # The menu guards: no coding region, no table, a single sequence set.
    with open("no_coding.nex", "w") as f:
        f.write(nexus(names, rows, sets, "", "No protein coding region"))
    with open("no_table.nex", "w") as f:
        f.write(nexus(names, rows, sets, positions, "No codon-preference table", table=False))
    with open("one_set.nex", "w") as f:
        f.write(nexus(names, rows, sets[:1], positions, "One sequence set"))


def write_changes(name, down, up, comment):
    """A gene of len(down) P->U codons (CTG -> CTA) and len(up) U->P codons (GCA -> GCC), each
    change carried by the given number of the ten sample sequences; one outgroup."""
    codons = []
    for k in down:
        codons.append(codon_column("CTG", {i: "CTA" for i in range(11 - k, 11)}))
    for k in up:
        codons.append(codon_column("GCA", {i: "GCC" for i in range(11 - k, 11)}))
    rows = ["".join(c[i] for c in codons) for i in range(11)]
    sites = len(rows[0])
    names = ["s%d" % i for i in range(1, 11)] + ["out"]
    positions = "1: 1-%d\\3,\n      2: 2-%d\\3,\n      3: 3-%d\\3" % (sites - 2, sites - 1, sites)
    sets = [("Sample", "1-10"), ("Out", "11")]
    text = nexus(names, rows, sets, positions, comment)
    with open(name, "w") as f:
        f.write(text)


write_sample()
write_changes("many.nex", [1 + i % 9 for i in range(25)], [2, 4, 6, 8],
              "25 changes from preferred to unpreferred codons and 4 from unpreferred to preferred ones")
write_changes("single.nex", [3], [1, 2, 5], "One change from a preferred to an unpreferred codon")
