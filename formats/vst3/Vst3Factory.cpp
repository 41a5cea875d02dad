// Vst3Factory: the factory's and the class's records, and new instances.
#include "formats/vst3/Vst3Factory.h"

#include <new>

#include "formats/vst3/Vst3Plugin.h"
#include "formats/vst3/Vst3Text.h"

// Describes the one plug-in class to the host and makes its instances. The factory is a
// function-local static, built on the first call, which is why addRef() and release() need no real
// count. A host reads the class through one of three info calls, which fill their records from the
// same vst3ident constants, and passes the class id on to createInstance(). A change to the
// class's flags, category or cardinality has to be made in each record that carries it, or hosts
// see different answers depending on the call they use.
Vst3Factory& Vst3Factory::instance() noexcept {
    static Vst3Factory factory;
    return factory;
}

vst3::tresult Vst3Factory::queryInterface(const vst3::TUID interfaceId, void** object) {
    if (object == nullptr) return vst3::kInvalidArgument;
    // The factory interfaces extend one another in a single chain, so one pointer serves all four
    // ids.
    if (vst3::FUnknown::iid.matches(interfaceId) ||
        vst3::IPluginFactory::iid.matches(interfaceId) ||
        vst3::IPluginFactory2::iid.matches(interfaceId) ||
        vst3::IPluginFactory3::iid.matches(interfaceId)) {
        *object = static_cast<vst3::IPluginFactory3*>(this);
        // No addRef() before this return: the count is constant.
        return vst3::kResultOk;
    }
    *object = nullptr;
    return vst3::kNoInterface;
}

vst3::tresult Vst3Factory::getFactoryInfo(vst3::PFactoryInfo* info) {
    if (info == nullptr) return vst3::kInvalidArgument;
    copyToField(info->vendor, sizeof info->vendor, vst3ident::kVendor);
    copyToField(info->url, sizeof info->url, "");
    copyToField(info->email, sizeof info->email, "");
    info->flags = vst3::PFactoryInfo::kUnicode;
    return vst3::kResultOk;
}

vst3::tresult Vst3Factory::getClassInfo(vst3::int32 index, vst3::PClassInfo* info) {
    // Index 0 is the only one, matching the 1 that countClasses() reports.
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    vst3ident::kClassId.copyTo(info->cid);
    info->cardinality = vst3::PClassInfo::kManyInstances;
    copyToField(info->category, sizeof info->category, vst3ident::kCategory);
    copyToField(info->name, sizeof info->name, vst3ident::kName);
    return vst3::kResultOk;
}

vst3::tresult Vst3Factory::getClassInfo2(vst3::int32 index, vst3::PClassInfo2* info) {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    vst3ident::kClassId.copyTo(info->cid);
    info->cardinality = vst3::PClassInfo::kManyInstances;
    copyToField(info->category, sizeof info->category, vst3ident::kCategory);
    copyToField(info->name, sizeof info->name, vst3ident::kName);
    // Not distributable: component and controller are one object.
    info->classFlags = 0;
    copyToField(info->subCategories, sizeof info->subCategories, vst3ident::kSubCategories);
    copyToField(info->vendor, sizeof info->vendor, vst3ident::kVendor);
    copyToField(info->version, sizeof info->version, vst3ident::kVersion);
    copyToField(info->sdkVersion, sizeof info->sdkVersion, vst3ident::kSdkVersion);
    return vst3::kResultOk;
}

vst3::tresult Vst3Factory::getClassInfoUnicode(vst3::int32 index, vst3::PClassInfoW* info) {
    if (index != 0 || info == nullptr) return vst3::kInvalidArgument;
    vst3ident::kClassId.copyTo(info->cid);
    info->cardinality = vst3::PClassInfo::kManyInstances;
    copyToField(info->category, sizeof info->category, vst3ident::kCategory);
    // The 64 counts UTF-16 units; sizeof would give bytes, twice as many.
    copyToUtf16(info->name, 64, vst3ident::kName);
    // Zero for the same reason as in getClassInfo2().
    info->classFlags = 0;
    copyToField(info->subCategories, sizeof info->subCategories, vst3ident::kSubCategories);
    copyToUtf16(info->vendor, 64, vst3ident::kVendor);
    copyToUtf16(info->version, 64, vst3ident::kVersion);
    copyToUtf16(info->sdkVersion, 64, vst3ident::kSdkVersion);
    return vst3::kResultOk;
}

vst3::tresult Vst3Factory::createInstance(vst3::FIDString cid, vst3::FIDString interfaceId,
                                          void** object) {
    if (object == nullptr) return vst3::kInvalidArgument;
    *object = nullptr;
    if (!vst3ident::kClassId.matches(cid)) return vst3::kNoInterface;
    // With nothrow a failed allocation comes back as null and becomes a result code, not an
    // exception crossing into the host.
    Vst3Plugin* plugin = new (std::nothrow) Vst3Plugin();
    if (plugin == nullptr) return vst3::kOutOfMemory;
    const vst3::tresult result =
        static_cast<vst3::IComponent*>(plugin)->queryInterface(interfaceId, object);
    // Drops the reference from creation. After a successful query the caller's reference remains;
    // after a failed one none does, and the release destroys the object.
    static_cast<vst3::IComponent*>(plugin)->release();
    return result;
}
