// Where an output goes. A regular file (or a name that does not exist yet)
// appears whole or not at all: it is written under a temporary name beside
// it and renamed over its final name only when complete, keeping an existing
// file's mode. A symbolic link is followed, so the rename replaces its
// target. Anything else that exists (a device, a FIFO, a socket) and "-",
// standard output, are written in place as a stream: nothing but a regular
// file is ever replaced.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class OutputFile {
public:
    // The name that means standard output.
    static constexpr const char* kStandardOutput = "-";

    // Opens the output; throws ToolError when the folder refuses a new file
    // or an existing output may not be written.
    explicit OutputFile(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~OutputFile();

    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    int descriptor() const { return fd; }
    // True when written in place (standard output, a device, a FIFO).
    bool isStream() const { return temporary.empty(); }
    // True for a FIFO or a socket: nothing written can be gone back to.
    static bool isPipe(int descriptor);
    const std::string& temporaryPath() const { return temporary; }

    // Appends bytes; throws ToolError on a write error (a full disk, say).
    void write(const void* data, std::size_t size);
    void write(const std::vector<std::uint8_t>& bytes) { write(bytes.data(), bytes.size()); }

    // Flushes, closes and renames the file to its final name.
    void commit();

    // Throws a usage ToolError when output names the same file as input.
    static void refuseInput(const std::string& input, const std::string& output);

    // The file a path names, or would name once made: links followed, a
    // dangling one too, and the folders' links and dots resolved, so that
    // two names of one file compare equal before it exists.
    static std::string resolvedPath(const std::string& path);

    // Call with a command's outputs before anything is printed: when one is
    // "-", standard output is kept for it and what tovera prints goes to
    // stderr. Throws a usage ToolError when more than one is "-".
    static void reserveStandardOutput(std::initializer_list<std::string> outputs);
    // True once standard output is kept for an output: stdout is stderr then.
    static bool standardOutputReserved();

    // The folder and the temporary name an output gets, for tests and for
    // the clean-up of stale ones: ".NAME.tovera-PID-XXXXXX" beside it.
    static std::string temporaryPattern(const std::string& output);

private:
    void openInPlace(int flags);
    void createTemporary(const struct stat* existing);

    std::string finalPath;  // a link's target when the output is a link
    std::string temporary;  // empty when written in place
    int fd = -1;
    bool committed = false;
    bool ownsDescriptor = true;
};
