// Bitmap lookup in the module's BITMAP resources, which windres stores as a
// device-independent bitmap without its file header, the form the kit reads.
#include "platform/os/BitmapResources.h"

#include <windows.h>

#include "platform/os/ModuleHandle.h"

namespace os {

ResourceBytes findBitmapResource(long id) {
    if (id <= 0 || id > 0xffff) return {};
    const auto module = static_cast<HMODULE>(hInstance);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    // Resources stay mapped as long as the module: nothing to free.
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0) return {};
    return {static_cast<const unsigned char*>(data), size};
}

}  // namespace os
