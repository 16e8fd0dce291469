#!/usr/bin/env bash
# Every figure of docs/performance.md's run and of the longer runs in docs/testing.md, in one run of
# today's code, one section per command; at the end each page's table is written from the sections'
# own lines, with the command beside each row and the commit, the day and the machine above it
# (bench/docs_table.sh). About 10 minutes on 15 cores.
#   bench/figures.sh BUILD   (BUILD: a release build with the tests and the benchmarks, as
#                             ./setup.sh test makes it; the settings fuzzer builds its own)
#   KOLU_DOCS=DIR            the pages written (docs by default)
set -uo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
cd "$(dirname "$0")/.." || exit 2
build=${1:?usage: $0 BUILD}
docs=${KOLU_DOCS:-docs}
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24")
xvfb2=(xvfb-run -a -s "-screen 0 1920x1600x24")  # holds the window at scale 2
# Before the long run: its figures must have somewhere to go.
bash bench/docs_table.sh --check "$docs/performance.md" figures &&
  bash bench/docs_table.sh --check "$docs/testing.md" longer-runs || exit 2

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
loads=()
machine() {
  local load1 load5 _
  read -r load1 load5 _ </proc/loadavg
  loads+=("$load1")
  echo "machine: $(run_machine)," \
    "load average $load1 (1 min), $load5 (5 min)"
}
failed=0
readonly SECTION_LIMIT=1200  # seconds, for a section that no longer answers
section() {  # NAME TITLE COMMAND...: the log is $logs/NAME.log, the command and exit status beside it
  local name=$1 title=$2 t0 rc
  shift 2
  echo
  echo "######## $title: $*"
  machine
  t0=$(date +%s)
  timeout --kill-after=10 "$SECTION_LIMIT" "$@" 2>&1 | tee "$logs/$name.log"
  rc=${PIPESTATUS[0]}
  [ "$rc" -eq 124 ] && echo "######## $title: still running after $SECTION_LIMIT s, stopped"
  echo "######## $title: exit $rc, $(($(date +%s) - t0)) s"
  echo "$rc" >"$logs/$name.rc"
  [ "$rc" -eq 0 ] || failed=$((failed + 1))
}

# A table's rows from one section's log: one row for each heading the log gives (lines matching HEAD; the
# section's title alone without), holding the lines that match LINES, as the command printed them.
rows() {  # NAME WHAT COMMAND HEAD LINES
  local rc
  [ -f "$logs/$1.log" ] || { echo "| $2 | not run | \`$3\` |"; return; }
  rc=$(cat "$logs/$1.rc")
  awk -v what="$2" -v cmd="$3" -v head="$4" -v lines="$5" -v rc="$rc" '
    function flush() {
      if (cell != "") printf "| %s | %s | `%s` |\n", (h == "" ? what : what ": " h), (rc == 0 ? "" : "exit " rc ": ") cell, cmd
      if (cell != "") printed = 1
      cell = ""
    }
    function tidy(s) {
      sub(/^==[0-9]+== /, "", s)  # Valgrind'"'"'s process number
      gsub(/^[[:space:]]+|[[:space:]]+$/, "", s)
      gsub(/[[:space:]]+/, " ", s)
      gsub(/\|/, "\\|", s)
      return s
    }
    head != "" && $0 ~ head { flush(); h = tidy($0); sub(/^==== /, "", h); sub(/, .*$/, "", h); sub(/:$/, "", h); next }
    $0 ~ lines { cell = cell (cell == "" ? "" : "; ") tidy($0) }
    END {
      flush()
      if (!printed) printf "| %s | exit %s, no figures | `%s` |\n", what, rc, cmd
    }' "$logs/$1.log"
}

start=$(date +%s)
. bench/run_stamp.sh
commit=$(run_commit)
echo "figures of $commit at $(date -u '+%Y-%m-%d %H:%M UTC')"
game=(bash bench/window_game.sh "$build" 30)
first=("${xvfb2[@]}" "$build/bench/first_frame_bench" --scale2)
headless=("$build/bench/headless_game_bench")
frames=("$build/bench/frame_bench")
present=("${xvfb[@]}" "$build/bench/present_bench")
fuzz=("$build/tools/fuzz_input" --seeds 200 --events 20000)
closing=("$build/tools/close_at_waits")
valgrind=(valgrind --error-exitcode=1 --leak-check=full --errors-for-leak-kinds=definite
  --suppressions=tests/valgrind.supp "$build/tools/play_one_game")
settings=(tools/fuzz_settings.sh 60 6)
section game "whole game in the window, blocking and polling, scale 1 and 2" "${game[@]}"
section first "start to first frame, scale 1 and 2" "${first[@]}"
section headless "whole games on the virtual clock" "${headless[@]}"
section frames "composing frames" "${frames[@]}"
section present "presenting to the real window" "${present[@]}"
section fuzz "random input" "${fuzz[@]}"
section closing "closing at every wait" "${closing[@]}"
section valgrind "Valgrind" "${valgrind[@]}"
section settings "settings fuzzer" "${settings[@]}"
echo
echo "figures: $failed section(s) failed"

# The pages' tables.
minutes=$((($(date +%s) - start + 30) / 60))
lo=$(printf '%s\n' "${loads[@]}" | sort -g | head -n1) hi=$(printf '%s\n' "${loads[@]}" | sort -g | tail -n1)
stamp="Written by \`bash bench/figures.sh $build\` on commit $commit, $(date -u '+%Y-%m-%d %H:%M UTC'), in $minutes min;
$(run_machine), load average (1 min) from $lo to $hi
at the sections' starts; $failed section(s) failed (a missed goal fails its section, and its row says \"exit\").
Each row holds the lines its command printed."
q() {  # a command as one types it: a word with a blank in quotes
  local w out=""
  for w in "$@"; do [[ $w == *' '* ]] && w="\"$w\""; out+="${out:+ }$w"; done
  echo "$out"
}
{
  echo "$stamp"
  echo
  echo "| what | figures | command |"
  echo "|---|---|---|"
  rows game "whole game in the window" "$(q "${game[@]}")" '^==== ' \
    'Start to the result panel|program CPU / wall =|^idle on the table between games|every animation within|^peak RSS \(ru_maxrss\)|^waits: |^timer ticks|^the machine itself|clock ticks =|^whole game, |^idle on the table, |^peak RSS of the program|^goals'
  rows first "start to first frame, median of 10" "$(q "${first[@]}")" '^scale [0-9]' \
    '^  (minimal SDL window|the game):|game / minimal|goal:'
  rows headless "whole game on the virtual clock" "$(q "${headless[@]}")" 'a game:$' \
    'first game of a window|later games of a window|^goal:'
  rows frames "composing and presenting (headless)" "$(q "${frames[@]}")" 'controls showing$' \
    'compose \+ present|present alone'
  rows present "presenting to the real window" "$(q "${present[@]}")" '' 'per present|^idle WaitEvent'
} | bash bench/docs_table.sh "$docs/performance.md" figures || failed=$((failed + 1))
{
  echo "$stamp"
  echo
  echo "| run | figures | command |"
  echo "|---|---|---|"
  rows fuzz "random input" "$(q "${fuzz[@]}")" '' '^ran:|^held:|^failed:|^FAILED'
  rows closing "closing at every wait" "$(q "${closing[@]}")" '' 'closes tried in|FAILED'
  rows valgrind "Valgrind" "$(q "${valgrind[@]}")" '' 'ERROR SUMMARY|definitely lost|All heap blocks were freed'
  rows settings "settings fuzzer" "$(q "${settings[@]}")" '' '^executions:|^clean:|^failing inputs|^needs'
} | bash bench/docs_table.sh "$docs/testing.md" longer-runs || failed=$((failed + 1))
echo "tables written into $docs/performance.md and $docs/testing.md"
[ "$failed" -eq 0 ]
exit
}
