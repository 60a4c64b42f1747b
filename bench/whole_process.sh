#!/bin/sh
# Whole-process figures of the program on a coalescent alignment of 500 sequences x 100,000 sites
# (48.5 MiB of FASTA, made with Debian's scrm and bench/coalescent_fasta.py, seeded; N and L in the
# environment give another shape, e.g. N=50 L=1000000): the open followed by DNA Polymorphism,
# Tajima's test, linkage disequilibrium and recombination, through the script driver, each against
# `wc -l` on the same file and against a script that opens nothing (the driver's own start and
# exit). Prints the median user + system seconds and the highest peak resident size (GNU time) of
# RUNS runs of each, taken in turn. Everything it writes goes to a temporary folder it removes.
# Targets: an analysis run at most 12 times `wc -l` once the driver alone is taken off, and a peak
# of at most 2.5 bytes an alignment cell, and at most 1.5 bytes a cell above the driver alone for
# every analysis at 500 x 100,000 and at 50 x 1,000,000 (the analyses read the alignment's cells,
# the reader's row buffer is a bounded part of the matrix). Linkage disequilibrium and
# recombination at 500 x 100,000: at most 0.8 times the time of the build before the processor's
# bit-count instruction was used (paired runs, farm-bench --vs). On a shared machine the times
# drift: compare figures of one call only. THETA (default 1000) is scrm's -t; R, when set, adds
# recombination (scrm's -r R over the sites); ANALYSES names the analyses to run (default
# "dnapol tajima ld recombination"), e.g. THETA=2000 R=2000 ANALYSES=ld for the LD peak of a
# recombining sample.
#
#   bench/whole_process.sh BUILD_DIR [RUNS]      e.g. bench/whole_process.sh build 11
set -eu
build=${1:?usage: whole_process.sh BUILD_DIR [RUNS]}
runs=${2:-11}
here=$(cd "$(dirname "$0")" && pwd)
script=$(cd "$build" && pwd)/src/app/velmo-script
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT INT TERM
n=${N:-500}
sites=${L:-100000}
fasta=$dir/coalescent_${n}x${sites}.fas
theta=${THETA:-1000}
# shellcheck disable=SC2086
scrm "$n" 1 -t "$theta" ${R:+-r "$R" "$sites"} -seed 20261215 >"$dir/ms.txt"
python3 "$here/coalescent_fasta.py" "$sites" 20261215 <"$dir/ms.txt" >"$fasta"
echo "scrm $n 1 -t $theta${R:+ -r $R $sites}: $(grep -m1 segsites "$dir/ms.txt")"
printf 'file %s\nmenu leer\nclick Form1.Command1\nmenu MenuDnaPol\nclick Form9.Command2\n' "$fasta" >"$dir/dnapol.vsc"
printf 'file %s\nmenu leer\nclick Form1.Command1\nmenu MenuTajimaTest\nclick Form9.Command2\n' "$fasta" >"$dir/tajima.vsc"
printf 'file %s\nmenu leer\nclick Form1.Command1\nmenu MenuDLigamiento\nanswer No\nclick Form9.Command2\n' "$fasta" >"$dir/ld.vsc"
printf 'file %s\nmenu leer\nclick Form1.Command1\nmenu MenuRecombination\nclick Form9.Command2\n' "$fasta" >"$dir/recombination.vsc"
printf 'expect-enabled MenuDnaPol 0\n' >"$dir/start.vsc"
export QT_QPA_PLATFORM=offscreen VELMO_CONFIG_DIR="$dir/config"
measure() {  # name, command...
  name=$1
  shift
  /usr/bin/time -a -o "$dir/times" -f "$name %U %S %M %x" "$@" >/dev/null 2>&1 || true
}
i=0
while [ "$i" -lt "$runs" ]; do
  measure wc wc -l "$fasta"
  measure start "$script" "$dir/start.vsc"
  for a in ${ANALYSES:-dnapol tajima ld recombination}; do
    measure "$a" "$script" "$dir/$a.vsc"
  done
  i=$((i + 1))
done
cells=$((n * sites))
awk -v cells=$cells '
  { cpu[$1] = cpu[$1] " " ($2 + $3); if ($4 > peak[$1]) peak[$1] = $4; if ($5 != 0) failed[$1]++ }
  function median(list,   a, n, i, j, t) {
    n = split(list, a, " ")
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  END {
    for (k in failed) printf "%s: %d runs did not exit with status 0\n", k, failed[k]
    wc = median(cpu["wc"]); start = median(cpu["start"])
    printf "wc -l          cpu %.3f s\n", wc
    printf "driver alone   cpu %.3f s  peak %.1f MiB\n", start, peak["start"] / 1024
    for (k in cpu) if (k != "wc" && k != "start") {
      m = median(cpu[k])
      printf "%-14s cpu %.3f s  vs wc %.1f (after the driver alone %.1f)  peak %.1f MiB = %.2f bytes a cell, %.2f above the driver alone\n",
             k, m, m / wc, (m - start) / wc, peak[k] / 1024, peak[k] * 1024 / cells, (peak[k] - peak["start"]) * 1024 / cells
    }
  }' "$dir/times"
