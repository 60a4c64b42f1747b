#!/usr/bin/python3
# The filter's degeneracy digits counted from Biopython's codon tables (stops as one class):
# for each codon, in the order T, C, A, G of each position, and each of its three positions, how
# many of the three other bases keep the amino acid: 0 -> "0", 1 -> "2", 2 -> "3", 3 -> "4".
# Run by hand from this folder:  /usr/bin/python3 degeneracy_digits.py > degeneracy_digits.txt
# Biopython 1.80 (Debian python3-biopython 1.80+dfsg-4+b1), Bio.Data.CodonTable, NCBI tables 1, 2.
import Bio
from Bio.Data import CodonTable

B = "TCAG"
print(f"# Biopython {Bio.__version__}: table, codon, digits")
for table_id in (1, 2):
    t = CodonTable.unambiguous_dna_by_id[table_id]
    aa = lambda c: "*" if c in t.stop_codons else t.forward_table[c]
    for a in B:
        for b in B:
            for c in B:
                codon = a + b + c
                digits = ""
                for p in range(3):
                    same = sum(1 for x in B if x != codon[p] and aa(codon[:p] + x + codon[p + 1:]) == aa(codon))
                    digits += "0234"[same]
                print(f"{table_id}\t{codon}\t{digits}")
