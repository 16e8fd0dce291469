#!/usr/bin/env bash
# Fuzzes the settings reader and writer for a while (default 300 s) with libFuzzer, from the seed corpus in
# tests/fuzz/corpus; new inputs go to a scratch corpus, a failing input to build-fuzz/crashes/.
#   tools/fuzz_settings.sh [seconds] [processes]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
jobs=${2:-1}
command -v clang++-14 >/dev/null || { echo "needs clang-14 and libclang-rt-14-dev (apt-get install clang-14 libclang-rt-14-dev)" >&2; exit 2; }
CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOLU_FUZZ=ON -DKOLU_SANITIZE=ON \
  -DKOLU_TESTS=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target settings_fuzz >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp tests/fuzz/corpus/* "$work"/
mkdir -p build-fuzz/crashes
echo "fuzzing the settings file for ${seconds} s in ${jobs} process(es)"
args=(-max_total_time="$seconds" -max_len=131072 -timeout=10 -print_final_stats=1 -dict=tests/fuzz/settings.dict
  -artifact_prefix=build-fuzz/crashes/)
if [ "$jobs" -gt 1 ]; then
  args+=(-fork="$jobs" -ignore_crashes=0)
fi
# The file is written with fsync several times per input: a memory file system keeps that cheap.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
log=build-fuzz/fuzz.log
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp build-fuzz/tests/fuzz/settings_fuzz "${args[@]}" "$work" \
  >"$log" 2>&1 || true
grep -E 'ERROR|SUMMARY|settings check failed' "$log" || true
# The executions: the last progress line of the forked run, or the single process's final figures.
execs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#')
grep -q 'stat::number_of_executed_units' "$log" && execs=$(grep -oE 'number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$')
echo "executions: ${execs:-0} in ${seconds} s, corpus grown from $(ls tests/fuzz/corpus | wc -l) to $(ls "$work" | wc -l) inputs"
test "$(ls -A build-fuzz/crashes)" = "" && echo "clean: no input failed" || { echo "failing inputs in build-fuzz/crashes/ (log: $log)"; exit 1; }
