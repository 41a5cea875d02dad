// One private Xvfb server for a whole test program, started before its first
// test and stopped after its last; register it once per program with
// ::testing::AddGlobalTestEnvironment(new testing_x11::XvfbEnvironment).
#pragma once

#include <X11/Xlib.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>

#include "tests/x11/XvfbServer.h"

namespace testing_x11 {

class XvfbEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        XInitThreads();  // some tests click from a second thread
        alarm(120);      // a test stuck in a tracking loop fails instead of hanging
        server = std::make_unique<XvfbServer>();
    }
    void TearDown() override { server.reset(); }

private:
    std::unique_ptr<XvfbServer> server;
};

// The file descriptors the process holds open now: what a window left behind
// shows here.
inline int openDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir) != nullptr) ++count;
        closedir(dir);
    }
    return count;
}

}  // namespace testing_x11
