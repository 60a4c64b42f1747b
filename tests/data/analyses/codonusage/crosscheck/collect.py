#!/usr/bin/env python3
"""Collects codonw's output into codonw-values.tsv (per sequence: Nc, GC3s, GC, GC2, L_sym, L_aa)
and codonw-usage.tsv (per sequence and codon: count and relative synonymous codon usage)."""
import re

with open("codonw-values.tsv", "w") as out, open("codonw-usage.tsv", "w") as usage:
    out.write("file\tsequence\tNc\tGC3s\tGC\tGC2\tL_sym\tL_aa\n")
    usage.write("file\tsequence\tcodon\tcount\trscu\n")
    for name in ("seqs", "mito"):
        idx = [l.strip().rstrip(",").split(",") for l in open(name + "-idx.txt")][1:]
        base_lines = [l.strip().rstrip(",").split(",") for l in open(name + "-base.txt")]
        head = base_lines[0]
        base = {r[0].strip(): dict(zip(head, r)) for r in base_lines[1:] if r and r[0].strip()}
        for r in idx:
            seq = r[0].strip()
            out.write("%s.fa\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n" % (name, seq, r[1], r[2], r[3], base[seq]["GC2"], r[4], r[5]))
        block = []
        for line in open(name + "-cu.txt"):
            m = re.match(r"\s*(\d+) codons in\s+(\S+)", line)
            if m:
                for codon, count, rscu in block:
                    usage.write("%s.fa\t%s\t%s\t%s\t%s\n" % (name, m.group(2), codon, count, rscu))
                block = []
                continue
            for codon, count, rscu in re.findall(r"([UCAG]{3})\s+(\d+)\s+([\d.]+)", line):
                block.append((codon, count, rscu))
