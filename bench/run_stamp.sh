# shellcheck shell=bash
# Sourced by the measuring commands: what they write above their tables in docs/.
#   run_commit   the commit measured, and whether the tree held changes not committed
#   run_machine  the cores and the processor
run_commit() {
  local here c
  here=$(dirname "${BASH_SOURCE[0]}")
  c=$(git -C "$here" rev-parse --short HEAD 2>/dev/null || echo 'this tree')
  [ -n "$(git -C "$here" status --porcelain --untracked-files=no 2>/dev/null)" ] && c+=" with changes not committed"
  echo "$c"
}
run_machine() {
  echo "$(nproc) cores, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)"
}
