#!/usr/bin/env bash
# bench/docs_table.sh, which the measuring commands write their tables into docs/ with: the lines
# between one pair of markers replaced and the rest of the page kept byte for byte; a page whose
# markers are missing, doubled or out of order, or an empty table, fails and leaves the page as it was.
#   docs_table_test.sh SOURCE
set -uo pipefail
writer=${1:?usage: $0 SOURCE}/bench/docs_table.sh
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A page with two tables, one name the start of the other's, and no line break at its very end.
page() {
  printf '%s\n' '# Figures' '' 'Before, with a | bar and a $dollar.' '<!-- BEGIN run -->' '| old | 1 |' \
    '<!-- END run -->' 'Between.' '<!-- BEGIN run-2x -->' '| other | 2 |' '<!-- END run-2x -->'
  printf 'The end, no line break'
}

# The table holds what sed, awk or the shell would take apart: slashes, ampersands, backslashes, dollars.
table=$'| what | figure \\| `cmd` |\n|---|---|\n| a/b & c | \\1 $HOME 50 % |'
page >"$tmp/page.md"
chmod 0640 "$tmp/page.md"
if bash "$writer" "$tmp/page.md" run <<<"$table"; then
  { printf '%s\n' '# Figures' '' 'Before, with a | bar and a $dollar.' '<!-- BEGIN run -->'
    printf '%s\n' "$table"
    printf '%s\n' '<!-- END run -->' 'Between.' '<!-- BEGIN run-2x -->' '| other | 2 |' '<!-- END run-2x -->'
    printf 'The end, no line break'; } >"$tmp/expected.md"
  cmp "$tmp/page.md" "$tmp/expected.md" || { fail "the table was not written as expected:"; diff "$tmp/expected.md" "$tmp/page.md" >&2; }
  [ "$(stat -c %a "$tmp/page.md")" = 640 ] || fail "the page's mode changed to $(stat -c %a "$tmp/page.md")"
  # Again, a table of one line without a line break: the markers stay for the next run.
  printf '| new |' | bash "$writer" "$tmp/page.md" run || fail "a second write failed"
  [ "$(sed -n '4,6p' "$tmp/page.md")" = $'<!-- BEGIN run -->\n| new |\n<!-- END run -->' ] ||
    { fail "the second write:"; cat "$tmp/page.md" >&2; }
  printf '| x |\n' | bash "$writer" "$tmp/page.md" run-2x || fail "the write of the other table failed"
  [ "$(sed -n '4,10p' "$tmp/page.md")" = $'<!-- BEGIN run -->\n| new |\n<!-- END run -->\nBetween.\n<!-- BEGIN run-2x -->\n| x |\n<!-- END run-2x -->' ] ||
    { fail "a table written into its neighbour:"; cat "$tmp/page.md" >&2; }
else
  fail "the write between present markers failed"
fi
[ -z "$(find "$tmp" -name '.docs_table.*')" ] || fail "a temporary file was left beside the page"

# Each faulty page: it must fail, say which marker, and leave the page byte for byte.
bad() {  # WHAT NAME INPUT PAGE-LINES...
  local what=$1 name=$2 input=$3 out rc
  shift 3
  printf '%s\n' "$@" >"$tmp/bad.md"
  cp "$tmp/bad.md" "$tmp/bad.orig"
  out=$(bash "$writer" "$tmp/bad.md" "$name" 2>&1 <<<"$input")
  rc=$?
  [ "$rc" -ne 0 ] || fail "$what: exit status 0"
  [[ $out == *"$name"* ]] || fail "$what: the error does not name the marker: $out"
  cmp -s "$tmp/bad.md" "$tmp/bad.orig" || fail "$what: the page was changed"
  # --check reads the page alone: an empty table and one holding a marker are faults of the input.
  if bash "$writer" --check "$tmp/bad.md" "$name" 2>/dev/null; then
    [[ $what == "an empty table" || $what == "a table holding a marker" ]] || fail "$what: --check passed"
  fi
}
bad "no BEGIN" run '| t |' 'text' '<!-- END run -->'
bad "no END" run '| t |' '<!-- BEGIN run -->' 'text'
bad "no markers, only another table's" run '| t |' '<!-- BEGIN run-2x -->' '<!-- END run-2x -->'
bad "a marker inside a longer line" run '| t |' 'x <!-- BEGIN run -->' '<!-- END run -->'
bad "END before BEGIN" run '| t |' '<!-- END run -->' 'old' '<!-- BEGIN run -->'
bad "BEGIN twice" run '| t |' '<!-- BEGIN run -->' '<!-- BEGIN run -->' '<!-- END run -->'
bad "END twice" run '| t |' '<!-- BEGIN run -->' '<!-- END run -->' '<!-- END run -->'
bad "an empty table" run '' '<!-- BEGIN run -->' 'old' '<!-- END run -->'
bad "a table holding a marker" run $'| t |\n<!-- END run -->' '<!-- BEGIN run -->' 'old' '<!-- END run -->'
bad "a name no marker can have" 'run -->' '| t |' '<!-- BEGIN run -->' '<!-- END run -->'
out=$(bash "$writer" "$tmp/none.md" run 2>&1 <<<'| t |') && fail "a missing page: exit status 0"
[ ! -e "$tmp/none.md" ] || fail "a missing page was made"
bash "$writer" --check "$tmp/expected.md" run || fail "--check of a good page failed"

[ "$failures" -eq 0 ] || { echo "$failures failure(s)" >&2; exit 1; }
echo "docs_table: every case held"
