#!/usr/bin/env bash
# Checks that every C++ source follows .clang-format; lists the files that do not and fails.
# Fix them with: clang-format -i <file>
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format is missing (scripts/install-deps.sh)" >&2
  exit 2
fi

mapfile -d '' files < <(find src tests bench fuzz cmake -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
# One clang-format run over all of them; its messages start with the file's name.
output=$("$clang_format" --dry-run --Werror "${files[@]}" 2>&1) && status=0 || status=$?
mapfile -t unformatted < <(sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$output" | sort -u)
if [ "$status" -ne 0 ] && [ ${#unformatted[@]} -eq 0 ]; then
  echo "check-format: $clang_format failed:" >&2
  echo "$output" >&2
  exit 1
fi
if [ ${#unformatted[@]} -ne 0 ]; then
  echo "check-format: ${#unformatted[@]} of ${#files[@]} files differ from .clang-format:" >&2
  printf '  %s\n' "${unformatted[@]}" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files follow .clang-format"
