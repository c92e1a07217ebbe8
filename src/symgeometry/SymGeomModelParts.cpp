// The symbolic parts of graph objects, found by the object's kind code.

#include "geometry/edgeConstraint.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymEdge.h"
#include "symgeometry/SymGeomModel.h"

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
    case kTypeCongruenceAngle: return dynamic_cast<SymBasicGeomObj*>(g);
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
    if (!q || q->type() != kTypeDirection) return zero;
    auto* direction = dynamic_cast<gdirection*>(q);
    auto* e = dynamic_cast<SymEdge*>(q);
    if (!direction || !e) return zero;
    if (!direction->HaveSlope()) return SymVector(new SymPolarVector(SymScalar(1), e->SymValue()));
    SymVector v(SymScalar(1), e->SymValue(), false);
    s_vector numeric(v.x().RealValue(), v.y().RealValue());
    if ((numeric * q->as_vector()) < SCReal(0)) v = -v;
    return v;
}
