#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz/fuzz_*.cpp) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, fills each with starting inputs from the test fixtures and the shared corpus, and runs
# each for SECONDS seconds.
#
# Usage: scripts/run-fuzzers.sh SECONDS [HARNESS...]
#   HARNESS: rds rss_import opml validator blog_html blog_clean protected_text (default: all of them)
#   FUZZ_JOBS=N   harnesses run side by side (default 1)
#   FUZZ_BUILD=DIR  build folder (default build-fuzz)
#
# Not part of the normal build; needs clang and its runtime libraries, installed by hand:
#   apt-get install -y --no-install-recommends clang libclang-rt-14-dev
#
# Limits per input: 2 s, 256 MB in one allocation. The whole process may hold 512 MB: the
# sanitizer's allocator keeps what it freed, so a long run's resident size climbs past 256 MB
# with some 35 MB live (seen with the HTML harness; each input alone stays under 80 MB).
# A finding is written as build-fuzz/findings/<harness>/crash-*
# (or leak-*, timeout-*, oom-*) and the harness's log is build-fuzz/logs/<harness>.log; the
# last lines of every log (executions, coverage) are printed at the end.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: scripts/run-fuzzers.sh SECONDS [HARNESS...]}
shift
harnesses=("$@")
[ ${#harnesses[@]} -eq 0 ] && harnesses=(rds rss_import opml validator blog_html blog_clean protected_text)
build=${FUZZ_BUILD:-build-fuzz}
jobs=${FUZZ_JOBS:-1}
root=$(pwd)
shared_corpus=${TALLOWMERE_SHARED_CORPUS:-$root/../shared/corpus}
[ -d "$shared_corpus" ] || shared_corpus=/work/shared/corpus

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTALLOWMERE_FUZZ=ON -DTALLOWMERE_BUILD_TESTS=OFF \
  -DTALLOWMERE_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build "$build" -j2 --target tallowmere-cli $(printf 'fuzz_%s ' "${harnesses[@]}") || exit 1

# A small quarantine: its freed blocks count towards the 256 MB limit otherwise.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:quarantine_size_mb=16
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 TZ=UTC

# Copies the files found under the given folders (names matching the patterns) into a corpus.
gather_inputs() {
  local target=$1 patterns=$2; shift 2
  mkdir -p "$target"
  for folder in "$@"; do
    [ -d "$folder" ] || continue
    find "$folder" -type f -size -1024k -regextype egrep -iregex ".*\.($patterns)" -print0 |
      while IFS= read -r -d '' file; do
        cp "$file" "$target/$(sha1sum "$file" | cut -c1-16)"
      done
  done
}

inputs=$build/inputs
rm -rf "$inputs"
gather_inputs "$inputs/rss_import" 'xml|rss|rdf' tests/data "$shared_corpus/rss"
gather_inputs "$inputs/validator" 'xml|rss|rdf' tests/data "$shared_corpus/rss"
gather_inputs "$inputs/opml" 'opml|xml' "$shared_corpus/opml" tests/data/import
gather_inputs "$inputs/blog_html" 'html|htm|tpl' appdata tests/data fuzz/inputs/blog_html
gather_inputs "$inputs/blog_clean" 'html|htm' tests/data fuzz/inputs/blog_html
# The feed-to-blog cleaning reads item descriptions: take them from the feeds at hand.
/usr/bin/python3 - "$inputs/blog_clean" tests/data "$shared_corpus/rss" <<'PYTHON'
import hashlib, os, sys, xml.etree.ElementTree as ET
target, folders = sys.argv[1], sys.argv[2:]
for folder in folders:
    for base, _, names in os.walk(folder):
        for name in names:
            if not name.lower().endswith((".xml", ".rss")):
                continue
            try:
                root = ET.parse(os.path.join(base, name)).getroot()
            except Exception:
                continue
            for element in root.iter():
                text = element.text or ""
                if element.tag.split("}")[-1] in ("description", "encoded") and "<" in text:
                    data = text.encode("utf-8")[:131072]
                    open(os.path.join(target, hashlib.sha1(data).hexdigest()[:16]), "wb").write(data)
PYTHON
gather_inputs "$inputs/protected_text" 'bin' fuzz/inputs/protected_text
gather_inputs "$inputs/rds" 'rds' tests/data fuzz/inputs/rds
# Channel documents made by importing a few feeds with the command-line companion.
rdswork=$(mktemp -d)
export TALLOWMERE_APP_DIR=$rdswork/app
mkdir -p "$rdswork/app/data"
"$build/bin/tallowmere-cli" new "$inputs/rds/new.rds" >/dev/null 2>&1
n=0
for feed in $(find tests/data "$shared_corpus/rss/feedparser" -name '*.xml' -size -8k 2>/dev/null | sort | head -40); do
  n=$((n + 1))
  cp "$feed" "$rdswork/feed$n.xml"
  "$build/bin/tallowmere-cli" import "$rdswork/feed$n.xml" >/dev/null 2>&1 &&
    cp "$rdswork/feed$n.rds" "$inputs/rds/feed$n.rds"
done
rm -rf "$rdswork"
unset TALLOWMERE_APP_DIR

run() {
  local name=$1
  local corpus=$build/corpus/$name findings=$build/findings/$name
  mkdir -p "$corpus" "$findings" "$build/logs"
  local dict=()
  [ -f "fuzz/fuzz_$name.dict" ] && dict=(-dict="fuzz/fuzz_$name.dict")
  "$build/fuzz/fuzz_$name" "$corpus" "$inputs/$name" "${dict[@]}" -max_total_time="$seconds" \
    -timeout=2 -rss_limit_mb=512 -malloc_limit_mb=256 -max_len=131072 -print_final_stats=1 \
    -artifact_prefix="$findings/" >"$build/logs/$name.log" 2>&1
  echo "$name: exit $?"
}

running=0
for name in "${harnesses[@]}"; do
  run "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for name in "${harnesses[@]}"; do
  log=$build/logs/$name.log
  echo "== $name"
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done [0-9]+ runs)' "$log"
  grep -E '^#[0-9]+ ' "$log" | tail -1
  if ls "$build/findings/$name"/* >/dev/null 2>&1; then
    echo "FINDINGS:"; ls "$build/findings/$name"
    status=1
  fi
done
exit $status
