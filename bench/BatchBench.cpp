// tovera process over a folder of one-minute files: one file at a time
// against as many at once as the benchmark asks (two: the cores of our
// build machines). Reported as seconds of audio filtered per second.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifdef TOVERA_EXECUTABLE

extern char** environ;

namespace {

constexpr int kFiles = 4;
constexpr int kRate = 48000;
constexpr int kSeconds = 60;

void put32(std::ofstream& out, std::uint32_t value) {
    out.write(reinterpret_cast<const char*>(&value), 4);
}

void put16(std::ofstream& out, std::uint16_t value) {
    out.write(reinterpret_cast<const char*>(&value), 2);
}

// A stereo 32-bit float WAV of a sweep with a little noise.
void writeMinute(const std::string& path, int seed) {
    const std::uint32_t frames = kRate * kSeconds;
    const std::uint32_t bytes = frames * 2 * 4;
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 3);  // IEEE float
    put16(out, 2);
    put32(out, kRate);
    put32(out, kRate * 8);
    put16(out, 8);
    put16(out, 32);
    out.write("data", 4);
    put32(out, bytes);
    std::vector<float> block(2 * kRate);
    std::uint32_t noise = 12345u + static_cast<std::uint32_t>(seed);
    for (std::uint32_t second = 0; second < kSeconds; ++second) {
        for (std::uint32_t i = 0; i < kRate; ++i) {
            const double t = (second * kRate + i) / static_cast<double>(kRate);
            noise = noise * 1664525u + 1013904223u;
            const double n = (noise >> 8) / 16777216.0 - 0.5;
            const float x =
                static_cast<float>(0.5 * std::sin(2 * M_PI * (40 + 60 * t) * t) + 0.05 * n);
            block[2 * i] = x;
            block[2 * i + 1] = -x;
        }
        out.write(reinterpret_cast<const char*>(block.data()),
                  static_cast<std::streamsize>(block.size() * sizeof(float)));
    }
}

std::string benchFolder() {
    return (std::filesystem::temp_directory_path() / ("tovera-bench-" + std::to_string(getpid())))
        .string();
}

// The input folder, made once for all runs and removed at exit.
const std::string& inputFolder() {
    static const std::string folder = [] {
        const std::string base = benchFolder();
        std::filesystem::create_directories(base + "/in");
        for (int i = 0; i < kFiles; ++i) {
            writeMinute(base + "/in/take" + std::to_string(i) + ".wav", i);
        }
        // At exit the folder's name is made again: this string is gone by then.
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(benchFolder(), ignored);
        });
        return base + "/in";
    }();
    return folder;
}

// Runs tovera with its report sent to a file beside the folders.
int runTovera(const std::vector<std::string>& arguments, const std::string& log) {
    std::vector<std::string> words = {TOVERA_EXECUTABLE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (failed != 0 || waitpid(child, &status, 0) < 0) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_BatchFolder(benchmark::State& state) {
    const std::string& in = inputFolder();
    const std::string out = std::filesystem::path(in).parent_path().string() + "/out";
    const std::string jobs = std::to_string(state.range(0));
    for (auto _ : state) {
        // The brickwall program: the steepest slope, the most work per sample.
        if (runTovera({"process", in, out, "--program", "3", "--jobs", jobs, "--overwrite"},
                      out + ".log") != 0) {
            state.SkipWithError("tovera process failed");
            break;
        }
    }
    state.counters["audio_s_per_s"] = benchmark::Counter(
        static_cast<double>(kFiles * kSeconds) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_BatchFolder)->Arg(1)->Arg(2)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);

#endif
