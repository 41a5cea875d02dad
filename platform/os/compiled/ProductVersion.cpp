// The product version of builds without version resources: the project's one
// version number, handed in by the build.
#include "platform/os/ProductVersion.h"

#ifndef TOVERA_PRODUCT_VERSION
#error "the build defines TOVERA_PRODUCT_VERSION"
#endif

namespace os {

std::string readProductVersion() { return TOVERA_PRODUCT_VERSION; }

}  // namespace os
