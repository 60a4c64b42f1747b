#!/usr/bin/python3
"""Genealogies of 10 sequences from scrm, run by hand (CI never runs it): `scrm 10 10000 -T
-seed 1 2 3` for tree heights and total branch lengths, `scrm 10 2000 -t 20000 -seed 4 5 6` for
segregating sites. scrm counts time in 4N generations, in which a pair coalesces twice as fast as
in the harness's unit, so its times are doubled. Prints means, standard errors and the 10, 50 and
90 % quantiles."""
import re
import statistics
import subprocess


def tree_values(newick):
    # Branch lengths by node; the height is the longest root-to-tip path.
    lengths = [float(x) for x in re.findall(r':([0-9.eE+-]+)', newick)]
    depth, heights, stack, total = 0.0, [], [], sum(lengths)
    tokens = re.findall(r'\(|\)|,|[^(),:;]+:[0-9.eE+-]+|:[0-9.eE+-]+|;', newick)
    # Walk: each closing parenthesis ends a clade whose length follows.
    def parse(s, i):
        # returns (height of subtree below this node, index)
        if s[i] == '(':
            i += 1
            hs = []
            while True:
                h, i = parse(s, i)
                m = re.match(r':([0-9.eE+-]+)', s[i:])
                hs.append(h + float(m.group(1)))
                i += m.end()
                if s[i] == ',':
                    i += 1
                    continue
                if s[i] == ')':
                    i += 1
                    return max(hs), i
        m = re.match(r'[^(),:;]+', s[i:])
        return 0.0, i + m.end()
    height, _ = parse(newick, 0)
    return 2 * height, 2 * total


def summary(name, values):
    values = sorted(values)
    n = len(values)
    mean = statistics.fmean(values)
    se = statistics.stdev(values) / n ** 0.5
    q = [values[int(p * n)] for p in (0.1, 0.5, 0.9)]
    print('%s mean %.4f se %.4f q10 %.4f q50 %.4f q90 %.4f' % (name, mean, se, *q))


out = subprocess.run(['scrm', '10', '10000', '-T', '-seed', '1', '2', '3'], capture_output=True, text=True).stdout
trees = [line.strip() for line in out.splitlines() if line.startswith('(')]
hs, ls = zip(*(tree_values(t) for t in trees))
print('scrm 10 10000 -T -seed 1 2 3:', len(trees), 'trees')
summary('height', hs)
summary('length', ls)
# The haplotypes are long: read the output as it comes and keep the counts only.
seg = []
with subprocess.Popen(['scrm', '10', '2000', '-t', '20000', '-seed', '4', '5', '6'], stdout=subprocess.PIPE,
                      text=True) as proc:
    for line in proc.stdout:
        if line.startswith('segsites:'):
            seg.append(int(line.split()[1]))
print('scrm 10 2000 -t 20000 -seed 4 5 6:', len(seg), 'samples')
summary('segsites', seg)
