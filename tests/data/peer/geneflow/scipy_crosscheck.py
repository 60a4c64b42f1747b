#!/usr/bin/python3
# Run by hand (never by CI) with Debian's python3-scipy 1.10.1: the chi-square test of haplotype
# frequencies among the populations of every peer alignment, and the average ranks (from 0) of the
# pair differences of p1_001.fas, written beside this script as scipy-chi2.tsv and
# scipy-ranks-p1_001.tsv.
import os
import scipy
import numpy as np
from scipy.stats import chi2_contingency, rankdata

here = os.path.dirname(os.path.abspath(__file__))

def fasta(path):
    rows = []
    for line in open(path):
        line = line.strip()
        if not line:
            continue
        if line.startswith('>'):
            rows.append('')
        else:
            rows[-1] += line
    return rows

splits = [l.rstrip('\n').split('\t') for l in open(os.path.join(here, 'splits.tsv'))][1:]
with open(os.path.join(here, 'scipy-chi2.tsv'), 'w') as out:
    out.write('file\tchi2\tdf\tp\n')
    for name, sizes in splits:
        rows = fasta(os.path.join(here, name))
        sizes = [int(s) for s in sizes.split(',')]
        haps = []
        for r in rows:
            if r not in haps:
                haps.append(r)
        table = np.zeros((len(haps), len(sizes)))
        k = 0
        for p, s in enumerate(sizes):
            for _ in range(s):
                table[haps.index(rows[k]), p] += 1
                k += 1
        chi2, p, df, _ = chi2_contingency(table, correction=False)
        out.write('%s\t%.10g\t%d\t%.10g\n' % (name, chi2, df, p))

rows = fasta(os.path.join(here, 'p1_001.fas'))
d = []
for i in range(len(rows)):
    for j in range(i + 1, len(rows)):
        d.append(sum(a != b for a, b in zip(rows[i], rows[j])))
with open(os.path.join(here, 'scipy-ranks-p1_001.tsv'), 'w') as out:
    out.write('# scipy %s rankdata(d, method="average") - 1, pairs (i, j), i < j, in order\n' % scipy.__version__)
    for r in rankdata(d, method='average') - 1:
        out.write('%.10g\n' % r)
