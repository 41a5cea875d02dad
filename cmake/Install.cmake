# Install rules and the Debian package (Linux only).
#
#   cmake --install BUILD [--prefix DIR]      (default prefix /usr/local)
#
# puts, under the prefix:
#   lib/vst/tovera.so             the VST 2.x module, where Linux hosts look for
#                                 it (Ardour and qtractor both scan /usr/lib/vst
#                                 and /usr/local/lib/vst by default)
#   lib/clap/tovera.clap          the CLAP plug-in (CLAP's standard folder)
#   bin/tovera                    the command-line host; it loads ../lib/vst/tovera.so
#   share/man/man1/tovera.1.gz    its manual page (tools/tovera.1)
# Further plug-in forms go beside it when they exist:
#   lib/lv2/tovera.lv2/           the LV2 bundle (LV2's standard folder)
#   lib/clap/tovera.clap          the CLAP plug-in (CLAP's standard folder)
#   lib/vst3/toVera.vst3/         the VST 3 bundle (VST 3's standard folder;
#                                 Ardour and other hosts scan /usr/lib/vst3,
#                                 /usr/local/lib/vst3 and ~/.vst3)
#
# scripts/package makes the Debian package from these rules (CPack, DEB).
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING)
  return()
endif()

# Relative to the prefix, so that `cmake --install --prefix` can move them.
set(TOVERA_INSTALL_VST2_DIR lib/vst)
set(TOVERA_INSTALL_BIN_DIR bin)
set(TOVERA_INSTALL_MAN_DIR share/man/man1)

install(TARGETS tovera_vst LIBRARY DESTINATION ${TOVERA_INSTALL_VST2_DIR})
# The LV2 bundle: its two shared objects and the Turtle the build wrote.
if(TARGET tovera_lv2)
  set(TOVERA_INSTALL_LV2_DIR lib/lv2/tovera.lv2)
  install(TARGETS tovera_lv2 LIBRARY DESTINATION ${TOVERA_INSTALL_LV2_DIR})
  if(TARGET tovera_lv2_ui)
    install(TARGETS tovera_lv2_ui LIBRARY DESTINATION ${TOVERA_INSTALL_LV2_DIR})
  endif()
  install(FILES ${TOVERA_LV2_BUNDLE}/manifest.ttl ${TOVERA_LV2_BUNDLE}/tovera.ttl
                ${TOVERA_LV2_BUNDLE}/presets.ttl DESTINATION ${TOVERA_INSTALL_LV2_DIR})
endif()
install(TARGETS tovera_clap LIBRARY DESTINATION lib/clap)
# The VST 3 bundle as the build lays it out: toVera.vst3/Contents/x86_64-linux/toVera.so.
install(TARGETS tovera_vst3
        LIBRARY DESTINATION lib/vst3/toVera.vst3/Contents/x86_64-linux)

if(TARGET tovera)
  install(TARGETS tovera RUNTIME DESTINATION ${TOVERA_INSTALL_BIN_DIR})
  # The manual page, compressed as Debian has them.
  set(man_page ${CMAKE_SOURCE_DIR}/tools/tovera.1)
  set(man_page_gz ${CMAKE_BINARY_DIR}/man/tovera.1.gz)
  add_custom_command(OUTPUT ${man_page_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9nc ${man_page} > ${man_page_gz}
    DEPENDS ${man_page}
    COMMENT "Compressing the manual page")
  add_custom_target(tovera_man ALL DEPENDS ${man_page_gz})
  install(FILES ${man_page_gz} DESTINATION ${TOVERA_INSTALL_MAN_DIR})
endif()

# The Debian package: scripts/package. Built on Debian 12, its dependencies
# come from dpkg-shlibdeps (the libraries the binaries link).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tovera)
set(CPACK_PACKAGE_VENDOR "Quenz digital signal processing")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "stereo high-pass filter plug-in (VST 2.x, LV2) and its command-line host")
set(CPACK_PACKAGE_CONTACT "Quenz digital signal processing <tovera@quenz.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The long description below the summary; CPack indents its lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"toVera is a stereo high-pass filter: each channel has its own cut-off, both
share one slope of 6 to 192 dB/octave (a digital Butterworth high-pass of
order 1 to 32 in double precision).

The package holds the Linux VST 2.x module (/usr/lib/vst/tovera.so, where
Ardour, qtractor and other Linux hosts look for plug-ins), the same filter
as an LV2 bundle with its editor (/usr/lib/lv2/tovera.lv2), as a VST 3
bundle (/usr/lib/vst3/toVera.vst3) and as a CLAP plug-in
(/usr/lib/clap/tovera.clap), and tovera, a
command-line host that filters audio files, plots the response and writes
presets.")
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE deb_arch
                OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT deb_arch)
  set(deb_arch amd64)
endif()
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${deb_arch})
set(CPACK_PACKAGE_FILE_NAME "toVera-${PROJECT_VERSION}-${deb_arch}")
include(CPack)
