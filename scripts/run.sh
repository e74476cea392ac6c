#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target ladlewix
exec build/bin/ladlewix "$@"
