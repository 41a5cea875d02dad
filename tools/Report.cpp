// vsnprintf into the capture, or vprintf.
#include "tools/Report.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Sends formatted text to stdout, or to the innermost capture of the calling thread; being per
// thread, one worker's capture leaves the others alone.
thread_local ReportCapture* activeCapture = nullptr;

}  // namespace

void report(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    if (activeCapture == nullptr) {
        std::vprintf(format, arguments);
        va_end(arguments);
        return;
    }
    // Measuring uses up a va_list, so it works on a copy and the formatting keeps the original.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::vector<char> text(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, arguments);
        activeCapture->captured.append(text.data(), static_cast<std::size_t>(length));
    }
    va_end(arguments);
}

// Captures nest: each remembers the one before and restores it when destroyed.
ReportCapture::ReportCapture() : outer(activeCapture) { activeCapture = this; }

ReportCapture::~ReportCapture() { activeCapture = outer; }
