/*
 * Keeps groups of parallel lines by joining each class to its lines with membership edges and
 * constraining neighbouring lines with zero angles. Deletion runs in three steps over the
 * manager's classes: PreDelete spreads the selection, DoDelete removes entries, and PostDelete
 * calls AddAngles. The steps depend on that order, because the first reads the selection bits and
 * the last walks the memberships that remain.
 */
#include "geometry/ParallelLineCongruenceClass.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"

namespace {

template <class F>
void for_each_class(gob_list& list, F f) {
    gob_list_iterator it(list);
    while (gobject* g = it.next()) {
        // Keeps the class alive during the call: f may drop memberships, and those hold references
        // to the class.
        SCGObject hold(g);
        f(As<ParallelLineCongruenceClass>(g));
    }
}

bool references(gobject* angle, gobject* line) {
    auto* e = As<edge>(angle);
    return e->first() == line || e->second() == line;
}

gobject* member_line(gobject* membership) { return As<edge>(membership)->second(); }

} // namespace

// Only records the line; no angle exists for it until AddAngles runs. Adding the same line twice
// makes two memberships.
SCGObject ParallelLineCongruenceClass::AddLine(SCGObject& line, constraint_engine*) {
    SCGObject membership(new CongruenceClassMembership(this, line.get()));
    m_memberships.add(membership.get());
    return membership;
}

int ParallelLineCongruenceClass::MemberCount() { return m_memberships.count_live(); }

// Counts from 0 in list order. With a negative index or one past the end it returns false and
// leaves out untouched.
bool ParallelLineCongruenceClass::GetMember(int index, SCGObject& out) {
    gob_list_iterator it(m_memberships);
    for (gobject* g = it.next(); g; g = it.next())
        if (index-- == 0) {
            out = SCGObject(member_line(g));
            return true;
        }
    return false;
}

bool ParallelLineCongruenceClass::HaveAngleWith(gobject* line) {
    gob_list_iterator it(m_angles);
    while (gobject* a = it.next())
        if (references(a, line)) return true;
    return false;
}

void ParallelLineCongruenceClass::SelectAnglesReferencing(gobject* line) {
    gob_list_iterator it(m_angles);
    while (gobject* a = it.next())
        if (references(a, line)) a->set_state_bit(kBitSelected, true);
}

namespace {

// One pointer shared by all classes; while it is null, AddAngle builds a plain gangle.
ParallelLineCongruenceClass::AngleMaker angle_maker = nullptr;

} // namespace

void ParallelLineCongruenceClass::SetAngleMaker(AngleMaker maker) { angle_maker = maker; }

bool ParallelLineCongruenceClass::AddAngle(constraint_engine* engine, gobject* a, gobject* b) {
    SCGObject angle = angle_maker ? angle_maker(a, b) : SCGObject(new gangle(a, b, SCReal(0), false, false));
    engine->RestoreMemberList();
    bool added = engine->add(angle.get(), true);
    m_angles.add(angle.get());
    return added;
}

// Walks the members in order, pairing each with the one before: for new lines A, B and C it adds
// A-B and then B-C. A class with fewer than two members gets no angle.
void ParallelLineCongruenceClass::AddAngles(constraint_engine* engine) {
    gobject* previous = nullptr;
    // After the engine refuses one angle, no more are tried in this call.
    bool failed = false;
    gob_list_iterator it(m_memberships);
    while (gobject* m = it.next()) {
        gobject* line = member_line(m);
        if (previous && !failed && !HaveAngleWith(line)) failed = !AddAngle(engine, previous, line);
        previous = line;
    }
}

void ParallelLineCongruenceClass::PreDelete(constraint_engine*) {
    // Deleting the class takes all its memberships along, so they are selected here for the loop
    // below to pick up.
    if (selected()) {
        gob_list_iterator all(m_memberships);
        while (gobject* m = all.next()) m->set_state_bit(kBitSelected, true);
        set_state_bit(kBitMarkedForDeletion, true);
    }
    gob_list_iterator it(m_memberships);
    while (gobject* m = it.next()) {
        if (!m->selected()) continue;
        m->set_state_bit(kBitMarkedForDeletion, true);
        // The angles at a departing line are only selected here; the deletion mark is set on the
        // membership alone.
        SelectAnglesReferencing(member_line(m));
    }
}

void ParallelLineCongruenceClass::clean_for_deletion() {
    m_memberships.clear();
    m_angles.clear();
}

void ParallelLineCongruenceClass::DoDelete() {
    m_memberships.make_tentative_deletions_permanent();
    m_memberships.do_permanent_deletions(nullptr);
    m_angles.do_permanent_deletions(nullptr);
}

ParallelLineCongruenceManager::~ParallelLineCongruenceManager() {
    // Includes deleted entries because they too can sit in a reference cycle with their
    // memberships, which would keep both from being freed.
    gob_list_iterator it(*this);
    while (gobject* g = it.next_including_deleted_items()) g->clean_for_deletion();
}

SCGObject ParallelLineCongruenceManager::AddCongruence(int number) {
    SCGObject cls(new ParallelLineCongruenceClass(number));
    add(cls.get());
    return cls;
}

void ParallelLineCongruenceManager::PreDelete(constraint_engine* engine) {
    for_each_class(*this, [&](ParallelLineCongruenceClass* c) { c->PreDelete(engine); });
}

void ParallelLineCongruenceManager::DoDelete() {
    // Classes clear their own lists first; once the manager has dropped a class, this walk could
    // no longer reach it.
    for_each_class(*this, [](ParallelLineCongruenceClass* c) { c->DoDelete(); });
    make_tentative_deletions_permanent();
    do_permanent_deletions(nullptr);
}

void ParallelLineCongruenceManager::PostDelete(constraint_engine* engine) {
    for_each_class(*this, [&](ParallelLineCongruenceClass* c) { c->PostDelete(engine); });
}
