// Read-out texts are always cut to their buffer and always terminated.
#include "editor/ReadoutText.h"

#include <cstdio>
#include <string>

#include "params/ParamMapping.h"
#include "platform/gui/CParamDisplay.h"

// Turns a cut-off or the version string into read-out text: formatCutoff takes the normalized
// value through the mapping to hertz and hands it here, where the unit is chosen, while
// showVersionText ignores its value and copies the string.
void formatCutoffHz(double hz, char* text, std::size_t size) {
    if (text == nullptr || size == 0) return;
    // The switch comes before 1000 because one decimal would round 999.96 up to "1000.0 Hz"; here
    // it becomes "1.00 kHz".
    if (hz < 999.9) {
        std::snprintf(text, size, "%3.1f Hz", hz);
    } else {
        std::snprintf(text, size, "%2.2f kHz", hz * 0.001);
    }
}

void formatCutoff(float value, char* text, void* cutoffMapping) {
    if (text == nullptr) return;
    const auto* mapping = static_cast<const ParamMapping*>(cutoffMapping);
    if (mapping == nullptr) {
        text[0] = 0;
        return;
    }
    formatCutoffHz(mapping->toPlain(value), text, CParamDisplay::kTextSize);
}

void showVersionText(float, char* text, void* versionText) {
    if (text == nullptr) return;
    const auto* version = static_cast<const std::string*>(versionText);
    const std::size_t length =
        version == nullptr ? 0 : version->copy(text, CParamDisplay::kTextSize - 1);
    // copy() writes no terminator, hence the byte held back above.
    text[length] = 0;
}
