// mkdtemp, and a recursive removal through std::filesystem.
#include "tests/tools/TempFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

// Creates a uniquely named folder on construction and deletes it with its contents on destruction.
// mkdtemp() replaces the X's inside pattern itself, so folderPath is taken from it after the call.
// An unset or empty TMPDIR falls back to /tmp.
TempFolder::TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/tovera-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folderPath = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code, a failed removal is dropped instead of throwing out of the destructor,
    // which would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(folderPath, ignored);
}

bool TempFolder::exists(const std::string& name) const {
    return std::filesystem::exists(path(name));
}

std::set<std::string> TempFolder::entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folderPath)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}
