// Reference files: whole-file reads and writes, and a comparison that says
// where two runs part.
#include "tests/support/ReferenceFiles.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace testing_reference {

// Reads and writes whole files in binary mode, so no newline translation hides or adds a
// difference, and compares one run's files with a reference folder's. compareFilesWithReference
// takes the names one by one through compareWithReference, where an empty string means a match,
// and gathers the other texts in failures. reportScenario then turns that list into a printed
// verdict and an exit status.
bool writeFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream file(path, std::ios::binary);
    file.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(file);
}

std::string readFile(const std::string& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    // Taken before the read, so ok tells whether the file opened; an empty file gives true and an
    // empty string.
    ok = static_cast<bool>(file);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

std::string compareWithReference(const std::string& name, const std::string& ours,
                                 const std::string& reference) {
    bool okOurs = false, okTheirs = false;
    const std::string a = readFile(ours + "/" + name, okOurs);
    const std::string b = readFile(reference + "/" + name, okTheirs);
    if (!okOurs || !okTheirs) return name + ": cannot read both files";
    // Tested before equality, otherwise two empty files would pass as a match.
    if (a.empty()) return name + ": written empty";
    if (a == b) return "";
    // Stops at the first unequal byte or at the end of the shorter file: "abc" against "abcd"
    // gives 3.
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    std::string where = name + ": differs from the reference at byte " + std::to_string(i) +
                        " (sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) +
                        ")";
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".txt") == 0) {
        // Searching from i - 1 keeps a newline at i itself from counting as the start of its own
        // line. For "x\nab\n" against "x\nac\n", i is 3, the newline found is at 1 and lineStart
        // is 2, so the lines shown are "ab" and "ac". The bytes before i are equal, so the offset
        // found in a also fits b.
        const std::size_t from = a.rfind('\n', i == 0 ? 0 : i - 1);
        const std::size_t lineStart = from == std::string::npos ? 0 : from + 1;
        where += "\n  ours:      " + a.substr(lineStart, a.find('\n', lineStart) - lineStart);
        where += "\n  reference: " + b.substr(lineStart, b.find('\n', lineStart) - lineStart);
    }
    return where;
}

void compareFilesWithReference(std::initializer_list<const char*> names, const std::string& ours,
                               const std::string& reference, std::vector<std::string>& failures) {
    for (const char* name : names) {
        const std::string difference = compareWithReference(name, ours, reference);
        if (difference.empty()) {
            std::printf("%s: the same bits as the reference\n", name);
        } else {
            failures.push_back(difference);
        }
    }
}

int reportScenario(const std::vector<std::string>& failures) {
    for (const auto& f : failures) std::fprintf(stderr, "FAILED: %s\n", f.c_str());
    std::printf("%s\n", failures.empty() ? "scenario passed" : "scenario FAILED");
    return failures.empty() ? 0 : 1;
}

std::string hexBytes(const void* data, std::size_t size) {
    std::string out;
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        char text[4];
        // Two digits and the terminator fit in text. Reading through unsigned char keeps 0xff as
        // "ff", with no sign extension, and a byte of 10 gives "0a".
        std::snprintf(text, sizeof text, "%02x", p[i]);
        out += text;
    }
    return out;
}

}  // namespace testing_reference
