// An output file that appears whole or not at all: written under a temporary
// name in the same folder and renamed over its final name only when complete.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OutputFile {
public:
    // Creates the temporary file; throws ToolError when the folder refuses.
    explicit OutputFile(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const { return fd; }
    const std::string& temporaryPath() const { return temporary; }

    // Appends bytes; throws ToolError on a write error (a full disk, say).
    void write(const void* data, std::size_t size);
    void write(const std::vector<std::uint8_t>& bytes) { write(bytes.data(), bytes.size()); }

    // Flushes, closes and renames the file to its final name.
    void commit();

    // Throws a usage ToolError when output names the same file as input.
    static void refuseInput(const std::string& input, const std::string& output);

private:
    std::string finalPath;
    std::string temporary;
    int fd = -1;
    bool committed = false;
};
