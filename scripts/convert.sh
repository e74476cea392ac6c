#!/usr/bin/env bash
# Installs what is missing, builds the batch converter and runs it with the
# given arguments: scripts/convert.sh [options] INPUT OUTPUT
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" >&2
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLW_TESTS=OFF >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target ladlewix-convert >/dev/null
exec "$top/build/bin/ladlewix-convert" "$@"
