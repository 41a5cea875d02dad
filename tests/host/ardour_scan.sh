#!/usr/bin/env bash
# Ardour 7's VST scanner lists the module with its identity and pins.
# Usage: ardour_scan.sh MODULE
set -euo pipefail
module=$1
scanner=/usr/lib/ardour7/ardour-vst-scanner
[ -x "$scanner" ] || { echo "missing $scanner (package ardour)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/vst"
cp "$module" "$work/vst/tovera.so"

HOME="$work/home" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 \
  "$scanner" -f "$work/vst/tovera.so"
cache=$(find "$work/home" -name '*.v2i' | head -n 1)
[ -n "$cache" ] || { echo "the scanner wrote no cache entry"; exit 1; }
cat "$cache"

status=0
for expected in 'id="1417048625"' 'name="Quenz toVera"' \
                'creator="Quenz digital signal processing"' 'category="Effect"' \
                'n_inputs="2"' 'n_outputs="2"' 'can_process_replace="1"'; do
  grep -qF "$expected" "$cache" || { echo "missing in the scan: $expected"; status=1; }
done
exit $status
