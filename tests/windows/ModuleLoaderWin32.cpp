// ModuleLoader on Windows: the module as a DLL, its entry by export name.
#include <windows.h>

#include "tests/windows/ModuleLoader.h"

ModuleLoader::ModuleLoader(const std::string& path) {
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        failure = "LoadLibrary failed with error " + std::to_string(GetLastError());
        return;
    }
    handle = module;
}

ModuleLoader::~ModuleLoader() {
    if (handle != nullptr) FreeLibrary(static_cast<HMODULE>(handle));
}

void* ModuleLoader::symbol(const char* name) const {
    if (handle == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}
