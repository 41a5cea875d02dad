// Runs the built tovera as a user would, with the built plug-in module, and
// collects its exit status and both output streams.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/tools/TempFolder.h"

struct ToolResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ToolRunner {
public:
    ToolRunner();
    // Runs tovera through a wrapper command, such as setpriv with its options.
    explicit ToolRunner(std::vector<std::string> wrapper);

    // Runs tovera with these arguments and waits for it.
    ToolResult run(const std::vector<std::string>& arguments);

    // Starts tovera and returns at once; finish() waits for it.
    pid_t start(const std::vector<std::string>& arguments);
    ToolResult finish(pid_t child);
    // As finish, but a child still running after the given time is killed
    // (exit code 128 + SIGKILL), so a hang fails the test instead of stalling it.
    ToolResult finishWithin(pid_t child, std::chrono::milliseconds limit);

    // Waits until the child runs tovera with its handler of SIGINT in place,
    // so that a signal sent next meets the handler and not the default
    // action; false if that does not happen within the given time.
    static bool waitUntilCatchingSignals(pid_t child, std::chrono::milliseconds limit);

    static std::string modulePath();

private:
    ToolResult collect(int status);

    std::vector<std::string> wrapper;
    TempFolder streams;
};
