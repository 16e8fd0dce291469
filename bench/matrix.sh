#!/usr/bin/env bash
# The distribution matrix's figures side by side, in one run: on Debian 12 (this machine, SDL 2.26), in
# Debian 13 with SDL 2.32 and in Debian 13 with sdl2-compat over SDL 3 (the roots of tests/distros),
# each from a fresh build of this tree:
#   - the whole suite on the release build (KOLU_SANITIZERS=0 ./setup.sh test): tests passed;
#   - the start to the first frame (first_frame_bench, median of 10) on a 1920 x 1600 Xvfb;
#   - a whole game in the window (window_game_bench, blocking waits, scale 1, on the bare X server, as the
#     first run of bench/window_game.sh): the program's CPU over the game, its wall time and the ratio.
#   bench/matrix.sh [IDLE_SECONDS]   (the idle spell after the game, 5 s by default)
#   KOLU_MATRIX_BENCH  the environments (default "debian12 debian13 debian13-compat"; debian-testing too)
#   KOLU_MATRIX_BENCH_TESTS=0  builds without running the suite, for the figures alone
# Each stage has a deadline (the tests: ctest's own; the first frame and the game 5 min each), so a hang
# is a failure with a figure missing, not a run without end. Logs go to build-matrix/bench-ENV.log.
# The side-by-side table is written into docs/distributions.md (KOLU_DOCS names another folder), with the
# command, the commit, the day and the machine above it (bench/docs_table.sh).
set -uo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
cd "$(dirname "$0")/.." || exit 2

# Inside one environment: the three measurements, then one line "MATRIX key=value ...".
if [ "${1:-}" = --here ]; then
  idle=${2:-5}
  env_name=${3:-?}
  line="MATRIX env=$env_name"
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  tests_rc=0
  if [ "${KOLU_MATRIX_BENCH_TESTS:-1}" = 0 ]; then
    # The figures alone (the matrix itself counts the tests): the release build of ./setup.sh test.
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKOLU_TESTS=ON -DKOLU_BENCH=ON -DKOLU_WERROR=ON >/dev/null &&
      cmake --build build -j"$(nproc)" >"$work/tests.log" 2>&1 || { cat "$work/tests.log"; tests_rc=1; }
  else
    KOLU_SANITIZERS=0 KOLU_WERROR=1 ./setup.sh test 2>&1 | tee "$work/tests.log" || tests_rc=$?
  fi
  tests=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' \
    "$work/tests.log" | tail -n1)
  failed=$(sed -n 's/^[[:space:]]*[0-9]* - \([^ ]*\) (.*$/\1/p' "$work/tests.log" | tr '\n' ',' | sed 's/,$//')
  [ -n "$tests" ] && line+=" tests_passed=$(($(cut -d' ' -f2 <<<"$tests") - $(cut -d' ' -f1 <<<"$tests"))) tests_total=$(cut -d' ' -f2 <<<"$tests")"
  line+=" tests_failed=${failed:-none}"
  sdl=$(pkg-config --modversion sdl2 2>/dev/null)
  sdl3=$(pkg-config --modversion sdl3 2>/dev/null) && sdl+=" over SDL $sdl3"
  line+=" sdl=\"$sdl\" compiler=\"$(c++ --version | head -n1)\""
  [ -x build/bench/first_frame_bench ] || { echo "$line"; exit 1; }
  # The benchmarks on X servers of their own (xvfb_common picks a free display, also beside other roots).
  on_xvfb() {  # WIDTH HEIGHT COMMAND...: the command on a fresh Xvfb of that size
    (
      # shellcheck disable=SC2034 # read by xvfb_common.sh
      SW=$1 SH=$2
      shift 2
      source tests/window/xvfb_common.sh
      start_xvfb
      # shellcheck disable=SC2154 # set by xvfb_common.sh
      XSERVER=$xvfb_pid "$@"
    )
  }
  echo "==== start to first frame"
  on_xvfb 1920 1600 timeout 300 build/bench/first_frame_bench | tee "$work/ff.log"
  ff=$(grep -o 'first_frame_ms=[^ ]*' "$work/ff.log" | cut -d= -f2)
  minimal=$(grep -o 'minimal_ms=[^ ]*' "$work/ff.log" | cut -d= -f2)
  line+=" first_frame_ms=${ff:-none} minimal_window_ms=${minimal:-none}"
  echo "==== whole game in the window"
  # shellcheck disable=SC2016 # expanded by the inner shell
  on_xvfb 1920 1600 bash -c 'KOLU_SCALE=1 timeout 300 build/bench/window_game_bench --idle "$1" --xserver "$XSERVER"' \
    - "$idle" | tee "$work/game.log"
  for k in game_cpu_ms game_wall_ms game_ratio game_server_ms idle_ratio peak_rss_mb; do
    v=$(grep '^RESULT' "$work/game.log" | grep -o " $k=[^ ]*" | head -n1 | cut -d= -f2)
    line+=" $k=${v:-none}"
  done
  echo "$line"
  [ "$tests_rc" -eq 0 ] && [ -n "$ff" ] && grep -q game_cpu_ms "$work/game.log"
  exit
fi

idle=${1:-5}
envs=${KOLU_MATRIX_BENCH:-debian12 debian13 debian13-compat}
docs=${KOLU_DOCS:-docs}
# Before the long run: its figures must have somewhere to go.
bash bench/docs_table.sh --check "$docs/distributions.md" matrix || exit 2
mkdir -p build-matrix
start=$(date +%s)
read -r load0 _ </proc/loadavg
. bench/run_stamp.sh
commit=$(run_commit)
cpu="$(run_machine)"
echo "matrix figures of $commit at $(date -u '+%Y-%m-%d %H:%M UTC'), $cpu"
failed=0
for e in $envs; do
  echo
  echo "######## $e"
  t0=$(date +%s)
  case "$e" in
    debian12) bash bench/matrix.sh --here "$idle" "$e" ;;
    # The root's run starts with an environment of its own: the one setting is handed in.
    debian13 | debian13-compat)
      sdl=sdl2
      [ "$e" = debian13-compat ] && sdl=sdl2-compat
      bash tests/distros/debian13.sh "$sdl" env KOLU_MATRIX_BENCH_TESTS="${KOLU_MATRIX_BENCH_TESTS:-1}" \
        bash bench/matrix.sh --here "$idle" "$e"
      ;;
    debian-testing)
      bash tests/distros/debian_root.sh forky sdl2 env KOLU_MATRIX_BENCH_TESTS="${KOLU_MATRIX_BENCH_TESTS:-1}" \
        bash bench/matrix.sh --here "$idle" "$e"
      ;;
    *) echo "unknown environment $e"; false ;;
  esac 2>&1 | tee "build-matrix/bench-$e.log"
  [ "${PIPESTATUS[0]}" -eq 0 ] || failed=$((failed + 1))
  echo "######## $e: $(($(date +%s) - t0)) s"
done

# Side by side: one column per environment.
echo
echo "######## side by side"
get() { grep '^MATRIX' "build-matrix/bench-$1.log" | tail -n1 | grep -o " $2=\(\"[^\"]*\"\|[^ ]*\)" | cut -d= -f2- | tr -d '"'; }
rows=("SDL@sdl" "compiler@compiler" "tests passed@tests_passed" "tests run@tests_total" "tests failed@tests_failed"
  "start to first frame, median of 10 (ms)@first_frame_ms" "a minimal SDL window's first frame (ms)@minimal_window_ms"
  "whole game, program CPU (ms)@game_cpu_ms" "whole game, wall (ms)@game_wall_ms"
  "whole game, program CPU / wall@game_ratio" "whole game, X server CPU (ms)@game_server_ms"
  "idle on the table, CPU / wall@idle_ratio" "peak RSS (MB)@peak_rss_mb")
table() {
  printf '| %s |' ""
  for e in $envs; do printf ' %s |' "$e"; done
  echo
  printf '|---|'
  for _ in $envs; do printf -- '---|'; done
  echo
  for r in "${rows[@]}"; do
    printf '| %s |' "${r%@*}"
    for e in $envs; do printf ' %s |' "$(get "$e" "${r##*@}")"; done
    echo
  done
}
table
echo "$failed environment(s) with a failure or a missing figure"
read -r load1 _ </proc/loadavg
settings=""
[ -n "${KOLU_MATRIX_BENCH:-}" ] && settings+="KOLU_MATRIX_BENCH=\"$envs\" "
[ -n "${KOLU_MATRIX_BENCH_TESTS:-}" ] && settings+="KOLU_MATRIX_BENCH_TESTS=$KOLU_MATRIX_BENCH_TESTS "
{
  echo "Written by \`${settings}bash bench/matrix.sh $idle\` on commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC'), in" \
    "$((($(date +%s) - start + 30) / 60)) min; $cpu, load average (1 min) $load0 at the start and $load1 at the end." \
    "In each environment a fresh build of this tree: the suite on the release build (unless" \
    "\`KOLU_MATRIX_BENCH_TESTS=0\`), the start to the first frame (\`first_frame_bench\`, median of 10, on a 1920 × 1600 Xvfb)" \
    "and a whole game in the window (\`window_game_bench\`, blocking waits, scale 1, on the bare X server, $idle s idle on" \
    "the table after it). $failed environment(s) with a failure or a missing figure."
  echo
  table
} | bash bench/docs_table.sh "$docs/distributions.md" matrix || failed=$((failed + 1))
[ "$failed" -eq 0 ]
exit
}
