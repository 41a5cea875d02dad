# 32-bit Windows DLLs with MinGW-w64: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
# SSE2 arithmetic: the x87 default keeps 80-bit intermediates and gives other
# bits. 32-bit hosts only promise 4-byte stack alignment, so every function
# that may be called from a host realigns its stack for SSE spills.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TOVERA_MINGW_TRIPLE i686-w64-mingw32)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse -mstackrealign")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
