#!/bin/sh
# Compiles the cascade kernels, their dispatch and the frame's sample loops for
# 32-bit x86 with SSE2 as the only assumed instruction set (as the 32-bit
# Windows build does), each vector source with its own flags as in
# dsp/CMakeLists.txt. Arguments: the C++ compiler, the repository root.
set -eu
cxx=$1
root=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for entry in CascadeKernel: CascadeKernels: FloatEnvironment: SampleLoops: \
             SampleLoopsAvx2:-mavx2 WavefrontSse2: WavefrontAvx2:-mavx2 WavefrontAvx512:-mavx512f; do
    file=${entry%%:*}
    flags=${entry#*:}
    "$cxx" -m32 -msse2 -mfpmath=sse $flags -O1 -std=c++17 -ffp-contract=off \
        -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror \
        -I"$root" -c "$root/dsp/$file.cpp" -o "$out/$file.o"
done
