// The Windows module's DLL entry, called as the loader calls it: it keeps the
// module handle from process attach to process detach and turns thread calls
// off, answering 0 for them should they come anyway.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/os/ModuleHandle.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID reserved);

namespace {

TEST(DllEntry, KeepsTheModuleHandleWhileTheModuleIsLoaded) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(DllMain(module, DLL_PROCESS_ATTACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, static_cast<void*>(module));
    EXPECT_EQ(DllMain(module, DLL_PROCESS_DETACH, nullptr), TRUE);
    EXPECT_EQ(hInstance, nullptr);
}

TEST(DllEntry, AnswersNoToThreadCallsAndLeavesTheHandle) {
    HINSTANCE module = GetModuleHandleA(nullptr);
    DllMain(module, DLL_PROCESS_ATTACH, nullptr);
    EXPECT_EQ(DllMain(module, DLL_THREAD_ATTACH, nullptr), FALSE);
    EXPECT_EQ(DllMain(module, DLL_THREAD_DETACH, nullptr), FALSE);
    EXPECT_EQ(hInstance, static_cast<void*>(module));
    DllMain(module, DLL_PROCESS_DETACH, nullptr);
}

}  // namespace
