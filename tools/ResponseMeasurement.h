// The magnitude response of both channels, measured through the plug-in: an
// impulse in, the output's spectrum (FFTW) out, in dB at log-spaced points.
#pragma once

#include <string>
#include <vector>

class HostedEffect;

struct ResponseCurve {
    double sampleRate = 0.0;
    std::vector<double> frequencies;  // hertz: FFT bin centres, rising, 10 Hz to half the rate
    std::vector<double> leftDb;
    std::vector<double> rightDb;

    // One line per point: frequency, left dB, right dB, with a header line.
    std::string toCsv() const;
};

class ResponseMeasurement {
public:
    static constexpr double kLowestFrequency = 10.0;
    static constexpr int kPoints = 600;

    // The effect must be resumed with two inputs and two outputs; it is fed
    // in blocks of blockSize frames through the 64-bit callback.
    static ResponseCurve measure(HostedEffect& effect, double sampleRate, int blockSize);
};
