#!/usr/bin/env bash
# Builds the libFuzzer harness with clang into build-fuzz/ and fuzzes whole
# conversion runs for the given number of seconds (default 20 minutes).
# The growing corpus and any crash inputs go to a folder outside the
# repository: $LW_FUZZ_CORPUS, default /tmp/ladlewix-fuzz-corpus.
# $LW_FUZZ_FORKS worker processes (default 4).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1200}
corpus=${LW_FUZZ_CORPUS:-/tmp/ladlewix-fuzz-corpus}
forks=${LW_FUZZ_FORKS:-4}
scripts/setup.sh
cmake -S . -B build-fuzz -DLW_FUZZ=ON -DLW_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target convert_fuzz
mkdir -p "$corpus/queue" "$corpus/artifacts"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The temporary folders of the runs stay under the corpus folder.
export TMPDIR="$corpus"
cd "$corpus"
exec "$OLDPWD/build-fuzz/fuzz/convert_fuzz" -fork="$forks" -ignore_crashes=1 \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$corpus/artifacts/" "$corpus/queue" "$OLDPWD/tests/data/fuzz-seeds"
