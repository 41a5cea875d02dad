#!/usr/bin/env bash
# The Windows modules: installs the 32-bit Wine (scripts/windows/install-wine32),
# cross-builds the x86-64 and the i686 DLL with their unit tests, and runs them
# under Wine on a private Xvfb: the scenario host compares each DLL's answers
# and audio bit for bit with the Linux module's (from the plain build), the PE
# tables are checked, and the Win32 editor is tried in real windows. Prints
# what each stage cost. Gets TOVERA_BUILD_DIR from scripts/test.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=${TOVERA_BUILD_DIR:-$root/build}
jobs=${JOBS:-2}

stage_start=$SECONDS
stage() {  # prints the cost of the stage that ended
  echo "windows: $1 took $((SECONDS - stage_start)) s"
  stage_start=$SECONDS
}

# The 32-bit Wine installs while the x86-64 build compiles; it is waited for
# before any Wine runs, since it may replace files the 64-bit Wine shares.
wine32_log=$build/install-wine32.log
mkdir -p "$build"
scripts/windows/install-wine32 >"$wine32_log" 2>&1 &
wine32_pid=$!

# The Linux module's run of the scenario: the reference.
cmake --build "$build/plain" -j"$jobs" --target scenario_host tovera_vst vst3_scenario tovera_vst3 \
  clap_scenario_host tovera_clap >/dev/null
reference=$build/windows-reference
mkdir -p "$reference" "$reference/clap"
"$build/plain/tests/windows/scenario_host" "$build/plain/shell/tovera.so" "$reference" >/dev/null
"$build/plain/tests/vst3/vst3_scenario" \
  "$build/plain/toVera.vst3/Contents/x86_64-linux/toVera.so" "$reference" >/dev/null
"$build/plain/tests/clap/clap_scenario_host" "$build/plain/formats/clap/tovera.clap" \
  "$reference/clap" >/dev/null
stage "the Linux reference"

# One display for every Windows program of this step.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
read -r display <&3 || { echo "windows: Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$display
cleanup() {
  for prefix in "$build"/win64/wine/prefix64 "$build"/win32/wine/prefix32; do
    [ -d "$prefix" ] && WINEPREFIX=$prefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  done
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

cross_build() {  # dir, toolchain, targets...
  local dir=$1 toolchain=$2
  shift 2
  # Optimised as the plain build, without its debug information (which costs
  # the cross linker most of its time).
  cmake -S "$root" -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/$toolchain" -DTOVERA_WERROR=ON \
    -DTOVERA_BUILD_BENCH=OFF -DTOVERA_SCENARIO_REFERENCE="$reference" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >/dev/null
  cmake --build "$dir" -j"$jobs" --target "$@" >/dev/null
}

# 64-bit: the module and the unit tests that decide numbers (the correctly
# rounded functions, the designer and engine), the read-out texts (printed by
# MinGW's standard printf), the version read-out from the version resource,
# the editor in real windows and the DLL entry. The scenario compares the
# texts and chunks; the editor tests compare the pictures, bitmap resources
# included. The VST 3 bundle's module and the CLAP plug-in run their own
# scenarios the same way.
win64_tests=(math_consistency_tests dsp_tests editor_control_tests filter_editor_tests
             win32_editor_tests win32_dll_entry_tests)
cross_build "$build/win64" mingw-x86_64.cmake tovera_vst scenario_host tovera_vst3 vst3_scenario \
  tovera_clap clap_scenario_host "${win64_tests[@]}"
stage "the x86-64 cross build"
wait "$wine32_pid" || { cat "$wine32_log"; echo "windows: installing the 32-bit Wine failed" >&2; exit 1; }
stage "waiting for the 32-bit Wine to install"
regex="^($(IFS='|'; echo "${win64_tests[*]}")|module_scenario|module_pe_tables|vst3_module_scenario|vst3_module_pe_tables|clap_scenario)\$"
ctest --test-dir "$build/win64" -j"$jobs" --output-on-failure -R "$regex"
stage "the x86-64 tests under 64-bit Wine"

# 32-bit, every process under qemu: the module and the arithmetic of SSE2.
win32_tests=(math_consistency_tests)
cross_build "$build/win32" mingw-i686.cmake tovera_vst scenario_host "${win32_tests[@]}"
stage "the i686 cross build"
regex="^($(IFS='|'; echo "${win32_tests[*]}")|module_scenario|module_pe_tables)\$"
ctest --test-dir "$build/win32" -j"$jobs" --output-on-failure -R "$regex"
stage "the i686 tests under 32-bit Wine"
