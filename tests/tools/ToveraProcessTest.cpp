// tovera process against the module driven directly: the same samples, bit
// for bit, for mono and stereo, 32- and 64-bit host buffers, any block size.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <fstream>
#include <optional>
#include <thread>

#include "tests/tools/DirectHost.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/TestAudio.h"
#include "tests/tools/ToolRunner.h"

namespace {

// Runs the command-line tool as a child process on sound files written to a temporary folder, then
// checks its exit status, its printed text and the file it leaves. Where samples matter,
// DirectHost filters the input as read back from disk, and its output is the expected result for
// the tool's file. Lossy output is judged by its peaks instead. The pipe tests wrap the tool in a
// shell command, and the signal tests start it, send SIGINT and then collect the result.
constexpr int kRate = 48000;

// One run described twice: options go to the tool's command line, while program, left, right and
// order set up the direct host. The two halves must be kept in step by hand, with the slope in dB
// per octave being six times the order, so "--slope 48" pairs with 8 and "192" with 32. An empty
// optional means that the case gives no such option.
struct ProcessCase {
    const char* name;
    int channels;
    bool useDouble;
    int block;
    std::vector<std::string> options;
    std::optional<int> program;
    std::optional<float> left, right, order;
};

template <typename Sample>
std::vector<std::vector<Sample>> channelsOf(const TestAudio& audio) {
    std::vector<std::vector<Sample>> out;
    for (int c = 0; c < audio.channels; ++c) {
        const std::vector<double> samples = audio.channel(c);
        // The range constructor converts sample by sample, so with Sample = float the doubles are
        // narrowed here. Values that came from a 32-bit float file survive this unchanged.
        out.emplace_back(samples.begin(), samples.end());
    }
    return out;
}

template <typename Sample>
std::vector<std::vector<double>> expectedOutput(const ProcessCase& c, const TestAudio& input) {
    DirectHost host(static_cast<float>(input.sampleRate), c.block);
    // The program goes in before the single values, so that values given beside it are applied on
    // top of it.
    if (c.program) {
        host.call(effSetProgram, 0, *c.program);
    }
    if (c.left || c.right || c.order) {
        host.setValues(c.left, c.right, c.order);
    }
    const auto filtered = host.filter(channelsOf<Sample>(input));
    std::vector<std::vector<double>> out;
    // Widening float to double is exact, so one return type serves both sample widths and the
    // caller can still compare for equality.
    for (const auto& channel : filtered) {
        out.emplace_back(channel.begin(), channel.end());
    }
    return out;
}

// Doubles hold both 32-bit and 64-bit float samples exactly, so reading either kind of file this
// way rounds nothing.
std::vector<std::vector<double>> channelsOfFile(const std::string& path) {
    return channelsOf<double>(TestAudio::read(path));
}

TEST(ToveraProcess, OutputEqualsTheModuleDrivenDirectly) {
    // Against the 5000 frames of input, the block sizes cover a short last block (1024 leaves 904
    // frames, 333 leaves 5, 64 leaves 8), an exact multiple (100) and one block holding the whole
    // file (5000).
    const ProcessCase cases[] = {
        {"stereo, 32-bit, program 0", 2, false, 1024, {}, {}, {}, {}, {}},
        {"mono, 32-bit, values on program 2",
         1,
         false,
         100,
         {"--program", "2", "--left", "150", "--slope", "48"},
         2,
         150.0f,
         {},
         8.0f},
        {"stereo, 64-bit, brickwall", 2, true, 333, {"--program", "3"}, 3, {}, {}, {}},
        {"stereo, 64-bit, all values",
         2,
         true,
         4096,
         {"--left", "1000", "--right", "2500", "--slope", "6"},
         {},
         1000.0f,
         2500.0f,
         1.0f},
        {"mono, 64-bit, right ignored",
         1,
         true,
         64,
         {"--program", "1", "--right", "5000"},
         1,
         {},
         5000.0f,
         {}},
        {"stereo, 32-bit, long blocks",
         2,
         false,
         5000,
         {"--slope", "192", "--right", "40"},
         {},
         {},
         40.0f,
         32.0f},
    };
    for (const ProcessCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // The file's sample type matches the host buffer's, so storing the result adds no rounding
        // that would spoil the comparison for equality.
        const int format = SF_FORMAT_WAV | (c.useDouble ? SF_FORMAT_DOUBLE : SF_FORMAT_FLOAT);
        TestAudio::signal(5000, c.channels, kRate, format).write(folder.path("in.wav"));
        // The expectation starts from the stored samples, not from the generator's doubles,
        // because writing a 32-bit file may already have rounded them.
        const TestAudio input = TestAudio::read(folder.path("in.wav"));

        std::vector<std::string> arguments = {"process", folder.path("in.wav"),
                                              folder.path("out.wav"), "--block",
                                              std::to_string(c.block)};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        if (c.useDouble) {
            arguments.push_back("--double");
        }
        ToolRunner tovera;
        const ToolResult result = tovera.run(arguments);
        // A failed run may leave no output to read, so the test stops here. ASSERT returns from
        // the whole test, which also skips the cases after this one.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");

        const auto expected =
            c.useDouble ? expectedOutput<double>(c, input) : expectedOutput<float>(c, input);
        const TestAudio output = TestAudio::read(folder.path("out.wav"));
        EXPECT_EQ(output.format, format);
        EXPECT_EQ(output.sampleRate, kRate);
        EXPECT_EQ(channelsOfFile(folder.path("out.wav")), expected);
    }
}

TEST(ToveraProcess, SaysWhatRuns) {
    TempFolder folder;
    // At 44100 Hz half the rate is 22050 Hz, which leaves a gap of 50 Hz above the plug-in's 22000
    // Hz for the 22040 Hz asked for below.
    TestAudio::signal(100, 2, 44100, SF_FORMAT_WAV | SF_FORMAT_PCM_16).write(folder.path("in.wav"));
    ToolRunner tovera;
    const ToolResult result = tovera.run({"process", folder.path("in.wav"), folder.path("out.wav"),
                                          "--program", "3", "--right", "22040"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The right cut-off comes from the option while the left one and the slope stay the program's,
    // so this line also shows that an option replaces just its own value.
    EXPECT_NE(result.out.find("program 3 \"100 Hz Brickwall\": L. Cut 100.0000 Hz, "
                              "R. Cut 22040.00 Hz, Slope 192 dB/Oct"),
              std::string::npos)
        << result.out;
    // Between the top of the range (22000 Hz at this rate) and half the rate.
    EXPECT_NE(result.out.find("right cut-off 22040 Hz lies above the top of the plug-in's range "
                              "at this rate (22000 Hz)"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("100 frames"), std::string::npos) << result.out;
    // The speed and the peak depend on the run, so the search is for the fixed words between them.
    EXPECT_NE(result.out.find("x real time, output peak"), std::string::npos) << result.out;
}

TEST(ToveraProcess, KeepsRateAndFormatUnlessAskedOtherwise) {
    TempFolder folder;
    const int flac16 = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    TestAudio::signal(2000, 1, 22050, flac16).write(folder.path("in.flac"));
    ToolRunner tovera;
    ASSERT_EQ(tovera.run({"process", folder.path("in.flac"), folder.path("same.flac")}).exitCode,
              0);
    // The container follows from the output's file name and the sample type from --format, so this
    // run changes both, and the rate must still stay at 22050 Hz.
    ASSERT_EQ(
        tovera
            .run({"process", folder.path("in.flac"), folder.path("other.wav"), "--format", "pcm24"})
            .exitCode,
        0);
    const TestAudio same = TestAudio::read(folder.path("same.flac"));
    EXPECT_EQ(same.format, flac16);
    EXPECT_EQ(same.sampleRate, 22050);
    // A FLAC file of the same length shows that filtering neither drops frames nor pads the end.
    EXPECT_EQ(same.frames(), 2000u);
    const TestAudio other = TestAudio::read(folder.path("other.wav"));
    EXPECT_EQ(other.format, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
    EXPECT_EQ(other.sampleRate, 22050);
}

TEST(ToveraProcess, IntegerOutputClipsInsteadOfWrappingAndSaysSo) {
    // A full-scale square wave through the steepest slope rings far beyond
    // full scale.
    TempFolder folder;
    TestAudio square;
    square.sampleRate = kRate;
    square.channels = 1;
    square.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    for (int i = 0; i < 4800; ++i) {
        // The sign flips every 60 samples, so a period is 120 samples, or 400 Hz at 48000, and the
        // 4800 samples hold 40 periods.
        square.samples.push_back((i / 60) % 2 == 0 ? 0.99 : -0.99);
    }
    square.write(folder.path("in.wav"));
    ToolRunner tovera;
    const ToolResult result = tovera.run({"process", folder.path("in.wav"), folder.path("out.wav"),
                                          "--format", "pcm16", "--slope", "192", "--left", "300"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("warning: the output clipped"), std::string::npos) << result.out;

    // The direct host returns floats that may go past 1.0, which tells where the 16-bit file had
    // to clip.
    DirectHost host(kRate, 1024);
    host.setValues(300.0f, {}, 32.0f);
    const auto expected = host.filter(channelsOf<float>(TestAudio::read(folder.path("in.wav"))));
    const std::vector<double> written = TestAudio::read(folder.path("out.wav")).channel(0);
    int beyond = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const double want = expected[0][i];
        if (std::fabs(want) > 1.0) {
            ++beyond;
            // Multiplying by the sign of the wanted value lets one check serve both directions.
            // For a wanted -1.3, a clipped -1.0 becomes 1.0 and passes, while a wrapped sample has
            // the opposite sign and comes out negative. The bound lies below 1.0 because the
            // largest 16-bit value is 32767/32768, about 0.99997.
            EXPECT_GE(written[i] * (want > 0 ? 1.0 : -1.0), 0.999) << "sample " << i;
        }
    }
    // Without a sample beyond full scale the loop would have checked nothing and passed.
    EXPECT_GT(beyond, 0);
}

TEST(ToveraProcess, ANonFiniteInputIsCountedAndNeverBecomesFullScale) {
    TempFolder folder;
    TestAudio input = TestAudio::signal(4800, 1, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
    // The signal is mono, so index 1000 is also frame 1000. The file has to be a float format, as
    // integer samples have no NaN.
    input.samples[1000] = std::nan("");
    input.write(folder.path("in.wav"));
    ToolRunner tovera;
    const ToolResult result =
        tovera.run({"process", folder.path("in.wav"), folder.path("out.wav"), "--format", "pcm16"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("warning: the input holds 1 sample that is not finite (NaN or "
                              "infinity); "),
              std::string::npos)
        << result.out;
    // The number of silenced samples comes before these words and is left out of the search, since
    // it depends on how far the NaN spreads through the filter.
    EXPECT_NE(result.out.find("of the output, not finite either, were written as 0"),
              std::string::npos)
        << result.out;
    // The plug-in's own output, where finite, is written; the rest is silence.
    DirectHost host(kRate, 1024);
    const auto expected = host.filter(channelsOf<float>(TestAudio::read(folder.path("in.wav"))));
    const std::vector<double> written = TestAudio::read(folder.path("out.wav")).channel(0);
    // The loop indexes both vectors with one counter, so a difference in length must stop the test
    // first.
    ASSERT_EQ(written.size(), expected[0].size());
    int silenced = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The direct host's output decides which samples must be silent, so the test assumes
        // nothing about how long one NaN keeps the filter's output from being finite.
        if (!std::isfinite(expected[0][i])) {
            EXPECT_EQ(written[i], 0.0) << "sample " << i;
            ++silenced;
        } else {
            // One step of a 16-bit sample is 1/32768, which leaves room for the rounding to pcm16.
            EXPECT_NEAR(written[i], expected[0][i], 1.0 / 32768.0) << "sample " << i;
        }
    }
    // Makes sure that the NaN reached the output at all, or the branch for silence would go
    // untested.
    EXPECT_GT(silenced, 0);
}

// Lossy encoders take floats as they come: a NaN or a huge sample in one
// channel made Vorbis noise in both and stopped the MPEG encoder.
TEST(ToveraProcess, LossyOutputsGetNoNonFiniteOrHugeSamples) {
    // The output's name alone selects the encoder here, as no --format is passed.
    for (const char* name : {"out.ogg", "out.m1a"}) {
        SCOPED_TRACE(name);
        TempFolder folder;
        TestAudio input = TestAudio::signal(9600, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
        input.samples[2 * 1000] = std::nan("");  // left only
        // Samples are interleaved, so 2 * 5000 is the left sample of frame 5000. The value lies
        // just under the largest float, about 3.4e38, so it is still finite when stored, unlike
        // the NaN before it.
        input.samples[2 * 5000] = 3e38;
        input.write(folder.path("in.wav"));
        ToolRunner tovera;
        const ToolResult result = tovera.run({"process", folder.path("in.wav"), folder.path(name)});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("of the output, not finite either, were written as 0"),
                  std::string::npos)
            << result.out;
        EXPECT_NE(result.out.find("warning: the output clipped"), std::string::npos) << result.out;

        DirectHost host(kRate, 1024);
        const auto expected =
            host.filter(channelsOf<float>(TestAudio::read(folder.path("in.wav"))));
        // The right channel received neither bad sample, so its peak from the direct host is the
        // level that the decoded file should show.
        double expectedRightPeak = 0.0;
        for (float y : expected[1]) {
            expectedRightPeak = std::max(expectedRightPeak, std::fabs(double{y}));
        }
        const TestAudio written = TestAudio::read(folder.path(name));
        double rightPeak = 0.0;
        for (std::size_t i = 0; i < written.samples.size(); ++i) {
            const double y = written.samples[i];
            ASSERT_TRUE(std::isfinite(y)) << "sample " << i;
            ASSERT_LE(std::fabs(y), 1.5) << "sample " << i;  // clipped, give or take the codec
            // Odd positions in the interleaved samples belong to the right channel.
            if (i % 2 == 1) {
                rightPeak = std::max(rightPeak, std::fabs(y));
            }
        }
        // A lossy codec changes single samples, so the peaks are compared, and loosely. The lower
        // bound catches a right channel that was silenced along with the left, and the upper one
        // catches loud noise spilled into it.
        EXPECT_GT(rightPeak, 0.5 * expectedRightPeak);
        EXPECT_LT(rightPeak, 1.5 * expectedRightPeak);
    }
}

TEST(ToveraProcess, OggVorbisBothWaysWithTheEncodingNamed) {
    TempFolder folder;
    TestAudio::signal(4800, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16)
        .write(folder.path("in.wav"));
    ToolRunner tovera;
    const ToolResult encoded =
        tovera.run({"process", folder.path("in.wav"), folder.path("out.ogg")});
    ASSERT_EQ(encoded.exitCode, 0) << encoded.err;
    EXPECT_NE(encoded.out.find("(OGG (OGG Container format), Vorbis)"), std::string::npos)
        << encoded.out;
    // No --format is given, so the tool tries to keep the input's sample type, finds that Ogg has
    // no 16-bit PCM and must say that it chose another.
    EXPECT_NE(encoded.out.find("cannot hold the input's Signed 16 bit PCM"), std::string::npos)
        << encoded.out;
    EXPECT_EQ(TestAudio::read(folder.path("out.ogg")).format, SF_FORMAT_OGG | SF_FORMAT_VORBIS);

    // The second run takes the first one's output as its input and meets the opposite case: WAV
    // does not hold Vorbis, so the result falls back to 16-bit PCM.
    const ToolResult decoded =
        tovera.run({"process", folder.path("out.ogg"), folder.path("back.wav")});
    ASSERT_EQ(decoded.exitCode, 0) << decoded.err;
    EXPECT_NE(decoded.out.find("cannot hold the input's Vorbis"), std::string::npos) << decoded.out;
    EXPECT_EQ(TestAudio::read(folder.path("back.wav")).format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
}

// libsndfile reads MPEG Layer III in WAV but writes none: the filtered MP3
// goes into WAV as 16-bit PCM, and asking for MP3 there is refused.
TEST(ToveraProcess, AnMp3IntoWavBecomesPcm) {
    TempFolder folder;
    TestAudio::signal(4800, 2, kRate, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)
        .write(folder.path("in.mp3"));
    ToolRunner tovera;
    const ToolResult result =
        tovera.run({"process", folder.path("in.mp3"), folder.path("out.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("(WAV (Microsoft), Signed 16 bit PCM)"), std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("note: WAV (Microsoft) cannot hold the input's MPEG Layer III"),
              std::string::npos)
        << result.out;
    const TestAudio output = TestAudio::read(folder.path("out.wav"));
    EXPECT_EQ(output.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    DirectHost host(kRate, 1024);
    // The expectation is decoded from the same MP3 that the tool reads, so the loss from encoding
    // is on both sides and just the rounding to 16 bits remains between them.
    const auto expected = host.filter(channelsOf<float>(TestAudio::read(folder.path("in.mp3"))));
    ASSERT_EQ(output.channels, 2);
    for (int c = 0; c < 2; ++c) {
        const std::vector<double> written = output.channel(c);
        ASSERT_EQ(written.size(), expected[c].size());
        double worst = 0;
        for (std::size_t i = 0; i < written.size(); ++i) {
            // Keeping the largest difference gives one line per channel on failure instead of one
            // for every sample.
            worst = std::max(worst, std::fabs(written[i] - expected[c][i]));
        }
        EXPECT_LE(worst, 1.0 / 32768.0) << "channel " << c;
    }

    const ToolResult refused = tovera.run(
        {"process", folder.path("in.mp3"), folder.path("refused.wav"), "--format", "mp3"});
    // A request that cannot be met ends with status 2, whereas input that cannot be read from a
    // pipe ends with 1 in the tests below.
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("WAV (Microsoft) cannot hold MPEG Layer III samples; it holds "
                               "pcm16, "),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(folder.exists("refused.wav"));
}

// Through a pipe, as in `cat FILE | tovera process - OUT`, a file comes out
// as it does by name, or is refused with a reason and leaves nothing; never
// other samples with exit status 0 (CAF gave no frames, RF64 lost its first
// ones, SDS other samples).
TEST(ToveraProcess, StandardInputFiltersAsTheFileByNameOrIsRefused) {
    struct Case {
        const char* name;
        int format;
        int channels;
        bool mustRead;  // read from a pipe since the first libsndfile
    };
    const Case cases[] = {
        {"in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true},
        {"in.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 2, true},
        {"in.au", SF_FORMAT_AU | SF_FORMAT_FLOAT, 1, true},
        {"in.w64", SF_FORMAT_W64 | SF_FORMAT_PCM_16, 2, true},
        {"in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, true},
        {"in.caf", SF_FORMAT_CAF | SF_FORMAT_PCM_16, 2, false},
        {"in.rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_16, 2, false},
        {"in.sds", SF_FORMAT_SDS | SF_FORMAT_PCM_16, 1, false},
        {"in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2, false},
        {"in.voc", SF_FORMAT_VOC | SF_FORMAT_PCM_16, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string input = folder.path(c.name);
        TestAudio::signal(4800, c.channels, kRate, c.format).write(input);
        ToolRunner tovera;
        // The run by name comes first and must succeed, because its output is the reference for
        // the run through the pipe.
        const ToolResult named = tovera.run({"process", input, folder.path("named.wav")});
        ASSERT_EQ(named.exitCode, 0) << named.err;

        // sh takes the words after its script as $0, $1 and so on, so the tool becomes "$0" and
        // its arguments "$@". A pipeline's status is that of its last command, so the exit code is
        // the tool's and not cat's.
        ToolRunner piped({"sh", "-c", "cat '" + input + "' | \"$0\" \"$@\""});
        const ToolResult result = piped.run({"process", "-", folder.path("piped.wav")});
        if (result.exitCode == 0) {
            // Samples and format, not bytes: a float WAV's PEAK chunk holds
            // the second it was written.
            const TestAudio expected = TestAudio::read(folder.path("named.wav"));
            const TestAudio throughPipe = TestAudio::read(folder.path("piped.wav"));
            EXPECT_EQ(throughPipe.format, expected.format);
            EXPECT_EQ(throughPipe.channels, expected.channels);
            EXPECT_EQ(throughPipe.sampleRate, expected.sampleRate);
            // EXPECT_TRUE on the comparison keeps a failure from printing thousands of samples, as
            // EXPECT_EQ on the vectors could.
            EXPECT_TRUE(throughPipe.samples == expected.samples)
                << "the output differs from the file's by name";
            continue;
        }
        // A refusal is accepted just for the formats not marked mustRead. It must then be a single
        // line that starts with the tool's name and tells the user what to do instead.
        EXPECT_FALSE(c.mustRead) << result.err;
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // With a start position of 0, rfind can match nowhere but at the beginning, which makes
        // this a test for a prefix.
        EXPECT_EQ(result.err.rfind("tovera: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("pass the file by name"), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_FALSE(folder.exists("piped.wav"));
    }
}

TEST(ToveraProcess, AContainerMisreadFromAPipeIsNamed) {
    TempFolder folder;
    TestAudio::signal(4800, 2, kRate, SF_FORMAT_CAF | SF_FORMAT_PCM_16)
        .write(folder.path("in.caf"));
    // The named pipe has a path like an ordinary file, so the tool has to notice by itself that it
    // is reading from a pipe.
    ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0644), 0);
    // cat runs in the background because opening a FIFO for writing blocks until a reader opens
    // it. exec then puts the tool in the shell's place as that reader.
    ToolRunner piped({"sh", "-c",
                      "cat '" + folder.path("in.caf") + "' >'" + folder.path("fifo") +
                          "' & exec \"$0\" \"$@\""});
    const ToolResult result = piped.run({"process", folder.path("fifo"), folder.path("out.wav")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tovera: " + folder.path("fifo") +
                              " is CAF (Apple Core Audio File), Signed 16 bit PCM, which "
                              "libsndfile does not read correctly from a pipe; pass the file by "
                              "name\n");
    // Comparing the whole listing also catches a leftover temporary file, which a check for
    // out.wav alone would miss.
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"fifo", "in.caf"}));
}

TEST(ToveraProcess, AnInterruptedRunLeavesNoOutput) {
    TempFolder folder;
    // A minute of stereo, 2,880,000 frames, keeps the run busy long enough for the signal to
    // arrive before it ends.
    TestAudio::signal(60 * kRate, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT)
        .write(folder.path("in.wav"));
    ToolRunner tovera;
    const pid_t child =
        tovera.start({"process", folder.path("in.wav"), folder.path("out.wav"), "--program", "3"});
    // The temporary output appears once the run has started.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The input is the first entry and the tool's temporary file the second. The deadline ends the
    // wait if that file never appears.
    while (folder.entries().size() < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGINT);
    const ToolResult result = tovera.finish(child);
    // 130 is 128 plus 2, the number of SIGINT, as shells report a command ended by that signal.
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.err, "tovera: interrupted; no output written\n");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"in.wav"});
}

// True while the process has not ended (a zombie has ended).
bool stillRunning(pid_t pid) {
    // Linux keeps the state letter in this file right after the command's name in parentheses. If
    // the file cannot be opened, as after the process has been reaped, state stays empty and the
    // result is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string skip, state;
    std::getline(stat, skip, ')');  // the pid and the command's name
    stat >> state;
    return !state.empty() && state != "Z" && state != "X";
}

// The first signal waits for the next block; a call that never returns
// (libsndfile 1.2 spins for ever opening an 8-bit SDS stream from a pipe)
// never reaches it, and the second ends the run at once.
TEST(ToveraProcess, ASecondSignalStopsARunThatNeverReachesTheNextBlock) {
    TempFolder folder;
    TestAudio::signal(4800, 1, kRate, SF_FORMAT_SDS | SF_FORMAT_PCM_S8)
        .write(folder.path("in.sds"));
    ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0644), 0);
    // exec, so that the signals reach tovera, with the stream as its stdin.
    ToolRunner piped({"sh", "-c",
                      "cat '" + folder.path("in.sds") + "' >'" + folder.path("fifo") +
                          "' & exec \"$0\" \"$@\" <'" + folder.path("fifo") + "'"});
    const pid_t child = piped.start({"process", "-", folder.path("out.wav")});
    // Before the tool installs its handler, SIGINT would end it by default and the test would see
    // neither message.
    ASSERT_TRUE(ToolRunner::waitUntilCatchingSignals(child, std::chrono::seconds(30)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // into the open
    // Where the library returns from this stream there is no stuck call to interrupt. The child is
    // still collected before the test is skipped.
    if (!stillRunning(child)) {
        piped.finish(child);
        GTEST_SKIP() << "libsndfile no longer spins on this stream";
    }
    kill(child, SIGINT);
    // Ordinary signals do not queue: a second SIGINT sent while the first is pending would merge
    // with it, so the first gets time to be delivered.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(stillRunning(child));
    kill(child, SIGINT);
    // The wait has a limit because the call being interrupted would otherwise go on for ever.
    const ToolResult result = piped.finishWithin(child, std::chrono::seconds(10));
    EXPECT_EQ(result.exitCode, 130) << result.err;
    EXPECT_EQ(result.err, "tovera: interrupted again; stopped at once\n");
}

}  // namespace
