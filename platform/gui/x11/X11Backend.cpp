// The X11 backend: windows on display connections of their own, the system's
// millisecond tick counter; the platform backend of X11 builds.
#include <memory>

#include "platform/gui/backend.h"
#include "platform/gui/x11/X11Window.h"
#include "platform/os/TickCount.h"

namespace gui {

namespace {

class X11Backend : public Backend {
public:
    std::unique_ptr<BackendWindow> createWindow(void* parent, int width, int height,
                                                WindowEvents& events) override {
        return X11Window::create(parent, width, height, events);
    }
    std::uint32_t milliseconds() override { return os::tickCount(); }
};

}  // namespace

Backend& platformBackend() {
    static X11Backend backend;
    return backend;
}

}  // namespace gui
