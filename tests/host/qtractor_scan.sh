#!/usr/bin/env bash
# qtractor's plug-in scanner lists the module with its name, pins, chunk
# support (EXT) and unique ID. Usage: qtractor_scan.sh MODULE
set -euo pipefail
module=$1
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || { echo "missing $scanner (package qtractor)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$module" "$work/tovera.so"

# One request per line on standard input, one line per plug-in found on standard output:
# VST|name|audio ins:outs|MIDI ins:outs|params ins:outs|flags|file|index|unique ID
line=$(echo "VST:$work/tovera.so" | HOME="$work" QT_QPA_PLATFORM=offscreen timeout 60 \
       "$scanner" 2>/dev/null | grep '^VST|' | head -n 1)
echo "scanner: $line"
IFS='|' read -r kind name audio midi params flags file index id <<<"$line"

status=0
check() {  # what, actual, expected
  [ "$2" = "$3" ] || { echo "$1: got '$2', expected '$3'"; status=1; }
}
check kind "$kind" VST
check name "$name" "Quenz toVera"
check "audio pins" "$audio" "2:2"
check "MIDI pins" "$midi" "0:0"
check parameters "$params" "3:0"
check "unique ID" "$id" "0x54767231"
case ",$flags," in
  *,EXT,*) ;;
  *) echo "flags '$flags' lack EXT (program chunks)"; status=1 ;;
esac
exit $status
