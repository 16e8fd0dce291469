#!/usr/bin/env bash
# Writes a measured table into a page of docs/: the lines read from the standard input replace those
# between the page's two marker lines
#   <!-- BEGIN NAME -->
#   <!-- END NAME -->
# which stay; the rest of the page is kept byte for byte. The page is replaced in one step (a rename),
# so a reader never sees half a table.
#   docs_table.sh FILE NAME < TABLE
#   docs_table.sh --check FILE NAME    only whether the markers are there, before a long measurement
# A marker missing, or not once each in that order, or nothing to write, is an error: the page stays as
# it was and the measurement that called is told, rather than its figures going nowhere.
set -euo pipefail

check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
[ $# -eq 2 ] || { echo "usage: $0 [--check] FILE NAME < TABLE" >&2; exit 2; }
file=$1 name=$2
fail() { echo "docs_table: $file: $*" >&2; exit 1; }
[[ $name =~ ^[A-Za-z0-9_-]+$ ]] || fail "no marker name: '$name'"
[ -f "$file" ] || fail "no such page"

# Line numbers of the whole lines that are exactly the marker.
lines() { grep -n -x -F -e "$1" "$file" | cut -d: -f1 | tr '\n' ' ' || true; }
begin="<!-- BEGIN $name -->" end="<!-- END $name -->"
read -r -a b <<<"$(lines "$begin")"
read -r -a e <<<"$(lines "$end")"
[ "${#b[@]}" -eq 1 ] || fail "needs the line '$begin' once, has it ${#b[@]} times"
[ "${#e[@]}" -eq 1 ] || fail "needs the line '$end' once, has it ${#e[@]} times"
[ "${b[0]}" -lt "${e[0]}" ] || fail "'$end' comes before '$begin'"
[ "$check" -eq 0 ] || exit 0

dir=$(dirname "$file")
new=$(mktemp "$dir/.docs_table.XXXXXX")
trap 'rm -f "$new"' EXIT
table=$(mktemp)
trap 'rm -f "$new" "$table"' EXIT
cat >"$table"
grep -q '[^[:space:]]' "$table" || fail "nothing to write between the '$name' markers"
# A marker inside the table would cut the page short at the next write.
! grep -q -x -F -e "$begin" -e "$end" "$table" || fail "the table holds a line of the '$name' markers"
{
  head -n "${b[0]}" "$file"
  cat "$table"
  # A table without its last line break still ends before the marker.
  [ -z "$(tail -c 1 "$table")" ] || echo
  tail -n +"${e[0]}" "$file"
} >"$new"
chmod --reference="$file" "$new"
mv -f "$new" "$file"
