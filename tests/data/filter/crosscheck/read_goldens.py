#!/usr/bin/python3
# Reads written filtered-positions files with two independent NEXUS readers and prints, per file
# and reader, each taxon name and its sequence (match characters resolved by the readers).
# Run by hand from this folder:  /usr/bin/python3 read_goldens.py > readers.txt
# Biopython 1.80 (Debian python3-biopython 1.80+dfsg-4+b1), DendroPy 4.5.2 (python3-dendropy 4.5.2-1).
import re
import sys
import tempfile
import Bio
import dendropy
from Bio import AlignIO

FILES = ["popA_coding_excluded.nex", "fourfold_if_polymorphic.nex", "noncoding_interleaved.nex",
         "fasta_rna_layout1_lf.nex"]

print(f"# Biopython {Bio.__version__}, DendroPy {dendropy.__version__}")
for name in FILES:
    path = "../golden/" + name
    print(f"== {name}")
    print("-- Bio.AlignIO.read(path, 'nexus')")
    try:
        alignment = AlignIO.read(path, "nexus")
    except Exception as e:  # Biopython 1.80 does not take "." (the last character) in a range
        print(f"   refused: {type(e).__name__}: {e}; read again without the CODONS block")
        text = open(path, newline="").read()
        text = re.sub(r"BEGIN CODONS;.*?END;", "", text, flags=re.S)
        with tempfile.NamedTemporaryFile("w", suffix=".nex", delete=False, newline="") as f:
            f.write(text)
        alignment = AlignIO.read(f.name, "nexus")
    for rec in alignment:
        print(f"{rec.id}\t{rec.seq}")
    rna = "DATATYPE=RNA" in open(path).read()
    kind = dendropy.RnaCharacterMatrix if rna else dendropy.DnaCharacterMatrix
    print(f"-- dendropy.{kind.__name__}.get(path=path, schema='nexus')")
    m = kind.get(path=path, schema="nexus")
    for taxon in m.taxon_namespace:
        print(f"{taxon.label}\t{m[taxon].symbols_as_string()}")
