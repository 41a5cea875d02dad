// Builds without a window system of their own use the headless backend as
// the platform's.
#include "platform/gui/backend.h"

namespace gui {

Backend& platformBackend() { return headlessBackend(); }

}  // namespace gui
