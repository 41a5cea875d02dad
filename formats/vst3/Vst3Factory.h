// Vst3Factory: the module's plug-in factory: who makes it, the one class it
// offers (the filter, component and controller in one) and its instances.
#pragma once

#include "platform/vst3/Vst3Base.h"

// The class's identity, shared with the tests through the factory's answers.
namespace vst3ident {
constexpr vst3::Iid kClassId = vst3::makeIid(0x546F5665, 0x7261B3C1, 0x9E4A2F60, 0x51D8C203);
constexpr const char* kVendor = "Quenz digital signal processing";
constexpr const char* kName = "Quenz toVera";
constexpr const char* kCategory = "Audio Module Class";
constexpr const char* kSubCategories = "Fx|Filter";
constexpr const char* kVersion = "1.1.0";
constexpr const char* kSdkVersion = "VST 3.7.0";
}  // namespace vst3ident

// One static object for the module's life: its count never frees it.
// Every operation may run on any thread.
class Vst3Factory final : public vst3::IPluginFactory3 {
public:
    static Vst3Factory& instance() noexcept;

    vst3::tresult TOVERA_VST3_CALL queryInterface(const vst3::TUID interfaceId,
                                                  void** object) override;
    vst3::uint32 TOVERA_VST3_CALL addRef() override { return 1; }
    vst3::uint32 TOVERA_VST3_CALL release() override { return 1; }

    vst3::tresult TOVERA_VST3_CALL getFactoryInfo(vst3::PFactoryInfo* info) override;
    vst3::int32 TOVERA_VST3_CALL countClasses() override { return 1; }
    vst3::tresult TOVERA_VST3_CALL getClassInfo(vst3::int32 index, vst3::PClassInfo* info) override;
    // A new filter for our class id, as the interface asked for.
    vst3::tresult TOVERA_VST3_CALL createInstance(vst3::FIDString cid, vst3::FIDString interfaceId,
                                                  void** object) override;
    vst3::tresult TOVERA_VST3_CALL getClassInfo2(vst3::int32 index,
                                                 vst3::PClassInfo2* info) override;
    vst3::tresult TOVERA_VST3_CALL getClassInfoUnicode(vst3::int32 index,
                                                       vst3::PClassInfoW* info) override;
    vst3::tresult TOVERA_VST3_CALL setHostContext(vst3::FUnknown*) override {
        return vst3::kResultOk;
    }

private:
    Vst3Factory() = default;
};
