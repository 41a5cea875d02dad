// Text helpers that never throw: the bounded copy of a text into a fixed
// field handed out, and the storing of a text of any length.
#pragma once

#include <cstddef>
#include <string>

// The field's first byte becomes 0; then up to size bytes of text are copied,
// the rest of the field filled with zeros when the text is shorter; then byte
// size - 1 is set to 0. At most size - 1 characters survive. A null text
// leaves an empty text; a field of size 0 is not touched.
void copyTextField(char* field, std::size_t size, const char* text) noexcept;

// Replaces text by source (a null source by the empty text). Answers false
// and leaves text unchanged when it cannot be stored (out of memory).
bool assignText(std::string& text, const char* source) noexcept;
