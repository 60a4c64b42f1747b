#!/bin/sh
# Writes the cross-check files from the FASTA sources with Biopython, DendroPy and EMBOSS.
# Run by hand (CI does not need these programs); see README.
set -e
cd "$(dirname "$0")"
/usr/bin/python3 make_sources.py
for n in 350 157; do
  /usr/bin/python3 - "$n" <<'PY'
import sys
from Bio import AlignIO
from Bio.AlignIO.NexusIO import NexusWriter
n = sys.argv[1]
aln = AlignIO.read("src%s.fas" % n, "fasta")
for rec in aln:
    rec.annotations["molecule_type"] = "DNA"
AlignIO.write(aln, "biopython_%s.nex" % n, "nexus")
with open("biopython_interleave_%s.nex" % n, "w") as h:
    NexusWriter(h).write_alignment(aln, interleave=True)
import dendropy
m = dendropy.DnaCharacterMatrix.get(path="src%s.fas" % n, schema="fasta")
m.write(path="dendropy_%s.nex" % n, schema="nexus")
m.write(path="dendropy_simple_%s.nex" % n, schema="nexus", simple=True)
PY
  seqret -auto -sequence "src${n}n.fas" -osformat nexus -outseq "emboss_${n}.nex"
  seqret -auto -sequence "src${n}n.fas" -osformat nexusnon -outseq "emboss_nexusnon_${n}.nex"
  seqret -auto -sequence "src${n}n.fas" -osformat mega -outseq "emboss_${n}.meg"
  seqret -auto -sequence "src${n}n.fas" -osformat meganon -outseq "emboss_meganon_${n}.meg"
done
