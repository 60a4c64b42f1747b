#!/usr/bin/env bash
# Times the test command as a new user meets it: clones this checkout's HEAD into a temporary
# folder, runs `./velmo test` there pinned to the first CORES processors (so nproc, the build jobs
# and ctest's jobs all see CORES), and prints the wall time of the build, of the tests and of each
# test program, slowest first.
#
#   bench/test_time.sh CORES [LOAD]
#
# LOAD (default 0) starts that many busy processes per core on the same processors for the whole
# run, to see that every test still passes on a loaded machine. CPUS names other processors than
# the first ones (CPUS=2,3 bench/test_time.sh 2), so that runs can go side by side. The Debian packages of the README
# must already be installed (the script does not time their installation). The clone is removed
# afterwards; its full output stays in the log named at the end.
set -euo pipefail
cores=${1:?usage: bench/test_time.sh CORES [LOAD]}
load=${2:-0}
src=$(cd "$(dirname "$0")/.." && pwd)
[ "$cores" -ge 1 ] && [ "$cores" -le "$(nproc --all)" ] || { echo "CORES must be 1 to $(nproc --all)" >&2; exit 2; }
cpus=${CPUS:-0-$((cores - 1))}

work=$(mktemp -d "${TMPDIR:-/tmp}/velmo-test-time.XXXXXX")
log="$work.log"
busy=()
cleanup() {
  [ ${#busy[@]} -gt 0 ] && kill "${busy[@]}" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

git clone -q "$src" "$work/velmo"
for ((i = 0; i < cores * load; i++)); do
  taskset -c "$cpus" sh -c 'while :; do :; done' &
  busy+=($!)
done

start=$(date +%s.%N)
tests_start=""
set +e
# The first line of ctest's output marks the end of the build.
taskset -c "$cpus" "$work/velmo/velmo" test 2>&1 | while IFS= read -r line; do
  printf '%s\n' "$line" >> "$log"
  case "$line" in
    "Test project "*) date +%s.%N > "$work/tests_start" ;;
  esac
done
status=${PIPESTATUS[0]}
set -e
end=$(date +%s.%N)
[ -f "$work/tests_start" ] && tests_start=$(cat "$work/tests_start")

echo "cores: $cores ($cpus), load: $load busy process(es) per core, exit status: $status"
if [ -n "$tests_start" ]; then
  awk -v s="$start" -v t="$tests_start" -v e="$end" 'BEGIN {
    printf "build (configure and compile): %7.0f s\n", t - s
    printf "tests:                         %7.0f s\n", e - t
    printf "whole test command:            %7.0f s (%.1f min)\n", e - s, (e - s) / 60 }'
else
  awk -v s="$start" -v e="$end" 'BEGIN { printf "build failed after %.0f s\n", e - s }'
fi
echo "test programs, slowest first (s):"
# ctest: "  1/42 Test  #7: test_coalescent ...............   Passed   61.23 sec"
sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .* \([0-9.]*\) sec$/\2 \1/p' "$log" |
  sort -rn | awk '{ printf "%8.1f  %s\n", $1, $2 }'
grep -E "tests passed|tests failed" "$log" || true
echo "full output: $log"
exit "$status"
