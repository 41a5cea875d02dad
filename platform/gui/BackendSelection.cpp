// The process-wide choice of backend; tests and the picture tool pick the
// headless one, a plug-in in a host keeps the platform's.
#include "platform/gui/backend.h"

namespace gui {

namespace {
Backend* chosen = nullptr;
}

Backend& currentBackend() { return chosen != nullptr ? *chosen : platformBackend(); }

void useBackend(Backend* backend) { chosen = backend; }

}  // namespace gui
