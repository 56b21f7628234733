#!/usr/bin/env bash
# Instructions per sample on the whole path (SetData, the cell's paint, the
# widget's paint event, the backing store), counted by callgrind: repeatable
# where wall time is not. Counts only what RunSamples runs (1000 samples of
# one cell after a cycle that warms the caches), at both benchmark sizes.
#
#   bench/callgrind.sh [path/to/corvane_bench] [--top]
#     --top   also list the functions that take the most instructions
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bench="$here/../build/bench/corvane_bench"
top=0
for arg in "$@"; do
  case "$arg" in
    --top) top=1 ;;
    *) bench="$arg" ;;
  esac
done
paints=1000
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for size in 200x120 400x240; do
  valgrind --tool=callgrind --callgrind-out-file="$out/$size.out" \
    --collect-atstart=no --toggle-collect='*RunSamples*' \
    "$bench" --paints="$paints" --size="$size" >"$out/$size.log" 2>&1 || {
    cat "$out/$size.log" >&2
    exit 1
  }
  total="$(awk '/^(summary|totals):/ { print $2; exit }' "$out/$size.out")"
  # The share of the cell's Paint (composing the picture and copying it onto
  # the cell's surface), inclusive of what it calls.
  paint="$(callgrind_annotate --inclusive=yes "$out/$size.out" 2>/dev/null |
    awk '!found && /untCorvane::TValueCell::Paint\(\)/ { gsub(",", "", $1); print $1; found = 1 }')"
  echo "$size: $((total / paints)) instructions per sample, of which $((paint / paints)) in the cell's paint" \
    "($total and $paint for $paints samples)"
  if [ "$top" = 1 ]; then
    callgrind_annotate --inclusive=no "$out/$size.out" 2>/dev/null | sed -n '/^Ir/,$p' | head -40
  fi
done
