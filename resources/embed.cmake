# Turns the .bmp files of resources/bitmaps into one C++ source of byte arrays
# with a table by resource id (the number the file name starts with).
# Called as: cmake -DINPUT_DIR=... -DOUTPUT=... -P embed.cmake
file(GLOB files ${INPUT_DIR}/*.bmp)
list(SORT files)
set(arrays "")
set(table "")
set(count 0)
foreach(f ${files})
  get_filename_component(name ${f} NAME_WE)
  string(REGEX MATCH "^[0-9]+" id ${name})
  file(READ ${f} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kBitmap${id}[] = {${bytes}};\n")
  string(APPEND table "    {${id}, kBitmap${id}, ${size}},\n")
  math(EXPR count "${count} + 1")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Made by resources/embed.cmake from resources/bitmaps; do not edit.\n"
"#include \"resources/EmbeddedBitmaps.h\"\n\nnamespace {\n${arrays}}  // namespace\n\n"
"const EmbeddedFile kEmbeddedBitmaps[] = {\n${table}};\n"
"const std::size_t kEmbeddedBitmapCount = ${count};\n")
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
