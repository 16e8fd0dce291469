#!/usr/bin/env bash
# Every figure the README quotes, in one run of today's code, one section per command (the README's
# tables name the section's command beside each figure). About 10 minutes on 15 cores.
#   bench/figures.sh BUILD   (BUILD: a release build with the tests and the benchmarks, as
#                             ./setup.sh test makes it; the settings fuzzer builds its own)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD}
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
xvfb2=(xvfb-run -a -s "-screen 0 1920x1600x24")  # holds the window at scale 2

machine() {
  local load1 load5 _
  read -r load1 load5 _ </proc/loadavg
  echo "machine: $(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)," \
    "load average $load1 (1 min), $load5 (5 min)"
}
failed=0
readonly SECTION_LIMIT=1200  # seconds, for a section that no longer answers
section() {  # TITLE COMMAND...
  local title=$1 t0 rc
  shift
  echo
  echo "######## $title: $*"
  machine
  t0=$(date +%s)
  timeout --kill-after=10 "$SECTION_LIMIT" "$@"
  rc=$?
  [ "$rc" -eq 124 ] && echo "######## $title: still running after $SECTION_LIMIT s, stopped"
  echo "######## $title: exit $rc, $(($(date +%s) - t0)) s"
  [ "$rc" -eq 0 ] || failed=$((failed + 1))
}

echo "figures of $(git rev-parse --short HEAD 2>/dev/null || echo 'this tree') at $(date -u '+%Y-%m-%d %H:%M UTC')"
section "whole game in the window, blocking and polling, scale 1 and 2" bash bench/window_game.sh "$build" 30
section "start to first frame, scale 1 and 2" "${xvfb2[@]}" "$build/bench/first_frame_bench" --scale2
section "whole games on the virtual clock" "$build/bench/headless_game_bench"
section "composing frames" "$build/bench/frame_bench"
section "presenting to the real window" "${xvfb[@]}" "$build/bench/present_bench"
section "random input" "$build/tools/fuzz_input" --seeds 200 --events 20000
section "closing at every wait" "$build/tools/close_at_waits"
section "Valgrind" valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite \
  --suppressions=tests/valgrind.supp "$build/tools/play_one_game"
section "settings fuzzer" tools/fuzz_settings.sh 60 6
echo
echo "figures: $failed section(s) failed"
[ "$failed" -eq 0 ]
