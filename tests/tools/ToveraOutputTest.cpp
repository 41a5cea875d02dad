// Where tovera's outputs go: FIFOs and standard output written in place,
// links followed to their target, modes kept, stale temporary files of
// killed runs removed; and Ctrl-C while tovera waits on a FIFO.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/tools/TempFolder.h"
#include "tests/tools/TestAudio.h"
#include "tests/tools/ToolRunner.h"

namespace {

// Checks the places tovera writes to (FIFOs, standard output, linked files, a folder with
// leftovers) and how a wait on a FIFO is ended. Each test fills its own folder, runs the tool and
// then looks at the bytes, the modes and, in most cases, the full list of names, where a forgotten
// temporary file would show. A FIFO needs a partner at its other end at the right moment: one test
// starts a reader thread before the run, the other starts the tool without waiting and opens the
// writer afterwards.
constexpr int kRate = 48000;
const int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// lstat does not follow a link, so the type bits can tell a link or a FIFO from a regular file put
// in its place. Callers mask with 07777 to get the permissions alone.
mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    return status.st_mode;
}

// Reads a FIFO to its end on a thread of its own, as the next program of a
// pipeline would.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
        : thread([this, path] { bytes = contents(path); }) {}
    std::string finish() {
        // Joining waits for the end of the stream and makes bytes ready to be read on this thread.
        // It has to happen once before the reader is destroyed, as destroying a std::thread that
        // is still joinable ends the program.
        thread.join();
        return bytes;
    }

private:
    // Declared before thread, because members are initialised in this order: the thread starts at
    // once and stores into bytes, which must exist by then.
    std::string bytes;
    std::thread thread;
};

TEST(ToveraOutput, AFifoIsWrittenInPlaceAndStaysAFifo) {
    struct Case {
        std::vector<std::string> options;
        const char* magic;  // the stream's first bytes
    };
    const Case cases[] = {{{"--type", "au"}, ".snd"}, {{"--type", "ogg"}, "OggS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.magic);
        TempFolder folder;
        TestAudio::signal(4800, 2, kRate, kWav16).write(folder.path("in.wav"));
        ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0640), 0);
        // Has to start before the run: opening a FIFO for writing waits for a reader, and run()
        // does not return until the tool has ended.
        FifoReader reader(folder.path("fifo"));
        std::vector<std::string> arguments = {"process", folder.path("in.wav"),
                                              folder.path("fifo")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        ToolRunner tovera;
        const ToolResult result = tovera.run(arguments);
        // Joined before the first ASSERT after the run, which could otherwise leave the test with
        // the thread still joinable.
        const std::string bytes = reader.finish();
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(bytes.substr(0, 4), c.magic);
        // A second folder, so that the received copy does not turn up in the list of entries
        // checked below.
        TempFolder received;
        std::ofstream(received.path("stream"), std::ios::binary) << bytes;
        EXPECT_EQ(TestAudio::read(received.path("stream")).frames(), 4800u);
        EXPECT_TRUE(S_ISFIFO(modeOf(folder.path("fifo"))));
        EXPECT_EQ(modeOf(folder.path("fifo")) & 07777, 0640u);
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"fifo", "in.wav"}));
    }
}

TEST(ToveraOutput, DashIsStandardOutputAndTheMessagesGoToStderr) {
    TempFolder folder;
    const TestAudio input = TestAudio::signal(4800, 2, kRate, kWav16);
    input.write(folder.path("in.wav"));
    ToolRunner tovera;
    const ToolResult result = tovera.run({"process", folder.path("in.wav"), "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("wrote standard output (WAV (Microsoft), Signed 16 bit PCM)"),
              std::string::npos)
        << result.err;
    // The audio comes back through the file that the runner opens as stdout; it is saved under a
    // name so that it can be read as audio.
    std::ofstream(folder.path("out.wav"), std::ios::binary) << result.out;
    const TestAudio written = TestAudio::read(folder.path("out.wav"));
    EXPECT_EQ(written.frames(), input.frames());
    // Neither a type nor a format was asked for, so the input's own are expected.
    EXPECT_EQ(written.format, kWav16);
}

// With the audio on stdout, the text goes to stderr; that it cannot be
// written there (a full disk) does not fail the audio, which is whole.
TEST(ToveraOutput, AudioOnStandardOutputDoesNotDependOnStderr) {
    TempFolder folder;
    const TestAudio input = TestAudio::signal(4800, 2, kRate, kWav16);
    input.write(folder.path("in.wav"));
    // As this redirection replaces the runner's file for stderr, result.err stays empty; the
    // status and the audio are what can be checked.
    ToolRunner tovera({"sh", "-c", "exec \"$0\" \"$@\" 2>/dev/full"});
    const ToolResult result = tovera.run({"process", folder.path("in.wav"), "-", "--type", "au"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::ofstream(folder.path("out.au"), std::ios::binary) << result.out;
    EXPECT_EQ(TestAudio::read(folder.path("out.au")).frames(), input.frames());
}

TEST(ToveraOutput, ALinkIsFollowedAndTheReplacedFileKeepsItsMode) {
    TempFolder folder;
    TestAudio::signal(4800, 2, kRate, kWav16).write(folder.path("in.wav"));
    std::filesystem::create_directory(folder.path("takes"));
    std::ofstream(folder.path("target.wav")) << "old";
    // 0640 differs from the 0644 that a new file gets under the common mask of 022, so a file made
    // anew without copying the mode would show.
    ASSERT_EQ(chmod(folder.path("target.wav").c_str(), 0640), 0);
    // The target counts from takes/, where the link lies. Resolved from the folder the tool runs
    // in, it would name another place.
    ASSERT_EQ(symlink("../target.wav", folder.path("takes/link.wav").c_str()), 0);
    ToolRunner tovera;
    // No --overwrite here: a single named output replaces an existing file without it, unlike
    // outputs in a folder.
    const ToolResult result =
        tovera.run({"process", folder.path("in.wav"), folder.path("takes/link.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(S_ISLNK(modeOf(folder.path("takes/link.wav"))));
    EXPECT_EQ(std::filesystem::read_symlink(folder.path("takes/link.wav")), "../target.wav");
    EXPECT_EQ(modeOf(folder.path("target.wav")) & 07777, 0640u);
    EXPECT_EQ(TestAudio::read(folder.path("target.wav")).frames(), 4800u);
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"in.wav", "takes", "target.wav"}));
}

// A file of another user that this one may not write is refused, even in a
// folder where the user may make files. Run as root, the case drops to an
// unprivileged user with setpriv.
TEST(ToveraOutput, AFileTheUserMayNotWriteIsRefused) {
    if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
        GTEST_SKIP() << "needs root and setpriv to run tovera as another user";
    }
    TempFolder folder;
    // Anyone may create files in the folder, so the refusal has to come from the mode of
    // theirs.wav itself.
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    TestAudio::signal(480, 2, kRate, kWav16).write(folder.path("in.wav"));
    std::ofstream(folder.path("theirs.wav")) << "someone else's";
    // Set outright, since a strict mask could keep the other user from reading the input.
    ASSERT_EQ(chmod(folder.path("in.wav").c_str(), 0644), 0);
    ASSERT_EQ(chmod(folder.path("theirs.wav").c_str(), 0644), 0);
    // The runner's output files are opened before setpriv gives up its rights, so the unprivileged
    // tool inherits them open.
    ToolRunner nobody({"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"});
    // A trial run, so that a build tree closed to this user skips the test and does not look like
    // a refused file.
    if (nobody.run({"info"}).exitCode != 0) {
        GTEST_SKIP() << "the unprivileged user cannot reach the built tovera or its module";
    }
    const ToolResult result =
        nobody.run({"process", folder.path("in.wav"), folder.path("theirs.wav")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "tovera: cannot write " + folder.path("theirs.wav") +
                              ": Permission denied (mode 0644, owner 0); tovera does not "
                              "replace it\n");
    EXPECT_EQ(contents(folder.path("theirs.wav")), "someone else's");
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"in.wav", "theirs.wav"}));
}

TEST(ToveraOutput, StaleTemporaryFilesOfKilledRunsAreRemoved) {
    TempFolder folder;
    TestAudio::signal(480, 2, kRate, kWav16).write(folder.path("in.wav"));
    // This yields the number of a process that has ended. The child leaves by _exit, which skips
    // destructors and the flushing of buffers copied from the test, and waitpid then reaps it, so
    // the number no longer belongs to a process.
    const pid_t gone = fork();
    if (gone == 0) {
        _exit(0);
    }
    waitpid(gone, nullptr, 0);
    // Three leftovers that differ in one point each: the first carries the ended process's number
    // and must go; the second carries this test's own, which is still running, and the third has
    // another tag in its name, so both must stay.
    const std::string stale = ".old.wav.tovera-" + std::to_string(gone) + "-a1b2c3";
    const std::string running = ".old.wav.tovera-" + std::to_string(getpid()) + "-a1b2c3";
    const std::string other = ".old.wav.tmp-" + std::to_string(gone) + "-a1b2c3";
    for (const std::string& name : {stale, running, other}) {
        std::ofstream(folder.path(name)) << "half";
    }
    ToolRunner tovera;
    const ToolResult result =
        tovera.run({"process", folder.path("in.wav"), folder.path("out.wav")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(folder.entries(), (std::set<std::string>{"in.wav", "out.wav", running, other}));
}

// tovera waits for the FIFO's writer, or for data from a writer that sends
// none: Ctrl-C ends either wait with no output.
TEST(ToveraOutput, CtrlCEndsAWaitOnAFifo) {
    for (const bool writerPresent : {false, true}) {
        SCOPED_TRACE(writerPresent ? "writer that sends nothing" : "no writer");
        TempFolder folder;
        ASSERT_EQ(mkfifo(folder.path("fifo").c_str(), 0644), 0);
        ToolRunner tovera;
        const pid_t child = tovera.start({"process", folder.path("fifo"), folder.path("out.wav")});
        int writer = -1;
        if (writerPresent) {
            // Opening also makes sure that tovera has the FIFO open for reading before the test
            // goes on.
            writer = open(folder.path("fifo").c_str(), O_WRONLY);  // waits for tovera
            ASSERT_GE(writer, 0);
        }
        ASSERT_TRUE(ToolRunner::waitUntilCatchingSignals(child, std::chrono::seconds(30)));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // into the wait
        kill(child, SIGINT);
        const ToolResult result = tovera.finishWithin(child, std::chrono::seconds(10));
        // Closed only after the child has ended: closing earlier would give tovera an end of file
        // and finish the wait without the signal.
        if (writer >= 0) {
            close(writer);
        }
        // 128 + SIGINT (2) = 130. collect() gives the same number for a child killed by the
        // signal's default action, so it is the message below that shows tovera ended the wait
        // itself.
        EXPECT_EQ(result.exitCode, 130) << result.err;
        EXPECT_EQ(result.err, "tovera: interrupted; no output written\n");
        EXPECT_EQ(folder.entries(), std::set<std::string>{"fifo"});
    }
}

}  // namespace
