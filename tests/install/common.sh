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
