// A plug-in module loaded as a host loads it: the shared library and its
// exported entry, nothing else.
#pragma once

#include <string>

#include "platform/vst2/AEffect.h"

class PluginModule {
public:
    // Throws ToolError when the library does not load or exports no entry.
    explicit PluginModule(const std::string& path);
    ~PluginModule();

    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    VstPluginMainProc entry() const { return entryPoint; }
    const std::string& path() const { return modulePath; }

    // The module to load: the option if given, else $TOVERA_MODULE, else the
    // installed module (lib/vst beside this executable's bin/), else the one
    // of the build tree tovera was built in.
    static std::string locate(const std::string& option);

private:
    std::string modulePath;
    void* handle = nullptr;
    VstPluginMainProc entryPoint = nullptr;
};
