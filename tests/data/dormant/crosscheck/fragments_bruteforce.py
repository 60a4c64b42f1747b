#!/usr/bin/python3
"""Brute force of the contiguous-fragment search, run by hand to record reference values:
for every window of consecutive flagged sites (two nucleotides, no gap or missing data), the
number of distinct rows; the longest windows within the target, every one listed.
Usage: fragments_bruteforce.py FASTA TARGET"""
import sys

def read_fasta(path):
    seqs, cur = [], None
    for line in open(path):
        line = line.strip()
        if line.startswith('>'):
            cur = []
            seqs.append(cur)
        elif line:
            cur.append(line)
    return [''.join(s) for s in seqs]

def main():
    seqs = read_fasta(sys.argv[1])
    target = int(sys.argv[2])
    flagged = []
    for s in range(len(seqs[0])):
        col = [q[s] for q in seqs]
        if any(c in '-?' for c in col):
            continue
        if len(set(col)) == 2:
            flagged.append(s + 1)
    m = len(flagged)
    best, frags = 0, []
    for a in range(m):
        for b in range(a, m):
            rows = {''.join(q[flagged[k] - 1] for k in range(a, b + 1)) for q in seqs}
            if len(rows) > target:
                break
            length = b - a + 1
            if b == m - 1 or len({''.join(q[flagged[k] - 1] for k in range(a, b + 2)) for q in seqs}) > target:
                if length > best:
                    best, frags = length, [(a, b)]
                elif length == best:
                    frags.append((a, b))
                break
    print('sites', m, 'greatest', best if target >= 2 else 0)
    for i, (a, b) in enumerate(frags if target >= 2 else []):
        print('fragment', i + 1, flagged[a], flagged[b])

main()
