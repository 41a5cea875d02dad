// The Windows module's DLL entry: keeps the module handle through which the
// kit finds the bitmaps and its window class, and the version read-out the
// version resource.
#include <windows.h>

#include "platform/os/ModuleHandle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            hInstance = module;
            // No thread attach and detach calls: the module keeps nothing per thread.
            DisableThreadLibraryCalls(module);
            return TRUE;
        case DLL_PROCESS_DETACH:
            hInstance = nullptr;
            return TRUE;
        default:
            return FALSE;
    }
}
