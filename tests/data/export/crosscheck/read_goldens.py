#!/usr/bin/python3
# Reads the export goldens with independent readers and records, per reader and file, one line
# per sequence: the name, a tab and the sequence as the reader gives it. Run from this folder:
#   python3 read_goldens.py     (writes results/*.tsv)
# Debian packages: python3-biopython 1.80+dfsg-4+b1, python3-dendropy 4.5.2-1,
# emboss 6.6.0+dfsg-12 (seqret), with Debian's python3.
import os
import subprocess
import sys
import tempfile

from Bio import AlignIO, SeqIO
from Bio.Nexus import Nexus
import dendropy

G = "../golden/"
os.makedirs("results", exist_ok=True)


def record(name, pairs, extra=()):
    with open("results/" + name + ".tsv", "w", newline="\n") as f:
        for n, s in pairs:
            f.write("%s\t%s\n" % (n, s))
        for line in extra:
            f.write("#\t%s\n" % line)


nexus = ["mixed_excluded.nex", "mixed_rna_interleaved_lf.nex", "dialect_excluded.nex",
         "kept_blocks_excluded.nex", "data_block_excluded.nex", "dialect_updated.nex",
         "coding_updated.nex"]
for f in nexus:
    try:
        a = AlignIO.read(G + f, "nexus")
        n = Nexus.Nexus(G + f)
        sets = ["taxset %s = %s" % (k, " ".join(n.taxsets[k])) for k in sorted(n.taxsets)]
        sets += ["charset %s = %s" % (k, " ".join(str(i + 1) for i in n.charsets[k])) for k in sorted(n.charsets)]
        record("biopython_" + f, [(r.id, str(r.seq)) for r in a], ["taxlabels " + " ".join(n.taxlabels)] + sets)
    except Exception as e:  # recorded: the test knows which files a reader refuses, and why
        record("biopython_" + f, [], ["refused: " + str(e)])
    cls = dendropy.RnaCharacterMatrix if "rna" in f else dendropy.DnaCharacterMatrix
    m = cls.get(path=G + f, schema="nexus")
    record("dendropy_" + f, [(t.label, str(m[t])) for t in m.taxon_namespace])

record("biopython_mixed_excluded.fas", [(r.id, str(r.seq)) for r in SeqIO.parse(G + "mixed_excluded.fas", "fasta")])
m = dendropy.DnaCharacterMatrix.get(path=G + "mixed_excluded.fas", schema="fasta")
record("dendropy_mixed_excluded.fas", [(t.label.split()[0], str(m[t])) for t in m.taxon_namespace])
record("biopython_mixed_excluded.pir",
       [(r.id, str(r.seq)) for r in SeqIO.parse(G + "mixed_excluded.pir", "pir")],
       [r.description for r in SeqIO.parse(G + "mixed_excluded.pir", "pir")])
record("biopython_mixed_excluded.phy", [(r.id, str(r.seq)) for r in AlignIO.read(G + "mixed_excluded.phy", "phylip")])
m = dendropy.DnaCharacterMatrix.get(path=G + "mixed_excluded.phy", schema="phylip", strict=True)
record("dendropy_mixed_excluded.phy", [(t.label, str(m[t])) for t in m.taxon_namespace])
with tempfile.TemporaryDirectory() as d:
    out = os.path.join(d, "out.fas")
    subprocess.run(["seqret", "-sformat", "mega", "-sequence", G + "mixed_excluded.meg", "-osformat", "fasta",
                    "-outseq", out, "-auto"], check=True)
    recs = list(SeqIO.parse(out, "fasta"))
    record("emboss_mixed_excluded.meg", [(r.id, str(r.seq)) for r in recs], [recs[0].description])

# The names of UTF-8 characters and brackets (names_utf8_brackets.fas written as MEGA, PHYLIP and
# NEXUS, and the NEXUS file updated). PHYLIP: the relaxed readers, which split the name from the
# row at the blanks; the strict readers count the 10 columns in characters, where PHYLIP's own
# programs count bytes, and so take the first symbols of the row of a name of 2-byte characters
# into its name (Biopython then refuses the file; recorded).
names = "names_utf8_brackets"
for f in [names + ".nex", names + "_updated.nex"]:
    a = AlignIO.read(G + f, "nexus")
    n = Nexus.Nexus(G + f)
    record("biopython_" + f, [(r.id, str(r.seq)) for r in a], ["taxlabels " + " ".join(n.taxlabels)])
    m = dendropy.DnaCharacterMatrix.get(path=G + f, schema="nexus")
    record("dendropy_" + f, [(t.label, str(m[t])) for t in m.taxon_namespace])
record("biopython_" + names + ".phy", [(r.id, str(r.seq)) for r in AlignIO.read(G + names + ".phy", "phylip-relaxed")])
try:
    record("biopython_strict_" + names + ".phy", [(r.id, str(r.seq)) for r in AlignIO.read(G + names + ".phy", "phylip")])
except Exception as e:
    record("biopython_strict_" + names + ".phy", [], ["refused: " + str(e)])
m = dendropy.DnaCharacterMatrix.get(path=G + names + ".phy", schema="phylip", strict=False)
record("dendropy_" + names + ".phy", [(t.label, str(m[t])) for t in m.taxon_namespace])
with tempfile.TemporaryDirectory() as d:
    out = os.path.join(d, "out.fas")
    subprocess.run(["seqret", "-sformat", "mega", "-sequence", G + names + ".meg", "-osformat", "fasta",
                    "-outseq", out, "-auto"], check=True)
    recs = list(SeqIO.parse(out, "fasta"))
    record("emboss_" + names + ".meg", [(r.id, str(r.seq)) for r in recs], [recs[0].description])
