// Container by file-name extension, encoding by name; libsndfile checks that
// the pair is possible.
#include "tools/AudioFormat.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "tools/ToolError.h"

namespace {

struct Named {
    const char* name;
    int format;
};

// Extensions whose container is unambiguous; others are looked up in
// libsndfile's own list.
constexpr Named kContainers[] = {
    {"wav", SF_FORMAT_WAV},   {"flac", SF_FORMAT_FLAC}, {"aif", SF_FORMAT_AIFF},
    {"aiff", SF_FORMAT_AIFF}, {"ogg", SF_FORMAT_OGG},   {"oga", SF_FORMAT_OGG},
    {"w64", SF_FORMAT_W64},   {"rf64", SF_FORMAT_RF64}, {"caf", SF_FORMAT_CAF},
    {"au", SF_FORMAT_AU},
};

constexpr Named kEncodings[] = {
    {"pcm16", SF_FORMAT_PCM_16}, {"pcm24", SF_FORMAT_PCM_24},  {"pcm32", SF_FORMAT_PCM_32},
    {"float", SF_FORMAT_FLOAT},  {"double", SF_FORMAT_DOUBLE}, {"pcm8", SF_FORMAT_PCM_S8},
};

std::string lowerExtension(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// 0 when neither our table nor libsndfile knows the extension.
int containerFor(const std::string& ext) {
    for (const Named& entry : kContainers) {
        if (ext == entry.name) {
            return entry.format;
        }
    }
    int count = 0;
    sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        info.format = i;
        sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &info, sizeof info);
        if (info.extension != nullptr && ext == info.extension) {
            return info.format;
        }
    }
    return 0;
}

std::string formatName(int format, int command) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, command, &info, sizeof info) != 0 || info.name == nullptr) {
        return "format " + std::to_string(format);
    }
    return info.name;
}

bool possible(int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    return sf_format_check(&info) != 0;
}

}  // namespace

const char* const AudioFormat::kEncodingList = "pcm8, pcm16, pcm24, pcm32, float, double";

int AudioFormat::chooseOutput(int inputFormat, int channels, int sampleRate,
                              const std::string& outputPath, const std::string& encoding) {
    const int inputContainer = inputFormat & SF_FORMAT_TYPEMASK;
    int container = containerFor(lowerExtension(outputPath));
    if (container == 0) {
        container = inputContainer;
    }
    // Byte order is the input's only where the container stays the same.
    const int endian = container == inputContainer ? (inputFormat & SF_FORMAT_ENDMASK) : 0;
    int subtype = inputFormat & SF_FORMAT_SUBMASK;
    if (!encoding.empty()) {
        const auto found = std::find_if(std::begin(kEncodings), std::end(kEncodings),
                                        [&](const Named& e) { return encoding == e.name; });
        if (found == std::end(kEncodings)) {
            throw ToolError::usage("unknown --format '" + encoding + "'; use one of " +
                                   kEncodingList);
        }
        subtype = found->format;
        // WAV keeps 8-bit samples unsigned.
        if (subtype == SF_FORMAT_PCM_S8 && !possible(container | subtype, channels, sampleRate)) {
            subtype = SF_FORMAT_PCM_U8;
        }
    }
    const int format = container | subtype | endian;
    if (!possible(format, channels, sampleRate)) {
        throw ToolError::usage(formatName(container, SFC_GET_FORMAT_INFO) + " cannot hold " +
                               formatName(subtype, SFC_GET_FORMAT_INFO) +
                               " samples; choose an encoding with --format (" + kEncodingList +
                               ")");
    }
    return format;
}

bool AudioFormat::isInteger(int format) {
    switch (format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_FLOAT:
        case SF_FORMAT_DOUBLE:
        case SF_FORMAT_VORBIS:
        case SF_FORMAT_OPUS:
        case SF_FORMAT_MPEG_LAYER_I:
        case SF_FORMAT_MPEG_LAYER_II:
        case SF_FORMAT_MPEG_LAYER_III:
            return false;
        default:
            return true;
    }
}

std::string AudioFormat::describe(int format) {
    return formatName(format & SF_FORMAT_TYPEMASK, SFC_GET_FORMAT_INFO) + ", " +
           formatName(format & SF_FORMAT_SUBMASK, SFC_GET_FORMAT_INFO);
}
