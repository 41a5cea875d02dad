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

OutputFile::OutputFile(const std::string& path) : path_(path) {
    if (path.empty() || path.back() == '/') {
        throw ToolError::usage("'" + path + "' is not a file name");
    }
    std::string pattern = folderOf(path) + "/." + nameOf(path) + ".tovera-XXXXXX";
    fd_ = mkstemp(pattern.data());
    if (fd_ < 0) {
        throw ToolError("cannot create a file in " + folderOf(path) + ": " + systemError());
    }
    temporaryPath_ = pattern;
    // mkstemp makes the file private; give it what creating it directly would.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd_, 0666 & ~mask);
}

OutputFile::~OutputFile() {
    if (fd_ >= 0) {
        close(fd_);
    }
    if (!committed_) {
        unlink(temporaryPath_.c_str());
    }
}

void OutputFile::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t written = ::write(fd_, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            throw ToolError("cannot write " + path_ + ": " + systemError());
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::commit() {
    if (fsync(fd_) != 0 || close(fd_) != 0) {
        fd_ = -1;
        throw ToolError("cannot write " + path_ + ": " + systemError());
    }
    fd_ = -1;
    if (rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        throw ToolError("cannot write " + path_ + ": " + systemError());
    }
    committed_ = true;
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
