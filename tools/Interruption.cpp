// A flag set by the handler, and dup2 for a watched input: both are safe in
// a signal handler, where nothing else may happen.
#include "tools/Interruption.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include "tools/ToolError.h"

namespace {

volatile std::sig_atomic_t signalled = 0;
volatile std::sig_atomic_t watchedInput = -1;
int emptyInput = -1;  // the read end of a pipe whose write end is closed

// A second signal ends the process at once: the first waits for the next
// block, which a call that never returns (libsndfile spins for ever on some
// streams) would never reach. A temporary output left behind is removed by
// the next run into its folder.
extern "C" void noteSignal(int) {
    if (signalled != 0) {
        constexpr char kMessage[] = "tovera: interrupted again; stopped at once\n";
        const ssize_t written = write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
        static_cast<void>(written);
        _exit(ToolError::kInterrupted);
    }
    signalled = 1;
    if (watchedInput >= 0 && emptyInput >= 0) {
        dup2(emptyInput, watchedInput);
    }
}

}  // namespace

void Interruption::install() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

bool Interruption::requested() { return signalled != 0; }

void Interruption::check() {
    if (requested()) {
        throw ToolError("interrupted; no output written", ToolError::kInterrupted);
    }
}

void Interruption::watchInput(int descriptor) {
    int ends[2];
    if (emptyInput < 0 && pipe2(ends, O_CLOEXEC) == 0) {
        close(ends[1]);
        emptyInput = ends[0];
    }
    watchedInput = descriptor;
}
