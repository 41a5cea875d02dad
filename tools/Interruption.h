// Ctrl-C and termination requests: noted by a signal handler and acted on
// between blocks, so that outputs are cleaned up by their normal destructors.
#pragma once

class Interruption {
public:
    // Installs the handlers for SIGINT, SIGTERM and SIGHUP.
    static void install();
    static bool requested();
    // Throws ToolError with the interrupted exit status when a signal came.
    static void check();
};
