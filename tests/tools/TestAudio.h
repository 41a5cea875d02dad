// Small audio files for the tests: a deterministic test signal, written and
// read back through libsndfile.
#pragma once

#include <string>
#include <vector>

struct TestAudio {
    int sampleRate = 48000;
    int channels = 2;
    int format = 0;               // libsndfile format of the file
    std::vector<double> samples;  // interleaved

    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
    // One channel's samples.
    std::vector<double> channel(int c) const;

    // Sines from 30 Hz up and some noise, peaks below 0.9; every run the same.
    static TestAudio signal(std::size_t frames, int channels, int sampleRate, int format);
    static TestAudio read(const std::string& path);
    void write(const std::string& path) const;
};
