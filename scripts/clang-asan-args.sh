# Sourced by scripts/test and scripts/test.d/fuzz.sh: the clang build with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage. The
# test command runs its suites and then its fuzz targets from this one build,
# so the library is compiled under the sanitizers once.
# Line tables are all the sanitizers' reports need, and compile faster than
# full debug information.
clang_asan_args=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
                 -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DTOVERA_WERROR=ON
                 -DTOVERA_SANITIZE=address -DTOVERA_FUZZ=ON -DTOVERA_BUILD_BENCH=OFF
                 -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG"
                 -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG")
