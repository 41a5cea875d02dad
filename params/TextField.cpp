// Text helpers: the one bounded copy used for every text handed out, and
// storing texts without letting an allocation failure escape.
#include "params/TextField.h"

#include <new>
#include <stdexcept>

void copyTextField(char* field, std::size_t size, const char* text) noexcept {
    if (field == nullptr || size == 0) {
        return;
    }
    field[0] = '\0';
    if (text != nullptr) {
        std::size_t i = 0;
        for (; i < size && text[i] != '\0'; ++i) {
            field[i] = text[i];
        }
        for (; i < size; ++i) {
            field[i] = '\0';
        }
    }
    field[size - 1] = '\0';
}

bool assignText(std::string& text, const char* source) noexcept {
    try {
        text.assign(source != nullptr ? source : "");
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}
