#!/usr/bin/env bash
# Builds the libFuzzer harness with clang into build-fuzz/ and fuzzes whole
# conversion runs for the given number of seconds (default 20 minutes) in the
# given number of worker processes (default $LW_FUZZ_FORKS, else 4), with
# leak checking on. The growing corpus and any crash inputs go to a folder
# outside the repository: $LW_FUZZ_CORPUS, default /tmp/ladlewix-fuzz-corpus.
# At the end it prints the last statistics line (runs, coverage, and
# oom/timeout/crash counts) and the number of crash, hang and leak inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-1200}
forks=${2:-${LW_FUZZ_FORKS:-4}}
corpus=${LW_FUZZ_CORPUS:-/tmp/ladlewix-fuzz-corpus}
scripts/setup.sh
cmake -S . -B build-fuzz -DLW_FUZZ=ON -DLW_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz -j"${LW_BUILD_JOBS:-$(nproc)}" --target convert_fuzz
mkdir -p "$corpus/queue" "$corpus/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The temporary folders of the runs stay under the corpus folder.
export TMPDIR="$corpus"
top=$(pwd)
cd "$corpus"
status=0
"$top/build-fuzz/fuzz/convert_fuzz" -fork="$forks" -ignore_crashes=1 -ignore_timeouts=1 \
  -ignore_ooms=1 -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$corpus/artifacts/" "$corpus/queue" "$top/tests/data/fuzz-seeds" \
  2>"$corpus/fuzz.log" || status=$?
grep -E '^#[0-9]+:' "$corpus/fuzz.log" | tail -n 1 || true
echo "inputs that crashed, hung, leaked or ran out of memory: $(find "$corpus/artifacts" -type f | wc -l)"
exit "$status"
