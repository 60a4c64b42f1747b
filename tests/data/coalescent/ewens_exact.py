#!/usr/bin/env python3
"""Exact Ewens sampling probabilities for the Fu's Fs tests (Debian python3, fractions, decimal).

P(K = k | n, theta) = |s(n, k)| theta^k / (theta (theta + 1) ... (theta + n - 1)), with |s(n, k)|
the unsigned Stirling numbers of the first kind (permutations of n elements with k cycles).
theta is taken as the exact value of the double the test passes. Prints n, theta, k, P(K = k),
P(K <= k) and Fs = ln(P(K >= k) / P(K < k)) to 17 significant digits.
"""
from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 60


def stirling1(n):
    s = [[0] * (n + 1) for _ in range(n + 1)]
    s[0][0] = 1
    for i in range(1, n + 1):
        for k in range(1, i + 1):
            s[i][k] = s[i - 1][k - 1] + (i - 1) * s[i - 1][k]
    return s


def case(n, theta, k):
    t = Fraction(theta)
    rising = Fraction(1)
    for i in range(n):
        rising *= t + i
    s = stirling1(n)
    p = [Fraction(s[n][j]) * t ** j / rising for j in range(n + 1)]
    le = sum(p[1:k + 1])
    lt = sum(p[1:k])
    def dec(f):
        return Decimal(f.numerator) / Decimal(f.denominator)
    fs = ((dec(1 - lt)) / dec(lt)).ln()
    print(f"{n}\t{theta!r}\t{k}\t{float(p[k]):.17g}\t{float(le):.17g}\t{float(fs):.17g}")


print("n\ttheta\tk\tP(K=k)\tP(K<=k)\tFs")
case(5, 10.0, 2)
case(12, 3.5, 6)
case(40, 7.25, 25)
