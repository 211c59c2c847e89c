#!/usr/bin/env bash
# Refreshes the translation sources from the code: one .ts file per part of the program and
# language, translations/<part>_<lang>.ts, taken from src/gui/<part> (the shell also from
# src/app). "core" holds the core's messages that the windows show (src/core without the
# command-line companion, which loads no translations).
# Then translate the new entries with Qt Linguist (`linguist translations/<file>.ts`).
set -euo pipefail
cd "$(dirname "$0")/.."
lupdate=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
for ts in translations/*_*.ts; do
  part=$(basename "$ts" .ts)
  part=${part%_*}
  case "$part" in
    shell) sources=(src/gui/shell src/app) ;;
    core) mapfile -t sources < <(find src/core -mindepth 1 -maxdepth 1 -type d ! -name cli | sort) ;;
    *) sources=("src/gui/$part") ;;
  esac
  # -I src: the headers are found, so a class that declares another class's translation context
  # (Q_DECLARE_TR_FUNCTIONS) gets that context, as tr() does at run time.
  "$lupdate" -I src -silent -locations none -no-obsolete "${sources[@]}" -ts "$ts"
done
