// The files a scenario program writes and compares with another build's run
// of the same scenario (the Linux module's, for a Windows one under Wine).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

namespace testing_reference {

// False when the file cannot be written whole.
bool writeFile(const std::string& path, const void* data, std::size_t size);
// The file's bytes; ok tells whether it could be read.
std::string readFile(const std::string& path, bool& ok);
// Compares file name in ours with the one in reference: "" when both hold
// the same bytes, else what differs, where, and for a text file the line.
// An empty file of ours never matches.
std::string compareWithReference(const std::string& name, const std::string& ours,
                                 const std::string& reference);
// Compares each named file of ours with the reference's: prints the ones
// that match, adds what differs in the others to failures.
void compareFilesWithReference(std::initializer_list<const char*> names, const std::string& ours,
                               const std::string& reference, std::vector<std::string>& failures);
// Prints the failures and the verdict; answers the program's exit status.
int reportScenario(const std::vector<std::string>& failures);
// Bytes as lowercase hexadecimal, for transcripts.
std::string hexBytes(const void* data, std::size_t size);

}  // namespace testing_reference
