#!/usr/bin/python3
# Reference values of the statistical tools from an independent program, scipy (Debian
# python3-scipy 1.10.1, Python 3.11). Run once by hand: /usr/bin/python3 scipy_crosscheck.py >
# scipy_values.tsv. The tests read the table; CI does not run this script.
#
# table a b c d: one-tailed Fisher P (fisher_exact, alternative "less" when ad < bc, else
#   "greater"), two-tailed P (fisher_exact two-sided, which sums every table no more probable
#   than the observed one), agree (1 when that equals the program's rule, which walks the opposite
#   tail while its sum stays at or below the one-tailed P: computed here from hypergeom.pmf),
#   chi-square and P (chi2_contingency correction=False, chi2.sf(x, 1)), Yates and P
#   (correction=True), G and P (lambda_="log-likelihood"), Williams' G and P (G / q), G with
#   Yates' correction and P (G of the cells moved towards independence by min(0.5, |ad-bc|/N));
#   "-" where the G-tests do not apply (a zero cell).
# binomial p n k / hypergeometric N K n k / poisson lambda k: P(X = k), P(X < k), mean, variance.
import random

import numpy as np
import scipy
from scipy.stats import binom, chi2, chi2_contingency, fisher_exact, hypergeom, poisson


def g_of(cells):
    a, b, c, d = cells
    n = a + b + c + d
    xl = lambda x: x * np.log(x)
    return 2 * (xl(a) + xl(b) + xl(c) + xl(d) + xl(n) - xl(a + b) - xl(a + c) - xl(b + d) - xl(c + d))


def rule_two_tailed(a, b, c, d, one):
    r1, c1, n = a + b, a + c, a + b + c + d
    pmf = lambda x: hypergeom.pmf(x, n, r1, c1)  # x = the first cell of a table with these margins
    if a * d < b * c:
        start, step, end = a + min(b, c), -1, a
    else:
        start, step, end = a - min(a, d), 1, a
    total, x = 0.0, start
    while x != end:
        p = pmf(x)
        if total + p - one >= 1e-13:
            break
        total += p
        x += step
    return min(1.0, one + total)


def table_row(a, b, c, d):
    t = np.array([[a, b], [c, d]])
    one = fisher_exact(t, alternative="less" if a * d < b * c else "greater")[1]
    two = fisher_exact(t, alternative="two-sided")[1]
    agree = 1 if abs(two - rule_two_tailed(a, b, c, d, one)) < 5e-7 else 0
    x = chi2_contingency(t, correction=False)[0]
    y = chi2_contingency(t, correction=True)[0]
    row = [a, b, c, d, one, two, agree, x, chi2.sf(x, 1), y, chi2.sf(y, 1)]
    if min(a, b, c, d) > 0:
        g = chi2_contingency(t, correction=False, lambda_="log-likelihood")[0]
        n = a + b + c + d
        q = 1 + (n / (b + d) + n / (a + c) - 1) * (n / (c + d) + n / (a + b) - 1) / (6 * n)
        shift = min(0.5, abs(a * d - b * c) / n) * (1 if a * d < b * c else -1)
        gy = g_of([a + shift, b - shift, c - shift, d + shift])
        row += [g, chi2.sf(g, 1), g / q, chi2.sf(g / q, 1), gy, chi2.sf(gy, 1)]
    else:
        row += ["-"] * 6
    return row


def fmt(v):
    return v if isinstance(v, str) else (str(v) if isinstance(v, int) else repr(float(v)))


print("# scipy " + scipy.__version__ + ", from scipy_crosscheck.py")
tables = [(2, 13, 10, 3), (0, 5, 5, 0), (3, 3, 3, 3), (1, 9, 11, 3), (10000, 10000, 10000, 2766), (0, 8, 3, 12)]
rng = random.Random(20261215)
while len(tables) < 18:
    t = tuple(rng.randint(0, 40) for _ in range(4))
    a, b, c, d = t
    if a + b and c + d and a + c and b + d:
        tables.append(t)
for t in tables:
    print("\t".join(["table"] + [fmt(v) for v in table_row(*t)]))
for p, n, k in [(0.4, 5, 4), (0.4, 5, 0), (0.3, 1000, 290), (0.5, 32766, 16383)]:
    d = binom(n, p)
    print("\t".join(fmt(v) for v in ["binomial", p, n, k, d.pmf(k), d.cdf(k - 1), d.mean(), d.var()]))
for N, K, n, k in [(40, 4, 6, 2), (32766, 16000, 10000, 5000)]:
    d = hypergeom(N, K, n)
    print("\t".join(fmt(v) for v in ["hypergeometric", N, K, n, k, d.pmf(k), d.cdf(k - 1), d.mean(), d.var()]))
for lam, k in [(1.8, 2), (500.0, 480)]:
    d = poisson(lam)
    print("\t".join(fmt(v) for v in ["poisson", lam, k, d.pmf(k), d.cdf(k - 1), d.mean(), d.var()]))
