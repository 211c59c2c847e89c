#!/usr/bin/env bash
# Builds the test configuration (Debug, AddressSanitizer + UndefinedBehaviorSanitizer) and
# runs the whole test suite headless. Warnings in our own code fail the build.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TALLOWMERE_TEST_BUILD:-build-test}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTALLOWMERE_SANITIZE=ON -DTALLOWMERE_BUILD_BENCH=OFF \
      -DTALLOWMERE_WERROR=ON >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure --no-tests=error -j2
