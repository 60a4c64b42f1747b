#!/usr/bin/python3
"""Stationary base frequencies of a mutational matrix with numpy, run by hand (CI never runs it).
The matrix is built from substitution counts as the analysis builds it (rows scaled by the
source frequencies, off-diagonal cells summing to 1); the chain is P = M + diag(1 - row sums) and
its stationary vector, the eigenvector of eigenvalue 1 of P transposed, is scaled to the start
vector's sum. Counts: the one-outgroup run of tests/data/dormant/mutational.nex, all positions
(node O content 7, 4, 4, 5 of 20 sites)."""
import numpy as np

counts = np.array([[4, 0, 2, 1],
                   [1, 3, 0, 0],
                   [1, 0, 2, 1],
                   [0, 1, 1, 3]], dtype=float)
start = np.array([7, 4, 4, 5], dtype=float) / 20

rows = counts.sum(axis=1)
f = rows / rows.sum()
f[f == 0] = 1
m = counts / f[:, None]
np.fill_diagonal(m, 0)
m /= m.sum()
p = m + np.diag(1 - m.sum(axis=1))
values, vectors = np.linalg.eig(p.T)
v = np.real(vectors[:, np.argmin(abs(values - 1))])
v = v / v.sum() * start.sum()
print('numpy', np.__version__)
print('stationary', ' '.join('%.10f' % x for x in v))
q = start.copy()
for _ in range(10000):
    q = q @ p
print('10000 steps', ' '.join('%.10f' % x for x in q))
