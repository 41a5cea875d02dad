// Drawn only after a short while, and at most ten times a second, so short
// runs print nothing and long ones do not flood the terminal.
#include "tools/ProgressBar.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Redraws one stderr line in place, leaving it alone until the first delay has passed. Callers may
// update as often as they like, since calls that come too soon return without drawing.
constexpr auto kFirstDraw = std::chrono::milliseconds(300);
constexpr auto kRedraw = std::chrono::milliseconds(100);
constexpr int kWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::int64_t total, double rate)
    : totalFrames(total),
      framesPerSecond(rate),
      terminal(isatty(STDERR_FILENO) != 0),
      start(Clock::now()),
      lastDraw(start) {}

void ProgressBar::update(std::int64_t done) {
    if (!terminal || totalFrames <= 0) {
        return;
    }
    const auto now = Clock::now();
    // The redraw interval counts only while a bar is on screen; after finish() the next update
    // draws at once.
    if (now - start < kFirstDraw || (drawn && now - lastDraw < kRedraw)) {
        return;
    }
    lastDraw = now;
    drawn = true;
    const double fraction = static_cast<double>(done) / static_cast<double>(totalFrames);
    const int filled = static_cast<int>(fraction * kWidth);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), '.');
    // The carriage return goes back to the line's start, so each bar overwrites the last.
    std::fprintf(stderr, "\r%3d%% [%s] %.1f of %.1f s", static_cast<int>(fraction * 100.0),
                 bar.c_str(), static_cast<double>(done) / framesPerSecond,
                 static_cast<double>(totalFrames) / framesPerSecond);
    std::fflush(stderr);
}

void ProgressBar::finish() {
    if (drawn) {
        // Overwrites 70 columns with spaces: 38 for percentage and bar, the rest for the times.
        std::fprintf(stderr, "\r%*s\r", kWidth + 40, "");
        std::fflush(stderr);
        drawn = false;
    }
}
