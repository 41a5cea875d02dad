// The private picture call through the module's exported entry, as tools use
// it: the editor drawn into the caller's buffer for fitting arguments only,
// the same picture the editor draws in-process for the same program.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "editor/FilterEditor.h"
#include "shell/FilterEffect.h"
#include "shell/PluginEntry.h"
#include "tests/support/ModuleHost.h"

namespace {

// Calls the built module for an editor picture and compares it with one drawn by the editor code
// linked into this test. The pixel buffer starts out filled with kUntouched, which exposes both
// writes past the picture and writes made by a refused call. The picture is 316 by 146 pixels of 4
// bytes, 184544 bytes in all, and the call accepts exactly that size.
constexpr std::uint32_t kUntouched = 0xDEADBEEF;
constexpr VstIntPtr kBytes = 316 * 146 * 4;

VstIntPtr VST_CALL inProcessHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
    return opcode == audioMasterVersion ? 2400 : 0;
}

// The editor's picture for a program, drawn by the editor of this process.
std::vector<std::uint32_t> inProcessPicture(VstIntPtr program) {
    AEffect* record = createEffectInstance(inProcessHost);
    record->dispatcher(record, effSetProgram, 0, program, nullptr, 0.0f);
    // The record holds its object as a void pointer, so it is cast back to AudioEffect before the
    // editor is asked for.
    auto* effect = static_cast<AudioEffect*>(record->object);
    PixelBuffer picture;
    EXPECT_TRUE(static_cast<FilterEditor*>(effect->getEditor())->drawPicture(picture));
    record->dispatcher(record, effClose, 0, 0, nullptr, 0.0f);
    return picture.data();
}

class EditorPictureCallTest : public ::testing::Test {
protected:
    void SetUp() override {
        effect = host.open();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override { host.close(effect); }
    VstIntPtr call(VstInt32 index, VstIntPtr bytes, void* buffer) {
        return host.dispatch(effect, effVendorSpecific, index, bytes, buffer);
    }

    ModuleHost host;
    AEffect* effect = nullptr;
    // One element more than the picture needs, as a guard behind its last pixel.
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(316 * 146 + 1, kUntouched);
};

TEST_F(EditorPictureCallTest, DrawsWhatTheEditorShowsForTheCurrentProgram) {
    for (VstIntPtr program : {0, 2}) {
        host.dispatch(effect, effSetProgram, 0, program);
        ASSERT_EQ(call(FilterEffect::kEditorPictureIndex, kBytes, pixels.data()), 1);
        EXPECT_EQ(pixels.back(), kUntouched);  // nothing past the buffer
        // The guard is taken off so that the sizes match in the comparison, and put back for the
        // next program.
        pixels.pop_back();
        EXPECT_EQ(pixels, inProcessPicture(program)) << "program " << program;
        pixels.push_back(kUntouched);
    }
}

TEST_F(EditorPictureCallTest, AnythingUnfitIsRefusedWithTheBufferUntouched) {
    struct Case {
        VstInt32 index;
        VstIntPtr bytes;
        bool buffer;
    };
    // Each case departs from the fitting call in a single argument: the index, the byte count (one
    // pixel short or over, zero, negative) or the missing buffer.
    const Case cases[] = {
        {FilterEffect::kEditorPictureIndex + 1, kBytes, true},
        {0, kBytes, true},
        {FilterEffect::kEditorPictureIndex, kBytes - 4, true},
        {FilterEffect::kEditorPictureIndex, kBytes + 4, true},
        {FilterEffect::kEditorPictureIndex, 0, true},
        {FilterEffect::kEditorPictureIndex, -1, true},
        {FilterEffect::kEditorPictureIndex, kBytes, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(call(c.index, c.bytes, c.buffer ? pixels.data() : nullptr), 0)
            << c.index << " " << c.bytes << " " << c.buffer;
    }
    for (std::uint32_t p : pixels) ASSERT_EQ(p, kUntouched);
}

}  // namespace
