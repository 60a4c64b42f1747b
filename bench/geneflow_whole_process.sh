#!/bin/sh
# Whole-process figures of Gene Flow on 32,767 distinct sequences x 1,000 sites in two populations
# (N, L and POPS in the environment give another shape; the file is made by
# bench/geneflow_nexus.py, seeded), through the script driver: the run without the permutation
# test ("none") and the run with REPS replicates ("test"; default 10, seed 12345), for each build
# given, the builds taken in turn in every round. Prints for each build and run the median user +
# system seconds and the highest peak resident size (GNU time) of RUNS rounds, and one replicate
# as (the median with replicates - the median without) / REPS; it checks that every build writes
# the same reports, byte for byte. Targets: with replicates, a peak at most 1.1 times the run
# without them, and one replicate at most 2 s of processor time on one core (pin the call, e.g.
# taskset -c 3). Everything it writes goes to a temporary folder it removes.
#
#   bench/geneflow_whole_process.sh RUNS BUILD_DIR [BUILD_DIR ...]    e.g. ... 3 build /tmp/old/build
set -eu
runs=${1:?usage: geneflow_whole_process.sh RUNS BUILD_DIR [BUILD_DIR ...]}
shift
[ $# -ge 1 ] || { echo "usage: geneflow_whole_process.sh RUNS BUILD_DIR [BUILD_DIR ...]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
n=${N:-32767}
sites=${L:-1000}
pops=${POPS:-2}
reps=${REPS:-10}
nexus=$dir/distinct_${n}x${sites}.nex
python3 "$here/geneflow_nexus.py" "$n" "$sites" "$pops" 20261217 >"$nexus"
open="file $nexus\nmenu leer\nclick Form1.Command1\nmenu MenuGeneFlowNew\n"
export QT_QPA_PLATFORM=offscreen VELMO_CONFIG_DIR="$dir/config"
i=0
while [ "$i" -lt "$runs" ]; do
  b=0
  for build in "$@"; do
    script=$(cd "$build" && pwd)/src/app/velmo-script
    printf "${open}click Form9c.Command2\nsave-text Form5.Text1 %s\n" "$dir/none_$b.txt" >"$dir/none.vsc"
    printf "${open}click Form9c.check3d2\nset Form9c.txtNumSimul %s\nset Form9c.txtActualSeed 12345\nclick Form9c.Command2\nsave-text Form5.Text1 %s\n" \
      "$reps" "$dir/test_$b.txt" >"$dir/test.vsc"
    for run in none test; do
      /usr/bin/time -a -o "$dir/times" -f "$b $run %U %S %M %x" "$script" "$dir/$run.vsc" >/dev/null 2>&1 || true
    done
    b=$((b + 1))
  done
  i=$((i + 1))
done
b=0
for build in "$@"; do
  for run in none test; do
    if ! cmp -s "$dir/${run}_0.txt" "$dir/${run}_$b.txt"; then echo "the reports of $build ($run) differ from those of $1"; fi
  done
  b=$((b + 1))
done
echo "$n x $sites in $pops populations, $reps replicates, $runs rounds"
# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
b=0
for build in "$@"; do
  echo "$build"
  for run in none test; do
    grep "^$b $run " "$dir/times" | awk '$6 != 0 { print "  a run did not exit with status 0" }'
    cpu=$(grep "^$b $run " "$dir/times" | awk '{ print $3 + $4 }' | median)
    peak=$(grep "^$b $run " "$dir/times" | awk '$5 > p { p = $5 } END { printf "%.0f", p / 1024 }')
    all=$(grep "^$b $run " "$dir/times" | awk '{ printf " %.2f", $3 + $4 }')
    eval "cpu_$run=$cpu peak_$run=$peak"
    echo "  $run: cpu $cpu s (runs:$all), peak $peak MiB"
  done
  awk -v a="$cpu_none" -v t="$cpu_test" -v pa="$peak_none" -v pt="$peak_test" -v r="$reps" \
    'BEGIN { printf "  one replicate: cpu %.2f s; peak with replicates %.3f times the run without\n", (t - a) / r, pt / pa }'
  b=$((b + 1))
done
