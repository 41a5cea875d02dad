#!/usr/bin/env bash
# The Debian package: packs the plain build (scripts/package), installs it
# with apt, lets Ardour and qtractor find the plug-in in their default
# folders (no path given to either), runs the installed tovera, then removes
# the package and checks that nothing of it is left. Gets TOVERA_BUILD_DIR
# from scripts/test; the plain build is only read.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${TOVERA_BUILD_DIR:-$root/build}
module=/usr/lib/vst/tovera.so
clap_plugin=/usr/lib/clap/tovera.clap
export DEBIAN_FRONTEND=noninteractive
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo

installed() { dpkg-query -W -f='${Status}' tovera 2>/dev/null | grep -q 'install ok installed'; }
purge() { $sudo apt-get remove --purge -y -qq tovera >/dev/null; }
# Folders the package puts files into, and the package's own.
watched=(/usr/lib/vst /usr/local/lib/vst /usr/lib/vst3 /usr/lib/clap /usr/bin/tovera
         /usr/share/man/man1/tovera.1.gz /usr/share/doc/tovera /usr/lib/lv2)
snapshot() { find "${watched[@]}" -maxdepth 1 2>/dev/null | sort || true; }

work=$(mktemp -d)
cleanup() {
  installed && purge
  rm -rf "$work"
}
trap cleanup EXIT

deb=$(scripts/package "$build/plain" | tail -n 1)
echo "package: $(basename "$deb")"
installed && { echo "tovera was installed already (an earlier run?): removing it"; purge; }
snapshot >"$work/before"

$sudo apt-get install -y -qq "$deb" >/dev/null
installed || { echo "apt did not install the package"; exit 1; }
echo "depends: $(dpkg-query -W -f='${Depends}' tovera)"
dpkg-query -W -f='${Depends}' tovera | grep -q libsndfile1 ||
  { echo "the dependencies lack libsndfile1: dpkg-shlibdeps did not run?"; exit 1; }
dpkg -L tovera >"$work/owned"
bundle=/usr/lib/lv2/tovera.lv2
for file in "$module" /usr/lib/vst3/toVera.vst3/Contents/x86_64-linux/toVera.so "$clap_plugin" \
            /usr/bin/tovera \
            /usr/share/man/man1/tovera.1.gz \
            $bundle/{manifest.ttl,tovera.ttl,presets.ttl,tovera_lv2.so,tovera_lv2_ui.so}; do
  grep -qxF "$file" "$work/owned" || { echo "the package lacks $file"; exit 1; }
done

# The installed tovera finds the installed module by itself.
loaded=$(cd "$work" && env -u TOVERA_MODULE tovera info | sed -n 's/^module *//p')
echo "tovera loads $loaded"
[ "$(realpath "$loaded")" = "$module" ] || { echo "tovera did not load $module"; exit 1; }
[ "$(man -w tovera)" = /usr/share/man/man1/tovera.1.gz ] || { echo "man does not find tovera(1)"; exit 1; }

# No plug-in path anywhere: each host uses its own default folders.
unset LXVST_PATH LXVST_PLUGINS VST_PATH VST_PLUGINS VST2_PATH LV2_PATH

# LV2 hosts (lilv) find the installed bundle in LV2's standard folders.
found=$(HOME="$work" lv2info urn:quenz:tovera | sed -n 's/^[[:space:]]*Bundle:[[:space:]]*//p' |
        head -n 1)
echo "lv2info: $found"
[ "$found" = "file://$bundle/" ] || { echo "lilv does not find the installed bundle"; exit 1; }

# Ardour: a first look through its folders puts the new module into its scan
# log; its scanner then scans what Ardour listed (as "Scan for new plug-ins"
# does); a second look finds the plug-in in the cache.
ardour_look() {  # pass number; the log is $work/ardourN.log
  local attempt status
  for attempt in 1 2 3; do
    set +e
    HOME="$work/ardour" TOVERA_SESSION_DIR="$work/session$1.$attempt" timeout 120 \
      ardour7-lua "$root/tests/host/default_scan.lua" >"$work/ardour$1.log" 2>&1
    status=$?
    set -e
    [ $status -eq 0 ] && return 0
    [ $status -gt 128 ] || break
    echo "Ardour ended with signal $((status - 128)); again"
  done
  cat "$work/ardour$1.log"; echo "ardour7-lua failed ($status)"; return 1
}
mkdir -p "$work/ardour"
ardour_look 1
scan_log=$(find "$work/ardour" -name scan_log | head -n 1)
listed=$(grep -o 'type="LXVST" path="[^"]*"' "$scan_log" | sed 's/.*path="//; s/"$//' || true)
grep -qxF "$module" <<<"$listed" || { echo "Ardour did not find $module in its folders:"; cat "$scan_log"; exit 1; }
for found in $listed; do
  HOME="$work/ardour" LD_LIBRARY_PATH=/usr/lib/ardour7 timeout 60 \
    /usr/lib/ardour7/ardour-vst-scanner -f "$found" >/dev/null
done
ardour_look 2
line=$(grep -F "|$module" "$work/ardour2.log" || true)
echo "Ardour: $line"
[ "$line" = "LXVST|Quenz toVera|Quenz digital signal processing|$module" ] ||
  { echo "Ardour does not list the installed plug-in"; exit 1; }

# qtractor: its plug-in dialog walks its default VST folders (each of
# ~/.vst2, ~/.lxvst, ~/.vst and the same names under /usr/local/lib64,
# /usr/lib64, /usr/local/lib and /usr/lib, recursively) and hands every
# library to its scanner; the same walk here, with qtractor's scanner.
folders=()
for name in vst2 lxvst vst; do
  folders+=("$work/qtractor/.$name" "/usr/local/lib64/$name" "/usr/lib64/$name"
            "/usr/local/lib/$name" "/usr/lib/$name")
done
mkdir -p "$work/qtractor"
existing=()
for folder in "${folders[@]}"; do [ -d "$folder" ] && existing+=("$folder"); done
line=$(find "${existing[@]}" -name '*.so' 2>/dev/null | sed 's/^/VST:/' |
       HOME="$work/qtractor" QT_QPA_PLATFORM=offscreen timeout 120 \
       /usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan 2>/dev/null |
       grep -F "|$module|" || true)
echo "qtractor: $line"
IFS='|' read -r kind name _ <<<"$line"
[ "$kind|$name" = "VST|Quenz toVera" ] || { echo "qtractor does not list the installed plug-in"; exit 1; }

# Removal: every file of the package gone, the folders as they were before.
purge
installed && { echo "the package is still installed"; exit 1; }
dpkg-query -W tovera >/dev/null 2>&1 && { echo "dpkg still knows the package"; exit 1; }
while read -r path; do
  [ -f "$path" ] || [ -L "$path" ] || continue
  echo "left behind: $path"; exit 1
done <"$work/owned"
snapshot >"$work/after"
diff "$work/before" "$work/after" || { echo "the removal left the folders changed (above)"; exit 1; }
echo "package: installed, found by Ardour and qtractor, removed without a trace"
