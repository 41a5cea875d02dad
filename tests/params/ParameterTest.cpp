// Parameters: master and derived values, texts, and makeParameter replacing
// exactly the defaults it is given objects for.
#include <gtest/gtest.h>

#include <cstring>

#include "Probes.h"
#include "params/CountedRef.h"
#include "params/IntegerFormatter.h"
#include "params/LinearMapping.h"
#include "params/NumberFormatter.h"
#include "params/Parameter.h"

namespace {

// The shared objects a test hands to makeParameter, each counting its deletion.
class MakeParameterTest : public ::testing::Test {
protected:
    // The counters are declared before the references on purpose. Members are destroyed in reverse
    // order, so the probes, whose destructors write to these ints, go while the ints still exist.
    int cutoffDeletions = 0;
    int stepDeletions = 0;
    // Held through the base type, so deleting the probe relies on the virtual destructor to reach
    // the one that counts.
    CountedRef<LogFrequencyMapping> cutoff{new ProbedLogMapping(cutoffDeletions)};
    CountedRef<StepMapping> step{new ProbedStepMapping(stepDeletions)};
};

}  // namespace

TEST(Parameter, StartsWithItsOwnDefaults) {
    const Parameter parameter;
    EXPECT_FALSE(parameter.isNormalizedMaster());
    EXPECT_EQ(parameter.getPlain(), 0.0);
    EXPECT_EQ(parameter.getNormalized(), 0.0);
    EXPECT_EQ(parameter.getName(), "untitled");
    EXPECT_EQ(parameter.getLabel(), "");
    const ParameterProperties zero{};
    const ParameterProperties properties = parameter.getProperties();
    // Comparing bytes covers the whole structure at once, so a property added later is checked
    // here too.
    EXPECT_EQ(0, std::memcmp(&properties, &zero, sizeof(zero)));
    EXPECT_STREQ(parameter.getDisplay().c_str(), "0.000000");
    // A dynamic_cast to a pointer yields null when the object is of another type, so these two
    // lines pin the concrete default classes.
    EXPECT_NE(dynamic_cast<LinearMapping*>(parameter.getMapping()), nullptr);
    EXPECT_NE(dynamic_cast<NumberFormatter*>(parameter.getFormatter()), nullptr);
    EXPECT_EQ(parameter.getInfo()->getRefCount(), 1);
}

TEST_F(MakeParameterTest, GivenOnlyAMappingKeepsTheDefaultInfoAndFormatter) {
    // The last two arguments belong together: true makes the 1.0 a normalized value, so the step
    // mapping turns it into its top order, 32. With false it would be the plain value 1.
    const auto parameter = makeParameter(step.get(), nullptr, nullptr, 1.0, true);
    EXPECT_EQ(parameter->getPlain(), 32.0);
    EXPECT_EQ(parameter->getName(), "untitled");
    EXPECT_STREQ(parameter->getDisplay().c_str(), "32.00000");
    EXPECT_EQ(parameter->getMapping(), step.get());
    // One reference is the fixture's and the other the parameter's.
    EXPECT_EQ(step->getRefCount(), 2);
    // The kept defaults are the parameter's alone.
    EXPECT_EQ(parameter->getInfo()->getRefCount(), 1);
    EXPECT_EQ(parameter->getFormatter()->getRefCount(), 1);
}

TEST_F(MakeParameterTest, RetainsEveryGivenObjectAndReleasesItWithTheParameter) {
    auto info = CountedRef<ParamInfo>(new ParamInfo());
    auto formatter = CountedRef<IntegerFormatter>(new IntegerFormatter());
    // False marks 4000.0 as a plain value in hertz. The parameter adds a reference of its own to
    // each object, so the three local holders keep theirs and each count becomes 2.
    auto parameter = makeParameter(cutoff.get(), info.get(), formatter.get(), 4000.0, false);
    EXPECT_EQ(parameter->getMapping(), cutoff.get());
    EXPECT_EQ(parameter->getInfo(), info.get());
    EXPECT_EQ(parameter->getFormatter(), formatter.get());
    EXPECT_EQ(cutoff->getRefCount(), 2);
    EXPECT_EQ(info->getRefCount(), 2);
    EXPECT_EQ(formatter->getRefCount(), 2);

    // Destroys the parameter, which must give back exactly one reference for each object. The
    // counts can be read afterwards because the creators' references keep the objects alive.
    parameter.reset();
    EXPECT_EQ(cutoff->getRefCount(), 1);
    EXPECT_EQ(info->getRefCount(), 1);
    EXPECT_EQ(formatter->getRefCount(), 1);
    EXPECT_EQ(cutoffDeletions, 0);
}

TEST_F(MakeParameterTest, AParameterMayOutliveTheCreatorsReference) {
    auto parameter = makeParameter(cutoff.get(), nullptr, nullptr, 100.0, false);
    // Drops the fixture's reference, so the parameter now holds the last one. The normalized value
    // read below needs the mapping, and it goes only with the parameter's own reset.
    cutoff.reset();
    EXPECT_EQ(cutoffDeletions, 0);
    EXPECT_NEAR(parameter->getNormalized(), 0.22982, 5e-6);
    parameter.reset();
    EXPECT_EQ(cutoffDeletions, 1);
}

TEST_F(MakeParameterTest, CutoffKeepsItsHertzWhenTheRangeMoves) {
    auto parameter = makeParameter(cutoff.get(), nullptr, nullptr, 22000.0, false);
    EXPECT_FALSE(parameter->isNormalizedMaster());
    EXPECT_NEAR(parameter->getNormalized(), 1.0, 1e-15);

    // Only the shared mapping is told of the new rate. The parameter stores hertz and derives its
    // normalized value from the mapping when asked, so 22000 Hz stays put while its position drops
    // to ln(1100) / ln(1175) = 0.99067.
    cutoff->setSampleRate(48000.0f);
    EXPECT_EQ(parameter->getPlain(), 22000.0);
    EXPECT_NEAR(parameter->getNormalized(), 0.99067, 5e-6);
    EXPECT_STREQ(parameter->getDisplay().c_str(), "22000.00");
}

TEST_F(MakeParameterTest, SlopeKeepsItsNormalizedValue) {
    // Order 4 has index 3, so the stored value is three single-precision ninths, 0.33333334.
    // Reading the plain value picks the nearest step and returns 4 exactly.
    auto parameter = makeParameter(step.get(), nullptr, nullptr, step->toNormalized(4), true);
    EXPECT_TRUE(parameter->isNormalizedMaster());
    EXPECT_EQ(parameter->getPlain(), 4.0);
    EXPECT_NEAR(parameter->getNormalized(), 0.33333334, 5e-9);
}

TEST_F(MakeParameterTest, SettersConvertAndKeepTheMaster) {
    auto hz = makeParameter(cutoff.get(), nullptr, nullptr, 4000.0, false);
    // The parameter keeps hertz, so the setter converts at once: 0.5 is stored as about 663.32 Hz.
    // Setting the other form does not change which one is the master.
    hz->setNormalized(0.5);
    EXPECT_NEAR(hz->getPlain(), 663.32, 0.005);
    hz->setPlain(30000.0);  // stored as given, reads as the top of the range
    EXPECT_EQ(hz->getPlain(), 30000.0);
    EXPECT_EQ(hz->getNormalized(), 1.0);
    EXPECT_FALSE(hz->isNormalizedMaster());

    auto slope = makeParameter(step.get(), nullptr, nullptr, 0.0, true);
    // Just above the first boundary, 1/18, so the nearest step is the second one, order 2.
    slope->setNormalized(1.0 / 18.0 + 0.001);
    EXPECT_EQ(slope->getPlain(), 2.0);
    // The given 5 is not kept. It is converted to the normalized position of index 4, and reading
    // it back gives the order there, 6.
    slope->setPlain(5.0);  // between two orders: the higher one
    EXPECT_EQ(slope->getPlain(), 6.0);
    EXPECT_TRUE(slope->isNormalizedMaster());
}

TEST_F(MakeParameterTest, DisplayFormatsTheStoredPlainValue) {
    auto formatter = CountedRef<IntegerFormatter>(new IntegerFormatter());
    formatter->setScale(6.0);
    auto slope = makeParameter(step.get(), nullptr, formatter.get(), 1.0, true);
    // Normalized 1.0 is order 32, and the formatter's scale makes it 32 * 6 = 192.
    EXPECT_STREQ(slope->getDisplay().c_str(), "192");

    // The plain value is a double but the formatters take a float, whose largest finite value is
    // about 3.4e38. Such a value needs handling before the conversion, which C++ leaves undefined
    // outside the float's range.
    auto hz = makeParameter(cutoff.get(), nullptr, nullptr, 1e300, false);
    EXPECT_STREQ(hz->getDisplay().c_str(), "Huge!");  // beyond the float range
    hz->setPlain(-1e300);
    EXPECT_STREQ(hz->getDisplay().c_str(), "Huge!");
}
