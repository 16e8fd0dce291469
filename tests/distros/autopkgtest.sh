#!/usr/bin/env bash
# The source package's own tests (debian/tests) on the packages built from it, with autopkgtest on this
# system itself as the testbed (its null runner): run inside a root of tests/distros, as root, which
# the test's dependencies and the packages are installed into; the packages are removed again after.
#   tests/distros/autopkgtest.sh PACKAGE_DIR   (kolu_*.deb and kolu-dbgsym_*.deb, from this tree)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=${1:?usage: $0 PACKAGE_DIR}
debs=("$dir"/kolu_*.deb "$dir"/kolu-dbgsym_*.deb)
for deb in "${debs[@]}"; do
  [ -f "$deb" ] || { echo "autopkgtest: no $deb" >&2; exit 1; }
done
. tools/install_missing.sh
install_missing autopkgtest
status=0
autopkgtest "${debs[@]}" ./ -- null || status=$?
DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kolu kolu-dbgsym >/dev/null 2>&1 || true
[ "$status" -eq 0 ] && echo "autopkgtest: passed" || echo "autopkgtest: FAILED ($status)"
exit "$status"
