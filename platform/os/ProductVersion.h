// The product version text the editor shows: Windows reads the module's
// version resource; elsewhere it is the build's version, compiled in.
#pragma once

#include <string>

namespace os {

// Editor thread: the product version; empty when the module has none.
std::string readProductVersion();

}  // namespace os
