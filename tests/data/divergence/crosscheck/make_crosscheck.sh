#!/bin/sh
# Regenerates the two simulated two-population samples and the values they are checked against.
# Needs scrm (Debian scrm 1.7.4), python3-dendropy (4.5.2) and r-cran-ape (5.7); run from this
# folder. The test reads only the files written here.
set -e
scrm 32 1 -t 30 -I 2 20 12 -ej 0.3 2 1 -seed 11 12 13 > scrm_isolation.txt
scrm 32 1 -t 30 -I 2 20 12 1.0 -seed 11 12 13 > scrm_migration.txt
/usr/bin/python3 make_alignments.py
for name in isolation migration; do
  Rscript -e "library(ape); x <- read.FASTA('$name.fas'); d <- as.matrix(dist.dna(x, model = 'JC69'));
    w1 <- d[1:20, 1:20]; w2 <- d[21:32, 21:32]; b <- d[1:20, 21:32];
    cat(sprintf('%.12f %.12f %.12f\n', mean(w1[upper.tri(w1)]), mean(w2[upper.tri(w2)]), mean(b)))" > "$name.ape.txt"
done
/usr/bin/python3 make_alignments.py --values
