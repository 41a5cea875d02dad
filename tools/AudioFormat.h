// Which file format an output gets: the container its name asks for (or the
// input's), and the input's sample encoding unless one is asked for.
#pragma once

#include <string>

class AudioFormat {
public:
    // The encodings --format accepts, for help and error texts.
    static const char* const kEncodingList;

    // A libsndfile format for the output; throws ToolError when the container
    // cannot hold the encoding or the encoding name is unknown.
    static int chooseOutput(int inputFormat, int channels, int sampleRate,
                            const std::string& outputPath, const std::string& encoding);

    // True for encodings that store integers, where samples beyond full
    // scale are clipped.
    static bool isInteger(int format);

    // For example "FLAC, 16 bit PCM".
    static std::string describe(int format);
};
