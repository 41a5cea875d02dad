// The output format: container from the output's name, encoding kept or
// chosen, impossible pairs refused.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <vector>

#include "tests/tools/TempFolder.h"
#include "tools/AudioFile.h"
#include "tools/AudioFormat.h"
#include "tools/OutputFile.h"
#include "tools/ToolError.h"

namespace {

// Pins down how AudioFormat turns an input format, an output name and the optional type and
// encoding into one libsndfile format word. Most tests only compare return values, error messages
// and exit codes; a refusal arrives as a ToolError that carries the usage status. One test goes
// further and writes a short file for each accepted combination, so that what chooseOutput
// promises is held against what AudioWriter can do. The lists AudioFormat hands out, alone or
// inside an error message, are split by listed() and then drive or check the tests.
struct FormatCase {
    int input;
    const char* output;
    const char* type;
    const char* encoding;
    int expected;               // 0: refused as a usage error
    bool substitution = false;  // the input's encoding does not fit: the nearest is named
};

// Two rows show the rule for an encoding that does not fit. Float WAV to out.flac with no encoding
// named falls back to 24-bit FLAC and reports a substitution, while an explicit "double" for
// out.flac is refused: only an inherited encoding may be replaced.
TEST(AudioFormat, ChoosesContainerAndEncoding) {
    const int wav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Rows that stop after the expected format take substitution = false from the member's
    // default. In "dir.x/out" the only dot belongs to the folder, so the name has no extension and
    // the input's container stays.
    const FormatCase cases[] = {
        {wav16, "out.wav", "", "", wav16, false},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_24, "out.flac", "", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        {SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "OUT.AIFF", "", "", SF_FORMAT_AIFF | SF_FORMAT_PCM_16},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.wav", "", "pcm16", wav16},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "dir.x/out", "", "", SF_FORMAT_WAV | SF_FORMAT_FLOAT},
        {SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE, "out.aif", "", "",
         SF_FORMAT_AIFF | SF_FORMAT_PCM_16 | SF_ENDIAN_LITTLE},
        {wav16, "out.wav", "", "pcm8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8},
        {wav16, "out.flac", "", "pcm8", SF_FORMAT_FLAC | SF_FORMAT_PCM_S8},
        // The nearest encoding the container holds, by libsndfile's lists.
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.flac", "", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
         true},
        {SF_FORMAT_WAV | SF_FORMAT_PCM_32, "out.flac", "", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
         true},
        {SF_FORMAT_WAV | SF_FORMAT_DOUBLE, "out.flac", "", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_24,
         true},
        {wav16, "out.ogg", "", "", SF_FORMAT_OGG | SF_FORMAT_VORBIS, true},
        {SF_FORMAT_WAV | SF_FORMAT_FLOAT, "out.oga", "", "", SF_FORMAT_OGG | SF_FORMAT_VORBIS,
         true},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, "out.wav", "", "", wav16, true},
        {SF_FORMAT_OGG | SF_FORMAT_VORBIS, "out.flac", "", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
         true},
        // libsndfile passes MPEG Layer III in WAV, but writes none.
        {SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "out.wav", "", "", wav16, true},
        // --format takes every encoding libsndfile offers for the container.
        {wav16, "out.ogg", "", "vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        {wav16, "out.wav", "", "ulaw", SF_FORMAT_WAV | SF_FORMAT_ULAW},
        {wav16, "out.w64", "", "IMA-ADPCM", SF_FORMAT_W64 | SF_FORMAT_IMA_ADPCM},
        {wav16, "out.caf", "", "alac24", SF_FORMAT_CAF | SF_FORMAT_ALAC_24},
        // --type names the container where the name cannot.
        {wav16, "-", "flac", "", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {wav16, "-", "", "", wav16},
        {wav16, "out.wav", "au", "", SF_FORMAT_AU | SF_FORMAT_PCM_16},
        // Refused.
        {wav16, "out.wav", "", "pcm12", 0},
        {wav16, "out.flac", "", "double", 0},
        {wav16, "out.flac", "", "vorbis", 0},
        {wav16, "out.mp3", "", "", 0},
        {wav16, "out.opus", "", "", 0},
        {wav16, "out.txt", "", "", 0},
        {wav16, "-", "mp3", "", 0},
        {wav16, "out.wav", "", "mp3", 0},
        // SD2 is written only by file name, never through a descriptor.
        {wav16, "out.sd2", "", "", 0},
        {wav16, "-", "sd2", "", 0},
        {SF_FORMAT_SD2 | SF_FORMAT_PCM_16, "dir.x/out", "", "", 0},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.output) + " type '" + c.type + "' format '" + c.encoding + "'");
        // Zero can stand for a refusal because each libsndfile container has a non-zero type code.
        if (c.expected == 0) {
            try {
                AudioFormat::chooseOutput(c.input, 2, 44100, c.output, c.type, c.encoding);
                // Reached only when nothing was thrown. ADD_FAILURE does not return, so the
                // remaining rows still run.
                ADD_FAILURE() << "accepted";
            } catch (const ToolError& e) {
                EXPECT_EQ(e.exitCode(), ToolError::kUsage);
            }
        } else {
            // No catch here: a ToolError for a row that should be accepted leaves the test body,
            // which fails the test and drops the rows after it.
            const OutputFormat chosen =
                AudioFormat::chooseOutput(c.input, 2, 44100, c.output, c.type, c.encoding);
            // The whole word is compared, byte order included, so the little-endian AIFF row also
            // proves that SF_ENDIAN_LITTLE survives.
            EXPECT_EQ(chosen.format, c.expected);
            EXPECT_EQ(!chosen.substitution.empty(), c.substitution) << chosen.substitution;
        }
    }
}

TEST(AudioFormat, AnUnknownExtensionNamesTheOnesLibsndfileWrites) {
    try {
        AudioFormat::chooseOutput(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, "out.mp3", "", "");
        FAIL() << "accepted";
    } catch (const ToolError& e) {
        const std::string message = e.what();
        // The first entry is the rejected extension, quoted as the message must repeat it; the
        // others are extensions the message must offer instead.
        for (const char* extension : {"'.mp3'", "flac", "wav", "ogg", "aiff"}) {
            EXPECT_NE(message.find(extension), std::string::npos) << message;
        }
        // SD2 must not be suggested, since chooseOutput refuses it as an output.
        EXPECT_EQ(message.find("sd2"), std::string::npos) << message;
    }
}

// Splits at each comma and space. For "wav, ogg", start 0 finds the comma at 3 and yields "wav";
// start 5 finds none and yields "ogg" up to the size, 8; start 10 ends the loop. An empty list
// gives no words.
std::vector<std::string> listed(const std::string& list) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start < list.size();) {
        // find answers npos, the largest size_t, after the last word; min turns that into the end
        // of the list.
        const std::size_t comma = std::min(list.find(", ", start), list.size());
        words.push_back(list.substr(start, comma - start));
        start = comma + 2;
    }
    return words;
}

// Whatever chooseOutput accepts, for every extension it lists and every
// encoding it names, AudioWriter really writes into an OutputFile.
TEST(AudioFormat, EveryFormatChosenIsWritten) {
    TempFolder folder;
    const std::vector<std::string> extensions = listed(AudioFormat::writableExtensions());
    // A nearly empty list would let the loops below pass without trying much.
    ASSERT_GT(extensions.size(), 10u);
    std::vector<std::string> encodings = listed(AudioFormat::encodingNames());
    encodings.push_back("");  // the input's, or the nearest
    struct Stream {
        int channels;
        int sampleRate;
    };
    int written = 0;
    for (const Stream stream : {Stream{2, 44100}, Stream{1, 48000}}) {
        for (const int input :
             {SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}) {
            for (const std::string& extension : extensions) {
                for (const std::string& encoding : encodings) {
                    const std::string path = folder.path("out." + extension);
                    SCOPED_TRACE(path + " --format '" + encoding + "', " +
                                 std::to_string(stream.channels) + " channels at " +
                                 std::to_string(stream.sampleRate) + " Hz");
                    if (!encoding.empty() && input != (SF_FORMAT_WAV | SF_FORMAT_PCM_16)) {
                        continue;  // the input matters only without --format
                    }
                    // Declared outside the try so that the writing step below can still use it.
                    OutputFormat chosen;
                    try {
                        chosen = AudioFormat::chooseOutput(input, stream.channels,
                                                           stream.sampleRate, path, "", encoding);
                    } catch (const ToolError& e) {
                        // A refusal is a valid outcome for a combination, but only as a usage
                        // error.
                        EXPECT_EQ(e.exitCode(), ToolError::kUsage) << e.what();
                        continue;
                    }
                    // A separate try, because from here on a ToolError means an accepted format
                    // could not be written.
                    try {
                        // The output is built before the writer that refers to it, so it is also
                        // destroyed after it.
                        OutputFile output(path);
                        AudioWriter writer(output, path, chosen.format, stream.channels,
                                           stream.sampleRate);
                        // Samples are interleaved: 480 frames take 960 floats in stereo and 480 in
                        // mono, while write is given the frame count.
                        const std::vector<float> silence(
                            static_cast<std::size_t>(480 * stream.channels), 0.0f);
                        writer.write(silence.data(), 480);
                        // Closed inside the try, so a ToolError raised while finishing the file is
                        // reported too.
                        writer.close();
                        ++written;
                    } catch (const ToolError& e) {
                        ADD_FAILURE() << AudioFormat::describe(chosen.format) << ": " << e.what();
                    }
                }
            }
        }
    }
    // Refused combinations are skipped quietly; this floor fails the test if chooseOutput starts
    // refusing nearly everything.
    EXPECT_GT(written, 100);
}

TEST(AudioFormat, AnEncodingTheContainerCannotTakeIsRefusedWithWhatItTakes) {
    try {
        AudioFormat::chooseOutput(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, "out.wav",
                                  "", "mp3");
        FAIL() << "accepted";
    } catch (const ToolError& e) {
        EXPECT_EQ(e.exitCode(), ToolError::kUsage);
        const std::string message = e.what();
        const std::size_t holds = message.find("; it holds ");
        // Must stop the test here: npos + 11 would wrap round to 10 and cut the list from the
        // wrong place.
        ASSERT_NE(holds, std::string::npos) << message;
        // The marker is 11 characters long, and the list has to run to the end of the message, or
        // its last word would carry extra text.
        const std::vector<std::string> held = listed(message.substr(holds + 11));
        EXPECT_NE(std::find(held.begin(), held.end(), "pcm16"), held.end()) << message;
        // Looked up among the split words, so a mention of mp3 before the marker does not count.
        EXPECT_EQ(std::find(held.begin(), held.end(), "mp3"), held.end()) << message;
    }
}

// A WAV header holds sizes known only once the data is written, so a writer must seek back to it;
// AU permits an unknown size, and Ogg is a sequence of pages.
TEST(AudioFormat, OnlyContainersThatNeedNoSeekingStream) {
    EXPECT_FALSE(AudioFormat::canStream(SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    EXPECT_TRUE(AudioFormat::canStream(SF_FORMAT_AU | SF_FORMAT_PCM_16));
    EXPECT_TRUE(AudioFormat::canStream(SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    // FLAC opens on a pipe, but its stream cannot be read back.
    EXPECT_FALSE(AudioFormat::canStream(SF_FORMAT_FLAC | SF_FORMAT_PCM_16));
    const std::string types = AudioFormat::streamableTypes();
    EXPECT_NE(types.find("au"), std::string::npos) << types;
    EXPECT_EQ(types.find("wav"), std::string::npos) << types;
}

TEST(AudioFormat, AudioNamesAreThoseLibsndfileReads) {
    for (const char* name : {"a.wav", "b.FLAC", "c.aif", "d.ogg", "e.mp3", "f.snd", "g.aifc"}) {
        EXPECT_TRUE(AudioFormat::isAudioName(name)) << name;
    }
    // An extension needs a name before its dot and must sit in the last path component: ".wav"
    // lacks the first, and in "folder.wav/readme" the dot belongs to the folder.
    for (const char* name : {"notes.txt", "cover.jpg", ".wav", "wav", "folder.wav/readme"}) {
        EXPECT_FALSE(AudioFormat::isAudioName(name)) << name;
    }
}

// Float and double samples can hold values beyond full scale, integer PCM cannot. Vorbis and MPEG
// Layer III count as clipping although they are not PCM.
TEST(AudioFormat, EveryEncodingButFloatAndDoublePcmClips) {
    EXPECT_TRUE(AudioFormat::clipsAtFullScale(SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    EXPECT_TRUE(AudioFormat::clipsAtFullScale(SF_FORMAT_FLAC | SF_FORMAT_PCM_24));
    EXPECT_TRUE(AudioFormat::clipsAtFullScale(SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    EXPECT_TRUE(AudioFormat::clipsAtFullScale(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III));
    EXPECT_FALSE(AudioFormat::clipsAtFullScale(SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    EXPECT_FALSE(AudioFormat::clipsAtFullScale(SF_FORMAT_AIFF | SF_FORMAT_DOUBLE));
}

}  // namespace
