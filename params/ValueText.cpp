// ValueText: bounded copy of a short text.
#include "params/ValueText.h"

ValueText::ValueText(const char* text) noexcept {
    std::size_t i = 0;
    for (; text != nullptr && text[i] != '\0' && i + 1 < kCapacity; ++i) {
        chars[i] = text[i];
    }
    chars[i] = '\0';
}
