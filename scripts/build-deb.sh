#!/usr/bin/env bash
# Builds the program (Release, without tests and benchmarks) and makes its Debian package,
# tallowmere_<version>_<arch>.deb in the build folder. Install it with
#   sudo apt install ./build-deb/tallowmere_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${TALLOWMERE_DEB_BUILD:-build-deb}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTALLOWMERE_BUILD_TESTS=OFF \
      -DTALLOWMERE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j2
rm -f "$build"/tallowmere_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/tallowmere_*.deb)
dpkg-deb --info "$package" | sed -n 's/^ \(Package\|Version\|Depends\):/\1:/p'
echo "$package"
