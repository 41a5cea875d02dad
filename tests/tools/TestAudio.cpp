// libsndfile in doubles, which holds float and double files exactly.
#include "tests/tools/TestAudio.h"

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>

// Makes, reads and writes audio held as interleaved doubles, where sample c of frame f sits at f *
// channels + c. signal() computes samples, write() stores them in the chosen libsndfile format,
// and read() fills a new TestAudio from a file. channel() starts at index c and steps by the
// channel count, so channel 1 of a stereo signal is samples 1, 3, 5 and so on.
std::vector<double> TestAudio::channel(int c) const {
    std::vector<double> out;
    for (std::size_t i = static_cast<std::size_t>(c); i < samples.size();
         i += static_cast<std::size_t>(channels)) {
        out.push_back(samples[i]);
    }
    return out;
}

TestAudio TestAudio::signal(std::size_t frames, int channels, int sampleRate, int format) {
    TestAudio audio;
    audio.sampleRate = sampleRate;
    audio.channels = channels;
    audio.format = format;
    // A fixed start value gives the same noise on each call.
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        for (int c = 0; c < channels; ++c) {
            seed = seed * 1664525u + 1013904223u;
            // The upper 24 bits divided by 2^24 lie in [0, 1), so the noise runs from -0.5 to just
            // under 0.5.
            const double noise = static_cast<double>(seed >> 8) / 16777216.0 - 0.5;
            // The channel number shifts the first tone and scales the last (5000 Hz, then 10000
            // Hz), so channels differ. The sum stays within 0.3 + 0.2 + 0.1 + 0.4 * 0.5 = 0.8.
            const double tones = 0.3 * std::sin(2 * M_PI * 30.0 * t + c) +
                                 0.2 * std::sin(2 * M_PI * 440.0 * t) +
                                 0.1 * std::sin(2 * M_PI * 5000.0 * (1 + c) * t);
            audio.samples.push_back(tones + 0.4 * noise);
        }
    }
    return audio;
}

TestAudio TestAudio::read(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot read " + path);
    }
    TestAudio audio;
    audio.sampleRate = info.samplerate;
    audio.channels = info.channels;
    audio.format = info.format;
    audio.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_double(file, audio.samples.data(), info.frames);
    sf_close(file);
    return audio;
}

void TestAudio::write(const std::string& path) const {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // No handle exists after a failed open, so the reason is asked for with a null one.
        throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    }
    // Counts frames, not samples: 960 stereo samples are 480 frames.
    sf_writef_double(file, samples.data(), static_cast<sf_count_t>(frames()));
    sf_close(file);
}
