#!/usr/bin/env bash
# Installs what the build needs, builds a Release into build-release/ and
# installs both programs with their desktop entry, icon, metainfo and manual
# pages under PREFIX: scripts/install.sh [PREFIX] (default /usr/local; sudo
# when PREFIX is not writable).
set -euo pipefail
cd "$(dirname "$0")/.."
prefix=${1:-/usr/local}
scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DLW_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" >/dev/null
sudo=""
mkdir -p "$prefix" 2>/dev/null || true
[ -w "$prefix" ] || sudo="sudo"
$sudo cmake --install build-release --prefix "$prefix"
