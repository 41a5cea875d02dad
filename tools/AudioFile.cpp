// libsndfile's handles, with its error texts turned into ToolError lines.
#include "tools/AudioFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/OutputFile.h"
#include "tools/ToolError.h"

AudioReader::AudioReader(const std::string& path) : filePath(path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        throw ToolError("cannot open " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throw ToolError("cannot open " + path + ": not a regular file");
    }
    sndfile = sf_open(path.c_str(), SFM_READ, &info);
    if (sndfile == nullptr) {
        throw ToolError("cannot read audio from " + path + ": " + sf_strerror(nullptr));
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
    sndfile = nullptr;
    if (sf_close(file) != 0) {
        throw ToolError("cannot write " + outputName + ": " + sf_strerror(nullptr));
    }
}
