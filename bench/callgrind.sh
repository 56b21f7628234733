#!/usr/bin/env bash
# Instructions per cell paint, counted by callgrind: repeatable where wall
# time is not. Counts only what RunPaints runs (1000 paints after one that
# warms the caches), at both benchmark sizes.
#
#   bench/callgrind.sh [path/to/corvane_bench]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="${1:-$here/../build/bench/corvane_bench}"
paints=1000
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for size in 200x120 400x240; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$size.out" \
    --collect-atstart=no --toggle-collect='*RunPaints*' \
    "$bench" --paints="$paints" --size="$size" >"$out/$size.log" 2>&1 || {
    cat "$out/$size.log" >&2
    exit 1
  }
  total="$(awk '/^(summary|totals):/ { print $2; exit }' "$out/$size.out")"
  echo "$size: $((total / paints)) instructions per paint ($total for $paints paints)"
done
