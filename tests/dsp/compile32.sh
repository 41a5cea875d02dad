#!/bin/sh
# Compiles sources of dsp/ for 32-bit x86 with SSE2 as the only assumed
# instruction set (as the 32-bit Windows build does). Arguments: the C++
# compiler, the repository root, the project's compile options, then one
# FILE:OPTIONS per source, as dsp/CMakeLists.txt gives them (options separated
# by spaces).
set -eu
cxx=$1
root=$2
project=$3
shift 3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for entry in "$@"; do
    file=${entry%%:*}
    flags=${entry#*:}
    name=$(basename "$file" .cpp)
    # shellcheck disable=SC2086  # the option lists are split on purpose
    "$cxx" -m32 -msse2 -mfpmath=sse $project $flags -O1 -std=c++17 -Werror \
        -I"$root" -c "$root/dsp/$file" -o "$out/$name.o"
done
