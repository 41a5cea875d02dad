// Bad input to tovera: one line on stderr, a non-zero exit status, no
// output file, and nothing in the folder changed: not the input, not a FIFO,
// a link or a read-only file named as the output.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>

#include "platform/vst2/AEffect.h"
#include "tests/tools/TempFolder.h"
#include "tests/tools/TestAudio.h"
#include "tests/tools/ToolRunner.h"
#include "tools/PresetFile.h"

namespace {

// Gives tovera command lines and files it must refuse, and checks the status, the message and that
// the folder is as it was. The main test walks a table: for each row it fills a new folder with
// the same set of files, takes a snapshot(), expands the row's placeholder words into paths, runs
// the tool and compares a second snapshot with the first. The other tests send stdout to a full
// device and check that --version counts as success. contents() reads a file whole for the
// snapshot's hashes; one that cannot be opened reads as empty.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the text is on file before the
// tool starts.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Goes through PresetFile's own serialize(), so the file has a proper header and the tool gets as
// far as the kind or the ID, which is what the table's rows are about.
void writePreset(const std::string& path, PresetKind kind, std::int32_t id) {
    PresetFile preset;
    preset.kind = kind;
    preset.pluginId = id;
    preset.chunk = std::vector<std::uint8_t>(kind == PresetKind::kBank ? 52 : 16, 0);
    preset.chunk[0] = 1;
    const std::vector<std::uint8_t> bytes = preset.serialize();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Each entry of a folder: its type, permissions, and what it holds (by
// size and hash) or points at.
std::map<std::string, std::string> snapshot(const TempFolder& folder) {
    namespace fs = std::filesystem;
    // Keyed by name, so the order of the directory does not matter when two snapshots are
    // compared. A subfolder counts with its type and mode alone; what it holds is not looked at.
    std::map<std::string, std::string> entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.path())) {
        // symlink_status describes the link itself. Following it would record link.wav with the
        // type and mode of read-only.wav, and a link replaced by a copy of its target would go
        // unnoticed.
        const fs::file_status status = entry.symlink_status();
        std::string state = std::to_string(static_cast<int>(status.type())) + " " +
                            std::to_string(static_cast<int>(status.permissions())) + " ";
        // Regular files alone are opened: reading the FIFO would block, as nothing writes to it.
        if (status.type() == fs::file_type::regular) {
            const std::string bytes = contents(entry.path().string());
            state += std::to_string(bytes.size()) + " bytes, hash " +
                     std::to_string(std::hash<std::string>()(bytes));
        } else if (status.type() == fs::file_type::symlink) {
            state += fs::read_symlink(entry.path()).string();
        }
        entries[entry.path().filename().string()] = state;
    }
    return entries;
}

// One row of the table. The message may be any fragment of the line, and an @ in it stands for the
// folder just as in the arguments.
struct BadInput {
    std::vector<std::string> arguments;  // IN is the input, OUT the output, @ a file in the folder
    const char* message;                 // part of the one line on stderr
    int exitCode;
};

TEST(ToveraErrors, BadInputGetsOneLineAndNoOutput) {
    // The ID the plug-in expects, so bank.fxp has only its kind against it, while other.fxp has
    // the right kind and a foreign ID.
    const std::int32_t ours = fourCharCode('T', 'v', 'r', '1');
    // A row can use the files made in the loop below; a name not made there, such as @missing.wav,
    // is missing on purpose. Limits are tried at their edge where possible: in.wav has 48000 Hz,
    // so --right 24000 is exactly half the rate and already refused, and --left 19 is one below
    // the lowest value of 20.
    const BadInput cases[] = {
        {{"process", "@missing.wav", "OUT"}, "cannot open", 1},
        {{"process", "@text.wav", "OUT"}, "cannot read audio from", 1},
        {{"process", "@folder", "OUT"}, "no audio files to process", 1},
        {{"process", "@six.wav", "OUT"}, "has 6 channels; the plug-in filters mono or stereo", 1},
        {{"process", "IN", "OUT", "--bogus"},
         "The following argument was not expected: --bogus",
         2},
        {{"process", "IN"}, "OUT is required", 2},
        {{"process", "IN", "OUT", "--slope", "30"}, "--slope 30 is not a step", 2},
        {{"process", "IN", "OUT", "--slope", "steep"}, "Could not convert", 2},
        {{"process", "IN", "OUT", "--left", "19"}, "--left 19 Hz is below 20 Hz", 2},
        {{"process", "IN", "OUT", "--right", "24000"},
         "--right 24000 Hz is at or above half the sample rate (24000 Hz)",
         2},
        {{"process", "IN", "OUT", "--program", "4"},
         "--program 4 does not exist; the plug-in has programs 0 to 3",
         2},
        {{"process", "IN", "OUT", "--block", "0"}, "--block", 2},
        {{"process", "IN", "OUT", "--format", "pcm12"}, "unknown --format 'pcm12'", 2},
        {{"process", "IN", "@out.flac", "--format", "double"}, "cannot hold", 2},
        {{"process", "IN", "@missing/out.wav"}, "cannot create a file in", 1},
        {{"process", "IN", "IN"}, "is the input file; tovera never overwrites its input", 2},
        {{"process", "IN", "OUT", "--module", "@text.wav"}, "cannot load the plug-in module", 1},
        {{"process", "IN", "OUT", "--preset", "@other.fxp"},
         "is a preset for another plug-in (ID 'Othr' (0x4F746872), this one is 'Tvr1'",
         1},
        {{"process", "IN", "OUT", "--preset", "@bank.fxp"}, "holds a bank, not a program", 1},
        {{"process", "IN", "OUT", "--preset", "@text.wav"},
         "not a preset file (no CcnK header)",
         1},
        {{"process", "IN", "OUT", "--preset", "@missing.fxp"}, "cannot open preset", 1},
        {{"preset", "save", "@p.txt"}, "a preset file name ends in .fxp", 2},
        {{"response", "--left", "1000"}, "response needs an output", 2},
        {{"info", "--rate", "800"}, "too low for the plug-in", 2},
        {{"editor"}, "--png is required", 2},
        // Outputs that are no plain new file.
        {{"process", "IN", "@fifo"},
         "WAV (Microsoft), 32 bit float cannot be written into a pipe; these types can: ",
         2},
        {{"process", "IN", "@fifo", "--type", "wav"}, "cannot be written into a pipe", 2},
        {{"process", "IN", "@read-only.wav"},
         "cannot write @read-only.wav: it is read-only (mode 0444); tovera does not replace it",
         1},
        {{"process", "IN", "@link.wav"}, "cannot write @link.wav: it is read-only (mode 0444)", 1},
        {{"process", "IN", "@folder"}, "is a folder", 2},
        {{"response", "--png", "-", "--csv", "-"}, "only one output can go to standard output", 2},
        {{"response", "--png", "@plot", "--svg", "@plot"},
         "--png and --svg name the same file @plot; each output needs a file of its own",
         2},
        // Containers and encodings libsndfile does not write.
        {{"process", "IN", "@out.mp3"},
         "the output @out.mp3 asks for '.mp3', which libsndfile cannot write; it writes aif, "
         "aiff, au,",
         2},
        {{"process", "IN", "@out.opus"}, "asks for '.opus', which libsndfile cannot write", 2},
        {{"process", "IN", "@out.txt"}, "asks for '.txt', which libsndfile cannot write", 2},
        {{"process", "IN", "-", "--type", "mp3"}, "--type asks for '.mp3'", 2},
        {{"process", "IN", "@out.ogg", "--format", "pcm16"},
         "cannot hold Signed 16 bit PCM samples; it holds vorbis, opus",
         2},
        {{"process", "@empty.wav", "@out.flac"},
         "holds no audio frames, and FLAC (Free Lossless Audio Codec), Signed 24 bit PCM has no "
         "form for an empty file; nothing was written",
         1},
        // Rates the plug-in does not serve, and a second output that fails.
        {{"response", "--rate", "20000000", "--png", "@plot.png"},
         "a sample rate of 20000000 Hz is too high for the plug-in (it serves up to 10000000 Hz)",
         2},
        {{"response", "--png", "@plot.png", "--csv", "@missing/curve.csv"},
         "cannot create a file in @missing",
         1},
        {{"response", "--png", "@plot.png", "--svg", "@plot.svg", "--csv", "@read-only.wav"},
         "it is read-only",
         1},
    };
    for (const BadInput& c : cases) {
        // A new folder for each row, so whatever one case leaves behind cannot affect the next.
        TempFolder folder;
        const int format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        TestAudio::signal(480, 2, 48000, format).write(folder.path("in.wav"));
        TestAudio::signal(48, 6, 48000, format).write(folder.path("six.wav"));
        writeText(folder.path("text.wav"), "not audio\n");
        std::filesystem::create_directory(folder.path("folder"));
        // The first character is the highest byte: 'O', 't', 'h', 'r' are 0x4F, 0x74, 0x68, 0x72,
        // which gives the 0x4F746872 that the message shows.
        writePreset(folder.path("other.fxp"), PresetKind::kProgram,
                    fourCharCode('O', 't', 'h', 'r'));
        writePreset(folder.path("bank.fxp"), PresetKind::kBank, ours);
        // A valid WAV with no frames, unlike text.wav: it can be read, and the trouble comes only
        // with an output type that has no empty form.
        TestAudio empty = TestAudio::signal(0, 2, 48000, format);
        empty.write(folder.path("empty.wav"));
        ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0644), 0);
        TestAudio::signal(48, 2, 48000, format).write(folder.path("read-only.wav"));
        // The mode is changed after the file is written, since an ordinary user could not open it
        // for writing once it is 0444.
        ASSERT_EQ(chmod(folder.path("read-only.wav").c_str(), 0444), 0);
        // A relative target is resolved from the link's own folder, so it holds wherever the
        // temporary folder lies.
        ASSERT_EQ(symlink("read-only.wav", folder.path("link.wav").c_str()), 0);
        // Taken after the last file is made and before the run, so any difference later is the
        // tool's doing.
        const std::map<std::string, std::string> before = snapshot(folder);

        std::vector<std::string> arguments;
        std::string description;
        for (const std::string& word : c.arguments) {
            // The trace keeps the placeholder words, so a failure names the row as it is written
            // in the table.
            description += word + " ";
            // IN and OUT must be whole words, while @ is replaced at the front of one:
            // @missing/out.wav becomes out.wav in a subfolder that does not exist. Options and a
            // lone - pass unchanged.
            arguments.push_back(word == "IN"     ? folder.path("in.wav")
                                : word == "OUT"  ? folder.path("out.wav")
                                : word[0] == '@' ? folder.path(word.substr(1))
                                                 : word);
        }
        SCOPED_TRACE(description);
        ToolRunner tovera;
        const ToolResult result = tovera.run(arguments);
        EXPECT_EQ(result.exitCode, c.exitCode);
        // rfind from position 0 can match only at the start, so this asks whether stderr begins
        // with the prefix.
        EXPECT_EQ(result.err.rfind("tovera: ", 0), 0u) << result.err;
        // "@name" in a message is the file's full name.
        std::string message = c.message;
        for (auto at = message.find('@'); at != std::string::npos; at = message.find('@', at)) {
            message.replace(at, 1, folder.path() + "/");
        }
        EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
        // Exactly one newline: a second line fails, and so does a line that is not ended.
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(snapshot(folder), before);  // no output, no temporary file left
        // Text on stdout is allowed here, but not a report that a file was written.
        EXPECT_TRUE(result.out.empty() || result.out.find("wrote") == std::string::npos)
            << result.out;
    }
}

// Text that does not reach stdout fails the command, with the reason, as
// a failed output file does; here stdout is a full disk.
TEST(ToveraErrors, AFailedWriteToStandardOutputFailsTheRun) {
    TempFolder folder;
    TestAudio::signal(480, 2, 48000, SF_FORMAT_WAV | SF_FORMAT_FLOAT).write(folder.path("in.wav"));
    ToolRunner tovera;
    // Made with an ordinary runner, because preset show below needs a file that exists.
    ASSERT_EQ(tovera.run({"preset", "save", folder.path("saved.fxp")}).exitCode, 0);
    // The commands share one folder, so each output has a name of its own. Several of them write a
    // file and use stdout just to report it; they must fail as well.
    const std::vector<std::string> commands[] = {
        {"info"},
        {"--help"},
        {"--version"},
        {"process", "--help"},
        {"preset", "show", folder.path("saved.fxp")},
        {"preset", "save", folder.path("other.fxp")},
        {"process", folder.path("in.wav"), folder.path("out.wav")},
        {"response", "--csv", folder.path("curve.csv")},
        {"editor", "--png", folder.path("editor.png")},
    };
    // sh -c takes the word after the script as $0, here the path of tovera, and the rest as $@.
    // The redirection replaces the runner's file for stdout, and exec puts tovera in the shell's
    // place, so the status collected is its own. Writes to /dev/full fail with ENOSPC.
    ToolRunner full({"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"});
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments.front() + " " + arguments.back());
        const ToolResult result = full.run(arguments);
        EXPECT_EQ(result.exitCode, 1);
        // The whole of stderr, so the error is told once and nothing else is said beside it.
        EXPECT_EQ(result.err, "tovera: cannot write standard output: No space left on device\n");
    }
}

TEST(ToveraErrors, VersionIsAnAnswerNotAnError) {
    ToolRunner tovera;
    const ToolResult result = tovera.run({"--version"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out.rfind("tovera ", 0), 0u) << result.out;
    // Some digit is enough; the number itself is left open so that a new release does not break
    // the test.
    EXPECT_NE(result.out.find_first_of("0123456789"), std::string::npos) << result.out;
    EXPECT_EQ(result.err, "");
}

}  // namespace
