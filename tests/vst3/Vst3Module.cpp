// The test host's module loader on Linux: the bundle's shared object, its
// entry, its factory.
#include <dlfcn.h>

#include <stdexcept>
#include <string>

#include "tests/vst3/Vst3HostObjects.h"

namespace testing_vst3 {

// Loads a bundle's shared object, runs its entry call with the library handle, and keeps the
// factory it exports until destruction. A failed step throws, so a constructed module has a
// non-null factory. Teardown goes the other way: factory, exit call, library.
Vst3Module::Vst3Module(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) throw std::runtime_error(std::string("cannot load ") + path);
    using EntryProc = bool (*)(void*);
    auto entry = reinterpret_cast<EntryProc>(symbol("ModuleEntry"));
    auto getFactory = reinterpret_cast<vst3::GetFactoryProc>(symbol("GetPluginFactory"));
    if (entry == nullptr || getFactory == nullptr || !entry(handle)) {
        throw std::runtime_error("the module has no VST 3 entry");
    }
    pluginFactory = getFactory();
    if (pluginFactory == nullptr) throw std::runtime_error("the module gave no factory");
}

Vst3Module::~Vst3Module() {
    if (pluginFactory != nullptr) pluginFactory->release();
    using ExitProc = bool (*)();
    // Must run before dlclose, since the exit function's code lives in the library.
    if (auto exitModule = reinterpret_cast<ExitProc>(symbol("ModuleExit"))) exitModule();
    dlclose(handle);
}

void* Vst3Module::symbol(const char* name) const { return dlsym(handle, name); }

std::vector<char> Vst3Module::classId() const {
    vst3::PClassInfo info{};
    // A refused query gives sixteen zero bytes, so the caller still gets an id of full length.
    if (pluginFactory->getClassInfo(0, &info) != vst3::kResultOk) return std::vector<char>(16, 0);
    return std::vector<char>(info.cid, info.cid + 16);
}

}  // namespace testing_vst3
