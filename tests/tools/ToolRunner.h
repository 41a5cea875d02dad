// Runs the built tovera as a user would, with the built plug-in module, and
// collects its exit status and both output streams.
#pragma once

#include <sys/types.h>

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

    // Runs tovera with these arguments and waits for it.
    ToolResult run(const std::vector<std::string>& arguments);

    // Starts tovera and returns at once; finish() waits for it.
    pid_t start(const std::vector<std::string>& arguments);
    ToolResult finish(pid_t child);

    static std::string modulePath();

private:
    TempFolder streams;
};
