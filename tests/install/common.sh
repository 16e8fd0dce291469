# shellcheck shell=bash
# Sourced by the install tests: each needs its tools (without one it is skipped), a temporary folder
# that goes at exit, and fail, which says why on standard error (also from inside a $(...)).
require() {
  local tool
  for tool; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed"
      exit 77
    fi
  done
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# copy_source SOURCE DEST: the files of the source tree, those git knows or would take when it is a
# checkout (else all but build folders), so that no build folder goes along.
copy_source() {
  mkdir -p "$2"
  if git -C "$1" rev-parse --show-toplevel >/dev/null 2>&1; then
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      xargs -0 cp --parents -P -t "$2")
  else
    tar -C "$1" --exclude-tag-all=CMakeCache.txt --exclude=./obj-\* -cf - . | tar -C "$2" -xf -
  fi
}

# build_package SOURCE_COPY: dpkg-buildpackage's binary packages of it, in the folder above it; its
# output goes to SOURCE_COPY.log.
build_package() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  [ "$jobs" -le 4 ] || jobs=4
  (cd "$1" && dpkg-buildpackage -us -uc -b -j"$jobs") >"$1.log" 2>&1 || {
    tail -n 40 "$1.log" >&2
    fail "dpkg-buildpackage in $1"
  }
}
