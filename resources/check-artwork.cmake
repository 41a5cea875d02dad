# Runs the artwork generator into a scratch tree and fails when any committed
# bitmap or the glyph atlas differs from what it draws.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/resources/bitmaps ${WORK}/platform/gui)
execute_process(COMMAND ${GENERATOR} --fonts ${FONTS} --out ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the artwork generator failed")
endif()
file(GLOB made RELATIVE ${WORK} ${WORK}/resources/bitmaps/*.bmp)
list(APPEND made platform/gui/GlyphAtlasData.cpp)
foreach(f ${made})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${f} ${SOURCE}/${f}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${f} is not what the generator draws: run scripts/generate-artwork")
  endif()
endforeach()
