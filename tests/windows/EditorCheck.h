// The editor part of the scenario: open the module's editor in a real window
// of the host, idle it, look at what it shows, close it. Needs the platform's
// window system; where the host has none it reports that and checks nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/vst2/AEffect.h"

struct EditorReport {
    std::vector<std::string> lines;     // what was seen
    std::vector<std::string> failures;  // what was wrong
};

// Opens, idles and closes the editor twice; the picture the window showed the
// first time goes to picturePath (a binary PPM) when there is one.
EditorReport checkEditor(AEffect* effect, const std::string& picturePath);
