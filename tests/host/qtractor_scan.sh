#!/usr/bin/env bash
# qtractor's plug-in scanner lists the plug-in with its name, pins or ports,
# parameters and state support (EXT): the VST 2.x module with its unique ID,
# the CLAP plug-in with its editor (GUI). Usage: qtractor_scan.sh PLUGIN [clap]
set -euo pipefail
plugin=$1
format=${2:-vst}
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
[ -x "$scanner" ] || { echo "missing $scanner (package qtractor)"; exit 1; }

if [ "$format" = clap ]; then
  kind=CLAP file=tovera.clap flags_wanted="GUI EXT"
else
  kind=VST file=tovera.so flags_wanted=EXT
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$plugin" "$work/$file"

# One request per line on standard input, one line per plug-in found on standard output:
# KIND|name|audio ins:outs|MIDI ins:outs|params ins:outs|flags|file|index|unique ID
line=$(echo "$kind:$work/$file" | HOME="$work" QT_QPA_PLATFORM=offscreen timeout 60 \
       "$scanner" 2>/dev/null | grep "^$kind|" | head -n 1)
echo "scanner: $line"
IFS='|' read -r found name audio midi params flags path index id <<<"$line"

status=0
check() {  # what, actual, expected
  [ "$2" = "$3" ] || { echo "$1: got '$2', expected '$3'"; status=1; }
}
check kind "$found" "$kind"
check name "$name" "Quenz toVera"
check "audio pins" "$audio" "2:2"
check "MIDI pins" "$midi" "0:0"
check parameters "$params" "3:0"
check file "$path" "$work/$file"
[ "$kind" = VST ] && check "unique ID" "$id" "0x54767231"
for flag in $flags_wanted; do
  case ",$flags," in
    *,$flag,*) ;;
    *) echo "flags '$flags' lack $flag"; status=1 ;;
  esac
done
exit $status
