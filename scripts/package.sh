#!/usr/bin/env bash
# Installs what the build needs, builds a Release into build-release/ and
# makes the Debian package there (cpack -G DEB); prints the package's path.
# Install it with: sudo apt install ./build-release/ladlewix_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DLW_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
(cd build-release && cpack -G DEB >/dev/null)
ls "$(pwd)"/build-release/ladlewix_*.deb
