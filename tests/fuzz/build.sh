#!/usr/bin/env bash
# Builds the module fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and its seed corpus into BUILD (default build/fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/fuzz}
mkdir -p "$out/corpus"
sources=()
for f in "$root"/music/*.cpp; do
  [ "$(basename "$f")" = music.cpp ] || sources+=("$f")  # the shell's entry points need the embedded asset
done
clang++ -std=c++17 -g -O2 -fno-omit-frame-pointer -ffp-contract=off \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root" "${sources[@]}" "$root/platform/headless/headless_audio.cpp" \
  "$root/tests/fuzz/fuzz_module.cpp" -o "$out/fuzz_module" -lpthread
g++ -std=c++17 -O1 -I"$root" "$root/tests/fuzz/make_seeds.cpp" -o "$out/make_seeds"
"$out/make_seeds" "$out/corpus"
cp "$root/assets/music.xm" "$out/corpus/embedded.xm" 2>/dev/null || true
cp "$root"/tests/music/fuzz_regressions/* "$out/corpus/" 2>/dev/null || true
echo "built $out/fuzz_module"
