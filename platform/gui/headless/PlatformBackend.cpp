// Builds without a window system of their own use the headless backend as
// the platform's.
#include "platform/gui/headless/HeadlessBackend.h"

namespace gui {

Backend& platformBackend() { return headless(); }

}  // namespace gui
