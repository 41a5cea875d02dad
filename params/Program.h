// Program: a named set of the three parameters; the bank holds four of them.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "params/Parameter.h"

class Program {
public:
    Program();  // "untitled", no parameters
    virtual ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Replaces the whole name, of any length. Answers false and keeps the old
    // name when it cannot be stored (out of memory); null stores "".
    bool setName(const char* text) noexcept;
    // The whole name; the effect cuts it to the host's field as it hands it out.
    const std::string& getName() const noexcept { return name; }

    // The parameter at index, or null outside 0..getParameterCount() - 1.
    Parameter* getParameter(int index) const noexcept;
    int getParameterCount() const noexcept { return static_cast<int>(parameters.size()); }
    // Appends and takes ownership. Throws UException(kAllocationFailed) if the
    // list cannot grow; the parameter is deleted then.
    void addParameter(std::unique_ptr<Parameter> parameter);

    // Takes the source's name and, position by position, its normalized
    // values, so a cut-off outside the current range arrives clamped to it.
    // Nothing happens for the program itself. Answers false, with nothing
    // changed, if the name cannot be stored (out of memory).
    bool assignFrom(const Program& source) noexcept;

private:
    std::string name;
    std::vector<std::unique_ptr<Parameter>> parameters;
};
