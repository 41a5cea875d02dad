// Temporary file with the permissions the output has or a plain creation
// would give, fsync, rename; streams opened in place.
#include "tools/OutputFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

#include "tools/Interruption.h"
#include "tools/ToolError.h"

namespace {

// Writes an output so that a regular file appears under its name complete or not at all. Data goes
// to a temporary file in the same folder, and commit renames it over the target; without a commit
// the destructor deletes it. Standard output, pipes and devices cannot be replaced that way and
// are written directly, so what was sent to them stays sent. The temporary name carries the
// process number, by which later runs recognise and remove leftovers.
constexpr int kMaxLinks = 40;  // as the kernel's own limit on a path's links
constexpr const char* kTemporaryMark = ".tovera-";

// A private duplicate of the original standard output, or -1 until one is made. It is shared by
// the whole process, so an OutputFile using it must not close it.
int reservedOutput = -1;

// "out/a.wav" gives "out", "/a.wav" gives "/", and "a.wav" gives ".", so the result can always be
// joined with a slash and a name.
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

// The file a chain of symbolic links ends at, whether it exists or not.
std::string followLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat status {};
        // A path that does not exist also ends the chain, so a dangling link yields its missing
        // target, and the output is created there while the link stays.
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return current;
        }
        // readlink neither terminates the text nor reports that it was cut, so there is room
        // beyond the stated size, which some file systems give as 0. The string is then cut to the
        // length returned.
        std::string target(static_cast<std::size_t>(status.st_size) + 256, '\0');
        const ssize_t length = readlink(current.c_str(), target.data(), target.size());
        if (length <= 0) {
            throw ToolError("cannot follow the link " + current + ": " + systemError());
        }
        target.resize(static_cast<std::size_t>(length));
        // A relative target counts from the folder of the link, not the working directory:
        // "out/last.wav" pointing to "b.wav" leads to "out/b.wav".
        current = target[0] == '/' ? target : folderOf(current) + "/" + target;
    }
    throw ToolError("cannot follow the link " + path + ": too many levels of links");
}

// A folder that does not exist yet keeps its name, resolved from the
// nearest one that does; the depth bounds links that lead into each other.
std::string resolve(const std::string& path, int depth) {
    const std::string file = followLinks(path);
    const std::string folder = folderOf(file);
    const std::string name = nameOf(file);
    std::string base;
    if (char* real = realpath(folder.c_str(), nullptr)) {
        base = real;
        std::free(real);
    } else if (depth < kMaxLinks && folder != file && folder != "." && folder != "/") {
        base = resolve(folder, depth + 1);
    } else {
        return file;
    }
    if (name.empty()) {
        return base;
    }
    return (base.empty() || base.back() != '/' ? base + "/" : base) + name;
}

// The process's umask, read once: reading it means setting it, which must
// not race with the workers of a batch.
mode_t creationMask() {
    static const mode_t mask = [] {
        const mode_t current = umask(0);
        umask(current);
        return current;
    }();
    return mask;
}

// Temporary files of runs that were killed: ours by their name, owned by
// this user, and made by a process that no longer exists. Each folder is
// looked through once per run.
void removeStale(const std::string& folder) {
    static std::mutex mutex;
    static std::set<std::string> done;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        // The folder is marked before it is scanned, and the lock covers just this set, so other
        // threads go on without waiting for the scan.
        if (!done.insert(folder).second) {
            return;
        }
    }
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        return;
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        // The last mark is the one that counts, since the output's own name may contain the same
        // text.
        const auto mark = name.rfind(kTemporaryMark);
        if (name[0] != '.' || mark == std::string::npos) {
            continue;
        }
        const char* digits = name.c_str() + mark + std::strlen(kTemporaryMark);
        char* end = nullptr;
        const long pid = std::strtol(digits, &end, 10);
        // Accepts names shaped like ".a.wav.tovera-1234-AbCdEf": digits, a dash and exactly six
        // characters. Here the process number is 1234.
        if (end == digits || *end != '-' || std::strlen(end + 1) != 6 || pid <= 0) {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat status {};
        // Signal 0 delivers nothing and just tests whether the process exists. ESRCH alone proves
        // it is gone; EPERM means it runs under another user. If the number has been reused, the
        // file is kept. lstat ensures that a link is not mistaken for a regular file.
        if (lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            status.st_uid == geteuid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            unlink(path.c_str());
        }
    }
    closedir(directory);
}

std::string octal(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

OutputFile::OutputFile(const std::string& path) {
    if (path == kStandardOutput) {
        reserveStandardOutput({path});
        finalPath = "standard output";
        fd = reservedOutput;
        // The reserved descriptor outlives this object, so neither commit nor the destructor may
        // close it.
        ownsDescriptor = false;
        if (isatty(fd)) {
            throw ToolError::usage("standard output is a terminal; send it to a file or a pipe");
        }
        return;
    }
    if (path.empty() || path.back() == '/') {
        throw ToolError::usage("'" + path + "' is not a file name");
    }
    finalPath = followLinks(path);
    struct stat existing {};
    // Any failure of stat is treated as a file still to be made; if the folder is missing or
    // closed to us, creating the temporary file reports it.
    if (stat(finalPath.c_str(), &existing) != 0) {
        createTemporary(nullptr);
        return;
    }
    if (S_ISDIR(existing.st_mode)) {
        throw ToolError::usage("the output " + path + " is a folder");
    }
    if (!S_ISREG(existing.st_mode)) {
        // Renaming over a FIFO or device would put a regular file in its place, so it is opened
        // and written directly.
        openInPlace(O_WRONLY);
        return;
    }
    // A file without any write permission is write-protected even for root,
    // who could otherwise replace it without a word.
    if ((existing.st_mode & 0222) == 0) {
        throw ToolError("cannot write " + path + ": it is read-only (mode " +
                        octal(existing.st_mode) + "); tovera does not replace it");
    }
    // A rename needs write permission on the folder, not on the file, so without this test a file
    // the user may not write would be replaced.
    if (access(finalPath.c_str(), W_OK) != 0) {
        throw ToolError("cannot write " + path + ": " + systemError() + " (mode " +
                        octal(existing.st_mode) + ", owner " + std::to_string(existing.st_uid) +
                        "); tovera does not replace it");
    }
    createTemporary(&existing);
}

void OutputFile::openInPlace(int flags) {
    // Opening a FIFO waits for its reader; a signal ends the wait.
    do {
        fd = open(finalPath.c_str(), flags | O_CLOEXEC);
        // The check throws if a termination request was noted; after any other signal the open is
        // tried again.
        if (fd < 0 && errno == EINTR) {
            Interruption::check();
        }
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        throw ToolError("cannot write " + finalPath + ": " + systemError());
    }
}

void OutputFile::createTemporary(const struct stat* existing) {
    removeStale(folderOf(finalPath));
    // Placed beside the target because rename works only within one file system.
    std::string pattern = temporaryPattern(finalPath);
    // mkostemp replaces the X characters in the pattern itself, which is why the name is copied to
    // temporary after the call.
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        throw ToolError("cannot create a file in " + folderOf(finalPath) + ": " + systemError());
    }
    temporary = pattern;
    mode_t mode = 0;
    if (existing != nullptr) {
        mode = existing->st_mode & 07777;
        // Only root may give a file away; others keep it as their own.
        if (fchown(fd, existing->st_uid, existing->st_gid) != 0) {
            mode &= 0777;  // no set-id bits on a file of another owner
        }
    } else {
        // mkstemp makes the file private; give it what creating it directly would.
        mode = 0666 & ~creationMask();
    }
    // Follows fchown because a change of owner can clear the set-id bits, which would be lost if
    // the mode were set first.
    fchmod(fd, mode);
}

std::string OutputFile::temporaryPattern(const std::string& output) {
    return folderOf(output) + "/." + nameOf(output) + kTemporaryMark + std::to_string(getpid()) +
           "-XXXXXX";
}

OutputFile::~OutputFile() {
    // commit sets fd to -1, so a descriptor it has dealt with is not closed twice. The unlink
    // below leaves any earlier output under the final name untouched.
    if (fd >= 0 && ownsDescriptor) {
        close(fd);
    }
    if (!committed && !temporary.empty()) {
        unlink(temporary.c_str());
    }
}

bool OutputFile::isPipe(int descriptor) {
    struct stat status {};
    return fstat(descriptor, &status) == 0 &&
           (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode));
}

void OutputFile::write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // The system may take part of the data: if 600 of 1000 bytes are written, the next round
        // starts at byte 600 with 400 left. A result of 0 is treated as an error so that the loop
        // cannot spin.
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            Interruption::check();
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
    if (isStream()) {
        const int descriptor = fd;
        // Cleared before closing, so the destructor does not try again if close reports an error.
        // There is no rename for a stream.
        fd = -1;
        if (ownsDescriptor && close(descriptor) != 0) {
            throw ToolError("cannot write " + finalPath + ": " + systemError());
        }
        committed = true;
        return;
    }
    // The data is forced to disk before the rename, so that after a crash the final name does not
    // stand for a file whose contents were not yet stored. close can report late write errors too.
    if (fsync(fd) != 0 || close(fd) != 0) {
        fd = -1;
        throw ToolError("cannot write " + finalPath + ": " + systemError());
    }
    fd = -1;
    // Replaces an existing file in a single step. If it fails, committed stays false and the
    // destructor removes the temporary file.
    if (rename(temporary.c_str(), finalPath.c_str()) != 0) {
        throw ToolError("cannot write " + finalPath + ": " + systemError());
    }
    committed = true;
}

void OutputFile::refuseInput(const std::string& input, const std::string& output) {
    if (input == kStandardOutput || output == kStandardOutput) {
        return;
    }
    struct stat in {};
    struct stat out {};
    // Device and inode numbers identify the file itself, so different spellings, symbolic links
    // and hard links are all recognised. An output that does not exist yet fails stat and passes.
    if (stat(input.c_str(), &in) == 0 && stat(output.c_str(), &out) == 0 &&
        in.st_dev == out.st_dev && in.st_ino == out.st_ino) {
        throw ToolError::usage("the output " + output +
                               " is the input file; tovera never overwrites its input");
    }
}

std::string OutputFile::resolvedPath(const std::string& path) { return resolve(path, 0); }

void OutputFile::reserveStandardOutput(std::initializer_list<std::string> outputs) {
    const auto count = std::count(outputs.begin(), outputs.end(), kStandardOutput);
    if (count > 1) {
        throw ToolError::usage("only one output can go to standard output (-)");
    }
    // Repeated calls keep the first duplicate; by then descriptor 1 leads to standard error and
    // must not be duplicated again.
    if (count == 0 || reservedOutput >= 0) {
        return;
    }
    // Text already buffered belongs to the old destination and must leave before descriptor 1 is
    // redirected.
    std::fflush(stdout);
    // The minimum of 3 keeps the duplicate clear of the standard descriptors. Once descriptor 1
    // points to standard error, ordinary printf output can no longer mix with the data.
    reservedOutput = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (reservedOutput < 0 || dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        throw ToolError("cannot keep standard output for the output: " + systemError());
    }
}

bool OutputFile::standardOutputReserved() { return reservedOutput >= 0; }
