// Container by file-name extension, encoding by name; libsndfile's own
// format lists, sf_format_check and a trial write decide what is possible.
#include "tools/AudioFormat.h"

#include <fcntl.h>
#include <sndfile.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <tuple>
#include <vector>

#include "tools/ToolError.h"

namespace {

// An encoding: our name for it, how many bits of a sample it keeps, and
// whether it keeps them exactly.
struct Encoding {
    // Must be lowercase: chooseOutput() lowercases what the user typed before comparing it with
    // this.
    const char* name;
    int subtype;
    // Only nearest() weighs these. Float counts as 24 and double as 53, the precision of their
    // mantissas, not their storage size.
    int bits;
    bool lossless;
};

// Lossy encodings are listed in the order they are preferred when a
// container holds nothing else (Vorbis before Opus for .ogg).
constexpr Encoding kEncodings[] = {
    {"pcm8", SF_FORMAT_PCM_S8, 8, true},
    {"pcmu8", SF_FORMAT_PCM_U8, 8, true},
    {"pcm16", SF_FORMAT_PCM_16, 16, true},
    {"pcm24", SF_FORMAT_PCM_24, 24, true},
    {"pcm32", SF_FORMAT_PCM_32, 32, true},
    {"float", SF_FORMAT_FLOAT, 24, true},
    {"double", SF_FORMAT_DOUBLE, 53, true},
    {"alac16", SF_FORMAT_ALAC_16, 16, true},
    {"alac20", SF_FORMAT_ALAC_20, 20, true},
    {"alac24", SF_FORMAT_ALAC_24, 24, true},
    {"alac32", SF_FORMAT_ALAC_32, 32, true},
    {"dwvw12", SF_FORMAT_DWVW_12, 12, true},
    {"dwvw16", SF_FORMAT_DWVW_16, 16, true},
    {"dwvw24", SF_FORMAT_DWVW_24, 24, true},
    {"dwvwn", SF_FORMAT_DWVW_N, 16, true},
    {"dpcm8", SF_FORMAT_DPCM_8, 8, true},
    {"dpcm16", SF_FORMAT_DPCM_16, 16, true},
    {"vorbis", SF_FORMAT_VORBIS, 16, false},
    {"opus", SF_FORMAT_OPUS, 16, false},
    {"mp3", SF_FORMAT_MPEG_LAYER_III, 16, false},
    {"mp2", SF_FORMAT_MPEG_LAYER_II, 16, false},
    {"mp1", SF_FORMAT_MPEG_LAYER_I, 16, false},
    {"ulaw", SF_FORMAT_ULAW, 14, false},
    {"alaw", SF_FORMAT_ALAW, 13, false},
    {"ima-adpcm", SF_FORMAT_IMA_ADPCM, 16, false},
    {"ms-adpcm", SF_FORMAT_MS_ADPCM, 16, false},
    {"nms-adpcm16", SF_FORMAT_NMS_ADPCM_16, 16, false},
    {"nms-adpcm24", SF_FORMAT_NMS_ADPCM_24, 16, false},
    {"nms-adpcm32", SF_FORMAT_NMS_ADPCM_32, 16, false},
    {"gsm610", SF_FORMAT_GSM610, 13, false},
    {"vox-adpcm", SF_FORMAT_VOX_ADPCM, 12, false},
    {"g721", SF_FORMAT_G721_32, 12, false},
    {"g723-24", SF_FORMAT_G723_24, 12, false},
    {"g723-40", SF_FORMAT_G723_40, 12, false},
};

// Extensions libsndfile does not list for a container it writes.
struct Alias {
    // Lowercase and without the dot, the form extensionOf() returns.
    const char* extension;
    int container;
};
constexpr Alias kAliases[] = {{"aif", SF_FORMAT_AIFF}, {"ogg", SF_FORMAT_OGG}};

// Names audio files commonly have that libsndfile reads by their content but
// lists under no container (it names MPEG files .m1a): a folder's files with
// them are audio too.
constexpr const char* kReadOnlyExtensions[] = {"mp3", "mp2", "snd", "aifc"};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char holds for bytes above 127.
std::string lowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string extensionOf(const std::string& path) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // Three cases have no extension: "take" has no dot, "mix.d/take" has its last dot in a
    // directory name, and "mix/.flac" has it right after the slash. "mix/take.WAV" passes and
    // gives "wav"; "take." passes too but leaves an empty string.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) ||
        dot == (slash == std::string::npos ? 0 : slash + 1)) {
        return "";  // no dot, or only a hidden file's leading one
    }
    return lowercase(path.substr(dot + 1));
}

// Runs libsndfile's two-step query: one command gives the number of entries, the other describes
// them one by one. Entries it refuses to describe are left out, so the list can be shorter than
// the count.
std::vector<SF_FORMAT_INFO> formatList(int countCommand, int itemCommand) {
    int count = 0;
    sf_command(nullptr, countCommand, &count, sizeof count);
    std::vector<SF_FORMAT_INFO> list;
    for (int i = 0; i < count; ++i) {
        SF_FORMAT_INFO info{};
        // The field works both ways: it carries the index in, and the command overwrites it with
        // the format number.
        info.format = i;
        if (sf_command(nullptr, itemCommand, &info, sizeof info) == 0) {
            list.push_back(info);
        }
    }
    return list;
}

std::vector<SF_FORMAT_INFO> containers() {
    return formatList(SFC_GET_FORMAT_MAJOR_COUNT, SFC_GET_FORMAT_MAJOR);
}

std::vector<SF_FORMAT_INFO> subtypes() {
    return formatList(SFC_GET_FORMAT_SUBTYPE_COUNT, SFC_GET_FORMAT_SUBTYPE);
}

// 0 when libsndfile knows no container under that extension.
int containerFor(const std::string& ext) {
    // Aliases are looked up first, so they win over libsndfile's own list. In that list the first
    // container wins when several share an extension.
    for (const Alias& alias : kAliases) {
        if (ext == alias.extension) {
            return alias.container;
        }
    }
    for (const SF_FORMAT_INFO& info : containers()) {
        if (info.extension != nullptr && ext == lowercase(info.extension)) {
            return info.format;
        }
    }
    return 0;
}

// The result points into kEncodings itself, which nearest() relies on when it compares addresses.
// It is null for an encoding the table lacks.
const Encoding* encodingFor(int subtype) {
    for (const Encoding& e : kEncodings) {
        if (e.subtype == subtype) {
            return &e;
        }
    }
    return nullptr;
}

// Our name, or for an encoding newer than our table, libsndfile's own.
std::string nameOf(const SF_FORMAT_INFO& subtype) {
    if (const Encoding* e = encodingFor(subtype.format)) {
        return e->name;
    }
    // Spaces become hyphens so that the name can be typed as a single word after --format: a name
    // like "New 24 Bit" would turn into "new-24-bit".
    std::string name = lowercase(subtype.name != nullptr ? subtype.name : "");
    std::replace(name.begin(), name.end(), ' ', '-');
    return name;
}

// Expects a container or an encoding alone, so callers mask the other bits off first. A number
// libsndfile cannot name still gives a usable text, "format " and the number in decimal.
std::string formatName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format;
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || info.name == nullptr) {
        return "format " + std::to_string(format);
    }
    return info.name;
}

// Asks about the whole combination, since a container may take an encoding at one channel count or
// rate and refuse it at another. No file is opened.
bool possible(int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    return sf_format_check(&info) != 0;
}

// The frames of a trial file: a few, of silence.
constexpr int kTrialFrames = 64;

// A trial file written to the descriptor and closed, as AudioWriter writes
// an output; true when all of it went through.
bool writeTrialFile(int fd, int format, int channels, int sampleRate) {
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
    if (file == nullptr) {
        return false;
    }
    const std::vector<short> silence(static_cast<std::size_t>(kTrialFrames * channels), 0);
    const bool written = sf_writef_short(file, silence.data(), kTrialFrames) == kTrialFrames;
    return sf_close(file) == 0 && written;
}

// A trial file written through a descriptor, here of an anonymous file in
// memory.
bool writesOnDescriptor(int format, int channels, int sampleRate) {
    const int fd = memfd_create("tovera-trial", MFD_CLOEXEC);
    if (fd < 0) {
        return true;  // nothing to try on: sf_format_check's word stands
    }
    const bool writes = writeTrialFile(fd, format, channels, sampleRate);
    close(fd);
    return writes;
}

// sf_format_check passes formats libsndfile cannot write (MPEG Layer III in
// WAV has a reader but no writer) or writes only by file name (SD2 keeps its
// resource fork in a second file), and tovera writes through a descriptor.
// So a format it passes is also tried once for real; the answer is kept for
// the run, since a batch asks the same question for every file.
bool writable(int format, int channels, int sampleRate) {
    if (!possible(format, channels, sampleRate)) {
        return false;
    }
    static std::mutex mutex;
    static std::map<std::tuple<int, int, int>, bool> tried;
    const std::lock_guard<std::mutex> lock(mutex);
    const auto [entry, isNew] = tried.try_emplace({format, channels, sampleRate}, false);
    if (isNew) {
        entry->second = writesOnDescriptor(format, channels, sampleRate);
    }
    return entry->second;
}

std::string joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

// The encodings the container holds at this channel count and rate.
std::vector<SF_FORMAT_INFO> heldBy(int container, int endian, int channels, int sampleRate) {
    std::vector<SF_FORMAT_INFO> held;
    for (const SF_FORMAT_INFO& subtype : subtypes()) {
        if (writable(container | subtype.format | endian, channels, sampleRate)) {
            held.push_back(subtype);
        }
    }
    return held;
}

std::string namesOf(const std::vector<SF_FORMAT_INFO>& list) {
    std::vector<std::string> names;
    for (const SF_FORMAT_INFO& info : list) {
        names.push_back(nameOf(info));
    }
    return joined(names);
}

// The nearest encoding to the input's among those held: exact ones first,
// the fewest bits that keep all of the input's, else the most there are;
// for a container of lossy encodings only, the first in our order.
int nearest(int inputSubtype, const std::vector<SF_FORMAT_INFO>& held) {
    const Encoding* input = encodingFor(inputSubtype);
    // An input encoding missing from the table is treated as 24-bit.
    const int inputBits = input != nullptr ? input->bits : 24;
    const bool inputFloat = inputSubtype == SF_FORMAT_FLOAT || inputSubtype == SF_FORMAT_DOUBLE;
    const Encoding* best = nullptr;
    // Rules apply in turn, and the first that tells the two apart decides. For a 16-bit input and
    // a container with pcm8, pcm24 and pcm32, pcm8 loses because it drops bits, and pcm24 beats
    // pcm32 as the smaller that keeps all. For a double input nothing there reaches 53 bits, so
    // the largest, pcm32, wins.
    auto better = [&](const Encoding& a, const Encoding& b) {  // a better than b
        if (a.lossless != b.lossless) {
            return a.lossless;
        }
        if (!a.lossless) {
            // Both refer to rows of kEncodings, so the lower address is the earlier row.
            // Reordering the lossy rows changes which one is chosen.
            return &a < &b;
        }
        const bool aKeeps = a.bits >= inputBits;
        const bool bKeeps = b.bits >= inputBits;
        if (aKeeps != bKeeps) {
            return aKeeps;
        }
        if (a.bits != b.bits) {
            return aKeeps ? a.bits < b.bits : a.bits > b.bits;
        }
        // Equal bits are settled by kind: pcm24 and float both count 24, and an alac24 input gets
        // pcm24 because neither of those two is floating point.
        const bool aFloat = a.subtype == SF_FORMAT_FLOAT || a.subtype == SF_FORMAT_DOUBLE;
        return aFloat == inputFloat;
    };
    for (const SF_FORMAT_INFO& info : held) {
        const Encoding* candidate = encodingFor(info.format);
        if (candidate != nullptr && (best == nullptr || better(*candidate, *best))) {
            best = candidate;
        }
    }
    if (best != nullptr) {
        return best->subtype;
    }
    // Reached when none of the held encodings is in the table; libsndfile's first one then has to
    // do. chooseOutput() rejects an empty list before it calls this.
    return held.empty() ? 0 : held.front().format;
}

// True when the container writes anything at all; asked of mono at 48 kHz,
// which any container libsndfile writes can take.
bool writesAny(int container) {
    for (const SF_FORMAT_INFO& subtype : subtypes()) {
        if (writable(container | subtype.format, 1, 48000)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string AudioFormat::encodingNames() { return namesOf(subtypes()); }

bool AudioFormat::isAudioName(const std::string& path) {
    const std::string ext = extensionOf(path);
    return !ext.empty() &&
           (containerFor(ext) != 0 ||
            std::find(std::begin(kReadOnlyExtensions), std::end(kReadOnlyExtensions), ext) !=
                std::end(kReadOnlyExtensions));
}

std::string AudioFormat::writableExtensions() {
    std::set<std::string> extensions;
    for (const SF_FORMAT_INFO& info : containers()) {
        if (info.extension != nullptr && writesAny(info.format)) {
            extensions.insert(lowercase(info.extension));
        }
    }
    for (const Alias& alias : kAliases) {
        if (writesAny(alias.container)) {
            extensions.insert(alias.extension);
        }
    }
    return joined(std::vector<std::string>(extensions.begin(), extensions.end()));
}

OutputFormat AudioFormat::chooseOutput(int inputFormat, int channels, int sampleRate,
                                       const std::string& outputPath, const std::string& type,
                                       const std::string& encoding) {
    const int inputContainer = inputFormat & SF_FORMAT_TYPEMASK;
    const std::string ext = type.empty() ? extensionOf(outputPath) : lowercase(type);
    int container = inputContainer;
    if (!ext.empty()) {
        container = containerFor(ext);
        if (container == 0 || !writesAny(container)) {
            throw ToolError::usage((type.empty() ? "the output " + outputPath + " asks for"
                                                 : std::string("--type asks for")) +
                                   " '." + ext + "', which libsndfile cannot write; it writes " +
                                   writableExtensions());
        }
    } else if (!writesAny(container)) {
        throw ToolError::usage(
            "the output " + outputPath + " keeps the input's container, " + formatName(container) +
            ", which libsndfile cannot write; --type names one it writes: " + writableExtensions());
    }
    // Byte order is the input's only where the container stays the same.
    const int endian = container == inputContainer ? (inputFormat & SF_FORMAT_ENDMASK) : 0;
    const std::vector<SF_FORMAT_INFO> held = heldBy(container, endian, channels, sampleRate);
    const std::string containerName = formatName(container);
    if (held.empty()) {
        throw ToolError::usage(containerName + " cannot hold " + std::to_string(channels) +
                               " channels at " + std::to_string(sampleRate) + " Hz");
    }
    OutputFormat chosen;
    const int inputSubtype = inputFormat & SF_FORMAT_SUBMASK;
    if (!encoding.empty()) {
        const std::vector<SF_FORMAT_INFO> all = subtypes();
        const auto named = std::find_if(all.begin(), all.end(), [&](const SF_FORMAT_INFO& s) {
            return nameOf(s) == lowercase(encoding);
        });
        if (named == all.end()) {
            throw ToolError::usage("unknown --format '" + encoding + "'; " + containerName +
                                   " holds " + namesOf(held));
        }
        int subtype = named->format;
        // WAV keeps 8-bit samples unsigned.
        if (subtype == SF_FORMAT_PCM_S8 &&
            !writable(container | subtype | endian, channels, sampleRate)) {
            subtype = SF_FORMAT_PCM_U8;
        }
        if (!writable(container | subtype | endian, channels, sampleRate)) {
            throw ToolError::usage(containerName + " cannot hold " + formatName(subtype) +
                                   " samples; it holds " + namesOf(held));
        }
        chosen.format = container | subtype | endian;
        return chosen;
    }
    if (writable(container | inputSubtype | endian, channels, sampleRate)) {
        chosen.format = container | inputSubtype | endian;
        return chosen;
    }
    chosen.format = container | nearest(inputSubtype, held) | endian;
    chosen.substitution = containerName + " cannot hold the input's " + formatName(inputSubtype) +
                          "; the nearest encoding it holds is used";
    return chosen;
}

namespace {

// libsndfile's virtual I/O over bytes in memory: a seekable file, as one
// opened by name would be.
struct MemoryFile {
    std::string bytes;
    // Kept between 0 and the size of bytes by seek() and read(), the two functions that move it.
    sf_count_t position = 0;

    static MemoryFile& of(void* user) { return *static_cast<MemoryFile*>(user); }
    static sf_count_t length(void* user) { return static_cast<sf_count_t>(of(user).bytes.size()); }
    static sf_count_t seek(sf_count_t offset, int whence, void* user) {
        MemoryFile& file = of(user);
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? file.position
                                                     : length(user);
        file.position = std::clamp<sf_count_t>(base + offset, 0, length(user));
        return file.position;
    }
    static sf_count_t read(void* data, sf_count_t count, void* user) {
        MemoryFile& file = of(user);
        const sf_count_t n = std::min(count, length(user) - file.position);
        std::memcpy(data, file.bytes.data() + file.position, static_cast<std::size_t>(n));
        file.position += n;
        return n;
    }
    static sf_count_t write(const void* data, sf_count_t count, void* user) {
        MemoryFile& file = of(user);
        const auto end = static_cast<std::size_t>(file.position + count);
        if (end > file.bytes.size()) {
            file.bytes.resize(end);
        }
        std::memcpy(file.bytes.data() + file.position, data, static_cast<std::size_t>(count));
        file.position += count;
        return count;
    }
    static sf_count_t tell(void* user) { return of(user).position; }

    SF_VIRTUAL_IO io() { return {&length, &seek, &read, &write, &tell}; }
};

// Every frame libsndfile reads from an open file, interleaved.
std::vector<double> readAll(SNDFILE* file, int channels) {
    constexpr sf_count_t kBlock = 1024;
    std::vector<double> samples;
    std::vector<double> block(static_cast<std::size_t>(kBlock * channels));
    for (sf_count_t n = 0; (n = sf_readf_double(file, block.data(), kBlock)) > 0;) {
        samples.insert(samples.end(), block.begin(), block.begin() + n * channels);
    }
    return samples;
}

}  // namespace

bool AudioFormat::canStream(int format) {
    // Some containers open on a pipe but need to seek back to finish the
    // file (FLAC's stream header): what a pipe got must read back whole.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    // Mono silence is far less than a pipe holds: no reader is needed yet.
    const bool streams = writeTrialFile(ends[1], format, 1, 48000);
    close(ends[1]);
    MemoryFile written;
    char buffer[4096];
    for (ssize_t n = 0; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) {
        written.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    if (!streams) {
        return false;
    }
    SF_VIRTUAL_IO io = written.io();
    SF_INFO readInfo{};
    SNDFILE* back = sf_open_virtual(&io, SFM_READ, &readInfo, &written);
    if (back == nullptr) {
        return false;
    }
    std::vector<short> samples(2 * kTrialFrames);
    const bool whole = sf_readf_short(back, samples.data(), 2 * kTrialFrames) == kTrialFrames &&
                       sf_error(back) == 0;
    sf_close(back);
    return whole;
}

std::string AudioFormat::streamableTypes() {
    std::vector<std::string> names;
    for (const SF_FORMAT_INFO& container : containers()) {
        // Each container is tried with the first encoding it holds for 48 kHz mono in its default
        // byte order, so a listed name speaks for that encoding and not for the others.
        const std::vector<SF_FORMAT_INFO> held = heldBy(container.format, 0, 1, 48000);
        if (!held.empty() && container.extension != nullptr &&
            canStream(container.format | held.front().format)) {
            names.push_back(lowercase(container.extension));
        }
    }
    return joined(names);
}

bool AudioFormat::canReadFromPipe(int format, int channels, int sampleRate) {
    // libsndfile opens some containers on a pipe and then reads them wrongly
    // with no error: CAF as no frames, RF64 without its first ones, SDS as
    // other samples but as many. Frames counted against the header's would
    // miss SDS, and a list would go stale with libsndfile's version; so a
    // file of this format is made in memory and read twice, as a file and
    // through a real pipe, and the pipe is trusted only with the same
    // samples both ways.
    constexpr sf_count_t kFrames = 2048;  // a few blocks of the ADPCM encodings
    SF_INFO info{};
    info.format = format;
    info.channels = channels;
    info.samplerate = sampleRate;
    MemoryFile file;
    SF_VIRTUAL_IO io = file.io();
    SNDFILE* writer = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (writer == nullptr) {
        return false;
    }
    // Samples that differ from frame to frame, so that frames read out of
    // place do not pass for the right ones.
    std::vector<double> signal(static_cast<std::size_t>(kFrames * channels));
    for (std::size_t i = 0; i < signal.size(); ++i) {
        signal[i] = 0.8 * static_cast<double>(static_cast<int>((i * 7919) % 2001) - 1000) / 1000.0;
    }
    const bool made = sf_writef_double(writer, signal.data(), kFrames) == kFrames;
    if (sf_close(writer) != 0 || !made) {
        return false;
    }
    file.position = 0;
    SF_INFO asFile{};
    SNDFILE* reader = sf_open_virtual(&io, SFM_READ, &asFile, &file);
    if (reader == nullptr) {
        return false;
    }
    const std::vector<double> expected = readAll(reader, channels);
    sf_close(reader);

    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        return false;
    }
    // A thread writes the file into the pipe, which holds less than some
    // files; signals do not cut it short (the handlers do not restart calls).
    std::thread feeder([&] {
        const char* bytes = file.bytes.data();
        std::size_t left = file.bytes.size();
        while (left > 0) {
            const ssize_t n = ::write(ends[1], bytes, left);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            bytes += n;
            left -= static_cast<std::size_t>(n);
        }
        close(ends[1]);
    });
    // libsndfile gets a descriptor of its own, which it closes even when it
    // cannot open the stream: the read end stays open for the drain below,
    // so that the feeder never writes into a pipe without a reader.
    SF_INFO asPipe{};
    const int own = fcntl(ends[0], F_DUPFD_CLOEXEC, 0);
    SNDFILE* piped = own < 0 ? nullptr : sf_open_fd(own, SFM_READ, &asPipe, SF_TRUE);
    std::vector<double> received;
    if (piped != nullptr) {
        received = readAll(piped, channels);
        sf_close(piped);
    }
    // The feeder ends only when all it wrote is taken.
    char rest[4096];
    for (ssize_t n = 1; n != 0;) {
        n = ::read(ends[0], rest, sizeof rest);
        if (n < 0 && errno != EINTR) {
            break;
        }
    }
    feeder.join();
    close(ends[0]);
    return piped != nullptr && !expected.empty() && received == expected;
}

bool AudioFormat::clipsAtFullScale(int format) {
    const int subtype = format & SF_FORMAT_SUBMASK;
    return subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
}

// Each half is looked up by itself; the byte order does not appear in the text.
std::string AudioFormat::describe(int format) {
    return formatName(format & SF_FORMAT_TYPEMASK) + ", " + formatName(format & SF_FORMAT_SUBMASK);
}
