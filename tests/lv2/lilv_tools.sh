#!/usr/bin/env bash
# The bundle through Debian's LV2 tools: sord_validate checks its Turtle
# against the schemas of lv2-dev; lv2info lists the plug-in with its ports,
# scale points and presets; lv2apply filters files at several settings and
# rates, each bit for bit what tovera gives through the VST 2.x module.
# Usage: lilv_tools.sh BUNDLE TOVERA VST_MODULE
set -euo pipefail
bundle=$1 tovera=$2 module=$3
here=$(cd "$(dirname "$0")" && pwd)
for tool in sord_validate lv2info lv2apply; do
  command -v $tool >/dev/null || { echo "missing $tool (packages sordi, lilv-utils)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

# --- the Turtle against the LV2 schemas -------------------------------------
schemas=$(dpkg -L lv2-dev | grep -E '^/usr/lib/lv2/.*\.ttl$')
report=$(sord_validate $schemas "$bundle"/*.ttl 2>&1) || true
echo "$report" | tail -n 1
echo "$report" | grep -q '^Found 0 errors' || { echo "$report"; fail "sord_validate"; }
echo "$report" | grep -qi 'warning' && { echo "$report"; fail "sord_validate warnings"; }

# --- lv2info -----------------------------------------------------------------
mkdir -p "$work/lv2"
cp -r "$bundle" "$work/lv2/"
export LV2_PATH="$work/lv2:/usr/lib/lv2"
info=$(lv2info urn:quenz:tovera)
expect() {  # pattern (grep -E), what
  grep -Eq "$1" <<<"$info" || fail "lv2info lacks $2"
}
expect '^[[:space:]]*Name:[[:space:]]+Quenz toVera$' "the name"
expect '^[[:space:]]*Class:[[:space:]]+Highpass Filter Plugin$' "the class"
expect 'urn:quenz:tovera#ui' "the UI"
expect 'ui#X11UI' "the UI's type"
for preset in "4 kHz" "8 kHz" "800 Hz L 1 kHz R" "100 Hz Brickwall"; do
  expect "^[[:space:]]+$preset\$" "preset $preset"
done
for symbol in in_left in_right out_left out_right left_cutoff right_cutoff slope peak; do
  expect "Symbol:[[:space:]]+$symbol\$" "port $symbol"
done
for db in 6 12 18 24 36 48 72 96 144 192; do
  expect "^[[:space:]]+$db\.0 = \"$db dB/Oct\"\$" "the scale point $db"
done
expect 'Maximum:[[:space:]]+96000' "the cut-offs' maximum"
expect 'port-props#logarithmic' "the logarithmic cut-offs"
expect 'lv2core#enumeration' "the slope's enumeration"
[ "$status" -eq 0 ] || echo "$info"

# --- lv2apply against tovera through the VST 2.x module ------------------------
# lv2apply runs the plug-in one frame at a time, so tovera uses blocks of one.
# rate, left Hz, right Hz, slope dB/Oct (empty: the ports' defaults)
cases=(
  "44100 - - -"
  "48000 800 1000 24"
  "44100 22040 22049 12"
  "96000 100 100 192"
  "22050 1234.5 20 36"
  "8000 3999 150 6"
)
for entry in "${cases[@]}"; do
  read -r rate left right slope <<<"$entry"
  input="$work/in-$rate.wav"
  [ -e "$input" ] || /usr/bin/python3 "$here/float_wav.py" write "$input" "$rate" 6000
  controls=() options=()
  if [ "$left" != - ]; then
    controls=(-c left_cutoff "$left" -c right_cutoff "$right" -c slope "$slope")
    options=(--left "$left" --right "$right" --slope "$slope")
  fi
  lv2apply -i "$input" -o "$work/lv2.wav" "${controls[@]}" urn:quenz:tovera >/dev/null
  "$tovera" process --module "$module" --block 1 --format float "${options[@]}" \
    "$input" "$work/vst.wav" >/dev/null
  if /usr/bin/python3 "$here/float_wav.py" same "$work/lv2.wav" "$work/vst.wav"; then
    echo "lv2apply = tovera: $entry"
  else
    fail "lv2apply and tovera differ: $entry"
  fi
  /usr/bin/python3 "$here/float_wav.py" same "$input" "$work/lv2.wav" 2>/dev/null &&
    fail "lv2apply left the signal unfiltered: $entry"
  rm -f "$work/lv2.wav" "$work/vst.wav"
done
exit $status
