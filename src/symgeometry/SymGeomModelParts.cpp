// The symbolic parts of graph objects, found by the object's kind code.

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

// Where the symbolic part lies in an object of one most-derived class, reached from the graph
// object at one place within it.
struct PartPlace {
    std::type_info const* type;
    std::ptrdiff_t object_at;
    bool has_part;
    std::ptrdiff_t part_at;
};

// A cross cast walks the class graph each time, and the symbolic parts are asked for on every
// rebuild of a figure. The part of a class always lies at the same place, so the walk is done
// once a class; the classes are a handful.
SymBasicGeomObj* CrossCastToPart(gobject* g) {
    char* const top = static_cast<char*>(dynamic_cast<void*>(g));
    std::type_info const& type = typeid(*g);
    const std::ptrdiff_t object_at = reinterpret_cast<char*>(g) - top;
    thread_local std::vector<PartPlace> places;
    for (PartPlace const& place : places) {
        if (place.object_at == object_at && *place.type == type)
            return place.has_part ? reinterpret_cast<SymBasicGeomObj*>(top + place.part_at) : nullptr;
    }
    SymBasicGeomObj* const part = dynamic_cast<SymBasicGeomObj*>(g);
    places.push_back({&type, object_at, part != nullptr, part ? reinterpret_cast<char*>(part) - top : 0});
    return part;
}

} // namespace

SymBasicGeomObj* SymGeomModel::AsSymBasicGeomObj(gobject* g) {
    if (!g) return nullptr;
    switch (g->type()) {
    case kTypeArc:
    case kTypeCircle:
    case kTypePoint:
    case kTypeLine:
    case kTypeSegment:
    case kTypeVector:
    case kTypeCongruence3:
    case kTypeCongruence4:
    case kTypeCongruenceN:
    case kTypeAngleCongruenceN:
    case kTypeCongruenceSegment:
    case kTypeCongruenceAngle: return CrossCastToPart(g);
    default: return nullptr;
    }
}

gobject* SymGeomModel::as_gcurve(SymGCurve* k) {
    if (!k) return nullptr;
    const int code = k->SymType();
    const bool owned = code == kTypeEllipse || code == kTypeFunction || code == kTypePolarFunction ||
                       (code >= kTypeLocus && code <= kTypeDraggableParametricCurve) || code == kTypeCentralConic;
    return owned ? dynamic_cast<gobject*>(k) : nullptr;
}

SymGCurve* SymGeomModel::AsSymGCurve(gobject* g) {
    if (!g) return nullptr;
    switch (g->type()) {
    case kTypeEllipse:
    case kTypeCircle:
    case kTypeFunction:
    case kTypePolarFunction:
    case kTypeLocus:
    case kTypeEnvelope:
    case kTypeCircleEnvelope:
    case kTypeParametricCurve:
    case kTypeDraggableParametricCurve:
    case kTypeCentralConic: return dynamic_cast<SymGCurve*>(g);
    default: return nullptr;
    }
}

SymGTransform* SymGeomModel::AsSymGTransform(gtransform* t) {
    if (!t) return nullptr;
    switch (t->type()) {
    case kTypeTransform:
    case kTypeTranslation:
    case kTypeReflection:
    case kTypeRotation:
    case kTypeDilatation: return dynamic_cast<SymGTransform*>(t);
    default: return nullptr;
    }
}

SymScalar SymGeomModel::SymbolicValue(gobject* q) const {
    if (!q) return SymScalar(0);
    switch (q->type()) {
    case kTypeDistance:
    case kTypeAngle:
    case kTypeDirection:
    case kTypeDirectionBetweenPoints:
        if (auto* e = dynamic_cast<SymEdge*>(q)) return e->SymValue();
        return SymScalar(0);
    default: return SymScalar(0);
    }
}

SymVector SymGeomModel::SymbolicVectorValue(gobject* q) const {
    SymVector zero(SymScalar(0), SymScalar(0), false);
    if (!q) return zero;
    if (q->type() == kTypeVectorDifference) {
        auto* difference = dynamic_cast<SymVectorDifference*>(q);
        return difference ? difference->Difference() : zero;
    }
    if (q->type() != kTypeDirection) return zero;
    auto* direction = dynamic_cast<gdirection*>(q);
    auto* e = dynamic_cast<SymEdge*>(q);
    if (!direction || !e) return zero;
    if (!direction->HaveSlope()) return SymVector(new SymPolarVector(SymScalar(1), e->SymValue()));
    SymVector v(SymScalar(1), e->SymValue(), false);
    s_vector numeric(v.x().RealValue(), v.y().RealValue());
    if ((numeric * q->as_vector()) < SCReal(0)) v = -v;
    return v;
}

void SymGeomModel::PerhapsReplaceWithStoredDefinition(gobject* obj) {
    if (!obj || obj->type() != kTypePoint) return;
    SymBasicGeomObj* part = AsSymBasicGeomObj(obj);
    if (!part) return;
    // Every matching record is applied in list order, so the last one wins.
    gob_list_iterator it(m_stored_values);
    while (gobject* g = it.next_including_deleted_items()) {
        if (g->type() != kTypeCoordinates) continue;
        auto* record = dynamic_cast<SymCoordinates*>(g);
        if (record && record->first() == obj) part->SetCenter(SymPoint(record->Coordinates()));
    }
}

void SymGeomModel::CreateIntermediateVariablesForCirc(gobject* g) {
    SymBasicGeomObj* value = AsSymBasicGeomObj(g);
    if (!value) return;
    SymPoint centre = value->AsPoint();
    if (!FindCoordinates(g, centre)) CreateIntermediateVector(centre, 0);
    value->SetCenter(centre);
}
