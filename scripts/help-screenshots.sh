#!/usr/bin/env bash
# Makes the help's pictures of the podcast windows from the program as it is now, under a real X
# server at the program's start size, in English and in German, into appdata/help/images/.
# Run after scripts/build-and-test.sh (it uses that build's test programs).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TALLOWMERE_TEST_BUILD:-build-test}
images=appdata/help/images
mkdir -p "$images"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() {
  env -u QT_QPA_PLATFORM TALLOWMERE_SCREENSHOT_DIR="$work" TALLOWMERE_SCREENSHOT_LANGUAGE="$1" \
      TALLOWMERE_APP_DIR="$PWD/$build/bin" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 TZ=UTC \
      ASAN_OPTIONS=detect_leaks=0 HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" \
      XDG_CACHE_HOME="$work/home/cache" XDG_DATA_HOME="$work/home/data" \
      xvfb-run -a -s "-screen 0 1280x800x24" "$build/tests/tst_podcastpublishwindow" stopThenPublishTheRest \
      >"$work/log-$1.txt" 2>&1 || true  # xvfb-run may fail to tidy its own folder; the pictures tell
}
shoot ""
shoot deu
for picture in podcast-page.png podcast-page-de.png publish-progress.png; do
  if [ ! -s "$work/$picture" ]; then
    echo "no $picture was made:" >&2
    cat "$work"/log-*.txt >&2
    exit 1
  fi
  cp "$work/$picture" "$images/$picture"
done
echo "pictures written to $images"
