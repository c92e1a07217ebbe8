// The symbolic layout tree: handles, lists, naming and the aligners.
#include "mathlayout/SymMathUIObject.h"

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "base/SCName.h"
#include "base/namegen.h"
#include "mathlayout/SymMathDisplaySystem.h"

#include <cassert>

// Keeps symbolic layout objects alive through counted handles, stores rows of such handles in a
// list, and joins two boxes into one by aligners whose results are expressions. MakeIV replaces a
// growing expression by a named variable, and the running minimum and the aligners that choose
// between two sizes call it so that later expressions refer to a name. Names come from the display
// system behind this static pointer, so it must be set before layout or display starts. Handles
// and lists can be built, copied and cleared without it.
SymMathDisplaySystem* SymMUIObject::m_display_system = nullptr;

namespace {

SymScalar Half(SymScalar const& value) { return value / SymScalar(2); }

SymScalar IfLess(SymScalar const& a, SymScalar const& b, SymScalar const& then_value, SymScalar const& else_value) {
    return ifcondition(a, b, then_value, else_value, condition_less);
}

SymScalar IfGreater(SymScalar const& a, SymScalar const& b, SymScalar const& then_value, SymScalar const& else_value) {
    return ifcondition(a, b, then_value, else_value, condition_greater);
}

} // namespace

// ------------------------------------------------------------ naming

void SymMUILocation::MakeIV(NameGenerator* names, SymScalar& quantity) {
    // Folding comes first, so that 4 + 6 becomes the number 10 and leaves by the next test without
    // using up a name.
    if (quantity->IsNumeric()) quantity = quantity->Evaluate();
    // A variable does not leave here even when its type is numeric, so naming it again wraps it in
    // a further variable.
    if (quantity->IsNumericType() && !quantity->IsVariable()) return;
    const SymScalar definition = quantity;
    quantity = SymScalar(new RVIntermediateVariable(names->NewName().AsString(), definition));
}

void SymMUILocation::MakeIV(NameGenerator* names) {
    MakeIV(names, x);
    MakeIV(names, y);
    MakeIV(names, width);
    MakeIV(names, height);
    MakeIV(names, centerline);
}

void SymMUILocation::MakeDisplayedIV(NameGenerator* names) {
    MakeIV(names, displayedX);
    MakeIV(names, displayedY);
}

// ------------------------------------------------------------ base

SymMUIObject::~SymMUIObject() = default;

int SymMUIObject::Type() const { return 0; }

void SymMUIObject::ComputeDisplayedLocation(int, SymScalar, SymScalar) {}

int SymMUIObject::Length() { return 1; }

bool SymMUIObject::IsEmpty() { return false; }

SymMathDisplaySystem& SymMUIObject::D() {
    assert(m_display_system != nullptr);
    return *m_display_system;
}

NameGenerator* SymMUIObject::Names() { return D().Names(); }

// The stored location stays relative to the parent; just the sums handed back are named. Children
// that receive them refer to two names and not to the whole chain of offsets above.
void SymMUIObject::PlaceAndName(SymScalar const& x, SymScalar const& y, SymScalar& ax, SymScalar& ay) {
    ax = x + location.x;
    ay = y + location.y;
    SymMUILocation::MakeIV(Names(), ax);
    SymMUILocation::MakeIV(Names(), ay);
}

// ------------------------------------------------------------ handle

SymSCMUIObject::SymSCMUIObject() : SymSCMUIObject(CEString()) {}

SymSCMUIObject::SymSCMUIObject(CEString const& text) : m_object(new SymMUIString(text)) { ++m_object->referenceCount; }

// The count lives in the object, so two handles made from the same plain pointer share it.
SymSCMUIObject::SymSCMUIObject(SymMUIObject* object) : m_object(object) {
    if (m_object != nullptr) ++m_object->referenceCount;
}

SymSCMUIObject::SymSCMUIObject(SymSCMUIObject const& other) : m_object(other.m_object) {
    if (m_object != nullptr) ++m_object->referenceCount;
}

SymSCMUIObject& SymSCMUIObject::operator=(SymSCMUIObject const& other) {
    if (other.m_object == m_object) return *this;
    if (other.m_object != nullptr) ++other.m_object->referenceCount;
    DeleteObject();
    m_object = other.m_object;
    return *this;
}

SymSCMUIObject::~SymSCMUIObject() { DeleteObject(); }

// Gives up this handle's share: a count of 2 drops to 1, and at a count of 1 the object is
// deleted. The pointer is not cleared, so the caller must overwrite it or end the handle's life
// next, as the assignment and the destructor do.
void SymSCMUIObject::DeleteObject() {
    if (m_object == nullptr) return;
    if (m_object->referenceCount < 2) delete m_object;
    else --m_object->referenceCount;
}

// ------------------------------------------------------------ list

SymSCMUIObjectList::SymSCMUIObjectList(SymSCMUIObjectList const& other) : SCList() { *this += other; }

SymSCMUIObjectList& SymSCMUIObjectList::operator=(SymSCMUIObjectList const& other) {
    if (this == &other) return *this;
    // The cursor walks the items that are about to be deleted, so it goes first; next() then
    // returns null until head() is called again.
    delete m_cursor;
    m_cursor = nullptr;
    clear();
    *this += other;
    return *this;
}

SymSCMUIObjectList::~SymSCMUIObjectList() {
    delete m_cursor;
    clear();
}

void SymSCMUIObjectList::AppendHandle(SymSCMUIObject const& handle) { Append(new SymSCMUIObject(handle)); }

void SymSCMUIObjectList::InsertHandle(SymSCMUIObject const& handle) { SCList::Insert(new SymSCMUIObject(handle)); }

SymSCMUIObject* SymSCMUIObjectList::head() {
    delete m_cursor;
    m_cursor = new SymSCMUIObjectListIterator(*this);
    return m_cursor->Head();
}

SymSCMUIObject* SymSCMUIObjectList::next() { return m_cursor != nullptr ? m_cursor->Next() : nullptr; }

SymSCMUIObject* SymSCMUIObjectList::tail() { return static_cast<SymSCMUIObject*>(Tail()); }

// Copying into out before the delete keeps the object alive: its count goes from 1 to 2 and back
// to 1. An empty list returns false and leaves out unchanged.
bool SymSCMUIObjectList::pop(SymSCMUIObject& out) {
    SymSCMUIObjectListIterator it(*this);
    SymSCMUIObject* first = it.Head();
    if (first == nullptr) return false;
    out = *first;
    Remove(first);
    delete first;
    return true;
}

void SymSCMUIObjectList::clear() {
    SymSCMUIObject item;
    while (pop(item)) {
    }
}

SymSCMUIObjectList& SymSCMUIObjectList::operator+=(SymSCMUIObjectList const& other) {
    SymSCMUIObjectListIterator it(other);
    for (SymSCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) AppendHandle(*h);
    return *this;
}

// Adds one conditional per further item: for tops 0, -3 and 2 the running value is 0, -3, -3. An
// empty list gives 0, and on a tie the earlier value stays.
SymScalar SymSCMUIObjectList::MinimumY0() {
    SymSCMUIObjectListIterator it(*this);
    SymSCMUIObject* h = it.Head();
    if (h == nullptr) return SymScalar(0);
    SymScalar result = (*h)->location.y;
    // The first comparison starts from a plain y, which needs no name here, so a row of two
    // requests none and a row of four requests two.
    bool compared = false;
    for (h = it.Next(); h != nullptr; h = it.Next()) {
        // Each conditional uses the running minimum twice: unnamed, the
        // expression of a long row would double with every element.
        if (compared) SymMUILocation::MakeIV(SymMUIObject::m_display_system->Names(), result);
        SymScalar const& y = (*h)->location.y;
        result = IfLess(y, result, y, result);
        compared = true;
    }
    return result;
}

void SymSCMUIObjectList::Offset(SymScalar const& dx, SymScalar const& dy) {
    SymSCMUIObjectListIterator it(*this);
    for (SymSCMUIObject* h = it.Head(); h != nullptr; h = it.Next()) {
        (*h)->location.x = (*h)->location.x + dx;
        (*h)->location.y = (*h)->location.y + dy;
    }
}

SymSCMUIObjectListIterator::SymSCMUIObjectListIterator(SymSCMUIObjectList const& list) : SCListIterator(list) {}

SymSCMUIObject* SymSCMUIObjectListIterator::Next() { return static_cast<SymSCMUIObject*>(SCListIterator::Next()); }

SymSCMUIObject* SymSCMUIObjectListIterator::Head() { return static_cast<SymSCMUIObject*>(SCListIterator::Head()); }

// ------------------------------------------------------------ aligners

void SymHorizontalCenterlineAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    NameGenerator* names = SymMUIObject::m_display_system->Names();
    const SymScalar ca = a.centerline;
    const SymScalar cb = b.centerline;
    t.y = SymScalar(0);
    t.centerline = IfLess(cb, ca, ca, cb);
    SymMUILocation::MakeIV(names, t.centerline);
    b.y = IfLess(cb, ca, ca - cb, SymScalar(0));
    SymMUILocation::MakeIV(names, b.y);
    a.y = IfLess(cb, ca, SymScalar(0), cb - ca);
    SymMUILocation::MakeIV(names, a.y);
    const SymScalar belowA = a.height - ca;
    const SymScalar belowB = b.height - cb;
    // The part above the line is t.centerline already, so the larger part below completes it: 12 +
    // max(5, 8) = 20.
    t.height = t.centerline + IfGreater(belowA, belowB, belowA, belowB);
    SymMUILocation::MakeIV(names, t.height);
}

void SymForwardHorizontalCenterlineAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    NameGenerator* names = SymMUIObject::m_display_system->Names();
    const SymScalar ya = a.y;
    const SymScalar ca = a.centerline;
    const SymScalar ha = a.height;
    t.y = ya;
    t.centerline = ca;
    b.y = ca - b.centerline;
    const SymScalar bottomA = ya + ha;
    const SymScalar bottomB = b.y + b.height;
    // This is the lower bottom edge counted from y 0, without the part of b above it. Heights 10
    // and 20 with b at -7 give 13; once the caller subtracts the minimum of -7, it is 20.
    t.height = IfGreater(bottomA, bottomB, bottomA, bottomB);
    SymMUILocation::MakeIV(names, t.height);
}

void SymHorizontalCenteredAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    NameGenerator* names = SymMUIObject::m_display_system->Names();
    const SymScalar ha = a.height;
    const SymScalar hb = b.height;
    t.y = SymScalar(0);
    t.height = IfLess(ha, hb, hb, ha);
    SymMUILocation::MakeIV(names, t.height);
    // The shorter box is centered and the taller one keeps the y it came with: heights 10 and 14
    // give a.y 2.
    a.y = IfLess(ha, hb, Half(hb - ha), a.y);
    SymMUILocation::MakeIV(names, a.y);
    b.y = IfLess(ha, hb, b.y, Half(ha - hb));
    SymMUILocation::MakeIV(names, b.y);
    // Follows a's line, lowered by the shift a has just received, so it must come after a.y is
    // set.
    t.centerline = IfLess(ha, hb, a.centerline + a.y, a.centerline);
    SymMUILocation::MakeIV(names, t.centerline);
}

void SymVerticalCenteredAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    NameGenerator* names = SymMUIObject::m_display_system->Names();
    const SymScalar wa = a.width;
    const SymScalar wb = b.width;
    t.x = SymScalar(0);
    t.width = IfGreater(wa, wb, wa, wb);
    SymMUILocation::MakeIV(names, t.width);
    // Widths 30 and 20 give b.x 5. The wider box keeps its x, so a position left from an earlier
    // layout has to be reset by the caller.
    b.x = IfGreater(wa, wb, Half(wa - wb), b.x);
    SymMUILocation::MakeIV(names, b.x);
    a.x = IfGreater(wa, wb, a.x, Half(wb - wa));
    SymMUILocation::MakeIV(names, a.x);
}

void SymSuperscriptAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    // The part of the script that rises above the base. A script of height 12 with overlap 5
    // pushes a base of height 20 down by 7, for a total of 27.
    const SymScalar s = b.height - overlap;
    b.y = SymScalar(0);
    a.y = s;
    t.y = SymScalar(0);
    t.centerline = a.centerline + s;
    t.height = a.height + s;
}

void SymSubscriptAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    const SymScalar ha = a.height;
    const SymScalar hb = b.height;
    const SymScalar ca = a.centerline;
    b.y = ha - overlap;
    a.y = SymScalar(0);
    t.y = SymScalar(0);
    t.centerline = ca;
    t.height = (ha + hb) - overlap;
}

void SymRowAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    const SymScalar wa = a.width;
    const SymScalar wb = b.width;
    b.x = (a.x + wa) + gap;
    t.x = SymScalar(0);
    t.width = (wa + wb) + gap;
}

void SymColumnAligner::Align(SymMUILocation& a, SymMUILocation& b, SymMUILocation& t) {
    const SymScalar ha = a.height;
    const SymScalar hb = b.height;
    b.y = (a.y + ha) + gap;
    t.y = SymScalar(0);
    t.height = (ha + hb) + gap;
    // The line runs through the middle of the gap, where a fraction draws its bar: a height of 12
    // and a gap of 4 put it at 14.
    t.centerline = ha + Half(gap);
}
