// The checks made before the plug-in sees a value.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/EffectSettings.h"
#include "tools/ToolError.h"

namespace {

// Runs EffectSettings::check() over a table of cutoffs, slopes and sample rates, and checks how a
// slope in decibels turns into a filter order. Each row fills new settings, and an empty optional
// stands for an option that was not given. A row with a null error must pass; any other row must
// throw a ToolError that contains the row's text and carries the usage exit code.
struct SettingsCase {
    std::optional<double> left;
    std::optional<double> right;
    std::optional<double> slope;
    double rate;
    const char* error;  // nullptr: accepted
};

TEST(EffectSettings, RefusesWhatThePluginCannotRun) {
    // The rows sit at the limits: at 44100 Hz half the rate is 22050, so 22049 passes and 22050 is
    // refused. The last row sets no option, so the rate alone must cause the refusal.
    const SettingsCase cases[] = {
        {20.0, 22049.0, 192.0, 44100, nullptr},
        {std::nullopt, std::nullopt, 6.0, 44100, nullptr},
        {19.99, std::nullopt, std::nullopt, 44100, "--left 19.99 Hz is below 20 Hz"},
        {std::nullopt, 22050.0, std::nullopt, 44100, "--right 22050 Hz is at or above half"},
        {std::nullopt, 24000.0, std::nullopt, 48000, "--right 24000 Hz is at or above half"},
        {std::nan(""), std::nullopt, std::nullopt, 44100, "is not a frequency"},
        {std::nullopt, std::nullopt, 30.0, 44100, "--slope 30 is not a step"},
        {std::nullopt, std::nullopt, 24.5, 44100, "--slope 24.5 is not a step"},
        {std::nullopt, std::nullopt, std::nullopt, 1000, "too low for the plug-in"},
    };
    for (const SettingsCase& c : cases) {
        EffectSettings settings;
        settings.leftCutoff = c.left;
        settings.rightCutoff = c.right;
        settings.slope = c.slope;
        if (c.error == nullptr) {
            EXPECT_NO_THROW(settings.check(c.rate));
            continue;
        }
        try {
            settings.check(c.rate);
            // Reached when check() returns normally; the expectations in the catch block would
            // otherwise be skipped without a failure.
            ADD_FAILURE() << "accepted, expected: " << c.error;
        } catch (const ToolError& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
            EXPECT_EQ(e.exitCode(), ToolError::kUsage);
        }
    }
}

TEST(EffectSettings, SlopeStepsAreSixDecibelsPerOrder) {
    EXPECT_EQ(EffectSettings::orderForSlope(6.0), 1.0f);
    // 144 dB / 6 dB per order = 24.
    EXPECT_EQ(EffectSettings::orderForSlope(144.0), 24.0f);
    EXPECT_EQ(EffectSettings::orderForSlope(192.0), 32.0f);
}

}  // namespace
