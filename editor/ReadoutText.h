// Text functions of the editor's read-outs, in the kit's text-function shape:
// value, a buffer of CParamDisplay::kTextSize bytes, user data.
#pragma once

#include <cstddef>

// The cut-off for a normalized value: "%3.1f Hz" below 999.9 Hz, otherwise
// "%2.2f kHz". The user data is the cut-off mapping (a ParamMapping).
void formatCutoff(float value, char* text, void* cutoffMapping);
// The same from hertz into a buffer of size bytes.
void formatCutoffHz(double hz, char* text, std::size_t size);
// A copy of the version text (a std::string), cut to 255 characters.
void showVersionText(float value, char* text, void* versionText);
