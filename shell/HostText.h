// copyHostText: the one way a text reaches a host's buffer. Writes the text and
// its terminating zero only, cut to fit a field of `bound` bytes, and never
// pads: a host that gives the interface's nominal (smaller) size keeps the
// bytes after the text intact.
#pragma once

#include <cstddef>

// Writes at most bound - 1 characters of text and a zero; a null text writes
// the empty text; a bound of 0 writes nothing.
void copyHostText(char* field, const char* text, std::size_t bound) noexcept;
