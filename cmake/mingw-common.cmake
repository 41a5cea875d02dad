# What both MinGW-w64 toolchain files share: the posix-thread compilers (their
# C++ runtime has std::thread), static runtimes so that the DLLs import only
# system DLLs, and Wine as the emulator that runs cross-built tests.
# Expects TOVERA_MINGW_TRIPLE (i686-w64-mingw32 or x86_64-w64-mingw32).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TOVERA_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOVERA_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TOVERA_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOVERA_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest runs cross-built tests with scripts/windows/wine-run, in Wine prefixes
# kept in the build tree.
if(NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
  get_filename_component(_tovera_root ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR
      ${_tovera_root}/scripts/windows/wine-run --wine-dir ${CMAKE_BINARY_DIR}/wine)
endif()
