#!/usr/bin/env bash
# The Debian packages as a distribution builds them: dpkg-buildpackage from debian/, on a copy of the
# source, with this release's build flags. The other package tests read what it leaves in OUT_DIR:
# kolu_VERSION_ARCH.deb, kolu-dbgsym_VERSION_ARCH.deb, the .changes and the .buildinfo.
# Usage: package_build.sh SOURCE_DIR OUT_DIR
set -euo pipefail
source=$1 out=$2

# shellcheck source=SCRIPTDIR/common.sh
. "$(dirname "$0")/common.sh"
require dpkg-buildpackage dh

rm -rf "$out"
copy_source "$source" "$out/src/kolu"
build_package "$out/src/kolu"
mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/
rm -rf "$out/src"
ls "$out"
