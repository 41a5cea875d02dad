// Ctrl-C and termination requests: noted by a signal handler and acted on
// between blocks, so that outputs are cleaned up by their normal destructors.
#pragma once

class Interruption {
public:
    // Installs the handlers for SIGINT, SIGTERM and SIGHUP. They do not
    // restart system calls, so a wait for a FIFO's other end ends too; a
    // second signal ends the process at once.
    static void install();
    static bool requested();
    // Throws ToolError with the interrupted exit status when a signal came.
    static void check();
    // An input that may block for ever (a pipe, standard input): on a
    // signal it is swapped for an empty one, so a read that libsndfile
    // retries ends at once.
    static void watchInput(int descriptor);
};
