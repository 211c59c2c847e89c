#!/usr/bin/env bash
# The browser test: publishes a small blog in the html5 layout and checks every page in
# chromium with axe-core and with the Nu HTML checker (check-site.mjs); a classic-layout blog
# must fail the same check, so the check is known to see faults.
#   run.sh CLI SOURCE_DIR BUILD_APP_DIR WORK_DIR
# Exits 77 (skipped) when chromium, Java or the npm packages (scripts/install-deps.sh) are missing.
set -euo pipefail
cli=$1 source=$2 shipped=$3 work=$4
here=$(cd "$(dirname "$0")" && pwd)
for tool in node java; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/bin/chromium ] || { echo "skipped: /usr/bin/chromium is not installed"; exit 77; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "skipped: run scripts/install-deps.sh for the npm packages"; exit 77; }

site=https://blog.example.org/harbour/
mkdir -p "$work"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
# The companion's settings live in a home of its own.
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data

bash "$here/make-blog.sh" "$cli" "$source" "$shipped" "$work/html5" "$site" html5
node "$here/check-site.mjs" "$work/html5/published" "$site" ${SCREENSHOTS:+"$SCREENSHOTS"}

bash "$here/make-blog.sh" "$cli" "$source" "$shipped" "$work/classic" "$site" classic
if node "$here/check-site.mjs" "$work/classic/published" "$site" >"$work/classic.log" 2>&1 \
   || ! grep -q ': Nu: ' "$work/classic.log" || ! grep -q ': axe ' "$work/classic.log"; then
  echo "The classic layout's known faults went unseen:"
  cat "$work/classic.log"
  exit 1
fi
echo "The classic layout fails the check, as expected ($(grep -c . "$work/classic.log") lines)"
