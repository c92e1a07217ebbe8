/*
 * Each handle adds one to the count stored in the object itself and takes it back on release, and
 * the last one deletes the object.
 */
#include "base/RefCountObject.h"

#include <cassert>
#include <cstdint>
#include <limits>

RefCountObject::~RefCountObject() = default;

void PRefCountObject::CountUp(RefCountObject* object) {
    if (!object) return;
    assert(object->m_count >= 0 && object->m_count < std::numeric_limits<std::int32_t>::max());
    ++object->m_count;
}

PRefCountObject::PRefCountObject(RefCountObject* object) : m_object(object) { CountUp(m_object); }

PRefCountObject::PRefCountObject(const PRefCountObject& other) : m_object(other.m_object) { CountUp(m_object); }

PRefCountObject& PRefCountObject::operator=(const PRefCountObject& other) {
    if (m_object == other.m_object) return *this;
    // The handle other may live inside the object released below, so its pointer is saved and
    // counted first; deleting the old object then cannot take the new one with it.
    RefCountObject* incoming = other.m_object;
    CountUp(incoming);
    DeleteRefCountObject();
    m_object = incoming;
    return *this;
}

PRefCountObject::~PRefCountObject() { DeleteRefCountObject(); }

void PRefCountObject::DeleteRefCountObject() {
    if (!m_object) return;
    assert(m_object->m_count >= 1);
    if (m_object->m_count <= 1) delete m_object;
    else --m_object->m_count;
}
