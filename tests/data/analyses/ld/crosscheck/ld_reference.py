#!/usr/bin/env python3
"""Linkage disequilibrium of the three alignments, written from the definitions and independently of
the program: sites with exactly two nucleotides (no gaps in these data), the major nucleotide the
more frequent one (sequence 1's on a tie); per pair D = pAB - pA pB, D' = D / Dmax, r = D /
sqrt(pA pa pB pb); ZnS the mean r^2 over all pairs, Za over adjacent pairs, Wall's B the share of
congruent adjacent pairs (two haplotypes) and Q = (congruent + runs of congruent pairs) / S; the
least-squares lines of |D|, |D'|, |D'| (pairs below 1) and r^2 on the distance in kb; the chi-square
of each 2 x 2 table (expected counts from the margins, no continuity correction) with its upper tail
erfc(sqrt(x / 2)) for one degree of freedom against the Bonferroni-type level 1 - 0.95^(1/pairs).
All sums in double precision (math.fsum).
Writes ld_reference.tsv: one line per alignment and value."""
import math
import sys



def read(name):
    rows = []
    for line in open(name):
        line = line.strip()
        if line.startswith(">"):
            rows.append("")
        elif line:
            rows[-1] += line
    return rows


def line(xs, ys):
    n = len(xs)
    mx, my = math.fsum(xs) / n, math.fsum(ys) / n
    sxx = math.fsum((x - mx) ** 2 for x in xs)
    sxy = math.fsum((x - mx) * (y - my) for x, y in zip(xs, ys))
    b = sxy / sxx if sxx else 0.0
    return my - b * mx, b


def analyse(name, out):
    rows = read(name)
    n, length = len(rows), len(rows[0])
    sites, minor = [], []
    for s in range(length):
        column = [r[s] for r in rows]
        kinds = set(column)
        if len(kinds) != 2:
            continue
        first = column[0]
        other = next(c for c in kinds if c != first)
        major = first if column.count(first) >= n / 2 else other
        sites.append(s + 1)
        minor.append(sum(1 << q for q in range(n) if column[q] != major))
    count = len(sites)
    m = [bin(x).count("1") for x in minor]
    pairs = count * (count - 1) // 2
    alpha_b = 1 - 0.95 ** (1 / pairs)
    r2s, adjacent, dist, absd, absdp, dp_part_x, dp_part_y = [], [], [], [], [], [], []
    congruent = runs = 0
    in_run = False
    chi_sig = chi_b = 0
    checked_tables = {}
    for a in range(count):
        for b in range(a + 1, count):
            nab = bin(minor[a] & minor[b]).count("1")
            nAB = n - m[a] - m[b] + nab
            naB, nAb = m[a] - nab, m[b] - nab
            pa, pb = m[a] / n, m[b] / n
            d = nab / n - pa * pb  # the minor-minor form: the same D as pAB - pA pB
            dmax = min((1 - pa) * (1 - pb), pa * pb) if d <= 0 else min((1 - pa) * pb, pa * (1 - pb))
            dp = d / dmax
            r = d / math.sqrt((1 - pa) * pa * (1 - pb) * pb)
            r2s.append(r * r)
            dist.append((sites[b] - sites[a]) / 1000)
            absd.append(abs(d))
            absdp.append(abs(dp))
            if abs(dp) < 1 - 1e-9:
                dp_part_x.append(dist[-1])
                dp_part_y.append(abs(dp))
            key = (nAB, nAb, naB, nab)
            if key not in checked_tables:
                table = [[nAB, nAb], [naB, nab]]
                rows_sum = [nAB + nAb, naB + nab]
                cols_sum = [nAB + naB, nAb + nab]
                x = math.fsum((table[u][v] - rows_sum[u] * cols_sum[v] / n) ** 2 / (rows_sum[u] * cols_sum[v] / n)
                              for u in range(2) for v in range(2))
                checked_tables[key] = (x, math.erfc(math.sqrt(x / 2)))
            x, tail = checked_tables[key]
            chi_sig += x > 3.84145
            chi_b += tail <= alpha_b
            if b == a + 1:
                adjacent.append(r * r)
                if sum(1 for v in key if v) == 2:  # two haplotypes: both sites split the sample alike
                    congruent += 1
                    in_run = True
                elif in_run:
                    in_run = False
                    runs += 1
    if in_run:
        runs += 1
    zns = math.fsum(r2s) / pairs
    za = math.fsum(adjacent) / (count - 1)
    values = {
        "S": count, "pairs": pairs, "ZnS": zns, "Za": za, "ZZ": za - zns,
        "WallB": congruent / (count - 1), "WallQ": (runs + congruent) / count,
        "chi_significant": chi_sig, "chi_bonferroni": chi_b,
    }
    for label, (xs, ys) in {"D": (dist, absd), "Dprime": (dist, absdp), "Dprime_partial": (dp_part_x, dp_part_y),
                            "r2": (dist, r2s)}.items():
        if len(xs) >= 3:
            values[label + "_a"], values[label + "_b"] = line(xs, ys)
    for k, v in values.items():
        out.write("%s\t%s\t%s\n" % (name, k, repr(v)))


def hudson_target(name, out):
    """The target of Hudson's g(C, n): (Sk^2 - H1 + H2) / theta^2, with Sk^2 the variance of the
    differences over the n^2 ordered pairs (a sequence with itself counting 0), h the per-site
    diversity 1 - sum p^2, H1 and H2 the sums of h and h^2, theta = n H1 / (n - 1)."""
    rows = read(name)
    n = len(rows)
    poly = [s for s in range(len(rows[0])) if len(set(r[s] for r in rows)) > 1]
    k = [sum(rows[i][s] != rows[j][s] for s in poly) for i in range(n) for j in range(n)]
    mean = math.fsum(k) / (n * n)
    sk2 = math.fsum((x - mean) ** 2 for x in k) / (n * n)
    h = [1 - math.fsum((col.count(c) / n) ** 2 for c in set(col)) for col in ([r[s] for r in rows] for s in poly)]
    h1, h2 = math.fsum(h), math.fsum(x * x for x in h)
    theta = n * h1 / (n - 1)
    out.write("%s\t%s\t%s\n" % (name, "g_target", repr((sk2 - h1 + h2) / theta ** 2)))


if __name__ == "__main__":
    with open("ld_reference.tsv", "w") as out:
        out.write("# python3 ld_reference.py (Python %s, its math module only)\n" % sys.version.split()[0])
        for name in ("sim20x300.fas", "sim50x2000.fas", "sim100x1000.fas"):
            analyse(name, out)
        for name in ("p1_001.fas", "p1_002.fas", "p1_003.fas", "p2_001.fas", "p2_002.fas", "p2_003.fas"):
            hudson_target("../../../peer/" + name, out)
