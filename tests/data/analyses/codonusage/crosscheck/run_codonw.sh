#!/bin/sh
# Run by hand once, with Debian's codonw 1.4.4 (package codonw 1.4.4-7); CI reads only the values it
# left in codonw-values.tsv and codonw-usage.tsv. codonw's -code 0 is the standard code here, its
# -code 1 the vertebrate mitochondrial code.
set -e
cd "$(dirname "$0")"
python3 make_inputs.py
for set in seqs:0 mito:1; do
  name=${set%:*}; code=${set#*:}
  codonw $name.fa $name-idx.txt $name-rscu.txt -nomenu -silent -nowarn -machine -t, -enc -gc3s -gc -L_sym -L_aa -rscu -code $code
  codonw $name.fa $name-o.txt $name-base.txt -nomenu -silent -nowarn -machine -t, -base -code $code
  # The codon usage table with the counts beside the relative synonymous codon usage.
  codonw $name.fa $name-o2.txt $name-cu.txt -nomenu -silent -nowarn -cu -code $code
done
python3 collect.py
rm -f ./*-o.txt ./*-o2.txt
