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
command -v ardour7-lua >/dev/null || { echo "missing ardour7-lua (package ardour)"; exit 1; }
# The system Python, which has the Debian numpy (a PATH may put another first).
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME/.config/ardour7/export" "$work/vst"
cp "$here"/export/* "$HOME/.config/ardour7/export/"
cp "$module" "$work/vst/tovera.so"

# Ardour finds a Linux VST only through its scan cache, and trusts the cache
# only when the module is strictly older than it.
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 "$scanner" -f "$work/vst/tovera.so" >/dev/null
touch -d '1 hour ago' "$work/vst/tovera.so"

export TOVERA_LUA_DIR="$here"
export LXVST_PATH="$work/vst"
export TOVERA_SESSION_DIR="$work/session"
export TOVERA_EXPORT_PRESET=0b9d2f4e-7c31-4a8b-b5e2-3d6f1a9c8e70
export TOVERA_PROGRAM="800 Hz L 1 kHz R"
export TOVERA_SECONDS=16
left_hz=800 right_hz=1000 order=4 program=2

# Ardour 7.3's headless export corrupts its own heap now and then, also with
# no plug-in at all (seen in about one run in four): a run that Ardour ends
# with a signal is repeated; a script error or a failed check is not.
run_ardour() {  # script, export dir, files a failed attempt leaves
  local script=$1 out=$2 attempt status
  for attempt in 1 2 3 4 5 6 7 8; do
    rm -rf "$out"
    set +e
    TOVERA_EXPORT_DIR="$out" timeout 300 ardour7-lua "$here/$script" >"$work/ardour.log" 2>&1
    status=$?
    set -e
    [ $status -eq 0 ] && return 0
    if [ $status -lt 128 ] || [ $status -eq 124 ]; then
      cat "$work/ardour.log"; echo "ardour7-lua $script failed ($status)"; return 1
    fi
    echo "Ardour ended with signal $((status - 128)) in attempt $attempt of $script; again"
    shift 2
    rm -rf "$@"
    set -- "$script" "$out" "$@"
  done
  cat "$work/ardour.log"; echo "Ardour crashed in every attempt"; return 1
}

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
