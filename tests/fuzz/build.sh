#!/usr/bin/env bash
# Builds the module fuzzer (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and its seed corpus into BUILD (default build/fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-$root/build/fuzz}
mkdir -p "$out/corpus" "$out/obj"
common=(-std=c++17 -g -O2 -fno-omit-frame-pointer -ffp-contract=off -fsanitize=address,undefined
        -fno-sanitize-recover=undefined -I"$root")
objects=()
for f in "$root"/music/*.cpp "$root/platform/headless/headless_audio.cpp" "$root/tests/fuzz/fuzz_module.cpp"; do
  name=$(basename "$f" .cpp)
  [ "$name" = music ] && continue  # the shell's entry points need the embedded asset
  coverage=(-fsanitize=fuzzer-no-link)
  # The mixer's per-frame loops and the loader's per-byte loops gain little from
  # comparison tracing and would spend most of each run in it (the seeds and the
  # memcmp hook already give the fuzzer the signature and valid headers).
  case $name in mixer|update_voice|loader) coverage+=(-fno-sanitize-coverage=trace-cmp) ;; esac
  clang++ "${common[@]}" "${coverage[@]}" -c "$f" -o "$out/obj/$name.o"
  objects+=("$out/obj/$name.o")
done
clang++ "${common[@]}" -fsanitize=fuzzer "${objects[@]}" -o "$out/fuzz_module" -lpthread
g++ -std=c++17 -O1 -I"$root" "$root/tests/fuzz/make_seeds.cpp" -o "$out/make_seeds"
"$out/make_seeds" "$out/corpus"
cp "$root/assets/music.xm" "$out/corpus/embedded.xm" 2>/dev/null || true
cp "$root"/tests/music/fuzz_regressions/* "$out/corpus/" 2>/dev/null || true
echo "built $out/fuzz_module"
