// What a command prints for its user, on stdout. A worker of a batch
// captures its file's lines instead, so that files never interleave.
#pragma once

#include <string>

// printf to stdout, or into the capture active on this thread.
void report(const char* format, ...) __attribute__((format(printf, 1, 2)));

class ReportCapture {
public:
    // Captures what this thread reports until destroyed.
    ReportCapture();
    ~ReportCapture();

    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    const std::string& text() const { return captured; }

private:
    friend void report(const char* format, ...);
    std::string captured;
    ReportCapture* outer;
};
