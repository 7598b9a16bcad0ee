#!/usr/bin/env bash
# Builds the fuzz target with clang and runs it: tests/fuzz/run-fuzz.sh [seconds] [jobs]
# (default 600 seconds, one job). Findings are written to build-fuzz/findings/.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
seconds=${1:-600}
jobs=${2:-1}
build=${SORVEK_FUZZ_BUILD_DIR:-$root/build-fuzz}
"$root/scripts/setup" fuzz

CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target state_readers_fuzzer

# The seeds stay read-only; what the fuzzer learns goes to a working corpus.
corpus="$build/corpus"
findings="$build/findings"
mkdir -p "$corpus" "$findings"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
args=(-max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=4096
      -artifact_prefix="$findings/" "$corpus" "$here/corpus")
if [ "$jobs" -gt 1 ]; then
  args=(-jobs="$jobs" -workers="$jobs" "${args[@]}")
fi
exec "$build/state_readers_fuzzer" "${args[@]}"
