#!/bin/sh
# Runs the feed validator of the command-line companion over every feed under a folder.
# Prints crashes and hangs, how many feeds pass the marker checks, and the most frequent
# RSS 2.0 conformance findings (quoted values and numbers folded together).
# Usage: scripts/check-validator-corpus.sh CLI FOLDER [TOP]
set -u
cli=$1
folder=$2
top=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/findings"

total=0; passed=0; failed=0; crashed=0; clean=0
for feed in $(find "$folder" -name '*.xml' -o -name '*.rss' | sort); do
    total=$((total + 1))
    timeout 60 "$cli" validate "$feed" >"$work/out" 2>"$work/err"
    status=$?
    case $status in
    0) passed=$((passed + 1)) ;;
    1) failed=$((failed + 1)) ;;
    *) crashed=$((crashed + 1)); echo "CRASH OR HANG ($status): $feed"; continue ;;
    esac
    if [ -s "$work/err" ]; then
        echo "refused: $feed: $(head -c 200 "$work/err")"
    fi
    grep -q '^conformance: ' "$work/out" || clean=$((clean + 1))
    grep '^conformance: ' "$work/out" \
        | sed -e 's/^conformance: [0-9]*:[0-9]*: //' -e 's/"[^"]*"/"…"/g' -e 's/[0-9][0-9]*/N/g' \
        | sort -u >>"$work/findings"
done
echo "feeds: $total, pass the marker checks: $passed, fail them: $failed, crashed or hung: $crashed"
echo "without any conformance finding: $clean"
echo "most frequent conformance findings (number of feeds):"
sort "$work/findings" | uniq -c | sort -rn | head -n "$top"
