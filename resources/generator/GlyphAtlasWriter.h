// Renders the kit's glyph atlas (Liberation Sans at the kit's pixel sizes,
// anti-aliased) and writes it as a C++ source, so the module needs no font.
#pragma once

#include <string>

bool writeGlyphAtlas(const std::string& fontFile, const std::string& path);
