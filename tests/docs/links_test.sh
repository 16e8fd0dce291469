#!/usr/bin/env bash
# The README and the pages of docs/ link only to what is there: every relative link names a file of
# the tree, every #anchor a heading of the page it points into (as GitHub makes anchors of headings),
# and each measured table's markers come in pairs, so that its command can write it.
#   links_test.sh SOURCE
set -uo pipefail
cd "${1:?usage: $0 SOURCE}" || exit 2
export LC_ALL=C.UTF-8  # the anchors keep letters such as ü
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# A page's anchors, one a line: each heading lower-cased, without punctuation, blanks made hyphens, and
# a heading's second and later namesakes numbered -1, -2, ...
anchors() {
  sed -n 's/^#\{1,6\} \+//p' "$1" | sed 's/[[:space:]]*#*[[:space:]]*$//; s/.*/\L&/; s/[^[:alnum:] _-]//g; s/ /-/g' |
    awk '{ n = seen[$0]++; print (n ? $0 "-" n : $0) }'
}
# A page's link targets, one a line, outside code: fenced blocks, indented ones and `spans` left out.
targets() {
  awk '/^```/ { fence = !fence; next } !fence && !/^    / { print }' "$1" | sed 's/`[^`]*`//g' |
    grep -o -e '\](\([^)[:space:]]*\))' -e '<img [^>]*src="[^"]*"' | sed 's/^](//; s/)$//; s/^<img .*src="//; s/"$//'
}

pages=(README.md docs/*.md)
for page in "${pages[@]}"; do
  [ -f "$page" ] || { fail "$page is missing"; continue; }
  dir=$(dirname "$page")
  while IFS= read -r t; do
    case "$t" in http://* | https://* | mailto:*) continue ;; esac
    file=${t%%#*} anchor=
    [[ $t == *'#'* ]] && anchor=${t#*#}
    target=$page
    if [ -n "$file" ]; then
      target=$(realpath -m --relative-to=. "$dir/$file")
      [ -e "$target" ] || { fail "$page links to $t: no $target"; continue; }
      [[ $target == ../* ]] && fail "$page links to $t, outside the tree"
    fi
    if [ -n "$anchor" ]; then
      [[ $target == *.md ]] || { fail "$page links to $t: an anchor in a file that is no page"; continue; }
      anchors "$target" | grep -q -x -F -e "$anchor" || fail "$page links to $t: $target has no heading for #$anchor"
    fi
  done < <(targets "$page")
  # The measured tables' markers: each BEGIN once, followed by its END.
  while IFS= read -r name; do
    [ "$(grep -c -x -F "<!-- BEGIN $name -->" "$page")" -eq 1 ] &&
      [ "$(grep -c -x -F "<!-- END $name -->" "$page")" -eq 1 ] &&
      bash bench/docs_table.sh --check "$page" "$name" 2>/dev/null ||
      fail "$page: the markers of the table '$name' are not one BEGIN and one END after it"
  done < <(sed -n 's/^<!-- \(BEGIN\|END\) \(.*\) -->$/\2/p' "$page" | sort -u)
done

[ "$failures" -eq 0 ] || { echo "$failures broken link(s) or marker(s)" >&2; exit 1; }
echo "docs links: every link of ${#pages[@]} pages leads somewhere"
