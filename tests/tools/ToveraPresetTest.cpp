// tovera preset save/show and --preset: files written here carry the
// plug-in's own chunks in the standard layout, and files as other hosts
// write them load.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "tests/tools/DirectHost.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/TestAudio.h"
#include "tests/tools/ToolRunner.h"
#include "tools/PresetFile.h"

namespace {

constexpr int kRate = 44100;
// Given both to tovera as --block and to the DirectHost, so that the two sides split the audio
// alike: 3000 frames make five blocks of 512 and a last one of 440.
constexpr int kBlock = 512;

std::vector<std::uint8_t> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the file is complete on disk when
// a following tovera run opens it.
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The caller makes sure that four bytes exist from offset on. Each of the upper bytes is widened
// to 32 unsigned bits before its shift, so that a first byte of 0x80 or more does not shift into
// an int's sign bit. The bytes 0, 0, 0, 16 give 16.
std::int32_t bigEndianAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>((std::uint32_t{bytes[offset]} << 24) |
                                     (std::uint32_t{bytes[offset + 1]} << 16) |
                                     (std::uint32_t{bytes[offset + 2]} << 8) | bytes[offset + 3]);
}

// Each test gets a fresh fixture, hence its own folder, input file and runner; no preset file
// carries over from one test to the next.
class ToveraPreset : public ::testing::Test {
protected:
    void SetUp() override {
        // Float samples, because tovera keeps the input's encoding when no format is asked for;
        // the plug-in's 32-bit output then reaches the file unrounded and can be compared exactly.
        TestAudio::signal(3000, 2, kRate, SF_FORMAT_WAV | SF_FORMAT_FLOAT).write(input());
    }
    std::string input() const { return folder.path("in.wav"); }

    // tovera's output with these options against the host's own preparation.
    void expectProcessLike(const std::vector<std::string>& options,
                           const std::function<void(DirectHost&)>& prepare) {
        std::vector<std::string> arguments = {"process", input(), folder.path("out.wav"), "--block",
                                              std::to_string(kBlock)};
        arguments.insert(arguments.end(), options.begin(), options.end());
        const ToolResult result = tovera.run(arguments);
        // A failed ASSERT leaves only this helper; the test that called it carries on with its
        // next statement.
        ASSERT_EQ(result.exitCode, 0) << result.err;
        DirectHost host(kRate, kBlock);
        // The callback puts the host into the state that the options should have produced, before
        // any audio passes through it.
        prepare(host);
        const TestAudio in = TestAudio::read(input());
        std::vector<std::vector<float>> channels;
        for (int c = 0; c < 2; ++c) {
            const std::vector<double> samples = in.channel(c);
            // Narrowing to float loses nothing here, as the doubles were read from a file of
            // floats.
            channels.emplace_back(samples.begin(), samples.end());
        }
        const auto expected = host.filter(channels);
        const TestAudio out = TestAudio::read(folder.path("out.wav"));
        for (int c = 0; c < 2; ++c) {
            // Widened to double to match what channel() returns. The comparison has no tolerance,
            // so one differing bit pattern of unequal value fails it.
            const std::vector<double> want(expected[static_cast<std::size_t>(c)].begin(),
                                           expected[static_cast<std::size_t>(c)].end());
            EXPECT_EQ(out.channel(c), want) << "channel " << c;
        }
    }

    TempFolder folder;
    ToolRunner tovera;
};

TEST_F(ToveraPreset, ProgramFileRoundTrip) {
    const std::string file = folder.path("p.fxp");
    const ToolResult saved =
        tovera.run({"preset", "save", file, "--program", "1", "--left", "300", "--slope", "96"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;

    const std::vector<std::uint8_t> bytes = bytesOf(file);
    // A header of 60 bytes and a chunk of 16. The chunk's length stands at offset 56 and its data
    // begins at 60.
    ASSERT_EQ(bytes.size(), 76u);
    EXPECT_EQ(bigEndianAt(bytes, 8), kFxProgramChunkMagic);
    EXPECT_EQ(bigEndianAt(bytes, 16), fourCharCode('T', 'v', 'r', '1'));
    // Reads from byte 28 to the first zero byte, so the name must end before the length field at
    // 56.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[28])), "8 kHz");
    EXPECT_EQ(bigEndianAt(bytes, 56), 16);

    const ToolResult shown = tovera.run({"preset", "show", file});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.out.find("program (.fxp), opaque chunk"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("'Tvr1'"), std::string::npos) << shown.out;
    // The right cut-off was not given and stays at program 1's 8000 Hz. The slope is held as an
    // order of 6 dB/Oct each, so 96 dB/Oct is the 16 expected from the host below.
    EXPECT_NE(shown.out.find("left 300 Hz, right 8000 Hz, slope 96 dB/Oct"), std::string::npos)
        << shown.out;

    // Loaded into program 0, it brings program 1's values with the changes.
    expectProcessLike({"--preset", file},
                      [](DirectHost& host) { host.setValues(300.0f, 8000.0f, 16.0f); });
}

TEST_F(ToveraPreset, BankFileRoundTrip) {
    const std::string file = folder.path("b.fxb");
    const ToolResult saved =
        tovera.run({"preset", "save", file, "--program", "2", "--right", "1500"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    const std::vector<std::uint8_t> bytes = bytesOf(file);
    // A header of 160 bytes and a chunk of 52: four bytes, then three 4-byte floats for each of
    // the four programs, 4 + 4 * 3 * 4.
    ASSERT_EQ(bytes.size(), 160u + 52u);
    EXPECT_EQ(bigEndianAt(bytes, 8), kFxBankChunkMagic);
    EXPECT_EQ(bigEndianAt(bytes, 24), 4);
    EXPECT_EQ(bigEndianAt(bytes, 28), 2);  // the current program

    const ToolResult shown = tovera.run({"preset", "show", file});
    // Only the right cut-off of program 2 was changed; its left one, and program 3 below, keep the
    // factory's values.
    EXPECT_NE(shown.out.find("program 2: left 800 Hz, right 1500 Hz"), std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("program 3: left 100 Hz, right 100 Hz, slope 192 dB/Oct"),
              std::string::npos)
        << shown.out;

    // Without --program the bank's own current program runs, which is 2. The host selects it
    // first, because the values that follow go to the current program; an empty value leaves that
    // setting alone.
    expectProcessLike({"--preset", file}, [](DirectHost& host) {
        host.call(effSetProgram, 0, 2);
        host.setValues({}, 1500.0f, {});
    });
    // Here the option wins over the current program stored in the bank.
    expectProcessLike({"--preset", file, "--program", "3"},
                      [](DirectHost& host) { host.call(effSetProgram, 0, 3); });
}

// Setting a low rate clamps the current program's cut-offs in the plug-in;
// a file saved at that rate still holds the factory's values and the ones
// given, and the summary says what runs at that rate.
TEST_F(ToveraPreset, ALowRateClampsWhatRunsButNotWhatIsSaved) {
    const std::string bank = folder.path("b.fxb");
    const ToolResult saved = tovera.run({"preset", "save", bank, "--rate", "8000"});
    ASSERT_EQ(saved.exitCode, 0) << saved.err;
    // At 8000 Hz the range ends at 3500 Hz, so program 0 runs at that instead of its 4000 Hz. The
    // file shown next must still say 4000.
    EXPECT_NE(saved.out.find("program 0 \"4 kHz\": L. Cut 3500.000 Hz, R. Cut 3500.000 Hz"),
              std::string::npos)
        << saved.out;
    const ToolResult shown = tovera.run({"preset", "show", bank});
    EXPECT_NE(shown.out.find("program 0: left 4000 Hz, right 4000 Hz"), std::string::npos)
        << shown.out;
    EXPECT_NE(shown.out.find("program 1: left 8000 Hz, right 8000 Hz"), std::string::npos)
        << shown.out;

    const std::string program = folder.path("p.fxp");
    ASSERT_EQ(
        tovera
            .run({"preset", "save", program, "--rate", "8000", "--program", "1", "--left", "3999"})
            .exitCode,
        0);
    EXPECT_NE(tovera.run({"preset", "show", program}).out.find("left 3999 Hz, right 8000 Hz"),
              std::string::npos);
}

TEST_F(ToveraPreset, PrintedValuesAreThePluginsOwn) {
    struct Case {
        std::vector<std::string> options;
        int program;
        // Empty when the case gives no --left; the host then keeps the program's values as the
        // plug-in clamped them.
        std::optional<float> left;
        const char* note;  // part of the note on a cut-off beyond the range, if any
    };
    const Case cases[] = {
        {{"--program", "1"}, 1, {}, nullptr},
        {{"--left", "3999"},
         0,
         3999.0f,
         "note: left cut-off 3999 Hz lies above the top of the plug-in's range at this rate "
         "(3500 Hz); the plug-in runs it as given"},
        {{"--left", "3000"}, 0, 3000.0f, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"info", "--rate", "8000"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        SCOPED_TRACE(arguments.back());
        const ToolResult info = tovera.run(arguments);
        ASSERT_EQ(info.exitCode, 0) << info.err;
        DirectHost host(8000.0f, kBlock);
        host.call(effSetProgram, 0, c.program);
        if (c.left) {
            host.setValues(c.left, {}, {});
        }
        // Only the two cut-offs are compared; parameter 2 is the slope, whose line is not labelled
        // Cut.
        for (int index = 0; index < 2; ++index) {
            char display[256] = {};
            host.call(effGetParamDisplay, index, 0, display);
            std::string text = display;
            // Drops the padding before the number so that it can follow "Cut = " directly. A blank
            // display would make substr throw and so fail the test.
            text = text.substr(text.find_first_not_of(' '));
            EXPECT_NE(info.out.find("Cut = " + text + " Hz"), std::string::npos)
                << "parameter " << index << " shows '" << text << "' in the plug-in\n"
                << info.out;
        }
        // Compares two booleans, so a note that appears unasked fails just as a missing one does.
        EXPECT_EQ(info.out.find("note:") != std::string::npos, c.note != nullptr) << info.out;
        if (c.note != nullptr) {
            EXPECT_NE(info.out.find(c.note), std::string::npos) << info.out;
        }
    }
}

TEST_F(ToveraPreset, FilesWrittenHereLoadInAnotherHost) {
    const std::string file = folder.path("p.fxp");
    // Two different cut-offs, so that exchanged channels would show.
    ASSERT_EQ(tovera.run({"preset", "save", file, "--left", "250", "--right", "260"}).exitCode, 0);
    // Another host takes the chunk at its standard place and hands it over.
    std::vector<std::uint8_t> bytes = bytesOf(file);
    DirectHost host(kRate, kBlock);
    // Moves the host to program 3, whose order is 32, before loading. The 4 expected at the end,
    // 24 dB/Oct, can then come only from the chunk.
    host.call(effSetProgram, 0, 3);
    // Index 1 means a single program's chunk, where 0 would mean the whole bank. The length comes
    // from the file's header, and a result of 1 means that the plug-in took the data.
    ASSERT_EQ(host.call(effSetChunk, 1, bigEndianAt(bytes, 56), bytes.data() + 60), 1);
    const std::array<float, 3> values = host.values();
    EXPECT_EQ(values[0], 250.0f);
    EXPECT_EQ(values[1], 260.0f);
    EXPECT_EQ(values[2], 4.0f);
}

TEST_F(ToveraPreset, FilesAsOtherHostsWriteThemLoad) {
    // A parameter-list program of normalized values.
    PresetFile list;
    list.form = PresetForm::kParameters;
    list.pluginId = fourCharCode('T', 'v', 'r', '1');
    // In parameter order: left, right, slope, each from 0 to 1. The host is given the same three
    // by index.
    list.parameters = {0.5f, 0.25f, 1.0f};
    writeBytes(folder.path("list.fxp"), list.serialize());
    expectProcessLike({"--preset", folder.path("list.fxp")}, [](DirectHost& host) {
        host.setNormalized(0, 0.5f);
        host.setNormalized(1, 0.25f);
        host.setNormalized(2, 1.0f);
    });

    // A version 1 chunk bank whose byteSize counts the whole file.
    PresetFile bank;
    bank.kind = PresetKind::kBank;
    bank.pluginId = fourCharCode('T', 'v', 'r', '1');
    bank.count = 4;
    std::vector<std::uint8_t> chunk(52, 0);
    chunk[0] = 1;
    // Left, right and order for each program in turn. Program 1 therefore holds 700 Hz, 800 Hz and
    // order 3, which is 18 dB/Oct, the values set on the host below.
    const float values[12] = {500, 600, 2, 700, 800, 3, 900, 1000, 6, 1100, 1200, 8};
    std::memcpy(chunk.data() + 4, values, sizeof values);  // little-endian, as this machine
    bank.chunk = chunk;
    std::vector<std::uint8_t> bytes = bank.serialize();
    // byteSize is a big-endian number in bytes 4 to 7 and normally leaves out the first 8 bytes,
    // giving 204 here. As 212 is still below 256, changing the last byte is enough.
    bytes[7] = static_cast<std::uint8_t>(bytes.size());  // 212: the file's whole length
    writeBytes(folder.path("old.fxb"), bytes);
    expectProcessLike({"--preset", folder.path("old.fxb"), "--program", "1"}, [](DirectHost& host) {
        host.call(effSetProgram, 0, 1);
        host.setValues(700.0f, 800.0f, 3.0f);
    });
}

TEST_F(ToveraPreset, InfoShowsIdentityPinsParametersAndPrograms) {
    const std::string file = folder.path("b.fxb");
    // Changing program 1 in a bank gives info something to show that differs from the factory: the
    // current program 1, and a slope of 144 on its 8000 Hz cut-offs.
    ASSERT_EQ(tovera.run({"preset", "save", file, "--program", "1", "--slope", "144"}).exitCode, 0);
    const ToolResult info = tovera.run({"info", "--preset", file});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    for (const char* text :
         {"Quenz toVera", "Quenz digital signal processing, version 1100", "'Tvr1' (0x54767231)",
          "VST 2400, category 1", "mono, replacing, program chunks",
          "\"Quenz toVera left input\" (In L), flags 3: active, stereo",
          "\"Quenz toVera right output\" (Out R)", "L. Cut = 8000.000 Hz", "Slope = 144 dB/Oct",
          "integers 6 to 192, step 6, large step 12", "programs     4, current 1",
          "3  100 Hz Brickwall"}) {
        EXPECT_NE(info.out.find(text), std::string::npos) << text << "\n" << info.out;
    }
}

}  // namespace
