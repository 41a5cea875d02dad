// ModuleLoader on Linux: the module as a shared object, its entry by symbol.
#include <dlfcn.h>

#include "tests/windows/ModuleLoader.h"

ModuleLoader::ModuleLoader(const std::string& path) {
    handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) failure = dlerror();
}

ModuleLoader::~ModuleLoader() {
    if (handle != nullptr) dlclose(handle);
}

void* ModuleLoader::symbol(const char* name) const {
    return handle != nullptr ? dlsym(handle, name) : nullptr;
}
