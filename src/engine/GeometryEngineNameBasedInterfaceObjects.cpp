// Basic objects and the relations the engine offers without a value, by name.

#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"

namespace {

// A double as an expression leaf with its time derivatives.
SymScalar RealLeaf(double value) { return SymScalar(std::make_unique<RVReal>(SCReal(value))); }

} // namespace

// ---- basic objects ----

CEString GeometryEngineNameBasedInterface::AddPoint(double x, double y) {
    // The engine takes coordinates as expressions, so the numbers are wrapped as leaves first. An
    // empty name is the sign of failure, here and in the other adders.
    if (!m_engine) return CEString();
    SymScalar sx = RealLeaf(x), sy = RealLeaf(y);
    return nbi::NameOf(m_engine->AddPoint(sx, sy, true));
}

CEString GeometryEngineNameBasedInterface::AddLine(double a, double b, double c) {
    if (!m_engine) return CEString();
    SymScalar sa = RealLeaf(a), sb = RealLeaf(b), sc = RealLeaf(c);
    return nbi::NameOf(m_engine->AddLine(sa, sb, sc, true));
}

CEString GeometryEngineNameBasedInterface::AddAxis(int axis) {
    if (!m_engine) return CEString();
    // 0 asks for the x axis, any other number for the y axis.
    bool const x_axis = axis == 0;
    CEString const name(x_axis ? "XAXIS" : "YAXIS");
    // The y axis starts as -x + y = 0; its equation moves it at the next solve.
    SymScalar equation;
    // Parsed before the line is made, so a failed parse leaves no half-built axis in the engine.
    if (!ParseScalar(CEString(x_axis ? "Y=0" : "X=0"), equation)) return CEString();
    // The x axis starts in place: 0x + 1y + 0 = 0 is already what its equation Y=0 says, so only
    // the y axis has to be moved.
    SymScalar a = RealLeaf(x_axis ? 0 : -1), b = RealLeaf(1), c = RealLeaf(0);
    SCGObject line = m_engine->AddLine(a, b, c, false);
    // The line carries its fixed name before the equation is attached, and that same name is
    // returned; the added flag is needed for the call but not read.
    m_engine->SetName(line, SCName(name));
    bool added = false;
    m_engine->AddLineEquation(line, equation, added, true);
    return name;
}

CEString GeometryEngineNameBasedInterface::AddSegment(CEString const& first, CEString const& second) {
    SCGObject p1, p2;
    if (!nbi::Lookup(m_engine, first, p1) || !nbi::Lookup(m_engine, second, p2)) return CEString();
    SCGObject segment = m_engine->AddSegment(p1, p2, true);
    // SetSegmentName may change the name, so the answer is read from the object after it has run;
    // a null handle never reaches it.
    if (!segment) return CEString();
    SetSegmentName(segment);
    return nbi::NameOf(segment);
}

// The added pointer may be null. When a name is unknown the flag is set to false here; otherwise
// the engine call receives the pointer and reports through it.
CEString GeometryEngineNameBasedInterface::AddCircle(CEString const& centre, CEString const& point, bool* added) {
    SCGObject c, p;
    if (!nbi::Lookup(m_engine, centre, c) || !nbi::Lookup(m_engine, point, p)) {
        if (added) *added = false;
        return CEString();
    }
    return nbi::NameOf(m_engine->AddCircle(c, p, true, added));
}

// The vector is named after its end points in order if that name is free: from A to B it becomes
// AB, from B to A it becomes BA.
CEString GeometryEngineNameBasedInterface::AddVector(CEString const& start, CEString const& end) {
    SCGObject p1, p2;
    if (!nbi::Lookup(m_engine, start, p1) || !nbi::Lookup(m_engine, end, p2)) return CEString();
    SCGObject vector = m_engine->AddVector(p1, p2, true);
    if (!vector) return CEString();
    // A segment (or anything else) already called by the two names keeps its name: taking it
    // would leave that object unreachable by name. The vector then keeps its provisional letter.
    CEString const joined = nbi::NameOf(p1) + nbi::NameOf(p2);
    SCGObject const holder = m_engine->LookupObject(joined);
    // The holder may be the vector itself, when it already bears the joined name; only another
    // object blocks the renaming.
    if (holder && holder.get() != vector.get()) return nbi::NameOf(vector);
    // The provisional small letter goes back to its sequence.
    m_engine->ReleaseName(vector);
    m_engine->SetName(vector, SCName(joined));
    return nbi::NameOf(vector);
}

// ---- relations the engine makes without a value ----

namespace {

using Relation = SCGObject (GeometryEngine::*)(SCGObject const&, SCGObject const&, bool&);

// The relation adders' common steps: look up, add, name with "OB".
CEString AddRelation(GeometryEngineNameBasedInterface& names, Relation relation, CEString const& first,
                     CEString const& second, bool& added) {
    // The engine may be null here; Lookup then answers false, so the member call below is reached
    // only with an engine.
    GeometryEngine* engine = names.GetGeometryEngine();
    SCGObject a, b;
    if (!nbi::Lookup(engine, first, a) || !nbi::Lookup(engine, second, b)) {
        added = false;
        return CEString();
    }
    // The member pointer picks the engine operation, so the public adders differ only in which one
    // they pass. The flag comes from the engine; on a null constraint its value stands and the
    // name is empty.
    SCGObject constraint = (engine->*relation)(a, b, added);
    if (!constraint) return CEString();
    names.SetConstraintName(constraint);
    return nbi::NameOf(constraint);
}

} // namespace

CEString GeometryEngineNameBasedInterface::AddIncidence(CEString const& object, CEString const& curve, bool& added) {
    return AddRelation(*this, &GeometryEngine::AddIncidence, object, curve, added);
}

CEString GeometryEngineNameBasedInterface::AddTangency(CEString const& first, CEString const& second, bool& added) {
    return AddRelation(*this, &GeometryEngine::AddTangency, first, second, added);
}

bool GeometryEngineNameBasedInterface::SetTangencyTriangleSide(CEString const& tangency, std::int32_t side) {
    SCGObject constraint;
    if (!nbi::Lookup(m_engine, tangency, constraint)) return false;
    // Lookup fails without an engine, so the pointer needs no further test after it. The engine's
    // own answer is returned, so false can mean an unknown name or a refusal.
    return m_engine->SetTangencyTriangleSide(constraint, side);
}

bool GeometryEngineNameBasedInterface::SetIncidenceBetweenEnds(CEString const& incidence, double share) {
    SCGObject constraint;
    if (!nbi::Lookup(m_engine, incidence, constraint)) return false;
    return m_engine->SetIncidenceBetweenEnds(constraint, share);
}

CEString GeometryEngineNameBasedInterface::AddPerpendicularConstraint(CEString const& first, CEString const& second,
                                                                      bool& added) {
    return AddRelation(*this, &GeometryEngine::AddPerpendicularConstraint, first, second, added);
}

CEString GeometryEngineNameBasedInterface::AddParallelConstraint(CEString const& first, CEString const& second,
                                                                 bool& added) {
    return AddRelation(*this, &GeometryEngine::AddParallelConstraint, first, second, added);
}

CEString GeometryEngineNameBasedInterface::AddConcentricConstraint(CEString const& first, CEString const& second,
                                                                   bool& added) {
    return AddRelation(*this, &GeometryEngine::AddConcentricConstraint, first, second, added);
}

// ---- what the engine does not offer yet ----
// Polygons from the selection and equation constraints
// have no engine operation: these refuse, creating nothing.

CEString GeometryEngineNameBasedInterface::AddCentralConic(CEString const& focus1, CEString const& focus2,
                                                           CEString const& point, conic_type type, bool* added) {
    SCGObject f1, f2, p;
    // All three names are resolved before the engine is called, so one unknown name creates
    // nothing and clears the flag if the caller passed one.
    if (!nbi::Lookup(m_engine, focus1, f1) || !nbi::Lookup(m_engine, focus2, f2) || !nbi::Lookup(m_engine, point, p)) {
        if (added) *added = false;
        return CEString();
    }
    return nbi::NameOf(m_engine->AddCentralConic(f1, f2, p, type, true, added));
}

CEString GeometryEngineNameBasedInterface::AddParabola(CEString const& focus, CEString const& vertex) {
    SCGObject f, v;
    if (!nbi::Lookup(m_engine, focus, f) || !nbi::Lookup(m_engine, vertex, v)) return CEString();
    return nbi::NameOf(m_engine->AddParabola(f, v, true));
}

CEString GeometryEngineNameBasedInterface::MakePolygonFromSelection(bool& made, bool option) {
    // Set first, so the caller reads false even when there is no engine to fill it in.
    made = false;
    if (!m_engine) return CEString();
    return nbi::NameOf(m_engine->MakePolygonFromSelection(made, option));
}

bool GeometryEngineNameBasedInterface::CanMakePolygonFromSelection() {
    return m_engine && m_engine->CanMakePolygonFromSelection();
}

bool GeometryEngineNameBasedInterface::OkToAddEquation(CEString const& name) {
    if (!m_engine) return false;
    // An unregistered name gives a null handle and the answer false; the engine is asked only
    // about objects it knows.
    SCGObject object = m_engine->LookupObject(name);
    return object && m_engine->OkToAddEquation(object, true);
}
