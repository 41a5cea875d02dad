// The CLAP plug-in through its module's clap_entry, as a host reaches it:
// identity and ports, audio with parameter events at sample offsets against
// the VST 2.x module sliced at the same points, flush, state streams, texts
// both ways, many instances, reactivation, hostile calls, and the editor's
// refusal without the host's main-loop services.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "tests/clap/ClapTestHost.h"
#include "tests/clap/Vst2Reference.h"

namespace {

using testing_clap::ClapTestHost;
using testing_clap::InputEvents;
using testing_clap::Instance;
using testing_clap::OutputEvents;
using testing_clap::PlainValues;
using testing_clap::Vst2Reference;

// A NaN compares false with every number, so a check written as "below min or above max" lets it
// pass. The tests below send it as an event value, as a value to format and as a sample rate.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Two channels of repeatable noise. The same seed and length give the same samples, so two runs
// can be compared bit for bit. Buffers meant for output are filled as well, so a sample that
// processing fails to write holds noise and not a plausible zero.
template <typename Sample>
struct Stereo {
    explicit Stereo(std::size_t frames, std::uint32_t seed) : left(frames), right(frames) {
        for (std::size_t i = 0; i < frames; ++i) {
            // The unsigned seed wraps at 32 bits by definition. Its upper 24 bits divided by 2^24
            // give a value from 0 up to but not including 1, then shifted to -0.5 up to 0.5. Seed
            // 0 becomes 1013904223, shifted to 3960563, which gives about -0.264. Steps of 2^-24
            // in this range fit a float exactly, so the float and double runs get the same input
            // values.
            seed = seed * 1664525u + 1013904223u;
            left[i] = static_cast<Sample>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
            seed = seed * 1664525u + 1013904223u;
            right[i] = static_cast<Sample>(static_cast<double>(seed >> 8) / 16777216.0 - 0.5);
        }
    }
    // Pointers into this object's own vectors (a copy gets its own).
    Sample** channels() {
        // Set again at each call, because copying the struct also copies the pointer array, which
        // would still point into the source's vectors.
        pointers[0] = left.data();
        pointers[1] = right.data();
        return pointers;
    }
    std::vector<Sample> left, right;
    Sample* pointers[2] = {};
};

// Same length and the same bits; a difference names its first sample.
template <typename Sample>
::testing::AssertionResult sameBits(const std::vector<Sample>& actual,
                                    const std::vector<Sample>& expected) {
    // Checked first, since the loop below indexes both vectors by the length of the first.
    if (actual.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << "lengths " << actual.size() << " and " << expected.size();
    }
    for (std::size_t i = 0; i < actual.size(); ++i) {
        // Compares bytes and not values: 0.0 and -0.0 count as different, and two NaNs with the
        // same bits count as equal, which == would judge the other way round.
        if (std::memcmp(&actual[i], &expected[i], sizeof(Sample)) != 0) {
            return ::testing::AssertionFailure()
                   << "sample " << i << ": " << actual[i] << " instead of " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

// One parameter change. The time counts samples from the start of its block; it may lie past the
// block's end or before the previous event's time, and the cases below use both. Events keep the
// order in which they are listed.
struct Event {
    std::uint32_t time;
    clap_id param;
    double value;
};

// One process call of the CLAP plug-in, with the events that go into it.
struct Block {
    std::uint32_t frames;
    std::vector<Event> events;
};

// Keeps the reference's values in step with the events sent to the plug-in. The step is held to
// 0..9 and cut toward zero, so 4.7 becomes 4 and 12.0 becomes 9. Cut frequencies pass unchanged,
// which leaves any limit set by the sample rate to the reference module.
void applyPlain(PlainValues& values, const Event& event) {
    if (event.param == 0) values.left = event.value;
    if (event.param == 1) values.right = event.value;
    if (event.param == 2) values.step = static_cast<int>(std::fmin(std::fmax(event.value, 0), 9));
}

// Both forms run the blocks on the same input; the CLAP plug-in gets each
// block whole with its events, the VST 2.x module gets it cut at every event
// with the values set in between. Outputs must be the same bits.
template <typename Sample>
void expectSameAsVst2(double rate, const std::vector<Block>& blocks, bool inPlace) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance clap(host);
    ASSERT_TRUE(clap.activate(rate));
    Vst2Reference vst(static_cast<float>(rate));
    // Lives across the blocks, as the plug-in's own parameters do. Until the first event the
    // reference runs without a set call, so the comparison also needs both forms to start from the
    // same defaults.
    PlainValues values;
    std::uint32_t seed = 11;
    for (const Block& block : blocks) {
        Stereo<Sample> input(block.frames, seed++);
        // clapOut starts as a copy of the input so that it can serve as both sides of an in-place
        // call. vstOut starts as noise from another seed, so a sample that neither form wrote
        // would show up as a difference.
        Stereo<Sample> clapOut = input, vstOut(block.frames, 0);
        InputEvents events;
        for (const Event& e : block.events) events.add(e.time, e.param, e.value);
        // In place, the plug-in overwrites clapOut while input stays untouched, because the
        // reference still has to read it below.
        Sample** clapIn = inPlace ? clapOut.channels() : input.channels();
        ASSERT_EQ(clap.process(clapIn, clapOut.channels(), block.frames, events), 1);

        std::uint32_t position = 0;
        for (const Event& e : block.events) {
            // A time earlier than the current position moves up to it, and one past the block
            // moves back to its end. In the out-of-order case the times 10, 10, 9, 2047 give
            // slices of 10, 0, 0 and 2037 samples, and the last sample follows after the loop. An
            // event at 5000 in a block of 600 takes its place at 600 and is heard from the next
            // block on.
            const std::uint32_t time = std::min(std::max(e.time, position), block.frames);
            Sample* in[2] = {input.left.data() + position, input.right.data() + position};
            Sample* out[2] = {vstOut.left.data() + position, vstOut.right.data() + position};
            // The slice before the event runs with the old values, so this has to come before
            // applyPlain. The slice is empty when two events share an offset.
            vst.process(in, out, static_cast<int>(time - position));
            position = time;
            applyPlain(values, e);
            ASSERT_TRUE(vst.set(values));
        }
        // The rest after the last event, or the whole block if it has no events. It is empty when
        // an event was moved to the block's end.
        Sample* in[2] = {input.left.data() + position, input.right.data() + position};
        Sample* out[2] = {vstOut.left.data() + position, vstOut.right.data() + position};
        vst.process(in, out, static_cast<int>(block.frames - position));
        // Compared after each block, so a failure shows up in the block where it arose. A failed
        // ASSERT leaves just this helper; the calling test goes on with its next sample type.
        ASSERT_TRUE(sameBits(clapOut.left, vstOut.left));
        ASSERT_TRUE(sameBits(clapOut.right, vstOut.right));
    }
}

// One activation rate and the run of blocks processed at it on a single instance, so filter state
// and parameter values carry over from block to block.
struct AudioCase {
    const char* name;
    double rate;
    std::vector<Block> blocks;
};

// Between them the cases cover a very short second block, events on the first and last sample, two
// events at one offset, a fractional step, values outside the parameter ranges, and values that
// change just as a block ends.
const std::vector<AudioCase> kAudioCases = {
    {"no events", 44100, {{1000, {}}, {37, {}}}},
    {"events inside blocks",
     48000,
     {{1024, {{0, 2, 8}, {100, 0, 150.0}, {100, 1, 9000.0}, {777, 2, 0}, {1023, 0, 19000.0}}},
      {512, {{1, 1, 60.0}, {300, 2, 9}, {301, 2, 4.7}}}}},
    {"values the rate limits, and out of order",
     44100,
     {{2048, {{10, 0, 30000.0}, {10, 1, 5.0}, {9, 2, 12.0}, {2047, 1, 22040.0}}}}},
    {"an event past the block takes effect at its end",
     96000,
     {{600, {{200, 0, 35000.0}, {5000, 1, 40000.0}}}, {600, {{0, 2, 1}}}}},
};

class ClapAudio : public ::testing::TestWithParam<AudioCase> {};

TEST_P(ClapAudio, FloatAndDoubleMatchTheVst2ModuleSlicedAtTheEvents) {
    const AudioCase& c = GetParam();
    expectSameAsVst2<float>(c.rate, c.blocks, false);
    expectSameAsVst2<double>(c.rate, c.blocks, false);
    expectSameAsVst2<float>(c.rate, c.blocks, true);  // the in-place pair
}

// gtest allows letters, digits and underscores in test names, so the index is used: case0 to
// case3. A case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, ClapAudio, ::testing::ValuesIn(kAudioCases),
                         [](const auto& param) { return "case" + std::to_string(param.index); });

// --- identity and ports ----------------------------------------------------------------

TEST(ClapEntry, FactoryHoldsToVeraWithTheVst2FormsIdentity) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    ASSERT_NE(host.entry(), nullptr);
    EXPECT_EQ(host.entry()->clap_version.major, 1u);
    EXPECT_EQ(host.entry()->get_factory("clap.no-such-factory"), nullptr);
    const clap_plugin_factory_t* factory = host.factory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->get_plugin_count(factory), 1u);
    EXPECT_EQ(factory->get_plugin_descriptor(factory, 1), nullptr);
    const clap_plugin_descriptor_t* d = factory->get_plugin_descriptor(factory, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->id, "invalid.quenz.tovera");
    EXPECT_STREQ(d->name, "Quenz toVera");
    EXPECT_STREQ(d->vendor, "Quenz digital signal processing");
    EXPECT_STREQ(d->version, "1.1.0");
    std::vector<std::string> features;
    // The feature list has no count; a null pointer ends it.
    for (const char* const* f = d->features; *f != nullptr; ++f) features.emplace_back(*f);
    EXPECT_EQ(features, (std::vector<std::string>{"audio-effect", "filter", "stereo"}));

    // Creation answers null for an id it does not know, a null id, a null host and a host that
    // declares CLAP 0.9.0. The version is changed in a copy, so the host's own record stays
    // usable.
    EXPECT_EQ(factory->create_plugin(factory, host.record(), "invalid.quenz.other"), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, host.record(), nullptr), nullptr);
    EXPECT_EQ(factory->create_plugin(factory, nullptr, d->id), nullptr);
    clap_host_t tooOld = *host.record();
    tooOld.clap_version = {0, 9, 0};
    EXPECT_EQ(factory->create_plugin(factory, &tooOld, d->id), nullptr);
}

TEST(ClapEntry, OneStereoPortEachWayAnInPlacePairWith64BitSupport) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    EXPECT_EQ(instance.plugin()->get_extension(instance.plugin(), "clap.no-such-thing"), nullptr);
    const clap_plugin_audio_ports_t* ports = instance.ports();
    ASSERT_NE(ports, nullptr);
    for (bool isInput : {true, false}) {
        ASSERT_EQ(ports->count(instance.plugin(), isInput), 1u);
        clap_audio_port_info_t info{};
        ASSERT_TRUE(ports->get(instance.plugin(), 0, isInput, &info));
        EXPECT_EQ(info.channel_count, 2u);
        EXPECT_STREQ(info.port_type, "stereo");
        // in_place_pair names the port of the opposite direction. With one port each way and the
        // pair equal to the port's own id, the pairing holds as long as input and output use the
        // same id.
        EXPECT_EQ(info.in_place_pair, info.id);
        // Masked to the two flags that matter, so the port may set others without failing here.
        EXPECT_EQ(info.flags & (kClapAudioPortIsMain | kClapAudioPortSupports64Bits),
                  kClapAudioPortIsMain | kClapAudioPortSupports64Bits);
        EXPECT_FALSE(ports->get(instance.plugin(), 1, isInput, &info));
    }
}

TEST(ClapParams, ThreeAutomatableParametersInPlainUnits) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    const clap_plugin_params_t* params = instance.params();
    ASSERT_NE(params, nullptr);
    ASSERT_EQ(params->count(instance.plugin()), 3u);
    struct Expected {
        const char* name;
        double min, max, defaultValue;
        bool isEnum;
    };
    // The index in this table is also the parameter id. The upper limit of 96000 is declared
    // before any activation and so does not follow the sample rate; the lower limit for a given
    // rate comes into play when processing.
    const Expected expected[3] = {{"Left Cut Frequency", 20, 96000, 4000, false},
                                  {"Right Cut Frequency", 20, 96000, 4000, false},
                                  {"Slope", 0, 9, 3, true}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        clap_param_info_t info{};
        ASSERT_TRUE(params->get_info(instance.plugin(), i, &info));
        EXPECT_EQ(info.id, i);
        EXPECT_STREQ(info.name, expected[i].name);
        EXPECT_EQ(info.min_value, expected[i].min);
        EXPECT_EQ(info.max_value, expected[i].max);
        EXPECT_EQ(info.default_value, expected[i].defaultValue);
        EXPECT_EQ(instance.value(i), expected[i].defaultValue);
        EXPECT_TRUE(info.flags & kClapParamIsAutomatable);
        EXPECT_EQ((info.flags & kClapParamIsEnum) != 0, expected[i].isEnum);
        EXPECT_EQ((info.flags & kClapParamIsStepped) != 0, expected[i].isEnum);
    }
    clap_param_info_t info{};
    // Index and id 3 are the first past the end.
    EXPECT_FALSE(params->get_info(instance.plugin(), 3, &info));
    double value = 0;
    EXPECT_FALSE(params->get_value(instance.plugin(), 3, &value));
}

// --- texts ----------------------------------------------------------------------------------

TEST(ClapParams, TextsAreTheVst2FormsAndReadBack) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    const clap_plugin_params_t* params = instance.params();
    const struct {
        clap_id id;
        double value;
    } cases[] = {{0, 20.0}, {0, 4000.0}, {1, 1234.5678}, {1, 22000.0}, {2, 0},
                 {2, 3},    {2, 4},      {2, 9},         {0, 96000.0}, {1, 19999.99}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.value));
        char text[64] = {};
        ASSERT_TRUE(params->value_to_text(instance.plugin(), c.id, c.value, text, sizeof text));
        // The VST 2.x form shows the same value, unclamped by a rate, the same way.
        PlainValues values;
        // At 44100 Hz the plug-in limits a cut to 22000 Hz, so the 96000 Hz case needs a far
        // higher rate here to show its text unchanged.
        Vst2Reference wide(200000.0f);
        if (c.id == 0) values.left = c.value;
        if (c.id == 1) values.right = c.value;
        if (c.id == 2) values.step = static_cast<int>(c.value);
        ASSERT_TRUE(wide.set(values));
        EXPECT_EQ(text, wide.text(static_cast<int>(c.id)));

        // Outside every parameter's range, so a call that returns true without writing a result
        // fails the comparison.
        double back = -1;
        ASSERT_TRUE(params->text_to_value(instance.plugin(), c.id, text, &back));
        EXPECT_NEAR(back, c.value, 0.001);  // the texts keep three decimals
    }
    // Typed texts: bare numbers, other units of the same scale, and refusals.
    const struct {
        // A slope text is read as dB per octave and not as a step number: "6" gives step 0, "30
        // dB/Oct" and "36" both give step 4, and "192" gives step 9. Numbers out of range are
        // refused and not clamped, as "5 Hz" shows against the minimum of 20.
        clap_id id;
        const char* text;
        bool ok;
        double value;
    } typed[] = {{0, "440", true, 440},     {1, " 12000.5 Hz", true, 12000.5},
                 {2, "36", true, 4},        {2, "30 dB/Oct", true, 4},
                 {2, "192", true, 9},       {2, "6", true, 0},
                 {0, "", false, 0},         {0, "loud", false, 0},
                 {0, "5 Hz", false, 0},     {1, "1e9", false, 0},
                 {2, "0 dB/Oct", false, 0}, {2, "300", false, 0},
                 {3, "100", false, 0}};
    for (const auto& t : typed) {
        SCOPED_TRACE(t.text);
        double value = -1;
        EXPECT_EQ(params->text_to_value(instance.plugin(), t.id, t.text, &value), t.ok);
        if (t.ok) {
            EXPECT_EQ(value, t.value);
        }
    }
    // Four bytes cannot hold even "4000" with its terminator. The call has to fail and not return
    // a shortened text, which would read as another value.
    char small[4] = {};
    EXPECT_FALSE(params->value_to_text(instance.plugin(), 0, 4000.0, small, sizeof small));
    char text[64] = {};
    EXPECT_FALSE(params->value_to_text(instance.plugin(), 0, kNaN, text, sizeof text));
    EXPECT_FALSE(params->value_to_text(instance.plugin(), 7, 1.0, text, sizeof text));
}

// --- flush --------------------------------------------------------------------------------

TEST(ClapParams, FlushAppliesEventsWhileNotProcessing) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    InputEvents events;
    events.add(0, 0, 300.0);
    events.add(0, 2, 7.9);  // a stepped value is cut to its step
    // The NaN and the unknown id 9 are skipped one by one: the right cut keeps its default of 4000
    // while the valid events beside them take effect.
    events.add(0, 1, kNaN);
    events.add(0, 9, 1.0);
    OutputEvents out;
    instance.flush(events, out);
    EXPECT_EQ(instance.value(0), 300.0);
    EXPECT_EQ(instance.value(1), 4000.0);
    EXPECT_EQ(instance.value(2), 7.0);
    // Changes that came from the host are not sent back to it as output events.
    EXPECT_TRUE(out.sent.empty());
    // Active but not processing: the audio thread's flush.
    ASSERT_TRUE(instance.plugin()->activate(instance.plugin(), 48000, 1, 512));
    InputEvents more;
    more.add(0, 1, 5000.0);
    instance.flush(more, out);
    EXPECT_EQ(instance.value(1), 5000.0);
    instance.plugin()->deactivate(instance.plugin());
}

// --- state ---------------------------------------------------------------------------------

std::vector<std::uint8_t> withFloat(std::vector<std::uint8_t> bytes, std::size_t offset,
                                    float value) {
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
}

TEST(ClapState, RoundTripInTheVst2BankFormat) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance first(host);
    InputEvents events;
    // Both frequencies are exact in a float, the type the state stores, so they can be compared
    // with == after the round trip.
    events.add(0, 0, 123.25);
    events.add(0, 1, 6543.5);
    events.add(0, 2, 8);
    OutputEvents out;
    first.flush(events, out);
    const std::vector<std::uint8_t> saved = first.save();

    Vst2Reference vst(44100.0f);
    ASSERT_TRUE(vst.set({123.25, 6543.5, 8}));
    // Byte for byte the same as the VST 2.x bank, so any change to the layout or to a default
    // stored in it fails here.
    EXPECT_EQ(saved, vst.bank());

    Instance second(host);
    // Drops whatever was recorded earlier, so the count below covers the load alone: exactly one
    // request, with the values flag set.
    host.rescans.clear();
    ASSERT_TRUE(second.load(saved, 1));
    EXPECT_EQ(second.value(0), 123.25);
    EXPECT_EQ(second.value(1), 6543.5);
    EXPECT_EQ(second.value(2), 8.0);
    EXPECT_EQ(second.save(), saved);
    ASSERT_EQ(host.rescans.size(), 1u);
    EXPECT_TRUE(host.rescans[0] & kClapParamRescanValues);
}

TEST(ClapState, ShortLongOrMalformedStreamsAreRefusedWhole) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    InputEvents events;
    events.add(0, 0, 900.0);
    OutputEvents out;
    instance.flush(events, out);
    const std::vector<std::uint8_t> good = instance.save();
    ASSERT_EQ(good.size(), 52u);
    // The faulty streams are built from this one and not from the good state. If a refused load
    // had applied part of its data, the left cut would read 555 and not 900.
    std::vector<std::uint8_t> otherValues = withFloat(good, 4, 555.0f);
    std::vector<std::uint8_t> longer = otherValues;
    longer.push_back(0);
    std::vector<std::uint8_t> shorter(otherValues.begin(), otherValues.end() - 1);
    std::vector<std::uint8_t> version2 = otherValues;
    version2[0] = 2;
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        long failAt;
    } bad[] = {
        {"empty", {}, -1},
        {"one byte short", shorter, -1},
        {"one byte long", longer, -1},
        {"much longer", std::vector<std::uint8_t>(4096, 0), -1},
        {"another version", version2, -1},
        {"a NaN value", withFloat(otherValues, 48, std::numeric_limits<float>::quiet_NaN()), -1},
        {"an infinite value", withFloat(otherValues, 8, INFINITY), -1},
        {"a read error", otherValues, 21},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        EXPECT_FALSE(instance.load(b.bytes, 7, b.failAt));
        EXPECT_EQ(instance.save(), good);
        EXPECT_EQ(instance.value(0), 900.0);
    }
    // The stream the faulty ones were made from loads without trouble, so each refusal above was
    // due to its own defect.
    EXPECT_TRUE(instance.load(otherValues));
    EXPECT_EQ(instance.value(0), 555.0);
}

// --- lifetime and activation --------------------------------------------------------------

TEST(ClapLifetime, HundredInstancesCreatedRunAndDestroyedGiveTheSameOutput) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    std::vector<float> first;
    for (int i = 0; i < 100; ++i) {
        Instance instance(host);
        ASSERT_TRUE(instance.activate(44100));
        Stereo<float> block(256, 3);
        InputEvents events;
        events.add(64, 2, 9);
        ASSERT_EQ(instance.process(block.channels(), block.channels(), 256, events), 1);
        if (i == 0) first = block.left;
        ASSERT_TRUE(sameBits(block.left, first)) << "instance " << i;
    }
}

TEST(ClapLifetime, ReactivatedAtAnotherRateRunsAsTheVst2ModuleThere) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    ASSERT_TRUE(instance.activate(44100));
    Stereo<float> block(512, 5);
    InputEvents events;
    events.add(0, 0, 30000.0);  // limited to 22000 Hz at this rate
    events.add(0, 1, 15000.0);
    ASSERT_EQ(instance.process(block.channels(), block.channels(), 512, events), 1);
    // The limit shows in the value the host reads, not just in the sound: 30000 went in and 22000
    // comes back.
    EXPECT_EQ(instance.value(0), 22000.0);
    instance.deactivate();

    // Each refusal must leave the plug-in inactive and usable, since the activation at 96000
    // follows on the same instance.
    for (double rate : {0.0, 1000.0, kNaN, double{INFINITY}, -48000.0, 2e7, 1e300}) {
        EXPECT_FALSE(instance.plugin()->activate(instance.plugin(), rate, 1, 512)) << rate;
    }
    ASSERT_TRUE(instance.activate(96000));
    Stereo<double> input(700, 9), output(700, 0);
    InputEvents none;
    ASSERT_EQ(instance.process(input.channels(), output.channels(), 700, none), 1);

    Vst2Reference vst(96000.0f);
    // Takes the cuts from the instance, so the test does not lay down what the limited value
    // becomes at the new rate. Step 3 is the default, which no event here has changed.
    ASSERT_TRUE(vst.set({instance.value(0), instance.value(1), 3}));
    Stereo<double> expected(700, 0);
    vst.process(input.channels(), expected.channels(), 700);
    // The reference is fresh while the plug-in has already run a block at 44100 Hz. They match
    // only if no filter history survives the reactivation.
    EXPECT_TRUE(sameBits(output.left, expected.left));
    EXPECT_TRUE(sameBits(output.right, expected.right));
}

// --- hostile calls ---------------------------------------------------------------------------

TEST(ClapHostile, UnusableBuffersAnswerAnErrorAndEventsStillApply) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    ASSERT_TRUE(instance.activate(44100));
    const clap_plugin_t* plugin = instance.plugin();
    Stereo<float> block(64, 1);
    float* one[1] = {block.left.data()};
    double* none64[2] = {nullptr, nullptr};
    InputEvents events;
    clap_event_header_t noteOn{sizeof(clap_event_header_t) + 16, 0, 0, 0, 0};
    events.addOther(noteOn);
    clap_event_header_t shortValue{8, 0, 0, kClapEventParamValue, 0};  // too short to read
    events.addOther(shortValue);
    // An event type has its meaning within its space. This one carries the parameter value type
    // but sits in space 7, so it must be skipped.
    clap_event_header_t otherSpace{sizeof(clap_event_param_value_t), 0, 7, kClapEventParamValue, 0};
    events.addOther(otherSpace);
    // The one valid change comes last, so it is reached only if the events before it are skipped
    // and do not end the reading.
    events.add(3, 0, 700.0);

    // The buffers are passed by value, so nothing the plug-in writes into one call's port
    // structures reaches the next call.
    const auto call = [&](clap_audio_buffer_t in, clap_audio_buffer_t out, std::uint32_t count) {
        clap_process_t p{};
        p.frames_count = 64;
        p.audio_inputs = &in;
        p.audio_outputs = &out;
        p.audio_inputs_count = p.audio_outputs_count = count;
        p.in_events = events.list();
        return plugin->process(plugin, &p);
    };
    clap_audio_buffer_t stereo{block.channels(), nullptr, 2, 0, 0};
    clap_audio_buffer_t mono{one, nullptr, 1, 0, 0};
    // A 64-bit channel array whose two pointers are null, used as the output for a 32-bit input.
    clap_audio_buffer_t mixed{nullptr, none64, 2, 0, 0};
    EXPECT_EQ(call(stereo, stereo, 0), kClapProcessError);
    EXPECT_EQ(call(mono, stereo, 1), kClapProcessError);
    EXPECT_EQ(call(stereo, mixed, 1), kClapProcessError);
    EXPECT_EQ(plugin->process(plugin, nullptr), kClapProcessError);
    // Checked before the successful call below, so the value must have been applied by one of the
    // calls that answered with an error.
    EXPECT_EQ(instance.value(0), 700.0);
    EXPECT_EQ(call(stereo, stereo, 1), kClapProcessContinue);
}

// A host may hand in the output port with the constant mask of an earlier
// call: the filtered channels are not constant.
TEST(ClapHostile, AStaleConstantMaskOnTheOutputIsCleared) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    ASSERT_TRUE(instance.activate(44100));
    const clap_plugin_t* plugin = instance.plugin();
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "apart");
        Stereo<float> input(64, 1), output(64, 0);
        clap_audio_buffer_t in{input.channels(), nullptr, 2, 0, 0};
        // Every bit is set, beyond the two channels too, and the whole mask must come back as
        // zero. In place, both ports share the samples but each keeps its own structure and mask.
        clap_audio_buffer_t out{(inPlace ? input : output).channels(), nullptr, 2, 0,
                                ~std::uint64_t{0}};
        InputEvents none;
        clap_process_t p{};
        p.frames_count = 64;
        p.audio_inputs = &in;
        p.audio_outputs = &out;
        p.audio_inputs_count = p.audio_outputs_count = 1;
        p.in_events = none.list();
        ASSERT_EQ(plugin->process(plugin, &p), kClapProcessContinue);
        EXPECT_EQ(out.constant_mask, 0u);
    }
}

TEST(ClapHostile, CallsBeforeInitAndStrayCallbacksAreAnsweredSafely) {
    ClapTestHost host(TOVERA_CLAP_PATH);
    const clap_plugin_factory_t* factory = host.factory();
    // Made straight from the factory so that calls can be tried before init. Nothing owns it here,
    // so the test ends with its own destroy.
    const clap_plugin_t* plugin =
        factory->create_plugin(factory, host.record(), "invalid.quenz.tovera");
    ASSERT_NE(plugin, nullptr);
    const auto* params =
        static_cast<const clap_plugin_params_t*>(plugin->get_extension(plugin, "clap.params"));
    const auto* state =
        static_cast<const clap_plugin_state_t*>(plugin->get_extension(plugin, "clap.state"));
    const auto* gui =
        static_cast<const clap_plugin_gui_t*>(plugin->get_extension(plugin, "clap.gui"));
    const auto* timers = static_cast<const clap_plugin_timer_support_t*>(
        plugin->get_extension(plugin, "clap.timer-support"));
    const auto* fds = static_cast<const clap_plugin_posix_fd_support_t*>(
        plugin->get_extension(plugin, "clap.posix-fd-support"));
    EXPECT_EQ(plugin->get_extension(plugin, nullptr), nullptr);
    // Before init: nothing to answer with, and nothing breaks.
    double value = 0;
    EXPECT_FALSE(params->get_value(plugin, 0, &value));
    // No defaults yet: a record would declare one outside its own range.
    clap_param_info_t info{};
    EXPECT_FALSE(params->get_info(plugin, 0, &info));
    EXPECT_FALSE(plugin->activate(plugin, 44100, 1, 512));
    EXPECT_EQ(plugin->process(plugin, nullptr), kClapProcessError);
    EXPECT_FALSE(gui->create(plugin, "x11", false));
    // This is CLAP's invalid id, which no registered timer can have.
    timers->on_timer(plugin, 0xFFFFFFFFu);
    fds->on_fd(plugin, -1, kClapPosixFdRead);
    ASSERT_TRUE(plugin->init(plugin));
    EXPECT_FALSE(plugin->init(plugin));  // once only
    ASSERT_TRUE(params->get_info(plugin, 0, &info));
    EXPECT_GE(info.default_value, info.min_value);
    // Callbacks for timers and descriptors the plug-in never registered.
    timers->on_timer(plugin, 0xFFFFFFFFu);
    // 3 and descriptor 0 are ordinary numbers a host could hand out. The plug-in must compare them
    // with what it registered and not just rule out the invalid ones.
    timers->on_timer(plugin, 3);
    fds->on_fd(plugin, -1, kClapPosixFdRead);
    fds->on_fd(plugin, 0, kClapPosixFdRead);
    EXPECT_FALSE(state->save(plugin, nullptr));
    EXPECT_FALSE(state->load(plugin, nullptr));
    EXPECT_FALSE(params->get_value(plugin, 0, nullptr));
    EXPECT_FALSE(params->text_to_value(plugin, 0, nullptr, &value));
    // Both event lists may be null; the call then has nothing to read and nowhere to write.
    params->flush(plugin, nullptr, nullptr);
    plugin->destroy(plugin);
}

// --- the editor without a display -------------------------------------------------------------

TEST(ClapGui, HostsWithoutTimerOrDescriptorSupportAreRefused) {
    // The editor is created only when the host offers all three services; leaving out the second,
    // the third or both is enough for a refusal.
    const struct {
        ClapTestHost::Services services;
        bool created;
    } cases[] = {
        {{true, true, true}, true},
        {{true, false, true}, false},
        {{true, true, false}, false},
        {{true, false, false}, false},
    };
    for (const auto& c : cases) {
        // Every case needs a new host and instance, because the services are fixed when the host
        // is constructed.
        ClapTestHost host(TOVERA_CLAP_PATH, c.services);
        Instance instance(host);
        const clap_plugin_gui_t* gui = instance.gui();
        ASSERT_NE(gui, nullptr);
        EXPECT_EQ(gui->create(instance.plugin(), "x11", false), c.created);
        if (c.created) gui->destroy(instance.plugin());
    }
    ClapTestHost host(TOVERA_CLAP_PATH);
    Instance instance(host);
    const clap_plugin_gui_t* gui = instance.gui();
    const clap_plugin_t* plugin = instance.plugin();
    EXPECT_TRUE(gui->is_api_supported(plugin, "x11", false));
    EXPECT_FALSE(gui->is_api_supported(plugin, "x11", true));
    EXPECT_FALSE(gui->is_api_supported(plugin, "wayland", false));
    EXPECT_FALSE(gui->create(plugin, "x11", true));
    EXPECT_FALSE(gui->create(plugin, "cocoa", false));
    ASSERT_TRUE(gui->create(plugin, "x11", false));
    std::uint32_t width = 0, height = 0;
    EXPECT_TRUE(gui->get_size(plugin, &width, &height));
    EXPECT_EQ(width, 316u);
    EXPECT_EQ(height, 146u);
    EXPECT_FALSE(gui->can_resize(plugin));
    // The size is fixed: a request succeeds only if it names the current 316 x 146.
    EXPECT_FALSE(gui->set_size(plugin, 400, 146));
    EXPECT_TRUE(gui->set_size(plugin, 316, 146));
    EXPECT_FALSE(gui->show(plugin));  // no parent yet
    clap_window_t wrongApi{};
    // The handle in clap_window_t is a union, so a non-zero value looks the same for every window
    // system. The api name alone tells them apart, and it must be checked before the handle is
    // used.
    wrongApi.api = "win32";
    wrongApi.x11 = 5;
    EXPECT_FALSE(gui->set_parent(plugin, &wrongApi));
    EXPECT_FALSE(gui->set_parent(plugin, nullptr));
    // Destroys an editor that was created but never got a parent or a window.
    gui->destroy(plugin);
}

}  // namespace
