// The module's bitmap resources by numeric id. Windows keeps them as BITMAP
// resources of the module; elsewhere they are compiled into the module.
#pragma once

#include <cstddef>

namespace os {

struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// The bitmap as a device-independent bitmap (info header, palette, rows, no
// file header); empty when the module has no bitmap with that id.
ResourceBytes findBitmapResource(long id);

}  // namespace os
