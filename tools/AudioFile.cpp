// libsndfile's handles, with its error texts turned into ToolError lines.
#include "tools/AudioFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/AudioFormat.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/ToolError.h"

// Opens audio for reading and writing through libsndfile and raises its failures as ToolErrors
// that name the file. The reader picks its route by what the path is: standard input, FIFOs,
// sockets and character devices go through openStream() as descriptors, regular files through
// sf_open(). Both read() overloads pass their result to checked() and both write() overloads to
// check(), and these two ask Interruption before they blame libsndfile. A writer has to be
// finished with close() for errors to show, since its destructor drops the result of sf_close().
AudioReader::AudioReader(const std::string& path) : filePath(path) {
    if (path == "-") {
        filePath = "standard input";
        openStream(STDIN_FILENO, false);
        return;
    }
    struct stat status {};
    // stat() follows symbolic links, so a link to a FIFO takes the stream route too.
    if (stat(path.c_str(), &status) != 0) {
        throw ToolError("cannot open " + path + ": " + std::strerror(errno));
    }
    if (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || S_ISCHR(status.st_mode)) {
        // Opening a FIFO waits for its writer; a signal ends the wait.
        int fd = -1;
        do {
            fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 && errno == EINTR) {
                Interruption::check();
            }
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            throw ToolError("cannot open " + path + ": " + std::strerror(errno));
        }
        openStream(fd, true);
        return;
    }
    if (!S_ISREG(status.st_mode)) {
        throw ToolError("cannot open " + path + ": not a regular file");
    }
    sndfile = sf_open(path.c_str(), SFM_READ, &info);
    if (sndfile == nullptr) {
        throw ToolError("cannot read audio from " + path + ": " + sf_strerror(nullptr));
    }
}

void AudioReader::openStream(int descriptor, bool owned) {
    Interruption::watchInput(descriptor);
    // Asked first: a failed sf_open_fd may have closed the descriptor.
    const bool pipe = OutputFile::isPipe(descriptor);
    sndfile = sf_open_fd(descriptor, SFM_READ, &info, owned ? SF_TRUE : SF_FALSE);
    if (sndfile == nullptr) {
        // libsndfile has closed the descriptor already, owned or not: closing
        // it again could close a file another job of a batch just opened.
        Interruption::check();
        std::string message = "cannot read audio from " + filePath + ": " + sf_strerror(nullptr);
        if (pipe) {
            // libsndfile refuses some containers on a pipe (FLAC, VOC), not
            // always with a word of the pipe.
            message +=
                " (from a pipe libsndfile reads only some containers; pass the file by "
                "name)";
        }
        throw ToolError(message);
    }
    // Unseekable is libsndfile's own word that it reads as from a pipe; a
    // file given as standard input (< file) is read as by name.
    if (info.seekable == SF_FALSE &&
        !AudioFormat::canReadFromPipe(info.format, info.channels, info.samplerate)) {
        sf_close(sndfile);
        sndfile = nullptr;
        Interruption::check();
        throw ToolError(filePath + " is " + AudioFormat::describe(info.format) +
                        ", which libsndfile does not read correctly from a pipe; pass the file "
                        "by name");
    }
}

AudioReader::~AudioReader() { sf_close(sndfile); }

std::int64_t AudioReader::read(float* interleaved, std::int64_t frames) {
    return checked(sf_readf_float(sndfile, interleaved, frames), frames);
}

std::int64_t AudioReader::read(double* interleaved, std::int64_t frames) {
    return checked(sf_readf_double(sndfile, interleaved, frames), frames);
}

std::int64_t AudioReader::checked(sf_count_t read, std::int64_t frames) {
    Interruption::check();
    // A short count alone is the normal end of the audio; only a libsndfile error beside it makes
    // it a failure. With 1024 frames asked for and 300 left, 300 is returned.
    if (read < frames && sf_error(sndfile) != SF_ERR_NO_ERROR) {
        throw ToolError("cannot read audio from " + filePath + ": " + sf_strerror(sndfile));
    }
    return read;
}

AudioWriter::AudioWriter(OutputFile& output, const std::string& name, int format, int channels,
                         int sampleRate)
    : outputName(name) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    // SF_FALSE leaves the descriptor open after sf_close(), as it belongs to the OutputFile.
    sndfile = sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (sndfile == nullptr) {
        throw ToolError("cannot write " + name + ": " + sf_strerror(nullptr));
    }
    sf_command(sndfile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioWriter::~AudioWriter() {
    if (sndfile != nullptr) {
        sf_close(sndfile);
    }
}

void AudioWriter::check(sf_count_t written, std::int64_t frames) {
    if (written != frames) {
        Interruption::check();
        throw ToolError("cannot write " + outputName + ": " + sf_strerror(sndfile));
    }
}

void AudioWriter::write(const float* interleaved, std::int64_t frames) {
    check(sf_writef_float(sndfile, interleaved, frames), frames);
}

void AudioWriter::write(const double* interleaved, std::int64_t frames) {
    check(sf_writef_double(sndfile, interleaved, frames), frames);
}

void AudioWriter::close() {
    SNDFILE* file = sndfile;
    // Cleared before sf_close(), so that the destructor does not close the handle a second time
    // when the throw below unwinds.
    sndfile = nullptr;
    if (sf_close(file) != 0) {
        throw ToolError("cannot write " + outputName + ": " + sf_strerror(nullptr));
    }
}
