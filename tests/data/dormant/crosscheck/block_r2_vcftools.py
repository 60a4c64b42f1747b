#!/usr/bin/python3
"""Cross-check of the block-pair tables with vcftools, run by hand (CI never runs it).
Writes the two-nucleotide sites of a FASTA file (no gap or missing data) as a phased VCF, two
sequences per diploid, runs `vcftools --hap-r2` over a window covering the blocks, and averages r^2
and the distances (less the mean gaps of the gap columns between the two sites, rounded half to
even) over the pairs of two blocks.
Usage: block_r2_vcftools.py FASTA 11|7"""
import os
import subprocess
import sys
import tempfile

ELEVEN = [(1, 640), (20764, 21357), (28813, 29410), (38638, 39195), (40988, 41594), (47418, 47963),
          (49407, 49972), (51300, 52686), (58452, 59038), (65692, 66256), (88104, 88717)]
SEVEN = [(1, 2174), (2377, 4534), (5379, 7166), (7379, 9604), (10320, 12566), (13319, 14581), (15320, 17809)]


def read_fasta(path):
    seqs, cur = [], None
    for line in open(path):
        line = line.strip()
        if line.startswith('>'):
            cur = []
            seqs.append(cur)
        elif line:
            cur.append(line)
    return [''.join(s) for s in seqs]


def main():
    seqs = read_fasta(sys.argv[1])
    blocks = ELEVEN if sys.argv[2] == '11' else SEVEN
    n, length = len(seqs), len(seqs[0])
    used, gaps = {}, [0] * (length + 1)
    for s in range(1, length + 1):
        col = [q[s - 1] for q in seqs]
        if any(c in '-?' for c in col):
            gaps[s] = col.count('-')
            continue
        bases = sorted(set(col))
        if len(bases) == 2:
            used[s] = bases
    prefix = [0] * (length + 1)
    for s in range(1, length + 1):
        prefix[s] = prefix[s - 1] + gaps[s]
    with tempfile.TemporaryDirectory() as d:
        vcf = os.path.join(d, 'blocks.vcf')
        with open(vcf, 'w') as out:
            out.write('##fileformat=VCFv4.2\n')
            out.write('#CHROM\tPOS\tID\tREF\tALT\tQUAL\tFILTER\tINFO\tFORMAT\t' +
                      '\t'.join('d%d' % (i + 1) for i in range(n // 2)) + '\n')
            for s, (ref, alt) in sorted(used.items()):
                calls = ['%d|%d' % (seqs[2 * i][s - 1] == alt, seqs[2 * i + 1][s - 1] == alt) for i in range(n // 2)]
                out.write('1\t%d\t.\t%s\t%s\t.\tPASS\t.\tGT\t%s\n' % (s, ref, alt, '\t'.join(calls)))
        subprocess.run(['vcftools', '--vcf', vcf, '--hap-r2', '--ld-window-bp', '100000', '--out',
                        os.path.join(d, 'ld')], check=True, capture_output=True)
        r2 = {}
        for line in open(os.path.join(d, 'ld.hap.ld')):
            f = line.split()
            if f[0] == 'CHR':
                continue
            r2[(int(f[1]), int(f[2]))] = float(f[4])
    print('vcftools --hap-r2 --ld-window-bp 100000')
    for b1 in range(len(blocks)):
        for b2 in range(b1 + 1, len(blocks)):
            pairs = [(j, k) for j in used if blocks[b1][0] <= j <= blocks[b1][1]
                     for k in used if blocks[b2][0] <= k <= blocks[b2][1]]
            if not pairs:
                continue
            mean_r2 = sum(r2[p] for p in pairs) / len(pairs)
            dist = sum(round((k - j) - (prefix[k] - prefix[j - 1]) / n) for j, k in pairs) / len(pairs)
            print('%d\t%d\t%.2f\t%.4f\t%d' % (b1 + 1, b2 + 1, dist, mean_r2, len(pairs)))


main()
