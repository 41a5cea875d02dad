// The VST 3 base layer as the module and its hosts meet it: result codes,
// interface ids, FUnknown, streams and the plug-in factory. Declared here from
// the published binary interface: vtable order, struct layouts and ids.
#pragma once

#include <cstdint>
#include <cstring>

#ifdef _WIN32
#define TOVERA_VST3_CALL __stdcall
#else
#define TOVERA_VST3_CALL
#endif

namespace vst3 {

using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using tresult = std::int32_t;
using char16 = char16_t;
using TBool = std::uint8_t;
using FIDString = const char*;
// An interface or class id: 16 bytes, passed as a pointer to the first.
using TUID = char[16];

// Windows hosts use the COM values; everyone else the small ones.
#ifdef _WIN32
constexpr tresult kNoInterface = static_cast<tresult>(0x80004002L);
constexpr tresult kResultOk = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057L);
constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001L);
constexpr tresult kInternalError = static_cast<tresult>(0x80004005L);
constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFL);
constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000EL);
#else
constexpr tresult kNoInterface = -1;
constexpr tresult kResultOk = 0;
constexpr tresult kResultFalse = 1;
constexpr tresult kInvalidArgument = 2;
constexpr tresult kNotImplemented = 3;
constexpr tresult kInternalError = 4;
constexpr tresult kNotInitialized = 5;
constexpr tresult kOutOfMemory = 6;
#endif
constexpr tresult kResultTrue = kResultOk;

// An id in its byte order: on Windows the first eight bytes follow the COM
// GUID layout (little-endian 32, 16, 16 bits), elsewhere all big-endian.
struct Iid {
    unsigned char bytes[16];

    bool matches(const char* other) const noexcept {
        return other != nullptr && std::memcmp(bytes, other, 16) == 0;
    }
    const char* data() const noexcept { return reinterpret_cast<const char*>(bytes); }
    void copyTo(char* destination) const noexcept { std::memcpy(destination, bytes, 16); }
};

constexpr unsigned char byteOf(std::uint32_t word, int shift) {
    return static_cast<unsigned char>((word >> shift) & 0xFFu);
}

constexpr Iid makeIid(std::uint32_t l1, std::uint32_t l2, std::uint32_t l3, std::uint32_t l4) {
#ifdef _WIN32
    return Iid{{byteOf(l1, 0), byteOf(l1, 8), byteOf(l1, 16), byteOf(l1, 24), byteOf(l2, 16),
                byteOf(l2, 24), byteOf(l2, 0), byteOf(l2, 8), byteOf(l3, 24), byteOf(l3, 16),
                byteOf(l3, 8), byteOf(l3, 0), byteOf(l4, 24), byteOf(l4, 16), byteOf(l4, 8),
                byteOf(l4, 0)}};
#else
    return Iid{{byteOf(l1, 24), byteOf(l1, 16), byteOf(l1, 8), byteOf(l1, 0), byteOf(l2, 24),
                byteOf(l2, 16), byteOf(l2, 8), byteOf(l2, 0), byteOf(l3, 24), byteOf(l3, 16),
                byteOf(l3, 8), byteOf(l3, 0), byteOf(l4, 24), byteOf(l4, 16), byteOf(l4, 8),
                byteOf(l4, 0)}};
#endif
}

// The interfaces are abstract classes whose only virtual functions are the
// interface's, in its order: the compiler's vtable is the binary interface.
// Objects are released through release(), never deleted through these.
class FUnknown {
public:
    static constexpr Iid iid = makeIid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
    virtual tresult TOVERA_VST3_CALL queryInterface(const TUID interfaceId, void** object) = 0;
    virtual uint32 TOVERA_VST3_CALL addRef() = 0;
    virtual uint32 TOVERA_VST3_CALL release() = 0;

protected:
    ~FUnknown() = default;
};

class IBStream : public FUnknown {
public:
    enum SeekMode : int32 { kSeekSet = 0, kSeekCur = 1, kSeekEnd = 2 };
    static constexpr Iid iid = makeIid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
    virtual tresult TOVERA_VST3_CALL read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult TOVERA_VST3_CALL write(void* buffer, int32 numBytes,
                                           int32* numBytesWritten) = 0;
    virtual tresult TOVERA_VST3_CALL seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult TOVERA_VST3_CALL tell(int64* pos) = 0;

protected:
    ~IBStream() = default;
};

class IPluginBase : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
    virtual tresult TOVERA_VST3_CALL initialize(FUnknown* context) = 0;
    virtual tresult TOVERA_VST3_CALL terminate() = 0;

protected:
    ~IPluginBase() = default;
};

struct PFactoryInfo {
    enum Flags : int32 { kUnicode = 1 << 4 };
    char vendor[64];
    char url[256];
    char email[128];
    int32 flags;
};

struct PClassInfo {
    static constexpr int32 kManyInstances = 0x7FFFFFFF;
    char cid[16];
    int32 cardinality;
    char category[32];
    char name[64];
};

struct PClassInfo2 {
    char cid[16];
    int32 cardinality;
    char category[32];
    char name[64];
    uint32 classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

struct PClassInfoW {
    char cid[16];
    int32 cardinality;
    char category[32];
    char16 name[64];
    uint32 classFlags;
    char subCategories[128];
    char16 vendor[64];
    char16 version[64];
    char16 sdkVersion[64];
};

class IPluginFactory : public FUnknown {
public:
    static constexpr Iid iid = makeIid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
    virtual tresult TOVERA_VST3_CALL getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 TOVERA_VST3_CALL countClasses() = 0;
    virtual tresult TOVERA_VST3_CALL getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult TOVERA_VST3_CALL createInstance(FIDString cid, FIDString interfaceId,
                                                    void** object) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    static constexpr Iid iid = makeIid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
    virtual tresult TOVERA_VST3_CALL getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

class IPluginFactory3 : public IPluginFactory2 {
public:
    static constexpr Iid iid = makeIid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);
    virtual tresult TOVERA_VST3_CALL getClassInfoUnicode(int32 index, PClassInfoW* info) = 0;
    virtual tresult TOVERA_VST3_CALL setHostContext(FUnknown* context) = 0;

protected:
    ~IPluginFactory3() = default;
};

// The module's one export besides the load and unload calls.
using GetFactoryProc = IPluginFactory*(TOVERA_VST3_CALL*)();

}  // namespace vst3
