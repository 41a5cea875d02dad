// A fresh folder under the system's temporary directory, removed with
// everything in it when the test ends.
#pragma once

#include <set>
#include <string>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();

    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return folderPath; }
    std::string path(const std::string& name) const { return folderPath + "/" + name; }
    bool exists(const std::string& name) const;
    // The names in the folder, hidden ones included.
    std::set<std::string> entries() const;

private:
    std::string folderPath;
};
