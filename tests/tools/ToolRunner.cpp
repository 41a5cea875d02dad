// posix_spawn with stdout and stderr sent to files, and TOVERA_MODULE set
// to the module of this build tree.
#include "tests/tools/ToolRunner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

// Launches the tool as a child process and turns its end into a ToolResult. start() builds the
// argument and environment lists, points the child's descriptors 1 and 2 at files in the runner's
// own streams folder and returns the pid; finish() or finishWithin() reaps that pid, and collect()
// decodes the status and reads the files back. Each start truncates the same two files, so a
// runner serves one child at a time: finish it before starting the next.
extern char** environ;

namespace {

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

ToolRunner::ToolRunner() = default;

ToolRunner::ToolRunner(std::vector<std::string> command) : wrapper(std::move(command)) {}

std::string ToolRunner::modulePath() { return TOVERA_MODULE_PATH; }

pid_t ToolRunner::start(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = wrapper;
    words.push_back(TOVERA_EXECUTABLE);
    words.insert(words.end(), arguments.begin(), arguments.end());
    // These pointers aim into the strings of words, so words must stay unchanged from here until
    // the spawn.
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    // Our value goes in first and the loop skips an inherited TOVERA_MODULE, so a setting in the
    // caller's environment cannot compete with it.
    std::vector<std::string> variables = {"TOVERA_MODULE=" + modulePath()};
    for (char** v = environ; *v != nullptr; ++v) {
        if (std::string(*v).rfind("TOVERA_MODULE=", 0) != 0) {
            variables.emplace_back(*v);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = streams.path("out");
    const std::string err = streams.path("err");
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    // posix_spawnp looks up a name without a slash in PATH, so a wrapper can be given as plain sh.
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        throw std::runtime_error("cannot start tovera");
    }
    return child;
}

ToolResult ToolRunner::finish(pid_t child) {
    int status = 0;
    waitpid(child, &status, 0);
    return collect(status);
}

ToolResult ToolRunner::collect(int status) {
    ToolResult result;
    // A death by signal follows the shell's convention: SIGKILL is 9, so it gives 128 + 9 = 137.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = contents(streams.path("out"));
    result.err = contents(streams.path("err"));
    return result;
}

ToolResult ToolRunner::finishWithin(pid_t child, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        // The blocking waitpid after the kill reaps the child, so its output files are final
        // before collect() reads them.
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    return collect(status);
}

bool ToolRunner::waitUntilCatchingSignals(pid_t child, std::chrono::milliseconds limit) {
    // /proc/PID/status names the program run and the signals it catches, as
    // a hexadecimal mask of bit (signal - 1); a wrapping shell is not tovera.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        bool tovera = false;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) {
                // Name comes before SigCgt in the file, so the flag is settled when the mask is
                // read. SIGINT is 2, so its bit is bit 1: a mask of 2 shifted right by 1 leaves 1.
                tovera = line == "Name:\ttovera";
            } else if (line.rfind("SigCgt:", 0) == 0 && tovera &&
                       ((std::stoull(line.substr(7), nullptr, 16) >> (SIGINT - 1)) & 1) != 0) {
                return true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

ToolResult ToolRunner::run(const std::vector<std::string>& arguments) {
    return finish(start(arguments));
}
