#!/usr/bin/env bash
# Render speed of xm2wav beside xmp (linear interpolation) and openmpt123
# (2-tap filter), on the same real XM modules from a Debian package, in one run.
# Each program renders each whole module to a WAV in memory-backed storage; the
# table shows the best CPU time (user + system) of three runs and x real time.
# Usage: bench/music/compare.sh [BUILD]   (default build)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
modules=$build/bench-modules
xm2wav=$build/tools/xm2wav/xm2wav
[ -x "$xm2wav" ] || { echo "build xm2wav first (make -C $build xm2wav)"; exit 1; }
for tool in xmp openmpt123 sox; do
  command -v $tool >/dev/null || { echo "compare.sh needs $tool (scripts/install-deps)"; exit 1; }
done

# Real modules: powermanga-data ships three XM modules under the .zik extension.
if ! ls "$modules"/*.xm >/dev/null 2>&1; then
  mkdir -p "$modules/deb"
  (cd "$modules/deb" && apt-get download powermanga-data >/dev/null && dpkg-deb -x powermanga-data_*.deb x)
  for f in "$modules"/deb/x/usr/share/games/powermanga/sounds/*.zik; do
    cp "$f" "$modules/$(basename "$f" .zik).xm"
  done
  rm -rf "$modules/deb"
fi

out=$(mktemp -d /dev/shm/isoline-bench-XXXXXX)
trap 'rm -rf "$out"' EXIT

# Best user + system seconds of three runs of a command.
cpu() {
  local best=""
  for _ in 1 2 3; do
    local t
    /usr/bin/time -f "%U %S" -o "$out/time" "$@" >/dev/null 2>&1
    t=$(awk '{print $1 + $2}' "$out/time")
    if [ -z "$best" ] || awk "BEGIN{exit !($t < $best)}"; then best=$t; fi
  done
  echo "$best"
}

printf "| module | length s | xm2wav s | xmp s | openmpt123 s | xm2wav x real time | fastest peer / xm2wav |\n"
printf "|---|---|---|---|---|---|---|\n"
for m in "$modules"/*.xm; do
  name=$(basename "$m")
  "$xm2wav" "$m" "$out/ours.wav"
  length=$(soxi -D "$out/ours.wav")
  ours=$(cpu "$xm2wav" "$m" "$out/ours.wav")
  xmp_t=$(cpu xmp -q -i linear -f 44100 -o "$out/xmp.wav" "$m")
  cp "$m" "$out/peer.xm"
  mpt_t=$(cpu openmpt123 --render --samplerate 44100 --filter 2 --no-float --force --output-type wav -q "$out/peer.xm")
  awk -v n="$name" -v l="$length" -v o="$ours" -v x="$xmp_t" -v p="$mpt_t" 'BEGIN {
    f = x < p ? x : p;
    printf "| %s | %.1f | %.3f | %.3f | %.3f | %.0f | %.2f |\n", n, l, o, x, p, (o > 0 ? l / o : 0), (o > 0 ? f / o : 0) }'
done
