#!/usr/bin/env bash
# Render speed of xm2wav beside xmp (linear interpolation) and openmpt123
# (2-tap filter), on the same real XM modules from a Debian package, in one run.
# Each program renders each whole module to a WAV in memory-backed storage; the
# table shows the best CPU time (user + system) of five runs and x real time, and
# a last row the whole set, with xmp's time over xm2wav's.
# Usage: bench/music/compare.sh [BUILD] [EARLIER_XM2WAV]   (default build)
# With an earlier xm2wav binary (say, one built from the commit before a change)
# its times stand in an extra column, measured in the same run.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
modules=$build/bench-modules
xm2wav=$build/tools/xm2wav/xm2wav
earlier=${2:-}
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

# Best user + system seconds of five runs of a command.
cpu() { /usr/bin/python3 "$root/bench/music/cpu_seconds.py" 5 "$@"; }
# Each timed run writes the same file again: an xm2wav that refuses an existing output asks --overwrite.
overwrite() { "$1" --help | grep -q -- --overwrite && echo --overwrite; }

printf "| module | length s | xm2wav s |%s xmp s | openmpt123 s | xm2wav x real time | xmp / xm2wav | fastest peer / xm2wav |\n" \
  "${earlier:+ earlier xm2wav s |}"
printf "|---|---|---|%s---|---|---|---|---|\n" "${earlier:+---|}"
rows=$out/rows
: >"$rows"
for m in "$modules"/*.xm; do
  name=$(basename "$m")
  "$xm2wav" "$m" "$out/ours.wav" $(overwrite "$xm2wav")
  length=$(soxi -D "$out/ours.wav")
  ours=$(cpu "$xm2wav" "$m" "$out/ours.wav" $(overwrite "$xm2wav"))
  before=-1
  [ -n "$earlier" ] && before=$(cpu "$earlier" "$m" "$out/earlier.wav" $(overwrite "$earlier"))
  xmp_t=$(cpu xmp -q -i linear -f 44100 -o "$out/xmp.wav" "$m")
  cp "$m" "$out/peer.xm"
  mpt_t=$(cpu openmpt123 --render --samplerate 44100 --filter 2 --no-float --force --output-type wav -q "$out/peer.xm")
  echo "$name $length $ours $before $xmp_t $mpt_t" >>"$rows"
done
awk '
  function row(n, l, o, b, x, p) {
    printf "| %s | %.1f | %.3f |", n, l, o
    if (b >= 0) printf " %.3f |", b
    f = x < p ? x : p
    printf " %.3f | %.3f | %.0f | %.2f | %.2f |\n", x, p, (o > 0 ? l / o : 0), (o > 0 ? x / o : 0), (o > 0 ? f / o : 0)
  }
  { row($1, $2, $3, $4, $5, $6); l += $2; o += $3; b += $4; x += $5; p += $6 }
  END { row("all " NR, l, o, (b >= 0 ? b : -1), x, p) }' "$rows"
