// The CLAP scenario's editor part where this host makes no windows: the Linux
// editor is tried in real X11 windows by clap_editor_tests instead.
#include "tests/clap/ClapEditorCheck.h"

ClapEditorReport checkClapEditor(testing_clap::ClapTestHost&, testing_clap::Instance&) {
    return {{"editor: not tried, this host makes no windows"}, {}};
}
