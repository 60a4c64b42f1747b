#!/usr/bin/python3
"""Reads the harness's PHYLIP file with Biopython, run by hand (CI never runs it). Biopython
refuses "." in PHYLIP, so each "." is first replaced by the first sequence's base at that column;
then Bio.AlignIO.read(path, "phylip") must give 10 records of 2,000,000 characters. Prints the
number of segregating columns with the first and last of them, and the file's SHA-256.
Usage: harness_biopython.py FILE.phy"""
import hashlib
import os
import sys
import tempfile

from Bio import AlignIO
import Bio

path = sys.argv[1]
data = open(path, 'rb').read()
print('sha256', hashlib.sha256(data).hexdigest())
lines = data.decode('ascii').split('\r\n')
header, body = lines[0], lines[1:]
n = int(header.split()[0])
out, block, first_line = [header], [], None
i = 0
while i < len(body):
    rows = body[i:i + n]
    if len(rows) < n:
        break
    first = rows[0]
    start = 10 if i == 0 else 0
    fixed = [first]
    for row in rows[1:]:
        fixed.append(''.join(first[k] if c == '.' and k >= start else c for k, c in enumerate(row)))
    out.extend(fixed)
    i += n
    if i < len(body) and body[i] == '':
        out.append('')
        i += 1
with tempfile.NamedTemporaryFile('w', suffix='.phy', delete=False) as tmp:
    tmp.write('\n'.join(out) + '\n')
alignment = AlignIO.read(tmp.name, 'phylip')
os.unlink(tmp.name)
print('Biopython', Bio.__version__, 'records', len(alignment), 'length', alignment.get_alignment_length())
seqs = [str(r.seq) for r in alignment]
columns = [k + 1 for k in range(len(seqs[0])) if len({s[k] for s in seqs}) > 1]
print('segregating', len(columns), 'first', columns[:3], 'last', columns[-3:])
