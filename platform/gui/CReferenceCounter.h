// Reference counting of the kit's shared objects (bitmaps, views): created
// with one reference, remember adds one, forget drops one and deletes at zero.
#pragma once

class CReferenceCounter {
public:
    CReferenceCounter() = default;
    CReferenceCounter(const CReferenceCounter&) = delete;
    CReferenceCounter& operator=(const CReferenceCounter&) = delete;
    virtual ~CReferenceCounter() = default;

    void remember() { ++references; }
    void forget() {
        if (--references <= 0) delete this;
    }
    int getNbReference() const { return references; }

private:
    int references = 1;
};
