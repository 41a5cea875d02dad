#!/usr/bin/env bash
# The LV2 bundle in a real host, as ardour_session.sh does it for the VST 2.x
# module: Ardour 7's headless Lua session loads the plug-in by URI, applies
# a factory preset, exports, saves (the control ports' values go into the
# session file), reloads and exports again. Both exports must show the
# preset's filter, and the reloaded session must hold the saved port values.
# Usage: ardour_lv2_session.sh BUNDLE
set -euo pipefail
bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/ardour_common.sh"
mkdir -p "$work/lv2"
cp -r "$bundle" "$work/lv2/"

export LV2_PATH="$work/lv2"
export TOVERA_PLUGIN_TYPE=LV2
export TOVERA_PLUGIN_ID=urn:quenz:tovera
export TOVERA_PROGRAM="800 Hz L 1 kHz R"
left_hz=800 right_hz=1000 order=4

ports_of() {  # session file: the plug-in's control port values, symbol=value
  "$python" - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
values = {}
for processor in ET.parse(sys.argv[1]).iter("Processor"):
    for lv2 in processor.iter("lv2"):
        for port in lv2.iter("Port"):
            values[port.get("symbol")] = float(port.get("value"))
if not values:
    sys.exit("no LV2 port values in the session")
print(" ".join(f"{k}={values[k]:g}" for k in sorted(values)))
PY
}

run_ardour session_save.lua "$work/first" "$work/session"
echo "first export:"
"$python" "$here/measure_highpass.py" "$work/first/filtered.wav" $left_hz $right_hz $order

saved=$(ports_of "$work/session/tovera.ardour")
echo "saved ports: $saved"
[ "$saved" = "left_cutoff=800 right_cutoff=1000 slope=24" ] ||
  { echo "the session does not hold the preset's values"; exit 1; }

run_ardour session_reload.lua "$work/second" "$work/session/reloaded.ardour"
echo "export after reloading:"
"$python" "$here/measure_highpass.py" "$work/second/filtered.wav" $left_hz $right_hz $order

reloaded=$(ports_of "$work/session/reloaded.ardour")
[ "$reloaded" = "$saved" ] || { echo "reloaded ports: $reloaded, saved: $saved"; exit 1; }
echo "port values after reloading equal the saved ones"
