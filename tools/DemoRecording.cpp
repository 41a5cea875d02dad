// Writes the demo recording kept in demo/: a few seconds of a major chord
// over low rumble and 50 Hz hum, the kind of noise a high-pass removes.
// Usage: tovera_demo_recording OUT.flac
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kSeconds = 3.0;
constexpr double kPi = 3.14159265358979323846;

// A fixed pseudo-random sequence, so the recording is the same on every run.
class Noise {
public:
    double next() {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state >> 11) / 9007199254740992.0 * 2.0 - 1.0;
    }

private:
    std::uint64_t state = 0x746f56657261ULL;
};

double envelope(double t) {
    const double fade = 0.05;
    const double in = std::fmin(t / fade, 1.0);
    const double out = std::fmin((kSeconds - t) / fade, 1.0);
    return in * out;
}

// A plucked-string-like note: a few harmonics, each decaying a bit faster.
double note(double hz, double t, double start) {
    if (t < start) {
        return 0.0;
    }
    const double age = t - start;
    double sum = 0.0;
    for (int h = 1; h <= 4; ++h) {
        sum += std::sin(2.0 * kPi * hz * h * age) * std::exp(-age * (0.6 + 0.5 * h)) / h;
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tovera_demo_recording OUT.flac\n");
        return 2;
    }
    const auto frames = static_cast<std::size_t>(kSeconds * kRate);
    std::vector<float> samples(frames * 2);
    Noise noise;
    double rumble = 0.0;
    const double smoothing = 1.0 - std::exp(-2.0 * kPi * 30.0 / kRate);  // about 30 Hz
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A major chord on A, the notes struck one after another.
        const double a = note(220.0, t, 0.0);
        const double cs = note(277.18, t, 0.15);
        const double e = note(329.63, t, 0.3);
        const double chord = 0.22 * (a + cs + e);
        // Rumble: slow sines below 40 Hz and low-passed noise, the same on
        // both sides as a floor's would be; hum at 50 Hz.
        rumble += smoothing * (noise.next() - rumble);
        const double slow =
            0.12 * std::sin(2.0 * kPi * 17.0 * t) + 0.08 * std::sin(2.0 * kPi * 31.0 * t);
        const double hum = 0.12 * std::sin(2.0 * kPi * 50.0 * t);
        const double left = chord * 1.1 + slow + rumble + hum;
        const double right = chord * 0.9 + slow + rumble + hum;
        samples[2 * i] = static_cast<float>(0.8 * envelope(t) * left);
        samples[2 * i + 1] = static_cast<float>(0.8 * envelope(t) * right);
    }
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(argv[1], SFM_WRITE, &info);
    if (file == nullptr) {
        std::fprintf(stderr, "tovera_demo_recording: %s\n", sf_strerror(nullptr));
        return 1;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const sf_count_t written =
        sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
    if (sf_close(file) != 0 || written != static_cast<sf_count_t>(frames)) {
        std::fprintf(stderr, "tovera_demo_recording: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
