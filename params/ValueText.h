// ValueText: a formatted value held in place, so that writing a value's text
// never allocates and never fails.
#pragma once

#include <cstddef>

class ValueText {
public:
    static constexpr std::size_t kCapacity = 16;  // longest text: "-2147483648"

    ValueText() noexcept = default;
    // Keeps at most kCapacity - 1 characters of text.
    explicit ValueText(const char* text) noexcept;

    const char* c_str() const noexcept { return chars; }

private:
    char chars[kCapacity] = {};
};
