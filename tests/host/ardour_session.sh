#!/usr/bin/env bash
# A real host plays audio through the module: Ardour 7's headless Lua session
# (dummy backend) puts white noise through the plug-in on a bus, loads a
# factory program, exports, saves (the bank chunk goes into the session
# file), reloads and exports again. Both exports must show the program's
# filter, and the reloaded instance must hand back the chunk that was saved.
# Usage: ardour_session.sh MODULE [vst3]  (the VST 2.x tovera.so, or with vst3
# the toVera.vst3 bundle, whose state Ardour keeps as a preset of two halves)
set -euo pipefail
module=$1
format=${2:-vst2}
here=$(cd "$(dirname "$0")" && pwd)
# The system Python, which has the Debian numpy (a PATH may put another first).
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$here/ardour_common.sh"

# Ardour finds a plug-in only through its scan cache, and trusts the cache
# only when the module is strictly older than it.
if [ "$format" = vst3 ]; then
  # A bundle in the user's VST 3 folder, one of Ardour's defaults.
  mkdir -p "$HOME/.vst3"
  cp -r "$module" "$HOME/.vst3/toVera.vst3"
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 /usr/lib/ardour7/ardour-vst3-scanner \
    -f "$HOME/.vst3/toVera.vst3" >/dev/null
  find "$HOME/.vst3" -exec touch -h -d '1 hour ago' {} +
  export TOVERA_PLUGIN_TYPE=VST3
else
  mkdir -p "$work/vst"
  cp "$module" "$work/vst/tovera.so"
  LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 /usr/lib/ardour7/ardour-vst-scanner \
    -f "$work/vst/tovera.so" >/dev/null
  touch -d '1 hour ago' "$work/vst/tovera.so"
  export LXVST_PATH="$work/vst"
  export TOVERA_PLUGIN_TYPE=LXVST
fi

export TOVERA_PROGRAM="800 Hz L 1 kHz R"
left_hz=800 right_hz=1000 order=4 program=2

chunk_of() {  # session file: the plug-in's bank chunk, base64, and its program
  "$python" - "$1" <<'PY'
import base64, struct, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
holders = [(p, c) for p in root.iter() for c in p if c.tag == "chunk"]
if len(holders) != 1:
    sys.exit(f"expected one plug-in chunk, found {len(holders)}")
parent, chunk = holders[0]
text = "".join(chunk.text.split())
program = chunk.get("program")
if program is None:
    # VST 3: a preset of the component's and the controller's state, and
    # the program as the last factory preset loaded.
    uri = parent.get("last-preset-uri", "")
    program = str(int(uri.rsplit(":", 1)[1])) if uri.startswith("VST3-P:") else "none"
    data = base64.b64decode(text)
    if data[:4] != b"VST3":
        sys.exit(f"the VST 3 state is no preset: {data[:8]!r}")
    at = struct.unpack_from("<q", data, 40)[0]  # after 'VST3', version, class id
    if data[at:at + 4] != b"List":
        sys.exit("the VST 3 state has no chunk list")
    halves = {}
    for i in range(struct.unpack_from("<i", data, at + 4)[0]):
        name, offset, size = struct.unpack_from("<4sqq", data, at + 8 + 20 * i)
        halves[name] = data[offset:offset + size]
    if b"Comp" not in halves or halves.get(b"Cont") != halves[b"Comp"]:
        sys.exit(f"the component's and the controller's state differ: {halves!r}")
    text = base64.b64encode(halves[b"Comp"]).decode()
print(program, text)
PY
}

run_ardour session_save.lua "$work/first" "$work/session"
echo "first export:"
"$python" "$here/measure_highpass.py" "$work/first/filtered.wav" $left_hz $right_hz $order

read -r saved_program saved_chunk < <(chunk_of "$work/session/tovera.ardour")
"$python" - "$saved_chunk" $program <<'PY'
import base64, struct, sys
data = base64.b64decode(sys.argv[1])
# The VST 2.x chunk is the bank; the VST 3 state adds the current program.
values = struct.unpack("<i12f", data[:52]) if len(data) in (52, 56) else None
if values is None or values[0] != 1:
    sys.exit(f"saved chunk does not start with a version-1 bank of 52 bytes: {data!r}")
p = int(sys.argv[2])
print("saved bank:", values[1:])
if values[1 + 3 * p:4 + 3 * p] != (800.0, 1000.0, 4.0):
    sys.exit("the bank does not hold the loaded program's values")
if len(data) == 56 and struct.unpack_from("<i", data, 52)[0] != p:
    sys.exit(f"the state's current program is {struct.unpack_from('<i', data, 52)[0]}, not {p}")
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
