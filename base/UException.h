// UException: the one error object of the plug-in, thrown by value wherever
// something cannot be built; caught only at the entry and in the editor's open.
#pragma once

#include <cstdint>

class UException {
public:
    static constexpr std::uint32_t kTag = 0x63784555;  // bytes "UExc" in memory order
    static constexpr std::uint32_t kAllocationFailed = 0x80000001;
    static constexpr std::uint32_t kMissingCollaborator = 0x80000002;
    static constexpr std::uint32_t kChannelCount = 0x80000003;

    explicit UException(std::uint32_t errorCode) noexcept : code(errorCode), tag(kTag) {}
    UException(const UException& other) noexcept = default;
    UException& operator=(const UException& other) noexcept = default;
    virtual ~UException() = default;

    virtual void setCode(std::uint32_t errorCode) noexcept { code = errorCode; }
    virtual std::uint32_t getCode() const noexcept { return code; }
    virtual std::uint32_t getTag() const noexcept { return tag; }

private:
    std::uint32_t code;
    std::uint32_t tag;
};
