// tovera process: filters an audio file through the plug-in, or many files
// into a folder, several at once.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/EffectSettings.h"

struct ProcessOptions {
    std::vector<std::string> inputs;  // files or folders; "-" is standard input
    std::string output;               // a file, or the folder of a batch
    std::string module;
    std::string type;    // container, as an extension; empty: the output's name, else the input's
    std::string format;  // sample encoding of the output; empty: the input's or the nearest
    EffectSettings settings;
    bool doublePrecision = false;
    int blockSize = 1024;
    bool overwrite = false;  // a batch replaces existing outputs only when asked
    int jobs = 0;            // files at once in a batch; 0: one per core

    // Several inputs, or a folder: each file goes into the output folder.
    bool isBatch() const;
};

// Throws ToolError; the output exists only when the run succeeded. A batch
// reports each failing file and goes on; it throws at the end when any failed.
void runProcess(const ProcessOptions& options);

// Called with the frames done so far in the file, after every block.
using FileProgress = std::function<void(std::int64_t frames)>;

// One file; without a progress callback it draws its own progress bar.
void processFile(const ProcessOptions& options, const std::string& input, const std::string& output,
                 const FileProgress& progress);

// The files of a batch, on worker threads, under one progress bar.
void runBatch(const ProcessOptions& options);
