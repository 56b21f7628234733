#!/usr/bin/env bash
# Runs one fuzz target for a number of seconds from its seed corpus:
#   fuzz/run.sh TARGET SECONDS [BUILD_DIR]
# New inputs go to a working corpus under the build directory, so the seeds
# in the repository stay as they are. Crashes, sanitizer reports, hangs
# (10 s per input) and memory growth past 2 GB fail the run; the input that
# caused it is left as BUILD_DIR/fuzz/artifacts/TARGET/crash-*.
set -euo pipefail
target=${1:?usage: fuzz/run.sh TARGET SECONDS [BUILD_DIR]}
seconds=${2:?usage: fuzz/run.sh TARGET SECONDS [BUILD_DIR]}
here=$(cd "$(dirname "$0")" && pwd)
build=${3:-$here/../build-fuzz}
binary=$build/fuzz/$target
work=$build/fuzz/work/$target
artifacts=$build/fuzz/artifacts/$target
mkdir -p "$work" "$artifacts"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:allocator_may_return_null=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$here/lsan.supp:print_suppressions=0}
# A target with a dictionary (fuzz/dict/TARGET.dict) gets its pieces
# spliced into the inputs.
options=()
if [[ -f $here/dict/$target.dict ]]; then options+=(-dict="$here/dict/$target.dict"); fi
exec "$binary" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  "${options[@]}" -artifact_prefix="$artifacts/" "$work" "$here/corpus/$target"
