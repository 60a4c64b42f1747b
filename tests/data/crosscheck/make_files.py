#!/usr/bin/python3
"""Writes the cross-check alignment with Biopython and EMBOSS seqret.

Run by hand (not by CI) in this folder, with Debian's python3-biopython and emboss installed:

    /usr/bin/python3 make_files.py

It writes source.txt (name, a tab and the sequence, one line each: the alignment every output
must read back to), then:
  bio.fas, bio-interleaved.phy, bio-sequential.phy, bio.pir   (Biopython)
  seqret.fas, seqret-interleaved.phy, seqret-sequential.phy   (seqret)
and commands.txt with the tool versions and the commands that made them.
"""
import random
import subprocess
import sys

from Bio import SeqIO, __version__ as bio_version
from Bio.Seq import Seq
from Bio.SeqIO.PirIO import PirWriter
from Bio.SeqRecord import SeqRecord

NAMES = ["Dmel_1", "Dmel_2", "Dsim-A", "Dsim-B", "Dyak.1", "Dyak.2", "Dere_x", "Dana_07", "Dpse_10", "outgroupX"]
SITES = 250


def make_alignment():
    rnd = random.Random(4)
    ref = [rnd.choice("ACGT") for _ in range(SITES)]
    seqs = []
    for i, _ in enumerate(NAMES):
        s = list(ref)
        for p in range(SITES):
            r = rnd.random()
            if r < 0.06:
                s[p] = rnd.choice("ACGT")
        # A gap run, a few N and ? in some sequences.
        if i % 3 == 0:
            start = rnd.randrange(SITES - 8)
            for p in range(start, start + rnd.randrange(1, 8)):
                s[p] = "-"
        for _ in range(i % 4):
            s[rnd.randrange(SITES)] = rnd.choice("N?")
        # Mixed case: every second sequence has a lower-case stretch.
        if i % 2 == 1:
            a = rnd.randrange(SITES - 40)
            for p in range(a, a + 40):
                s[p] = s[p].lower()
        seqs.append("".join(s))
    return seqs


def main():
    seqs = make_alignment()
    with open("source.txt", "w", newline="\n") as f:
        for n, s in zip(NAMES, seqs):
            f.write(f"{n}\t{s}\n")
    records = [SeqRecord(Seq(s), id=n, description="") for n, s in zip(NAMES, seqs)]
    SeqIO.write(records, "bio.fas", "fasta")
    SeqIO.write(records, "bio-interleaved.phy", "phylip")
    SeqIO.write(records, "bio-sequential.phy", "phylip-sequential")
    with open("bio.pir", "w", newline="\n") as h:
        PirWriter(h, code="DL").write_file(
            [SeqRecord(Seq(s), id=n, description=f"{n} cross-check") for n, s in zip(NAMES, seqs)])
    commands = [
        ["seqret", "-sequence", "bio.fas", "-outseq", "seqret.fas", "-osformat", "fasta", "-auto"],
        ["seqret", "-sequence", "bio.fas", "-outseq", "seqret-interleaved.phy", "-osformat", "phylip", "-auto"],
        ["seqret", "-sequence", "bio.fas", "-outseq", "seqret-sequential.phy", "-osformat", "phylipnon", "-auto"],
    ]
    for c in commands:
        subprocess.run(c, check=True)
    emboss = subprocess.run(["embossversion", "-auto"], capture_output=True, text=True).stdout.strip()
    with open("commands.txt", "w", newline="\n") as f:
        f.write(f"python {sys.version.split()[0]}, Biopython {bio_version}, EMBOSS {emboss}\n")
        f.write("Biopython: SeqIO.write(records, 'bio.fas', 'fasta'); 'phylip' -> bio-interleaved.phy;\n")
        f.write("  'phylip-sequential' -> bio-sequential.phy; PirWriter(handle, code='DL') -> bio.pir\n")
        for c in commands:
            f.write(" ".join(c) + "\n")


if __name__ == "__main__":
    main()
