// A one-line progress bar on stderr for runs long enough to wait for; it
// stays silent when stderr is not a terminal.
#pragma once

#include <chrono>
#include <cstdint>

class ProgressBar {
public:
    // total: frames to do; rate: frames per second of audio, for the time shown.
    ProgressBar(std::int64_t total, double rate);

    void update(std::int64_t done);
    // Clears the bar's line if it was ever drawn.
    void finish();

private:
    using Clock = std::chrono::steady_clock;

    std::int64_t totalFrames;
    double framesPerSecond;
    bool terminal;
    bool drawn = false;
    Clock::time_point start;
    Clock::time_point lastDraw;
};
