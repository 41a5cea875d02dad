// A flag set by the handler; nothing else may happen in a signal handler.
#include "tools/Interruption.h"

#include <csignal>

#include "tools/ToolError.h"

namespace {

volatile std::sig_atomic_t signalled = 0;

extern "C" void noteSignal(int) { signalled = 1; }

}  // namespace

void Interruption::install() {
    struct sigaction action {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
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
