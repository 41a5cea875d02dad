// libsndfile's handles, with its error texts turned into ToolError lines.
#include "tools/AudioFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "tools/OutputFile.h"
#include "tools/ToolError.h"

AudioReader::AudioReader(const std::string& path) : path_(path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        throw ToolError("cannot open " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(status.st_mode)) {
        throw ToolError("cannot open " + path + ": not a regular file");
    }
    file_ = sf_open(path.c_str(), SFM_READ, &info_);
    if (file_ == nullptr) {
        throw ToolError("cannot read audio from " + path + ": " + sf_strerror(nullptr));
    }
}

AudioReader::~AudioReader() { sf_close(file_); }

std::int64_t AudioReader::read(float* interleaved, std::int64_t frames) {
    return checked(sf_readf_float(file_, interleaved, frames), frames);
}

std::int64_t AudioReader::read(double* interleaved, std::int64_t frames) {
    return checked(sf_readf_double(file_, interleaved, frames), frames);
}

std::int64_t AudioReader::checked(sf_count_t read, std::int64_t frames) {
    if (read < frames && sf_error(file_) != SF_ERR_NO_ERROR) {
        throw ToolError("cannot read audio from " + path_ + ": " + sf_strerror(file_));
    }
    return read;
}

AudioWriter::AudioWriter(OutputFile& output, const std::string& name, int format, int channels,
                         int sampleRate)
    : name_(name) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    file_ = sf_open_fd(output.descriptor(), SFM_WRITE, &info, SF_FALSE);
    if (file_ == nullptr) {
        throw ToolError("cannot write " + name + ": " + sf_strerror(nullptr));
    }
    sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioWriter::~AudioWriter() {
    if (file_ != nullptr) {
        sf_close(file_);
    }
}

void AudioWriter::check(sf_count_t written, std::int64_t frames) {
    if (written != frames) {
        throw ToolError("cannot write " + name_ + ": " + sf_strerror(file_));
    }
}

void AudioWriter::write(const float* interleaved, std::int64_t frames) {
    check(sf_writef_float(file_, interleaved, frames), frames);
}

void AudioWriter::write(const double* interleaved, std::int64_t frames) {
    check(sf_writef_double(file_, interleaved, frames), frames);
}

void AudioWriter::close() {
    SNDFILE* file = file_;
    file_ = nullptr;
    if (sf_close(file) != 0) {
        throw ToolError("cannot write " + name_ + ": " + sf_strerror(nullptr));
    }
}
