// The editor part where this host makes no windows: the Linux module's editor
// is tried in real X11 windows by the X11 editor tests instead.
#include "tests/windows/EditorCheck.h"

EditorReport checkEditor(AEffect*, const std::string&) {
    return {{"editor: not tried, this host makes no windows"}, {}};
}
