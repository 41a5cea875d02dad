// dlopen and dlsym; the entry is looked up under its modern name first and
// under the name older hosts use second.
#include "tools/PluginModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "tools/ToolError.h"

#ifndef TOVERA_MODULE_FILE_NAME
#define TOVERA_MODULE_FILE_NAME ""
#endif
#ifndef TOVERA_BUILT_MODULE
#define TOVERA_BUILT_MODULE ""
#endif

namespace {

// F_OK asks only whether the name exists; whether it can be loaded shows when the constructor
// calls dlopen.
bool isFile(const std::string& path) { return !path.empty() && access(path.c_str(), F_OK) == 0; }

// Follows the Linux link to the running executable and cuts at the last slash, so
// /opt/tovera/bin/tovera gives /opt/tovera/bin. An unreadable link gives an empty string.
std::string executableFolder() {
    char buffer[4096];
    // readlink adds no terminator, so the string below is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) {
        return "";
    }
    const std::string path(buffer, static_cast<std::size_t>(length));
    return path.substr(0, path.find_last_of('/'));
}

}  // namespace

PluginModule::PluginModule(const std::string& path) : modulePath(path) {
    // Without a slash dlopen would search the library path instead.
    const std::string name = path.find('/') == std::string::npos ? "./" + path : path;
    // RTLD_NOW makes an unresolved symbol fail here, where it can be reported, instead of at a
    // later call. RTLD_LOCAL keeps the module's symbols out of the lookup of libraries loaded
    // afterwards.
    handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        throw ToolError("cannot load the plug-in module: " + std::string(why ? why : path));
    }
    for (const char* symbol : {"VSTPluginMain", "main"}) {
        entryPoint = reinterpret_cast<VstPluginMainProc>(dlsym(handle, symbol));
        if (entryPoint != nullptr) {
            return;
        }
    }
    // The destructor does not run for a constructor that throws, so the library has to be closed
    // here.
    dlclose(handle);
    throw ToolError("cannot load the plug-in module: " + path + " exports no VSTPluginMain");
}

// The pointer from entry() must not be called after this, since the library may be unmapped.
PluginModule::~PluginModule() { dlclose(handle); }

// The option and the environment variable are returned without a check, so a wrong path fails in
// the constructor under its own name and does not fall through to another module.
std::string PluginModule::locate(const std::string& option) {
    if (!option.empty()) {
        return option;
    }
    if (const char* fromEnvironment = std::getenv("TOVERA_MODULE")) {
        // A variable that is set but empty counts as not set.
        if (*fromEnvironment != '\0') {
            return fromEnvironment;
        }
    }
    const std::string fileName = TOVERA_MODULE_FILE_NAME;
    if (!fileName.empty()) {
        const std::string installed = executableFolder() + "/" + fileName;
        if (isFile(installed)) {
            return installed;
        }
    }
    const std::string built = TOVERA_BUILT_MODULE;
    if (isFile(built)) {
        return built;
    }
    throw ToolError("no plug-in module found; give one with --module or TOVERA_MODULE");
}
