#!/usr/bin/env bash
# The distribution matrix (./setup.sh matrix, which CI runs): every stage, one after the other, each
# with warnings as errors; a failed stage does not stop the others, and the run fails if any failed.
#   debian12      this machine (Debian 12, GCC 12, SDL 2.26): ./setup.sh test, the whole suite on the
#                 release build and again with the address and undefined-behaviour sanitizers
#   clang         this machine, Debian 12's clang: everything built (game, tests, tools, benchmarks),
#                 not run; the compiler's warnings are the test
#   debian12-minbase  a fresh minimal Debian 12 root (debootstrap's minbase): ./setup.sh package, the
#                 packaging step of docs/packaging.md, then the source package's autopkgtest there and piuparts
#   debian13      a Debian 13 root (tests/distros/debian13.sh; GCC 14, SDL 2.32): the whole suite on
#                 the release build, then the source package's autopkgtest there and piuparts
#   debian13-compat  the same with sdl2-compat 2.32 over SDL 3.2 (autopkgtest, no piuparts: its base
#                 root and its packages are debian13's)
#   debian-testing   a Debian testing (forky) root (tests/distros/debian_root.sh; GCC 16, libsdl2-dev
#                 there is sdl2-compat over SDL 3.4, mutter 50): the whole suite on the release build,
#                 autopkgtest and piuparts
#   windows       this machine: the Windows program cross-built (MinGW-w64, the libraries from Debian's
#                 source packages) and its tests under Wine (./setup.sh windows)
# Settings (environment):
#   KOLU_MATRIX  the stages to run, in order (default: all seven, as above)
#   KOLU_MATRIX_DOCS=1  the table at the end also written into docs/distributions.md (KOLU_DOCS names
#                another folder), with the command, the commit, the day and the machine above it
#   and those of tests/distros/debian_root.sh (KOLU_ROOTS, KOLU_MIRROR)
# Each stage's output goes to the terminal and to build-matrix/STAGE.log; a table of the stages, their
# results, tests passed and times ends the run.
set -uo pipefail
# Read whole before it runs: a change to this file meanwhile (a pull) cannot reach a running copy.
{
cd "$(dirname "$0")/../.." || exit 2
stages=${KOLU_MATRIX:-debian12 clang debian12-minbase debian13 debian13-compat debian-testing windows}
logs=build-matrix
mkdir -p "$logs"
docs=${KOLU_DOCS:-docs}
# Before the long run: the table must have somewhere to go.
[ "${KOLU_MATRIX_DOCS:-0}" != 1 ] || bash bench/docs_table.sh --check "$docs/distributions.md" matrix-run || exit 2

# The suite in a root of SUITE with SDL, then the source package's tests on the packages that its
# package test built there, kept in build-matrix/packages-STAGE: autopkgtest in the root, and piuparts
# from here when asked for.
#   in_root STAGE SUITE SDL [piuparts]
in_root() {
  local rc=0 out=$logs/packages-$1
  rm -rf "$out"
  # shellcheck disable=SC2016 # expanded in the root
  KOLU_OUT=$out bash tests/distros/debian_root.sh "$2" "$3" bash -c 'env KOLU_SANITIZERS=0 KOLU_WERROR=1 ./setup.sh test; rc=$?
    cp build/packages/*.deb /out/ && bash tests/distros/autopkgtest.sh /out || rc=1
    exit $rc' || rc=$?
  if [ "${4:-}" = piuparts ]; then
    bash tests/distros/piuparts.sh "$2" "$out"/*.deb || rc=1
  fi
  return "$rc"
}

stage() {
  case "$1" in
    debian12) KOLU_WERROR=1 ./setup.sh test ;;
    clang)
      command -v clang++ >/dev/null || {
        sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get -o DPkg::Lock::Timeout=600 update -q &&
          DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends clang
      } || return 1
      cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DKOLU_TESTS=ON -DKOLU_BENCH=ON -DKOLU_WERROR=ON >/dev/null &&
        cmake --build build-clang -j"$(nproc)"
      ;;
    debian12-minbase)
      rm -rf "$logs/packages-$1"
      KOLU_MINBASE=1 KOLU_OUT=$logs/packages-$1 bash tests/distros/debian_root.sh bookworm sdl2 \
        bash -c './setup.sh package && cp ../kolu*.deb /out/ && bash tests/distros/autopkgtest.sh /out' &&
        bash tests/distros/piuparts.sh bookworm "$logs/packages-$1"/*.deb
      ;;
    debian13) in_root "$1" trixie sdl2 piuparts ;;
    debian13-compat) in_root "$1" trixie sdl2-compat ;;
    debian-testing) in_root "$1" forky sdl2 piuparts ;;
    windows) KOLU_WERROR=1 ./setup.sh windows ;;
    *) echo "matrix: unknown stage $1" >&2; return 2 ;;
  esac
}

. bench/run_stamp.sh
machine=$(run_machine) commit=$(run_commit)
read -r load0 _ </proc/loadavg
echo "matrix of $commit at $(date -u '+%Y-%m-%d %H:%M UTC'), $machine: $stages"
t_all=$(date +%s)
failed=0
summary=() rows=()
for s in $stages; do
  echo
  echo "######## matrix: $s"
  t0=$(date +%s)
  stage "$s" 2>&1 | tee "$logs/$s.log"
  rc=${PIPESTATUS[0]}
  t=$(($(date +%s) - t0))
  # ctest's closing lines, one per pass ("100% tests passed, 0 tests failed out of 362").
  tests=$(sed -n 's/^[0-9]*% tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\)$/\1 \2/p' "$logs/$s.log" |
    awk '{ printf "%s%d of %d", (NR > 1 ? ", " : ""), $2 - $1, $2 }')
  result=$([ "$rc" -eq 0 ] && echo passed || echo "FAILED ($rc)")
  [ "$rc" -eq 0 ] || failed=$((failed + 1))
  echo "######## matrix: $s $result in $((t / 60)) min $((t % 60)) s"
  summary+=("$(printf '%-16s %-12s %-26s %3d min %2d s' "$s" "$result" "${tests:--}" $((t / 60)) $((t % 60)))")
  rows+=("| \`$s\` | $result | ${tests:--} | $((t / 60)) min $((t % 60)) s |")
done
t=$(($(date +%s) - t_all))
echo
echo "######## matrix: $machine"
printf '%-16s %-12s %-26s %s\n' stage result "tests passed" time
printf '%s\n' "${summary[@]}"
echo "all: $((t / 60)) min $((t % 60)) s; $failed stage(s) failed"
if [ "${KOLU_MATRIX_DOCS:-0}" = 1 ]; then
  read -r load1 _ </proc/loadavg
  {
    echo "Written by \`KOLU_MATRIX_DOCS=1 ${KOLU_MATRIX:+KOLU_MATRIX=\"$stages\" }./setup.sh matrix\` on commit $commit," \
      "$(date -u '+%Y-%m-%d %H:%M UTC'), in $((t / 60)) min $((t % 60)) s; $machine, load average (1 min) $load0 at the" \
      "start and $load1 at the end; $failed stage(s) failed. The tests passed are ctest's count of each pass" \
      "(the release build's, then the sanitizers')."
    echo
    echo "| stage | result | tests passed | time |"
    echo "|---|---|---|---|"
    printf '%s\n' "${rows[@]}"
  } | bash bench/docs_table.sh "$docs/distributions.md" matrix-run || failed=$((failed + 1))
fi
[ "$failed" -eq 0 ]
exit
}
