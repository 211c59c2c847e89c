#!/bin/sh
# Imports every feed under a folder with the command-line companion, saves each document
# again with the RSS writer and checks the written feed with xmllint. Prints the counts.
# Usage: scripts/check-import-corpus.sh CLI FOLDER
set -u
cli=$1
folder=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TALLOWMERE_APP_DIR="$work/app"
mkdir -p "$work/app/data"

total=0; imported=0; refused=0; crashed=0; resaved=0; wellformed=0; withchannel=0
for feed in $(find "$folder" -name '*.xml' -o -name '*.rss' | sort); do
    total=$((total + 1))
    grep -qi '<channel' "$feed" && withchannel=$((withchannel + 1))
    copy="$work/feed$total.xml"
    cp "$feed" "$copy"
    timeout 60 "$cli" import "$copy" >"$work/out" 2>"$work/err"
    status=$?
    if [ $status -gt 1 ]; then
        crashed=$((crashed + 1)); echo "CRASH ($status): $feed"; continue
    fi
    if [ $status -ne 0 ]; then
        refused=$((refused + 1)); echo "refused: $feed: $(head -c 200 "$work/err")"; continue
    fi
    imported=$((imported + 1))
    if timeout 60 "$cli" save "$work/feed$total.rds" "$work/saved$total" >/dev/null 2>"$work/err"; then
        resaved=$((resaved + 1))
        if xmllint --noout "$work/saved$total.xml" 2>"$work/lint"; then
            wellformed=$((wellformed + 1))
        else
            echo "not well-formed after saving: $feed: $(head -c 300 "$work/lint")"
        fi
    else
        echo "cannot save: $feed: $(head -c 200 "$work/err")"
    fi
    rm -f "$work"/saved$total.* "$work"/feed$total.*
done
echo "feeds: $total, with a channel: $withchannel, imported: $imported, refused: $refused, crashed or hung: $crashed"
echo "saved again: $resaved, accepted by xmllint: $wellformed"
