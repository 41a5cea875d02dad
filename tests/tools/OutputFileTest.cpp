// Outputs appear whole or not at all, and never replace the input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <set>

#include "tests/tools/TempFolder.h"
#include "tools/OutputFile.h"
#include "tools/ToolError.h"

namespace {

// Drives OutputFile in real temporary folders and looks at what is left on disk. Written bytes
// first go to a temporary file beside the destination, commit() makes them appear under the final
// name, and destruction without commit() drops them. The folder's listing is compared as well as
// the contents, so a leftover temporary file fails the test. The last test covers refuseInput(),
// which is called without creating an OutputFile.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(OutputFile, AppearsOnlyWhenCommitted) {
    TempFolder folder;
    const std::string path = folder.path("out.bin");
    {
        OutputFile file(path);
        file.write("abc", 3);
        EXPECT_FALSE(folder.exists("out.bin"));
        EXPECT_EQ(folder.entries().size(), 1u);  // the temporary file, beside the output
        file.commit();
    }
    EXPECT_EQ(contents(path), "abc");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"out.bin"});
}

TEST(OutputFile, AnUncommittedFileLeavesNothingAndKeepsTheOldOne) {
    TempFolder folder;
    const std::string path = folder.path("out.bin");
    // The unnamed stream closes at the end of the statement, so "old" is on disk before OutputFile
    // starts.
    std::ofstream(path) << "old";
    {
        OutputFile file(path);
        file.write("new and half", 12);
    }
    EXPECT_EQ(contents(path), "old");
    EXPECT_EQ(folder.entries(), std::set<std::string>{"out.bin"});
}

TEST(OutputFile, AMissingFolderIsAClearError) {
    TempFolder folder;
    try {
        // The constructor itself has to throw; if it returns, FAIL() ends the test.
        OutputFile file(folder.path("missing/out.bin"));
        FAIL() << "no error";
    } catch (const ToolError& e) {
        EXPECT_NE(std::string(e.what()).find("cannot create a file in"), std::string::npos);
    }
}

TEST(OutputFile, RefusesToReplaceTheInputUnderAnyName) {
    TempFolder folder;
    const std::string input = folder.path("in.wav");
    std::ofstream(input) << "audio";
    // A hard link is the same file under an unrelated name, so comparing path strings would not
    // find it.
    ASSERT_EQ(link(input.c_str(), folder.path("hard.wav").c_str()), 0);
    for (const std::string& output : {input, folder.path("./in.wav"), folder.path("hard.wav")}) {
        EXPECT_THROW(OutputFile::refuseInput(input, output), ToolError) << output;
    }
    EXPECT_NO_THROW(OutputFile::refuseInput(input, folder.path("other.wav")));
}

}  // namespace
