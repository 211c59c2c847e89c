#!/usr/bin/env bash
# Builds the program (Release) and starts it from the application folder it was built into.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWMERE_BUILD_TESTS=OFF >/dev/null
cmake --build build -j2
exec build/bin/tallowmere "$@"
