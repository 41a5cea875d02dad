#!/usr/bin/env bash
# qtractor's plug-in scanner lists the CLAP plug-in with its name, ports,
# parameters, editor (GUI) and state (EXT). Usage: qtractor_clap_scan.sh PLUGIN
set -euo pipefail
plugin=$1
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || { echo "missing $scanner (package qtractor)"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$plugin" "$work/tovera.clap"

# One request per line on standard input, one line per plug-in found:
# CLAP|name|audio ins:outs|MIDI ins:outs|params ins:outs|flags|file|index|unique ID
line=$(echo "CLAP:$work/tovera.clap" | HOME="$work" QT_QPA_PLATFORM=offscreen timeout 60 \
       "$scanner" 2>/dev/null | grep '^CLAP|' | head -n 1)
echo "scanner: $line"
IFS='|' read -r kind name audio midi params flags file index id <<<"$line"

status=0
check() {  # what, actual, expected
  [ "$2" = "$3" ] || { echo "$1: got '$2', expected '$3'"; status=1; }
}
check kind "$kind" CLAP
check name "$name" "Quenz toVera"
check "audio ports" "$audio" "2:2"
check "MIDI ports" "$midi" "0:0"
check parameters "$params" "3:0"
check file "$file" "$work/tovera.clap"
for flag in GUI EXT; do
  case ",$flags," in
    *,$flag,*) ;;
    *) echo "flags '$flags' lack $flag"; status=1 ;;
  esac
done
exit $status
