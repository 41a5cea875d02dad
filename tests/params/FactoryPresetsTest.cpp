// The bank as the effect builds it: two shared mappings, four programs filled
// with the factory presets, and the references that tie them together.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "Probes.h"
#include "params/FactoryPresets.h"
#include "params/IntegerFormatter.h"
#include "params/LogFrequencyMapping.h"
#include "params/NumberFormatter.h"
#include "params/ParamIndex.h"
#include "params/ProgramBank.h"
#include "params/StepMapping.h"

namespace {

// Builds the complete bank for each test, then checks its values, texts, sharing and lifetimes.
// SetUp creates the mappings and the empty programs before fillFactoryPresets, which needs both,
// and TearDown deletes the programs before it releases the mappings. Tests reach a parameter
// through parameter(), which is valid only once the presets are filled in, because a new program
// has no parameters. Reference counts carry much of the checking: the mapping list and the
// parameters each hold references to the shared objects. The tests outside the fixture build their
// own lists so that they can control creation and release.
class FactoryBankTest : public ::testing::Test {
protected:
    void SetUp() override {
        createMappings(mappings);
        createPrograms(programs);
        fillFactoryPresets(programs, *mappings[kCutoffMappingPosition],
                           *mappings[kSlopeMappingPosition]);
    }
    void TearDown() override {
        deletePrograms(programs);
        releaseMappings(mappings);
    }

    Parameter& parameter(int program, int index) { return *programs[program]->getParameter(index); }

    MappingList mappings;
    ProgramList programs;
};

}  // namespace

TEST(ProgramBank, CreatesTheMappingsInTheirPositionsAndFourUntitledPrograms) {
    MappingList mappings;
    ProgramList programs;
    createMappings(mappings);
    createPrograms(programs);
    ASSERT_EQ(mappings.size(), 2u);
    // The casts check the concrete type at each position, since code that fills the presets picks
    // a mapping by position alone.
    EXPECT_NE(dynamic_cast<LogFrequencyMapping*>(mappings[kCutoffMappingPosition].get()), nullptr);
    EXPECT_NE(dynamic_cast<StepMapping*>(mappings[kSlopeMappingPosition].get()), nullptr);
    // The list's own reference is the only one until parameters are created.
    EXPECT_EQ(mappings[0]->getRefCount(), 1);
    EXPECT_EQ(mappings[1]->getRefCount(), 1);
    ASSERT_EQ(programs.size(), static_cast<std::size_t>(kNumPrograms));
    for (const auto& program : programs) {
        EXPECT_EQ(program->getName(), "untitled");
        EXPECT_EQ(program->getParameterCount(), 0);
    }

    deletePrograms(programs);
    releaseMappings(mappings);
    EXPECT_EQ(programs.size(), static_cast<std::size_t>(kNumPrograms));  // slots stay, empty
    // Deleting empties the slots without shrinking the list, so its size says nothing about
    // whether programs exist.
    for (const auto& program : programs) {
        EXPECT_EQ(program, nullptr);
    }
    EXPECT_FALSE(mappings[0]);
    EXPECT_FALSE(mappings[1]);
}

TEST_F(FactoryBankTest, NamesValuesAndTextsAt44100) {
    struct Expected {
        const char* name;
        double leftHz;
        double rightHz;
        double order;
        double leftNormalized;
        double rightNormalized;
        double slopeNormalized;
        const char* leftText;
        const char* slopeText;
    };
    // The normalized cut-offs are logarithmic between 20 Hz and the 22000 Hz maximum at 44100:
    // ln(4000/20) / ln(22000/20) = 5.2983 / 7.0031 = 0.75657. The slope's plain value is the order
    // and its text is 6 dB per order, so 4 shows as 24 and 32 as 192.
    const Expected expected[kNumPrograms] = {
        {"4 kHz", 4000, 4000, 4, 0.75657, 0.75657, 0.33333334, "4000.000", "24"},
        {"8 kHz", 8000, 8000, 4, 0.85555, 0.85555, 0.33333334, "8000.000", "24"},
        {"800 Hz L 1 kHz R", 800, 1000, 4, 0.52675, 0.55862, 0.33333334, "800.0000", "24"},
        {"100 Hz Brickwall", 100, 100, 32, 0.22982, 0.22982, 1.0, "100.0000", "192"},
    };
    for (int p = 0; p < kNumPrograms; ++p) {
        const Expected& e = expected[p];
        EXPECT_EQ(programs[p]->getName(), e.name);
        ASSERT_EQ(programs[p]->getParameterCount(), kNumParams);
        EXPECT_EQ(parameter(p, kLeftCutoff).getPlain(), e.leftHz) << p;
        EXPECT_EQ(parameter(p, kRightCutoff).getPlain(), e.rightHz) << p;
        EXPECT_EQ(parameter(p, kSlope).getPlain(), e.order) << p;
        // The tolerance is half a unit of the table's fifth decimal.
        EXPECT_NEAR(parameter(p, kLeftCutoff).getNormalized(), e.leftNormalized, 5e-6) << p;
        EXPECT_NEAR(parameter(p, kRightCutoff).getNormalized(), e.rightNormalized, 5e-6) << p;
        // Tight enough to tell single from double precision: the float nearest 1/3, about
        // 0.333333343, is 3.3e-9 from the expected value, while 1/3 as a double would be 6.7e-9
        // away and fail.
        EXPECT_NEAR(parameter(p, kSlope).getNormalized(), e.slopeNormalized, 5e-9) << p;
        EXPECT_STREQ(parameter(p, kLeftCutoff).getDisplay().c_str(), e.leftText) << p;
        EXPECT_STREQ(parameter(p, kSlope).getDisplay().c_str(), e.slopeText) << p;
        // The cut-offs keep their plain value as the master, so their hertz survive a change of
        // the mapping's range; the slope keeps its normalized value instead.
        EXPECT_FALSE(parameter(p, kLeftCutoff).isNormalizedMaster());
        EXPECT_FALSE(parameter(p, kRightCutoff).isNormalizedMaster());
        EXPECT_TRUE(parameter(p, kSlope).isNormalizedMaster());
    }
    EXPECT_EQ(parameter(3, kSlope).getNormalized(), 1.0);
}

TEST_F(FactoryBankTest, NamesLabelsAndPropertiesOfTheThreeParameters) {
    struct Expected {
        const char* name;
        const char* label;
        const char* propertiesLabel;
        const char* shortLabel;
        std::int32_t flags;
        std::int32_t minInteger, maxInteger, stepInteger, largeStepInteger;
    };
    // The slope's integer fields are in dB/Oct, not in orders: the maximum 192 is order 32 times
    // 6.
    const Expected expected[kNumParams] = {
        {"L. Cut", "Hz", "Left Cut Frequency", "L.Cut", 16, 0, 0, 0, 0},
        {"R. Cut", "Hz", "Right Cut Frequency", "R.Cut", 16, 0, 0, 0, 0},
        {"Slope", "dB/Oct", "Slope", "Slope", 18, 6, 192, 6, 12},
    };
    for (int i = 0; i < kNumParams; ++i) {
        const Expected& e = expected[i];
        // Starts from zeros because the memcmp below covers the whole record, including the
        // characters after each label's terminator.
        ParameterProperties record{};
        std::strcpy(record.label, e.propertiesLabel);
        std::strcpy(record.shortLabel, e.shortLabel);
        record.flags = e.flags;
        // The display index follows the parameter's index, so reordering the parameters changes
        // the record.
        record.displayIndex = static_cast<std::int16_t>(i);
        record.minInteger = e.minInteger;
        record.maxInteger = e.maxInteger;
        record.stepInteger = e.stepInteger;
        record.largeStepInteger = e.largeStepInteger;
        for (int p = 0; p < kNumPrograms; ++p) {
            EXPECT_EQ(parameter(p, i).getName(), e.name);
            EXPECT_EQ(parameter(p, i).getLabel(), e.label);
            const ParameterProperties properties = parameter(p, i).getProperties();
            EXPECT_EQ(0, std::memcmp(&properties, &record, sizeof(record))) << p << ' ' << i;
        }
    }
}

TEST_F(FactoryBankTest, SharedObjectsAndTheirCounts) {
    for (int i = 0; i < kNumParams; ++i) {
        ParamInfo* const info = parameter(0, i).getInfo();
        // A count above the number of programs would mean that the code building the presets kept
        // a reference of its own.
        EXPECT_EQ(info->getRefCount(), kNumPrograms) << "one per program, the builder's gone";
        for (int p = 1; p < kNumPrograms; ++p) {
            EXPECT_EQ(parameter(p, i).getInfo(), info);
        }
    }
    ValueFormatter* const slopeFormatter = parameter(0, kSlope).getFormatter();
    EXPECT_NE(dynamic_cast<IntegerFormatter*>(slopeFormatter), nullptr);
    EXPECT_EQ(slopeFormatter->getRefCount(), kNumPrograms);
    for (int p = 0; p < kNumPrograms; ++p) {
        EXPECT_EQ(parameter(p, kSlope).getFormatter(), slopeFormatter);
        for (const int i : {kLeftCutoff, kRightCutoff}) {
            EXPECT_NE(dynamic_cast<NumberFormatter*>(parameter(p, i).getFormatter()), nullptr);
            // Unlike the slope's formatter, a cut-off's formatter is shared neither between
            // programs nor between the left and right channel.
            EXPECT_EQ(parameter(p, i).getFormatter()->getRefCount(), 1) << "its own";
            EXPECT_EQ(parameter(p, i).getMapping(), mappings[kCutoffMappingPosition].get());
        }
        EXPECT_EQ(parameter(p, kSlope).getMapping(), mappings[kSlopeMappingPosition].get());
    }
    // One reference for the list plus two cut-offs in each of four programs makes 9; the slope
    // mapping has one plus four, 5.
    EXPECT_EQ(mappings[kCutoffMappingPosition]->getRefCount(), 1 + 2 * kNumPrograms);
    EXPECT_EQ(mappings[kSlopeMappingPosition]->getRefCount(), 1 + kNumPrograms);
}

TEST_F(FactoryBankTest, ProgramsOffTheCurrentRangeKeepTheirHertz) {
    // The mapping is shared, so this one call moves the range for the cut-offs of all the
    // programs.
    mappings[kCutoffMappingPosition]->setSampleRate(32000.0f);  // maximum 15500 Hz
    EXPECT_EQ(parameter(1, kLeftCutoff).getPlain(), 8000.0);
    // Above the new maximum, the plain value is kept as set and only the normalized value stops at
    // 1.0.
    parameter(2, kLeftCutoff).setPlain(20000.0);
    EXPECT_EQ(parameter(2, kLeftCutoff).getPlain(), 20000.0);
    EXPECT_EQ(parameter(2, kLeftCutoff).getNormalized(), 1.0);
    EXPECT_EQ(parameter(3, kSlope).getPlain(), 32.0);
}

TEST_F(FactoryBankTest, CopyingProgramZeroOntoProgramOne) {
    EXPECT_TRUE(programs[1]->assignFrom(*programs[0]));
    EXPECT_EQ(programs[1]->getName(), "4 kHz");
    // Program 1 started at 8000 Hz, so this value can only come from the copy; the tolerance
    // allows for rounding on the way.
    EXPECT_NEAR(parameter(1, kLeftCutoff).getPlain(), 4000.0, 1e-9);
    EXPECT_NEAR(parameter(1, kRightCutoff).getPlain(), 4000.0, 1e-9);
    EXPECT_EQ(parameter(1, kSlope).getPlain(), 4.0);
}

// Each shared object goes exactly when its last holder does, whichever
// program goes first and whether the mappings are released before or after.
TEST(FactoryBankLifetime, SharedObjectsGoWithTheirLastHolderInAnyOrder) {
    // Must start sorted: next_permutation stops after the last order, so only then are all 24
    // visited. With both settings of mappingsFirst that makes 48 runs.
    std::array<int, kNumPrograms> order = {0, 1, 2, 3};
    do {
        for (const bool mappingsFirst : {false, true}) {
            // Declared before the lists so that the counters outlive the probed mappings that
            // update them.
            int cutoffDeletions = 0;
            int stepDeletions = 0;
            MappingList mappings;
            mappings.emplace_back(new ProbedLogMapping(cutoffDeletions));
            mappings.emplace_back(new ProbedStepMapping(stepDeletions));
            ProgramList programs;
            createPrograms(programs);
            fillFactoryPresets(programs, *mappings[0], *mappings[1]);

            // Watch the infos and the slope formatter through references of our own.
            std::array<RefCounted*, kNumParams + 1> watched = {
                programs[0]->getParameter(kLeftCutoff)->getInfo(),
                programs[0]->getParameter(kRightCutoff)->getInfo(),
                programs[0]->getParameter(kSlope)->getInfo(),
                programs[0]->getParameter(kSlope)->getFormatter(),
            };
            for (RefCounted* object : watched) {
                // Without these references the objects would be deleted with the last program, and
                // reading their counts afterwards would touch freed memory. Each count is now 5:
                // four programs and the test.
                object->retain();
            }
            if (mappingsFirst) {
                // Drops just the list's references; the parameters still hold the mappings, so no
                // deletion may be counted yet.
                releaseMappings(mappings);
            }
            int remaining = kNumPrograms;
            for (const int p : order) {
                // Checked before each program goes, so also while only the last one is left
                // holding the mappings.
                EXPECT_EQ(cutoffDeletions + stepDeletions, 0);
                programs[p].reset();
                --remaining;
                for (RefCounted* object : watched) {
                    // Falls from 4 to 1 as the programs go, in whatever order they do.
                    EXPECT_EQ(object->getRefCount(), 1 + remaining);
                }
            }
            // With the mappings released first, the last program was their last holder; otherwise
            // the list still keeps them alive.
            EXPECT_EQ(cutoffDeletions, mappingsFirst ? 1 : 0);
            EXPECT_EQ(stepDeletions, mappingsFirst ? 1 : 0);
            for (RefCounted* object : watched) {
                EXPECT_EQ(object->release(), 0) << "deleted with our last reference";
            }
            // In the mappingsFirst runs this is a second release of the same list. The counters
            // must stay at 1, which shows that the first release left nothing behind to release
            // again.
            releaseMappings(mappings);
            EXPECT_EQ(cutoffDeletions, 1);
            EXPECT_EQ(stepDeletions, 1);
        }
    } while (std::next_permutation(order.begin(), order.end()));
}
