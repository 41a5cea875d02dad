// The editor part of the CLAP scenario: create, parent, show, run the host's
// loop with the plug-in's timer, hide and destroy, in a real window where the
// host makes windows; elsewhere it reports that and checks nothing. Its lines
// are the platform's own and stay out of the compared transcript.
#pragma once

#include <string>
#include <vector>

#include "tests/clap/ClapTestHost.h"

struct ClapEditorReport {
    std::vector<std::string> lines;     // what was seen
    std::vector<std::string> failures;  // what was wrong
};

ClapEditorReport checkClapEditor(testing_clap::ClapTestHost& host,
                                 testing_clap::Instance& instance);
