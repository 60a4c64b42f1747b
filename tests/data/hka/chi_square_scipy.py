#!/usr/bin/python3
# The upper tail of chi-square with 1 degree of freedom at the single-precision X-square values of
# the HKA test cases (the dialog's defaults, locus 2 on X, the rounding-step case, the case by hand
# and two-loci.nex), as SciPy gives it. Run with Debian's python3-scipy 1.10.1:
#   /usr/bin/python3 tests/data/hka/chi_square_scipy.py > tests/data/hka/chi_square_scipy.tsv
import numpy as np
from scipy.stats import chi2

cases = {
    "defaults": 6.0855298,
    "defaults, locus 2 on X": 9.18799114,
    "rounding step": 0.0974406749,
    "by hand": 0.522186339,
    "two-loci.nex": 0.182708964,
}
print("case\tx\tp")
for name, x in cases.items():
    xs = float(np.float32(x))
    print(f"{name}\t{xs!r}\t{chi2.sf(xs, 1)!r}")
