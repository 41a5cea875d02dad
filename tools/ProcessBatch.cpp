// Many files at once: the inputs expanded into files, one plug-in instance
// per file, as many files at a time as there are cores, and one progress
// bar for them all. Each file's lines are printed whole when it is done.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "tools/AudioFile.h"
#include "tools/AudioFormat.h"
#include "tools/Interruption.h"
#include "tools/OutputFile.h"
#include "tools/ProcessCommand.h"
#include "tools/ProgressBar.h"
#include "tools/Report.h"
#include "tools/ToolError.h"

namespace {

// Turns the inputs into a list of jobs, settles each output name before work starts, then filters
// the files on worker threads while the calling thread alone prints and draws the bar. A job is
// built and measured by the calling thread, handled by the one worker that takes its index, and
// handed back through a queue of finished indices. The mutex guards that queue and the worker
// count; two atomics give out indices and add up progress. A failing file is noted in its own job
// so the others go on, and the failures become one exception at the end.
constexpr double kMicroseconds = 1e6;  // progress is counted in microseconds of audio
constexpr auto kRedraw = std::chrono::milliseconds(100);

struct Job {
    std::string input;
    std::string output;
    double sampleRate = 0.0;  // 0 when the input cannot be read
    double audioMicroseconds = 0.0;
    bool written = false;
    std::string failure;  // empty while it may succeed
    std::string lines;    // what it reported
};

// Follows symbolic links, so a link to a folder counts as one. A path that does not exist is no
// folder, and jobsFor keeps it as a single file.
bool isFolder(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// lstat looks at the link itself, so a dangling symbolic link also counts as an existing output.
bool exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The audio files of a folder, by name; hidden files and others are left.
std::vector<std::string> audioFilesIn(const std::string& folder) {
    std::vector<std::string> files;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) {
        throw ToolError("cannot read the folder " + folder + ": " + std::strerror(errno));
    }
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        struct stat status {};
        // stat follows links, so a link to a regular file is taken; subfolders fail S_ISREG, which
        // keeps the search one level deep.
        if (name[0] != '.' && stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
            AudioFormat::isAudioName(name)) {
            files.push_back(path);
        }
    }
    closedir(directory);
    // readdir promises no order. Sorting fixes the order of the jobs, and with it which of two
    // files keeps a clashing output name.
    std::sort(files.begin(), files.end());
    return files;
}

// A file as the check that no output is an input knows it: by device and
// inode when it exists, and by where its name leads, which also holds for an
// output not made yet that a later job would read.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
};

FileIdentity identify(const std::string& file) {
    FileIdentity identity;
    struct stat status {};
    if (stat(file.c_str(), &status) == 0) {
        identity.exists = true;
        identity.device = status.st_dev;
        identity.inode = status.st_ino;
    }
    try {
        identity.path = OutputFile::resolvedPath(file);
    } catch (const ToolError&) {
        identity.path = file;  // a link that cannot be read leads nowhere to compare
    }
    return identity;
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return (a.exists && b.exists && a.device == b.device && a.inode == b.inode) || a.path == b.path;
}

// Every input of the run, looked up by inode and by resolved path: an
// output is checked against all of them before any file is written, since
// one written over an input loses it, whichever job owns that input.
class RunInputs {
public:
    explicit RunInputs(const std::vector<std::string>& inputFiles) : files(inputFiles) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            identities.push_back(identify(files[i]));
            const FileIdentity& identity = identities.back();
            if (identity.exists) {
                byInode.emplace(std::make_pair(identity.device, identity.inode), i);
            }
            byPath.emplace(identity.path, i);
        }
    }

    // Why the job of input number index may not write output, or nothing.
    std::string refusal(std::size_t index, const std::string& output) const {
        const FileIdentity written = identify(output);
        const std::string never = "; tovera never overwrites its input";
        if (sameFile(written, identities[index])) {
            return "the output " + output + " is the input file" + never;
        }
        std::optional<std::size_t> other;
        if (written.exists) {
            const auto found = byInode.find({written.device, written.inode});
            if (found != byInode.end()) {
                other = found->second;
            }
        }
        if (!other) {
            const auto found = byPath.find(written.path);
            if (found != byPath.end()) {
                other = found->second;
            }
        }
        if (!other) {
            return {};
        }
        return "its output " + output + " is the input " + files[*other] + " of this run" + never;
    }

private:
    const std::vector<std::string>& files;
    std::vector<FileIdentity> identities;
    std::map<std::pair<dev_t, ino_t>, std::size_t> byInode;
    std::map<std::string, std::size_t> byPath;
};

std::vector<Job> jobsFor(const ProcessOptions& options) {
    std::vector<std::string> files;
    for (const std::string& input : options.inputs) {
        if (input == "-") {
            throw ToolError::usage("standard input (-) cannot be one of several inputs");
        }
        const std::vector<std::string> found =
            isFolder(input) ? audioFilesIn(input) : std::vector<std::string>{input};
        files.insert(files.end(), found.begin(), found.end());
    }
    const RunInputs inputs(files);
    std::vector<Job> jobs;
    std::map<std::string, std::string> takenBy;  // output name -> input
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& file = files[i];
        Job job;
        job.input = file;
        std::string name = nameOf(file);
        if (!options.type.empty()) {
            name = name.substr(0, name.find_last_of('.')) + "." + options.type;
        }
        job.output = options.output + "/" + name;
        // A refused output takes no name, so the file that is that input
        // fails for what it is, not for the clash.
        job.failure = inputs.refusal(i, job.output);
        if (job.failure.empty()) {
            const auto [taken, fresh] = takenBy.emplace(name, file);
            if (!fresh) {
                job.failure = "its output " + job.output + " is already that of " + taken->second;
            }
        }
        jobs.push_back(job);
    }
    return jobs;
}

void prepareFolder(const std::string& folder) {
    if (folder == OutputFile::kStandardOutput) {
        throw ToolError::usage("several inputs or a folder need an output folder, not -");
    }
    struct stat status {};
    if (stat(folder.c_str(), &status) == 0) {
        if (!S_ISDIR(status.st_mode)) {
            throw ToolError::usage("several inputs or a folder need an output folder; " + folder +
                                   " is a file");
        }
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw ToolError("cannot make the output folder " + folder + ": " + error.message());
    }
}

// The audio's length, for the progress bar; a file that cannot be read
// counts as none here and fails with its reason when its turn comes.
void measure(Job& job) {
    try {
        const AudioReader reader(job.input);
        // Time, unlike frames, adds up across sample rates: 96000 frames at 48000 Hz and 88200 at
        // 44100 Hz both count as 2000000.
        job.sampleRate = reader.sampleRate();
        job.audioMicroseconds =
            static_cast<double>(reader.frames()) * kMicroseconds / job.sampleRate;
    } catch (const ToolError&) {
        job.sampleRate = 0.0;
    }
}

class Batch {
public:
    Batch(const ProcessOptions& given, std::vector<Job>& files) : options(given), jobs(files) {}

    void run() {
        double total = 0.0;
        for (Job& job : jobs) {
            measure(job);
            total += job.audioMicroseconds;
        }
        unsigned workers = options.jobs > 0 ? static_cast<unsigned>(options.jobs)
                                            : std::max(1u, std::thread::hardware_concurrency());
        workers = std::min<unsigned>(workers, static_cast<unsigned>(jobs.size()));
        // Set before the first thread starts, because each worker lowers it on leaving.
        running = static_cast<int>(workers);
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < workers; ++w) {
            threads.emplace_back([this] { work(); });
        }
        ProgressBar bar(static_cast<std::int64_t>(total), kMicroseconds);
        std::unique_lock<std::mutex> lock(mutex);
        // All workers may be done before this thread first takes the lock. running is then 0, and
        // only the queue test keeps their results from going unprinted.
        while (running > 0 || !finished.empty()) {
            // Waiting releases the mutex so that workers can queue results. Progress within a file
            // sends no signal; the timeout is what keeps the bar moving.
            changed.wait_for(lock, kRedraw);
            while (!finished.empty()) {
                const Job& job = jobs[finished.front()];
                finished.pop_front();
                // Clears the bar's line first, or the file's lines would run into it; the update
                // below can draw it again.
                bar.finish();
                print(job);
            }
            bar.update(done.load());
        }
        bar.finish();
        lock.unlock();
        for (std::thread& thread : threads) {
            thread.join();
        }
    }

private:
    void work() {
        for (;;) {
            // The atomic step gives each index to one worker. With three jobs and two workers, 0,
            // 1 and 2 are processed, while 3 and 4 each end a worker.
            const std::size_t index = next++;
            if (index >= jobs.size() || Interruption::requested()) {
                break;
            }
            Job& job = jobs[index];
            if (job.failure.empty()) {
                runJob(job);
            }
            // The job's fields were written without the mutex; taking it here makes them visible
            // to the thread that prints them.
            const std::lock_guard<std::mutex> lock(mutex);
            finished.push_back(index);
            changed.notify_one();
        }
        const std::lock_guard<std::mutex> lock(mutex);
        --running;
        changed.notify_one();
    }

    void runJob(Job& job) {
        // Must exist before processFile runs and until its text is copied, so that the reports
        // made on this thread land in the job.
        const ReportCapture capture;
        std::int64_t counted = 0;
        try {
            if (!options.overwrite && exists(job.output)) {
                throw ToolError(job.output + " exists; give --overwrite to replace it");
            }
            processFile(options, job.input, job.output, [&](std::int64_t frames) {
                if (job.sampleRate > 0.0) {
                    // Converts the running total and adds the difference, so rounding does not
                    // build up: at 44100 Hz, 1024 frames give 23219 and 2048 give 46439, adding
                    // 23219 and then 23220.
                    const auto micros = static_cast<std::int64_t>(static_cast<double>(frames) *
                                                                  kMicroseconds / job.sampleRate);
                    done += micros - counted;
                    counted = micros;
                }
            });
            job.written = true;
        } catch (const std::exception& e) {
            job.failure = e.what();
        }
        job.lines = capture.text();
    }

    void print(const Job& job) {
        if (!job.failure.empty()) {
            // stdout is buffered and stderr is not; flushing keeps the messages in order when both
            // go to one place.
            std::fflush(stdout);
            std::fprintf(stderr, "tovera: %s: %s\n", job.input.c_str(), job.failure.c_str());
            return;
        }
        report("%s\n", job.input.c_str());
        std::size_t start = 0;
        // Indents line by line: "a\nb\n" prints a and b, then start reaches 4, the size, so the
        // last newline yields no empty line.
        while (start < job.lines.size()) {
            const std::size_t end = job.lines.find('\n', start);
            const std::size_t stop = end == std::string::npos ? job.lines.size() : end;
            report("  %s\n", job.lines.substr(start, stop - start).c_str());
            start = stop + 1;
        }
        std::fflush(stdout);
    }

    const ProcessOptions& options;
    std::vector<Job>& jobs;
    std::atomic<std::size_t> next{0};
    std::atomic<std::int64_t> done{0};
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::size_t> finished;  // jobs done and not yet printed
    int running = 0;                   // workers still taking jobs
};

}  // namespace

// An empty list is a batch too; the size test comes first, so front() is not called on it.
bool ProcessOptions::isBatch() const { return inputs.size() != 1 || isFolder(inputs.front()); }

void runBatch(const ProcessOptions& options) {
    std::vector<Job> jobs = jobsFor(options);
    if (jobs.empty()) {
        throw ToolError("no audio files to process (a folder's files need an audio extension)");
    }
    // Comes after the empty check, so a run that finds no audio files makes no folder.
    prepareFolder(options.output);
    Batch(options, jobs).run();
    const auto written = static_cast<std::size_t>(
        std::count_if(jobs.begin(), jobs.end(), [](const Job& j) { return j.written; }));
    const std::size_t failed = jobs.size() - written;
    // Tested before the failure count, because files that no worker took also lack written and
    // would pass for failures.
    if (Interruption::requested()) {
        throw ToolError("interrupted; " + std::to_string(written) + " of " +
                            std::to_string(jobs.size()) +
                            " files were written whole, the others not at all",
                        ToolError::kInterrupted);
    }
    report("%zu of %zu files written into %s\n", written, jobs.size(), options.output.c_str());
    if (failed > 0) {
        throw ToolError(std::to_string(failed) + " of " + std::to_string(jobs.size()) +
                        " files failed");
    }
}
