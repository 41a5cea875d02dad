// The product version from the module's own version resource: the
// ProductVersion of the language-neutral Unicode string table (000004b0).
#include "platform/os/ProductVersion.h"

#include <windows.h>

#include <vector>

#include "platform/os/ModuleHandle.h"

namespace os {

std::string readProductVersion() {
    char fileName[1024] = {};
    const DWORD length =
        GetModuleFileNameA(static_cast<HMODULE>(hInstance), fileName, sizeof fileName);
    if (length == 0 || length >= sizeof fileName) return {};
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(fileName, &ignored);
    if (size == 0) return {};
    std::vector<char> info(size);
    if (!GetFileVersionInfoA(fileName, 0, size, info.data())) return {};
    char* value = nullptr;
    UINT valueLength = 0;
    if (!VerQueryValueA(info.data(), "\\StringFileInfo\\000004b0\\ProductVersion",
                        reinterpret_cast<void**>(&value), &valueLength) ||
        value == nullptr || valueLength == 0) {
        return {};
    }
    // The length counts the terminating zero when there is one.
    std::string text(value, valueLength);
    const std::size_t end = text.find('\0');
    if (end != std::string::npos) text.resize(end);
    return text;
}

}  // namespace os
