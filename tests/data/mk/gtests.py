#!/usr/bin/python3
# Writes gtests.tsv: the G test of McDonald and Kreitman tables, plain, with Williams' correction
# and with Yates' correction, and their upper-tail P (chi-square, one degree of freedom), from
# scipy. Run by hand: /usr/bin/python3 gtests.py > gtests.tsv (scipy 1.10.1, Debian python3-scipy).
#   G:        scipy.stats.chi2_contingency(t, correction=False, lambda_="log-likelihood")[0]
#   G Yates:  scipy.stats.chi2_contingency(t, correction=True, lambda_="log-likelihood")[0]
#             (scipy moves each cell towards its expected value by min(0.5, |O - E|))
#   Williams: G / q, q = 1 + (n/(c+d) + n/(a+b) - 1) (n/(b+d) + n/(a+c) - 1) / (6 n)
#   P:        scipy.stats.chi2.sf(x, 1)
# Rows are Dn, Pn, Ds, Ps; the table is [[Dn, Pn], [Ds, Ps]].
import random
import scipy
from scipy.stats import chi2, chi2_contingency

tables = [(3, 8, 12, 5), (2, 1, 1, 6), (2, 1, 2, 7), (7, 2, 17, 42), (2, 4, 3, 6), (1, 3, 4, 5)]
rng = random.Random(24)
while len(tables) < 30:
    tables.append(tuple(rng.randint(1, 60) for _ in range(4)))
print("# scipy %s; see gtests.py for the calls" % scipy.__version__)
print("dn\tpn\tds\tps\tG\tP\tG_Williams\tP_Williams\tG_Yates\tP_Yates")
for a, b, c, d in tables:
    t = [[a, b], [c, d]]
    g = chi2_contingency(t, correction=False, lambda_="log-likelihood")[0]
    gy = chi2_contingency(t, correction=True, lambda_="log-likelihood")[0]
    n = a + b + c + d
    q = 1 + (n / (c + d) + n / (a + b) - 1) * (n / (b + d) + n / (a + c) - 1) / (6 * n)
    gw = g / q
    g, gy = max(g, 0.0), max(gy, 0.0)
    print("\t".join(str(v) for v in (a, b, c, d)) + "\t" +
          "\t".join("%.6f" % v for v in (g, chi2.sf(g, 1), gw, chi2.sf(gw, 1), gy, chi2.sf(gy, 1))))
