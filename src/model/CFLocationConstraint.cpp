#include "model/CFLocationConstraint.h"

bool CFLocationConstraint::isFeasible(GeometryEngineNameBasedInterface& nbi) { return isSatisfied(nbi); }
bool CFLocationConstraint::AllowConcave(std::vector<CEString>) { return false; }
bool CFLocationConstraint::AppliesToObjects(std::vector<CEString>&) { return false; }
void CFLocationConstraint::addToLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*, CEStringIntMap&,
                                               CFModel*) {}
void CFLocationConstraint::updateFromLocationEngine(GeometryEngineNameBasedInterface&, LocationEngine*,
                                                    CEStringIntMap&) {}
bool CFLocationConstraint::isSamePolygon(const std::vector<CEString>&) const { return false; }
CFLocationConstraint::~CFLocationConstraint() = default;

CFLocationConstraintList::CFLocationConstraintList()
    : m_iterator(new SCListIterator(static_cast<const SCList*>(nullptr))) {}

CFLocationConstraintList::~CFLocationConstraintList() {
    delete m_iterator;
    m_iterator = nullptr;
    clear();
}

void CFLocationConstraintList::add(CFLocationConstraint* constraint) { Append(constraint); }

CFLocationConstraint* CFLocationConstraintList::head() {
    delete m_iterator;
    m_iterator = new SCListIterator(*this);
    return next();
}

CFLocationConstraint* CFLocationConstraintList::next() {
    return m_iterator ? static_cast<CFLocationConstraint*>(m_iterator->Next()) : nullptr;
}

void CFLocationConstraintList::clear() {
    if (m_iterator) *m_iterator = SCListIterator(static_cast<const SCList*>(nullptr));
    while (void* item = Get()) delete static_cast<CFLocationConstraint*>(item);
}

bool CFLocationConstraintList::isFeasible(GeometryEngineNameBasedInterface& nbi) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) {
        if (!c->isFeasible(nbi)) return false;
    }
    return true;
}

void CFLocationConstraintList::addToLocationEngine(GeometryEngineNameBasedInterface& nbi, LocationEngine* engine,
                                                   CEStringIntMap& indices, CFModel* model) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) c->addToLocationEngine(nbi, engine, indices, model);
}

bool CFLocationConstraintList::AllowConcave(const std::vector<CEString>& names) {
    SCListIterator it(*this);
    while (auto* c = static_cast<CFLocationConstraint*>(it.Next())) {
        if (c->AllowConcave(names)) return true;
    }
    return false;
}
