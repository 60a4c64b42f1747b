#!/bin/sh
# Run by hand once (scrm 1.7.4, the Debian package); the test reads the summaries only.
set -e
cd "$(dirname "$0")"
scrm 10 200000 -t 5 -seed 1101 1102 1103 | python3 scrm_summary.py > n10_t5.tsv
scrm 50 200000 -t 10 -seed 2101 2102 2103 | python3 scrm_summary.py > n50_t10.tsv
scrm 10 200000 -t 5 -r 10 2000 -seed 3101 3102 3103 | python3 scrm_summary.py > n10_t5_r10_l2000.tsv
scrm 30 200000 -t 10 -r 20 10000 -seed 4101 4102 4103 | python3 scrm_summary.py > n30_t10_r20_l10000.tsv
scrm 10 200 -t 5 -seed 5101 5102 5103 | python3 scrm_summary.py --keep n10_t5_first200.ms --replicates n10_t5_first200.tsv > /dev/null
