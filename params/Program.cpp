// Program: the name, the owned parameters and the copy through normalized values.
#include "params/Program.h"

#include <algorithm>
#include <new>

#include "base/UException.h"
#include "params/TextField.h"

// Keeps a name and an ordered list of owned parameters, addressed by position. Copying between
// programs goes through normalized values, so each target parameter converts with its own mapping
// and keeps its own choice of master.
Program::Program() : name("untitled") {}

Program::~Program() {
    for (auto& parameter : parameters) {
        parameter.reset();  // in list order; each releases its shared objects
    }
}

bool Program::setName(const char* text) noexcept { return assignText(name, text); }

Parameter* Program::getParameter(int index) const noexcept {
    if (index < 0 || index >= getParameterCount()) {
        return nullptr;
    }
    return parameters[static_cast<std::size_t>(index)].get();
}

void Program::addParameter(std::unique_ptr<Parameter> parameter) {
    try {
        parameters.push_back(std::move(parameter));
    } catch (const std::bad_alloc&) {
        throw UException(UException::kAllocationFailed);
    }
}

bool Program::assignFrom(const Program& source) noexcept {
    if (&source == this) {
        return true;
    }
    // The name goes first as the only step that can fail, so a failure leaves no values half
    // copied.
    if (!assignText(name, source.name.c_str())) {
        return false;
    }
    // Positions present in only one program are left alone.
    const int count = std::min(getParameterCount(), source.getParameterCount());
    for (int i = 0; i < count; ++i) {
        getParameter(i)->setNormalized(source.getParameter(i)->getNormalized());
    }
    return true;
}
