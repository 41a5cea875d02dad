// copyHostText: bounded, unpadded text copy into a host's buffer.
#include "shell/HostText.h"

#include <cstring>

void copyHostText(char* field, const char* text, std::size_t bound) noexcept {
    if (field == nullptr || bound == 0) {
        return;
    }
    std::size_t length = 0;
    if (text != nullptr) {
        while (length + 1 < bound && text[length] != '\0') {
            ++length;
        }
        std::memcpy(field, text, length);
    }
    field[length] = '\0';
}
