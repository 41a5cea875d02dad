#!/usr/bin/env bash
# A real host plays audio through the module: Ardour 7's headless Lua session
# (dummy backend) puts white noise through the plug-in on a bus, loads a
# factory program, exports, saves (the bank chunk goes into the session
# file), reloads and exports again. Both exports must show the program's
# filter, and the reloaded instance must hand back the chunk that was saved.
# Usage: ardour_session.sh MODULE
set -euo pipefail
module=$1
here=$(cd "$(dirname "$0")" && pwd)
scanner=/usr/lib/ardour7/ardour-vst-scanner
# The system Python, which has the Debian numpy (a PATH may put another first).
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/ardour_common.sh"
mkdir -p "$work/vst"
cp "$module" "$work/vst/tovera.so"

# Ardour finds a Linux VST only through its scan cache, and trusts the cache
# only when the module is strictly older than it.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$work/vst/tovera.so" >/dev/null
touch -d '1 hour ago' "$work/vst/tovera.so"

export LXVST_PATH="$work/vst"
export TOVERA_PROGRAM="800 Hz L 1 kHz R"
left_hz=800 right_hz=1000 order=4 program=2

chunk_of() {  # session file: the plug-in's chunk, base64, and its program
  "$python" - "$1" <<'PY'
import sys, xml.etree.ElementTree as ET
chunks = [c for c in ET.parse(sys.argv[1]).iter("chunk")]
if len(chunks) != 1:
    sys.exit(f"expected one plug-in chunk, found {len(chunks)}")
print(chunks[0].get("program"), "".join(chunks[0].text.split()))
PY
}

run_ardour session_save.lua "$work/first" "$work/session"
echo "first export:"
"$python" "$here/measure_highpass.py" "$work/first/filtered.wav" $left_hz $right_hz $order

read -r saved_program saved_chunk < <(chunk_of "$work/session/tovera.ardour")
"$python" - "$saved_chunk" $program <<'PY'
import base64, struct, sys
data = base64.b64decode(sys.argv[1])
values = struct.unpack("<i12f", data) if len(data) == 52 else None
if values is None or values[0] != 1:
    sys.exit(f"saved chunk is not a version-1 bank of 52 bytes: {data!r}")
p = int(sys.argv[2])
print("saved bank:", values[1:])
if values[1 + 3 * p:4 + 3 * p] != (800.0, 1000.0, 4.0):
    sys.exit("the bank does not hold the loaded program's values")
PY
[ "$saved_program" = "$program" ] || { echo "saved program $saved_program, expected $program"; exit 1; }

run_ardour session_reload.lua "$work/second" "$work/session/reloaded.ardour"
echo "export after reloading:"
"$python" "$here/measure_highpass.py" "$work/second/filtered.wav" $left_hz $right_hz $order

read -r reloaded_program reloaded_chunk < <(chunk_of "$work/session/reloaded.ardour")
if [ "$reloaded_chunk" != "$saved_chunk" ] || [ "$reloaded_program" != "$saved_program" ]; then
  echo "the reloaded instance hands back another chunk:"
  echo "  saved    $saved_program $saved_chunk"
  echo "  reloaded $reloaded_program $reloaded_chunk"
  exit 1
fi
echo "chunk after reloading equals the saved one (program $saved_program)"
