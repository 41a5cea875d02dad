// One instance of the built module, opened through its entry for each test
// and closed after it, with helpers for the requests tests make most.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/ModuleHost.h"

class EffectFixture : public ::testing::Test {
protected:
    void SetUp() override {
        effect = host.open();
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        if (effect != nullptr) host.close(effect);
    }

    VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                       void* ptr = nullptr, float opt = 0.0f) {
        return host.dispatch(effect, opcode, index, value, ptr, opt);
    }
    // The text a query writes into a roomy buffer.
    std::string text(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0) {
        char buffer[256] = {};
        dispatch(opcode, index, value, buffer);
        return buffer;
    }
    float parameter(VstInt32 index) { return effect->getParameter(effect, index); }
    void setParameter(VstInt32 index, float value) { effect->setParameter(effect, index, value); }
    std::vector<unsigned char> chunk(bool isPreset) {
        void* data = nullptr;
        const auto size = dispatch(effGetChunk, isPreset ? 1 : 0, 0, &data);
        const auto* bytes = static_cast<const unsigned char*>(data);
        return std::vector<unsigned char>(bytes, bytes + size);
    }
    VstIntPtr setChunk(std::vector<unsigned char> bytes, bool isPreset) {
        return dispatch(effSetChunk, isPreset ? 1 : 0, static_cast<VstIntPtr>(bytes.size()),
                        bytes.data());
    }

    ModuleHost host;
    AEffect* effect = nullptr;
};
