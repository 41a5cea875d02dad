// Temporary file, permissions as a plain creation would give, fsync, rename.
#include "tools/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/ToolError.h"

namespace {

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string systemError() { return std::strerror(errno); }

}  // namespace

OutputFile::OutputFile(const std::string& path) : finalPath(path) {
    if (path.empty() || path.back() == '/') {
        throw ToolError::usage("'" + path + "' is not a file name");
    }
    std::string pattern = folderOf(path) + "/." + nameOf(path) + ".tovera-XXXXXX";
    fd = mkstemp(pattern.data());
    if (fd < 0) {
        throw ToolError("cannot create a file in " + folderOf(path) + ": " + systemError());
    }
    temporary = pattern;
    // mkstemp makes the file private; give it what creating it directly would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (fd >= 0) {
        close(fd);
    }
    if (!committed) {
        unlink(temporary.c_str());
    }
}

void OutputFile::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw ToolError("cannot write " + finalPath + ": " + systemError());
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::commit() {
    if (fsync(fd) != 0 || close(fd) != 0) {
        fd = -1;
        throw ToolError("cannot write " + finalPath + ": " + systemError());
    }
    fd = -1;
    if (rename(temporary.c_str(), finalPath.c_str()) != 0) {
        throw ToolError("cannot write " + finalPath + ": " + systemError());
    }
    committed = true;
}

void OutputFile::refuseInput(const std::string& input, const std::string& output) {
    struct stat in {};
    struct stat out {};
    if (stat(input.c_str(), &in) == 0 && stat(output.c_str(), &out) == 0 &&
        in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
        throw ToolError::usage("the output " + output +
                               " is the input file; tovera never overwrites its input");
    }
}
