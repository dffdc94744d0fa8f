#!/usr/bin/env bash
# Builds the module fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# through CMake into BUILD (default build/fuzz) and runs it at low priority for RUNS
# executions (default 10 million). A crash is written to tests/music/fuzz_regressions/,
# which test_music replays.
# Usage: tests/fuzz/run.sh [RUNS] [BUILD]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$root/build/fuzz}
runs=${1:-10000000}
cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DISOLINE_SANITIZE=address -DISOLINE_FUZZ=ON >/dev/null
nice cmake --build "$out" --target fuzz_module fuzz_corpus -- --no-print-directory
mkdir -p "$root/tests/music/fuzz_regressions"
cd "$out"
exec nice -n 19 ./fuzz_module -runs="$runs" -max_len=65536 -rss_limit_mb=2048 -timeout=60 \
  -print_final_stats=1 -artifact_prefix="$root/tests/music/fuzz_regressions/" corpus
