#pragma once

#include <cstdint>

// Base of intrusively counted objects. Always heap-allocated; the last handle deletes it.
class RefCountObject {
public:
    RefCountObject() = default;
    RefCountObject(const RefCountObject&) : m_count(0) {}
    RefCountObject& operator=(const RefCountObject&) { return *this; }
    virtual ~RefCountObject();

    // Number of handles that hold the object. 32 bits wide so that many handles
    // cannot wrap it and free a live object.
    std::int32_t m_count = 0;
};

// Counted handle to a RefCountObject.
class PRefCountObject {
public:
    PRefCountObject() = default;
    PRefCountObject(RefCountObject* object);
    PRefCountObject(const PRefCountObject& other);
    PRefCountObject& operator=(const PRefCountObject& other);
    ~PRefCountObject();

    // Release step: deletes the object when this was its last handle, else counts down.
    // Leaves the pointer as it is; callers overwrite it or end the handle.
    void DeleteRefCountObject();

    RefCountObject* GetObject() const { return m_object; }
    RefCountObject* operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

protected:
    RefCountObject* m_object = nullptr;

private:
    static void CountUp(RefCountObject* object);
};
