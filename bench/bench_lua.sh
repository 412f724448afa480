#!/usr/bin/env bash
# Runs every script of bench/lua under orvix-lua (the project's script core)
# and under Debian's lua5.1, best of several runs each, and prints the time
# ratio per script and the geometric mean of the ratios. Both interpreters
# must print the same output. Build the "release" preset first.
#
# usage: bench/bench_lua.sh [path/to/orvix-lua] [runs]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
ours=${1:-$here/../build/release/tools/orvix-lua/orvix-lua}
runs=${2:-3}
reference=${ORVIX_REFERENCE_LUA:-lua5.1}

[ -x "$ours" ] || { echo "orvix-lua not found at $ours (build the release preset)" >&2; exit 1; }
command -v "$reference" >/dev/null || { echo "$reference not found (scripts/install-deps)" >&2; exit 1; }

# best_time <interpreter> <script>: the shortest processor time (user and
# system) of $runs runs, in nanoseconds. Processor time rather than wall time:
# the machine is shared, and time spent waiting for a processor belongs to
# neither interpreter.
best_time() {
  local best="" t cpu
  for _ in $(seq "$runs"); do
    cpu=$( { TIMEFORMAT='%3U %3S'; time "$1" "$2" >/dev/null 2>&1; } 2>&1 )
    t=$(awk -v u="${cpu% *}" -v s="${cpu#* }" 'BEGIN { printf "%d", (u + s) * 1e9 }')
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

printf "%-22s %10s %10s %8s\n" script orvix-lua lua5.1 ratio
ratios=()
status=0
for script in "$here"/lua/*.lua; do
  name=$(basename "$script" .lua)
  if ! diff -q <("$ours" "$script" 2>&1) <("$reference" "$script" 2>&1) >/dev/null; then
    echo "$name: outputs differ" >&2
    status=1
    continue
  fi
  t_ours=$(best_time "$ours" "$script")
  t_ref=$(best_time "$reference" "$script")
  ratio=$(awk -v a="$t_ours" -v b="$t_ref" 'BEGIN { print a / b }')
  awk -v n="$name" -v a="$t_ours" -v b="$t_ref" -v r="$ratio" \
    'BEGIN { printf "%-22s %9.3fs %9.3fs %8.3f\n", n, a / 1e9, b / 1e9, r }'
  ratios+=("$ratio")
done
if [ ${#ratios[@]} -gt 0 ]; then
  printf "%s\n" "${ratios[@]}" | awk '{ s += log($1); n++ }
    END { printf "%-22s %30.3f\n", "geometric mean", exp(s / n) }'
fi
exit $status
