// Programs: names of any length cut only when handed out, parameter lookup,
// and copying through normalized values.
#include <gtest/gtest.h>

#include <cstring>

#include "params/CountedRef.h"
#include "params/LogFrequencyMapping.h"
#include "params/Program.h"
#include "params/StepMapping.h"

namespace {

// Two programs holding a left cut-off, a right cut-off and a slope.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both source cut-offs lie outside 20..22000 Hz on purpose: only then does a copy made
        // through normalized values differ from a copy of the hertz themselves.
        fill(source, 30000.0, 10.0, 32);
        fill(destination, 4000.0, 4000.0, 4);
    }

    // Appends in a fixed order, so the tests find the left cut-off at index 0, the right one at 1
    // and the slope at 2. The cut-offs store hertz and the slope stores its normalized position.
    // Both programs share the same two mappings.
    void fill(Program& program, double leftHz, double rightHz, int order) {
        program.addParameter(makeParameter(cutoff.get(), nullptr, nullptr, leftHz, false));
        program.addParameter(makeParameter(cutoff.get(), nullptr, nullptr, rightHz, false));
        program.addParameter(
            makeParameter(step.get(), nullptr, nullptr, step->toNormalized(order), true));
    }

    CountedRef<LogFrequencyMapping> cutoff{new LogFrequencyMapping()};
    CountedRef<StepMapping> step{new StepMapping()};
    Program source;
    Program destination;
};

}  // namespace

TEST(Program, StartsUntitledAndEmpty) {
    const Program program;
    EXPECT_EQ(program.getName(), "untitled");
    EXPECT_EQ(program.getParameterCount(), 0);
    // In an empty program even index 0 is outside the list and must give null.
    EXPECT_EQ(program.getParameter(0), nullptr);
}

TEST(Program, KeepsALongNameWhole) {
    Program program;
    const char* thirty = "abcdefghijklmnopqrstuvwxyz0123";
    // Guards the test's own literal: a shorter one would no longer show that a long name is kept.
    ASSERT_EQ(std::strlen(thirty), 30u);
    EXPECT_TRUE(program.setName(thirty));
    EXPECT_EQ(program.getName(), thirty);
    EXPECT_TRUE(program.setName("4 kHz"));
    EXPECT_EQ(program.getName(), "4 kHz");
}

TEST_F(ProgramTest, ParameterLookupStaysInsideTheList) {
    EXPECT_EQ(source.getParameterCount(), 3);
    // Index 3 equals the count and is the first one past the end; -1 must be refused as well, not
    // turned into a huge unsigned index.
    for (const int index : {-1, 3, 4, 1000}) {
        EXPECT_EQ(source.getParameter(index), nullptr) << index;
    }
    EXPECT_EQ(source.getParameter(0)->getPlain(), 30000.0);
}

TEST_F(ProgramTest, AssignFromTravelsThroughNormalizedValues) {
    EXPECT_TRUE(source.setName("Copied"));
    EXPECT_TRUE(destination.assignFrom(source));
    EXPECT_EQ(destination.getName(), "Copied");
    // 30000 Hz reads as normalized 1 and arrives as the top of the range;
    // 10 Hz reads as 0 and arrives as 20 Hz.
    EXPECT_NEAR(destination.getParameter(0)->getPlain(), 22000.0, 1e-9);
    // Exact, because normalized 0 maps to the lower end itself, whereas the top of the range above
    // is allowed the rounding of the exponential.
    EXPECT_EQ(destination.getParameter(1)->getPlain(), 20.0);
    // The slope travels as normalized 1 and replaces the order 4 set up before.
    EXPECT_EQ(destination.getParameter(2)->getPlain(), 32.0);
    // The source keeps what it had.
    EXPECT_EQ(source.getParameter(0)->getPlain(), 30000.0);
}

TEST_F(ProgramTest, AssignFromItselfChangesNothing) {
    // A copy onto itself must not take the way through normalized values: that would pull 30000 Hz
    // down to 22000 and raise 10 Hz to 20.
    EXPECT_TRUE(source.assignFrom(source));
    EXPECT_EQ(source.getParameter(0)->getPlain(), 30000.0);
    EXPECT_EQ(source.getParameter(1)->getPlain(), 10.0);
}

TEST_F(ProgramTest, AssignFromAShorterProgramCopiesOnlyWhatBothHold) {
    Program shorter;
    shorter.addParameter(makeParameter(cutoff.get(), nullptr, nullptr, 1000.0, false));
    EXPECT_TRUE(destination.assignFrom(shorter));
    // 1000 Hz lies inside the range, so it survives the way through normalized 0.55862 up to
    // rounding. The destination's second cut-off has no counterpart and keeps its 4000 Hz.
    EXPECT_NEAR(destination.getParameter(0)->getPlain(), 1000.0, 1e-9);
    EXPECT_EQ(destination.getParameter(1)->getPlain(), 4000.0);
}
