#!/usr/bin/env bash
# Runs the module fuzzer at low priority for RUNS executions (default 10 million).
# A crash is written to tests/music/fuzz_regressions/, which test_music replays.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${2:-$root/build/fuzz}
runs=${1:-10000000}
[ -x "$out/fuzz_module" ] || "$root/tests/fuzz/build.sh" "$out"
mkdir -p "$root/tests/music/fuzz_regressions"
cd "$out"
exec nice -n 19 ./fuzz_module -runs="$runs" -max_len=65536 -rss_limit_mb=2048 -timeout=60 \
  -print_final_stats=1 -artifact_prefix="$root/tests/music/fuzz_regressions/" corpus
