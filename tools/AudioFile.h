// Audio files through libsndfile: a reader for any format it knows and a
// writer into an OutputFile, both in interleaved frames of float or double.
#pragma once

#include <sndfile.h>

#include <cstdint>
#include <string>

class OutputFile;

class AudioReader {
public:
    // "-" reads standard input; FIFOs are read as streams. Throws ToolError
    // when the file is missing, unreadable or not audio.
    explicit AudioReader(const std::string& path);
    ~AudioReader();

    AudioReader(const AudioReader&) = delete;
    AudioReader& operator=(const AudioReader&) = delete;

    int channels() const { return info.channels; }
    int sampleRate() const { return info.samplerate; }
    // 0 when unknown, as for a stream of a format without a length.
    std::int64_t frames() const { return info.frames == SF_COUNT_MAX ? 0 : info.frames; }
    int format() const { return info.format; }

    // Reads up to frames frames; answers how many were read (0 at the end).
    std::int64_t read(float* interleaved, std::int64_t frames);
    std::int64_t read(double* interleaved, std::int64_t frames);

private:
    void openStream(int descriptor, bool owned);
    std::int64_t checked(sf_count_t read, std::int64_t frames);

    std::string filePath;
    SF_INFO info{};
    SNDFILE* sndfile = nullptr;
};

class AudioWriter {
public:
    // Integer formats clip samples beyond full scale instead of wrapping them.
    AudioWriter(OutputFile& output, const std::string& name, int format, int channels,
                int sampleRate);
    ~AudioWriter();

    AudioWriter(const AudioWriter&) = delete;
    AudioWriter& operator=(const AudioWriter&) = delete;

    void write(const float* interleaved, std::int64_t frames);
    void write(const double* interleaved, std::int64_t frames);
    // Finishes the file (headers, encoder flush); throws ToolError on failure.
    void close();

private:
    void check(sf_count_t written, std::int64_t frames);

    std::string outputName;
    SNDFILE* sndfile = nullptr;
};
