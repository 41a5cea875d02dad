// tovera process with several inputs or a folder: every file into the
// output folder, the same bytes as one run each, a failing file reported
// while the others go on, existing outputs kept unless --overwrite, and no
// input of the run ever replaced.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/tools/TempFolder.h"
#include "tests/tools/TestAudio.h"
#include "tests/tools/ToolRunner.h"

namespace {

// Runs the tool on several inputs at once and checks the exit status, the messages, the names in
// the output folder and the audio itself. The fixture lays out the same inputs for each test in a
// fresh folder, so the tests need no order among themselves. Results are compared with the known
// frame counts or, through expectAsAlone(), with a separate run on a single file.
const int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names alone, without descending into subfolders; the set makes comparisons independent of
// directory order. A folder that does not exist throws, which fails the test.
std::set<std::string> entriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class ToveraBatch : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder.path("in"));
        // The three signals differ in length, so a frame count tells which input an output came
        // from: 30000 is a.wav, 20000 is b.flac and 10000 is c.wav.
        TestAudio::signal(30000, 2, 48000, kWav16).write(folder.path("in/a.wav"));
        TestAudio::signal(20000, 1, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_24)
            .write(folder.path("in/b.flac"));
        TestAudio::signal(10000, 2, 96000, SF_FORMAT_WAV | SF_FORMAT_FLOAT)
            .write(folder.path("c.wav"));
        // notes.txt is passed over and not counted, while broken.wav is taken for its name and
        // then fails. The folder and c.wav together therefore make 4 files: a.wav, b.flac,
        // broken.wav and c.wav.
        std::ofstream(folder.path("in/notes.txt")) << "not audio, and not taken";
        std::ofstream(folder.path("in/broken.wav")) << "not audio, but named so";
    }

    // The same samples in the same format as one run of its own writes (a
    // float WAV's PEAK chunk holds the time, so bytes may differ).
    void expectAsAlone(const std::string& written, const std::string& input) {
        SCOPED_TRACE(written);
        TempFolder aloneFolder;
        // The lone output keeps the input's file name, as the batch does, so both runs see the
        // same extension.
        const std::string output = aloneFolder.path(input.substr(input.find_last_of('/') + 1));
        // The options must match those of the batch under test. A failed ASSERT leaves this helper
        // but not the calling test, which goes on with its next file.
        ASSERT_EQ(tovera.run({"process", input, output, "--slope", "48"}).exitCode, 0);
        const TestAudio expected = TestAudio::read(output);
        const TestAudio got = TestAudio::read(written);
        EXPECT_EQ(got.format, expected.format);
        EXPECT_EQ(got.sampleRate, expected.sampleRate);
        // Compared exactly, with no tolerance: the number of workers must not change a single
        // sample.
        EXPECT_TRUE(got.samples == expected.samples);
    }

    TempFolder folder;
    ToolRunner tovera;
};

TEST_F(ToveraBatch, EveryFileAsOneRunWouldWriteItAndFailuresAreReported) {
    // One worker, then two, each into an output folder of its own, since a second run into the
    // same folder would find its outputs already there.
    for (const char* jobs : {"1", "2"}) {
        SCOPED_TRACE(std::string("--jobs ") + jobs);
        const std::string out = folder.path(std::string("out") + jobs);
        const ToolResult result = tovera.run({"process", folder.path("in"), folder.path("c.wav"),
                                              out, "--slope", "48", "--jobs", jobs});
        EXPECT_EQ(result.exitCode, 1) << result.err;
        // The whole of stderr is compared, so an extra warning or a second report of the same file
        // fails here too.
        EXPECT_EQ(result.err, "tovera: " + folder.path("in/broken.wav") +
                                  ": cannot read audio from " + folder.path("in/broken.wav") +
                                  ": Format not recognised.\ntovera: 1 of 4 files failed\n");
        EXPECT_NE(result.out.find("3 of 4 files written into " + out), std::string::npos)
            << result.out;
        EXPECT_EQ(entriesOf(out), (std::set<std::string>{"a.wav", "b.flac", "c.wav"}));
        // Every output gets what a plain creation would give it, however the
        // workers meet.
        const mode_t mask = umask(0);
        umask(mask);
        for (const char* name : {"a.wav", "b.flac", "c.wav"}) {
            struct stat status {};
            ASSERT_EQ(stat((out + "/" + name).c_str(), &status), 0);
            EXPECT_EQ(status.st_mode & 0777, 0666 & ~mask) << name;
        }
        expectAsAlone(out + "/a.wav", folder.path("in/a.wav"));
        expectAsAlone(out + "/b.flac", folder.path("in/b.flac"));
        expectAsAlone(out + "/c.wav", folder.path("c.wav"));
    }
}

TEST_F(ToveraBatch, ExistingOutputsAreKeptUnlessOverwriteIsGiven) {
    const std::string out = folder.path("out");
    std::filesystem::create_directory(out);
    // Text in place of audio, so that a replaced file cannot be mistaken for a kept one.
    std::ofstream(out + "/a.wav") << "keep me";
    const ToolResult kept =
        tovera.run({"process", folder.path("in/a.wav"), folder.path("c.wav"), out});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_NE(kept.err.find(out + "/a.wav exists; give --overwrite to replace it"),
              std::string::npos)
        << kept.err;
    EXPECT_EQ(contents(out + "/a.wav"), "keep me");
    // c.wav is there although a.wav was refused: one existing output does not stop the rest of the
    // run.
    EXPECT_EQ(entriesOf(out), (std::set<std::string>{"a.wav", "c.wav"}));

    const ToolResult replaced =
        tovera.run({"process", folder.path("in/a.wav"), folder.path("c.wav"), out, "--overwrite"});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err;
    EXPECT_EQ(TestAudio::read(out + "/a.wav").frames(), 30000u);
}

TEST_F(ToveraBatch, TypeRenamesAndAClashingNameFails) {
    const std::string out = folder.path("out");
    // Same file name in two folders, so both inputs map to out/c.flac. The one named first on the
    // command line gets it, and the later one is reported.
    std::filesystem::copy_file(folder.path("c.wav"), folder.path("in/c.wav"));
    const ToolResult result =
        tovera.run({"process", folder.path("in/a.wav"), folder.path("in/c.wav"),
                    folder.path("c.wav"), out, "--type", "flac"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(folder.path("c.wav") + ": its output " + out +
                              "/c.flac is already that of " + folder.path("in/c.wav")),
              std::string::npos)
        << result.err;
    EXPECT_EQ(entriesOf(out), (std::set<std::string>{"a.flac", "c.flac"}));
    // The input holds 32 bit float samples, which FLAC has no encoding for; 24 bit PCM is what
    // they are expected to become.
    EXPECT_EQ(TestAudio::read(out + "/c.flac").format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
}

// No output of a run is one of its inputs, by whatever name: its file fails
// before anything is written, and the input keeps its bytes.
TEST_F(ToveraBatch, AnOutputThatIsAnInputOfTheRunFailsAndTheInputIsKept) {
    const std::string in = folder.path("in");
    TestAudio::signal(20000, 1, 44100, SF_FORMAT_FLAC | SF_FORMAT_PCM_16).write(in + "/a.flac");
    const std::string original = contents(in + "/a.wav");
    // The input folder is also the output folder, and --overwrite is given so that a refusal
    // cannot come from the check for existing files. As WAV, a.flac would land on the input a.wav,
    // a.wav would land on itself, and broken.wav cannot be read, which makes 3 failures; b.flac
    // becomes b.wav, a name not yet taken.
    const ToolResult result = tovera.run({"process", in, in, "--type", "wav", "--overwrite"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contents(in + "/a.wav") == original) << "the input a.wav was replaced";
    const std::string never = "; tovera never overwrites its input\n";
    EXPECT_NE(result.err.find("tovera: " + in + "/a.flac: its output " + in +
                              "/a.wav is the input " + in + "/a.wav of this run" + never),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("tovera: " + in + "/a.wav: the output " + in +
                              "/a.wav is the input file" + never),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("tovera: 3 of 4 files failed\n"), std::string::npos) << result.err;
    EXPECT_EQ(entriesOf(in), (std::set<std::string>{"a.flac", "a.wav", "b.flac", "b.wav",
                                                    "broken.wav", "notes.txt"}));
    EXPECT_EQ(TestAudio::read(in + "/b.wav").frames(), 20000u);
}

// Links lead there too: one in the output folder to another input, and an
// input that names an output not made yet, which would be read once written.
TEST_F(ToveraBatch, LinksFromAnOutputToAnInputOrBackAreRefused) {
    const std::string out = folder.path("out");
    std::filesystem::create_directory(out);
    // The output of b.flac is out/b.wav, so writing through this link would replace the input
    // c.wav.
    std::filesystem::create_symlink(folder.path("c.wav"), out + "/b.wav");
    // This link dangles when the run starts, as out/a.wav does not exist yet. The clash can be
    // seen only by where the link points, not by comparing existing files.
    std::filesystem::create_symlink(out + "/a.wav", folder.path("later.wav"));
    const std::string original = contents(folder.path("c.wav"));
    const ToolResult result = tovera.run(
        {"process", folder.path("in/a.wav"), folder.path("in/b.flac"), folder.path("c.wav"),
         folder.path("later.wav"), out, "--type", "wav", "--overwrite", "--jobs", "1"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(contents(folder.path("c.wav")) == original) << "the input c.wav was replaced";
    EXPECT_NE(result.err.find("tovera: " + folder.path("in/b.flac") + ": its output " + out +
                              "/b.wav is the input " + folder.path("c.wav") + " of this run"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("tovera: " + folder.path("in/a.wav") + ": its output " + out +
                              "/a.wav is the input " + folder.path("later.wav") + " of this run"),
              std::string::npos)
        << result.err;
    // The failures are a.wav, b.flac and later.wav, whose target was never made. Only c.wav is
    // written.
    EXPECT_NE(result.err.find("tovera: 3 of 4 files failed\n"), std::string::npos) << result.err;
    // b.wav is the link made above and not an output of the run.
    EXPECT_EQ(entriesOf(out), (std::set<std::string>{"b.wav", "c.wav"}));
    EXPECT_TRUE(std::filesystem::is_symlink(out + "/b.wav"));
    EXPECT_EQ(TestAudio::read(out + "/c.wav").frames(), 10000u);
}

TEST_F(ToveraBatch, AMissingOutputFolderIsMadeWithItsParents) {
    // None of the three levels exists beforehand.
    const std::string out = folder.path("made/for/this");
    const ToolResult result =
        tovera.run({"process", folder.path("in/a.wav"), folder.path("c.wav"), out});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(entriesOf(out), (std::set<std::string>{"a.wav", "c.wav"}));
}

TEST_F(ToveraBatch, TheOutputMustBeAFolder) {
    const ToolResult result = tovera.run(
        {"process", folder.path("in/a.wav"), folder.path("c.wav"), folder.path("c.wav")});
    // Status 2, where a run with failed files gives 1: two inputs cannot share one output file, so
    // the command line itself is refused.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("need an output folder"), std::string::npos) << result.err;
}

}  // namespace
