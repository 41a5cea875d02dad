// A private X server for a test process: Xvfb on the first free display
// number, which becomes DISPLAY for everything the process opens afterwards.
#pragma once

#include <sys/types.h>

#include <string>

namespace testing_x11 {

class XvfbServer {
public:
    // Starts Xvfb and waits until it accepts connections; throws
    // std::runtime_error when it cannot (not installed, did not start).
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& display() const { return name; }

private:
    pid_t pid = -1;
    std::string name;
};

}  // namespace testing_x11
