#!/usr/bin/env bash
# piuparts on packages built in a root of tests/distros: installed with their dependencies from the
# archive into a copy of the suite's base root (debootstrap's minimal system, made by debian_root.sh),
# removed and purged again, and nothing may be left. Run on this machine, as root.
#   tests/distros/piuparts.sh SUITE DEB...
# Settings: KOLU_ROOTS and KOLU_MIRROR, as for debian_root.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
suite=${1:?usage: $0 SUITE DEB...}
shift
if [ "$(id -u)" -ne 0 ]; then
  exec sudo --preserve-env=KOLU_ROOTS,KOLU_MIRROR "$0" "$suite" "$@"
fi
base=${KOLU_ROOTS:-/var/cache/kolu/roots}/$suite
[ -f "$base/.kolu-root-complete" ] || { echo "piuparts: no base root $base (tests/distros/debian_root.sh makes it)" >&2; exit 1; }
. tools/install_missing.sh
install_missing piuparts
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
# A newer apt's debconf leaves its folder for configuration scripts behind, which this machine's piuparts
# may not know yet.
piuparts --existing-chroot "$base" -d "$suite" -m "${KOLU_MIRROR:-http://deb.debian.org/debian}" \
  -i /var/cache/debconf/tmp.ci/ -l "$log" "$@" >/dev/null 2>&1 || status=$?
if [ "$status" -eq 0 ]; then
  echo "piuparts ($suite): passed: $(grep -c 'Unpacking' "$log") packages unpacked, $*"
else
  grep -E -B2 -A20 'ERROR|FAIL' "$log" | head -n 80
  echo "piuparts ($suite): FAILED ($status)"
fi
exit "$status"
