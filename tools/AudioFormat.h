// Which file format an output gets: the container its name (or --type) asks
// for, else the input's; the input's sample encoding when the container can
// hold it, else the nearest one it can, unless one is asked for. Every
// question about what is possible goes to libsndfile.
#pragma once

#include <string>

struct OutputFormat {
    int format = 0;            // libsndfile's format number
    std::string substitution;  // why the encoding is not the input's, empty if it is
};

class AudioFormat {
public:
    // A format for the output. type, when given, names the container as an
    // extension would ("flac"); it is needed for "-" and names without one.
    // Throws a usage ToolError for an unknown or unwritable extension or
    // encoding, or an encoding the container cannot hold. What it holds is
    // what libsndfile really writes there, tried once per format.
    static OutputFormat chooseOutput(int inputFormat, int channels, int sampleRate,
                                     const std::string& outputPath, const std::string& type,
                                     const std::string& encoding);

    // Our short names of every encoding libsndfile offers ("pcm16", "vorbis").
    static std::string encodingNames();
    // True when the name ends in an extension libsndfile knows.
    static bool isAudioName(const std::string& path);
    // The extensions libsndfile can write through a descriptor, as tovera
    // writes every output, sorted.
    static std::string writableExtensions();

    // True when libsndfile can write the format into a pipe (no seeking
    // back to finish a header); the names of the containers that can.
    static bool canStream(int format);
    static std::string streamableTypes();

    // True when libsndfile reads the format from a pipe (standard input, a
    // FIFO) as it reads the same file by name.
    static bool canReadFromPipe(int format, int channels, int sampleRate);

    // True for every encoding but float and double PCM: it holds samples
    // within full scale, so those beyond it are clipped, and non-finite ones
    // are written as 0 (libsndfile would make them full scale in integers,
    // and lossy encoders turn them into noise or stop).
    static bool clipsAtFullScale(int format);

    // For example "FLAC, Signed 16 bit PCM".
    static std::string describe(int format);
};
