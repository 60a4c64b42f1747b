#!/usr/bin/env python3
"""Summaries of coalescent samples in ms format (as scrm writes them), standard library only.

Per replicate: S (segregating sites), k (average number of pairwise differences), Tajima's D
(the usual a1, a2, e1, e2 of the sample size; 0 when S is 0) and h (distinct haplotypes).
Written to stdout: for each statistic, N, the mean, the variance (divided by N) and the fourth
central moment, tab-separated.

    scrm 10 200000 -t 5 -seed 11 12 13 | python3 scrm_summary.py > n10_t5.tsv
    scrm 10 200 -t 5 -seed 21 22 23 | python3 scrm_summary.py --replicates n10_t5_first200.tsv --keep n10_t5_first200.ms
"""
import argparse
import math
import sys


def tajima_constants(n):
    a1 = math.fsum(1.0 / i for i in range(1, n))
    a2 = math.fsum(1.0 / (i * i) for i in range(1, n))
    b1 = (n + 1) / (3.0 * (n - 1))
    b2 = 2.0 * (n * n + n + 3) / (9.0 * n * (n - 1))
    c1 = b1 - 1.0 / a1
    c2 = b2 - (n + 2) / (a1 * n) + a2 / (a1 * a1)
    return a1, c1 / a1, c2 / (a1 * a1 + a2)


def replicate_values(rows):
    n = len(rows)
    s = len(rows[0]) if rows else 0
    total = 0
    for j in range(s):
        c = sum(1 for r in rows if r[j] == "1")
        total += c * (n - c)
    k = total / (n * (n - 1) / 2.0)
    a1, e1, e2 = tajima_constants(n)
    d = 0.0 if s == 0 else (k - s / a1) / math.sqrt(e1 * s + e2 * s * (s - 1))
    return s, k, d, len(set(rows))


def read_ms(stream, keep):
    rows = None
    expect = 0
    n = None
    for line in stream:
        if keep is not None:
            keep.write(line)
        line = line.strip()
        if n is None and (line.startswith("scrm") or line.startswith("ms ")):
            n = int(line.split()[1])
            continue
        if line == "//":
            rows = []
            expect = -1
            continue
        if rows is None:
            continue
        if line.startswith("segsites:"):
            segsites = int(line.split()[1])
            if segsites == 0:
                yield [""] * n
                rows = None
            continue
        if line.startswith("positions:"):
            expect = n
            continue
        if expect > 0 and line:
            rows.append(line)
            expect -= 1
            if expect == 0:
                yield rows
                rows = None


def moments(values):
    m = len(values)
    mean = math.fsum(values) / m
    var = math.fsum((x - mean) ** 2 for x in values) / m
    m4 = math.fsum((x - mean) ** 4 for x in values) / m
    return m, mean, var, m4


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--replicates", help="write S, k, D and h of every replicate to this file")
    p.add_argument("--keep", help="copy the ms input to this file")
    a = p.parse_args()
    keep = open(a.keep, "w") if a.keep else None
    values = {"S": [], "k": [], "D": [], "h": []}
    out = open(a.replicates, "w") if a.replicates else None
    if out:
        out.write("S\tk\tD\th\n")
    for rows in read_ms(sys.stdin, keep):
        s, k, d, h = replicate_values(rows)
        for name, v in zip("SkDh", (s, k, d, h)):
            values[name].append(float(v))
        if out:
            out.write("%d\t%r\t%r\t%d\n" % (s, k, d, h))
    print("statistic\tN\tmean\tvariance\tm4")
    for name in "SkDh":
        m, mean, var, m4 = moments(values[name])
        print("%s\t%d\t%r\t%r\t%r" % (name, m, mean, var, m4))


if __name__ == "__main__":
    main()
