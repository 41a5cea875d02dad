#!/usr/bin/env bash
# Ardour 7's VST 3 scanner lists the bundle with its identity, category and buses.
# Usage: ardour_vst3_scan.sh BUNDLE
set -euo pipefail
bundle=$1
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || { echo "missing $scanner (package ardour)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/vst3"
cp -r "$bundle" "$work/vst3/toVera.vst3"

HOME="$work/home" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 \
  "$scanner" -f "$work/vst3/toVera.vst3"
cache=$(find "$work/home" -name '*.v3i' | head -n 1)
[ -n "$cache" ] || { echo "the scanner wrote no cache entry"; exit 1; }
cat "$cache"

status=0
for expected in 'name="Quenz toVera"' 'vendor="Quenz digital signal processing"' \
                'category="Fx|Filter"' 'version="1.1.0"' \
                "module=\"$work/vst3/toVera.vst3/Contents/x86_64-linux/toVera.so\"" \
                'n_inputs="2"' 'n_outputs="2"' 'n_midi_inputs="0"'; do
  grep -qF "$expected" "$cache" || { echo "missing in the scan: $expected"; status=1; }
done
exit $status
