// Loads a plug-in module as a host does and finds its exported entry by name:
// LoadLibrary/GetProcAddress on Windows, dlopen/dlsym elsewhere.
#pragma once

#include <string>

class ModuleLoader {
public:
    explicit ModuleLoader(const std::string& path);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    bool isLoaded() const { return handle != nullptr; }
    // Why loading failed, when it did.
    const std::string& error() const { return failure; }
    // The exported name's address, or null.
    void* symbol(const char* name) const;

private:
    void* handle = nullptr;
    std::string failure;
};
