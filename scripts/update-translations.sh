#!/usr/bin/env bash
# Refreshes the translation sources from the code: one .ts file per part of the program and
# language, translations/<part>_<lang>.ts, taken from src/gui/<part> (the shell also from src/app).
# Then translate the new entries with Qt Linguist (`linguist translations/<file>.ts`).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for ts in translations/*_*.ts; do
  part=$(basename "$ts" .ts)
  part=${part%_*}
  sources=("src/gui/$part")
  [ "$part" = shell ] && sources+=(src/app)
  "$lupdate" -silent -locations none -no-obsolete "${sources[@]}" -ts "$ts"
done
