// The failures tovera reports to its user: one line of text and the exit
// status that goes with it.
#pragma once

#include <stdexcept>
#include <string>

class ToolError : public std::runtime_error {
public:
    // Exit statuses: a run that could not be done, a command line that makes
    // no sense, and a run stopped by a signal (128 + SIGINT, as shells do).
    static constexpr int kFailure = 1;
    static constexpr int kUsage = 2;
    static constexpr int kInterrupted = 130;

    explicit ToolError(const std::string& message, int exitCode = kFailure)
        : std::runtime_error(message), status(exitCode) {}

    static ToolError usage(const std::string& message) { return ToolError(message, kUsage); }

    int exitCode() const { return status; }

private:
    int status;
};
