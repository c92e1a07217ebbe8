// The frame of the name-based interface: its members, naming rules, renaming,
// existence and incidence, selection, removal, dragging, output names,
// constraint names and the numeric-only re-solve.

#include "engine/GeometryEngineNameBasedInterface.h"

#include "base/Downcast.h"
#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineEvaluator.h"
#include "engine/GeometryEngineHandlers.h"
#include "geometry/geometry_type.h"
#include "geometry/vertex.h"
#include "mechanics/MechanicsEngine.h"

namespace {

// Code point by code point; a text that is a prefix of the other is smaller.
bool NameLess(CEString const& a, CEString const& b) {
    size_t const n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<uint32_t>(a[i]) < static_cast<uint32_t>(b[i]);
    return a.size() < b.size();
}

CEString NameOf(gobject const* object) { return object ? object->get_name().AsString() : CEString(); }

// The pair kinds of constraint names answer "(first,second)".
constexpr int kFirstPairKind = 4;
constexpr int kSecondPairKind = 5;
// Name sets have at most this many letters.
constexpr int kMaxNameSet = 9;

} // namespace

GeometryEngineNameBasedInterface::GeometryEngineNameBasedInterface(GeometryEngine* engine) : m_engine(engine) {
    if (m_engine && m_engine->Evaluator()) m_engine->Evaluator()->SetCaseSensitiveNames(true);
    m_property_callback = new NBIObjectPropertyCallback(&m_color_map, &m_visibility_map);
    if (m_engine) {
        m_mechanics_engine = new MechanicsEngine(m_engine);
        m_engine->SetMechanicsEngine(m_mechanics_engine);
    }
}

GeometryEngineNameBasedInterface::~GeometryEngineNameBasedInterface() {
    delete m_property_callback;
    m_property_callback = nullptr;
    // The mechanics engine takes its handler and pointer out of the engine.
    delete m_mechanics_engine;
    m_mechanics_engine = nullptr;
    m_visibility_map.Clear();
    m_color_map.Clear();
}

// ---- naming ----

bool GeometryEngineNameBasedInterface::SetName(CEString const& old_name, CEString const& new_name) {
    if (!m_engine) return false;
    SCGObject object = m_engine->LookupObject(old_name);
    if (!object) return false;
    return m_engine->SetName(object, SCName(new_name));
}

bool GeometryEngineNameBasedInterface::AddName(CEString const& name, CEString const& other) {
    if (!m_engine) return false;
    SCGObject object = m_engine->LookupObject(name);
    return object && m_engine->AddName(object, SCName(other));
}

void GeometryEngineNameBasedInterface::SetSegmentName(SCGObject const& segment) {
    if (!m_engine || !segment || segment->type() != kTypeSegment) return;
    auto* s = As<gsegment>(segment.get());
    CEString const first = NameOf(s->point1());
    CEString const second = NameOf(s->point2());
    CEString const name = NameLess(first, second) ? first + second : second + first;
    m_engine->ReleaseName(segment);
    m_engine->SetName(segment, SCName(name));
}

void GeometryEngineNameBasedInterface::SetConstraintName(SCGObject const& object) {
    if (!m_engine || !object) return;
    m_engine->SetName(object, m_engine->ObjectNameGenerator().NewName(gnt_object));
}

void GeometryEngineNameBasedInterface::SetMechanicsObjectName(SCGObject const& object) { SetConstraintName(object); }

// ---- queries ----

bool GeometryEngineNameBasedInterface::ObjectExists(CEString const& name) {
    if (!m_engine) return true;
    SCGObject object = m_engine->LookupObject(name);
    return !object || object->exists();
}

bool GeometryEngineNameBasedInterface::IsIncident(CEString const& point, CEString const& object) {
    if (!m_engine) return false;
    SCGObject p = m_engine->LookupObject(point);
    SCGObject o = m_engine->LookupObject(object);
    if (!p || !o || p->type() != kTypePoint) return false;
    return p->is_incident_to(o.get());
}

// ---- selection, removal and dragging ----
// Each passes straight to the engine; an unregistered name does nothing.

void GeometryEngineNameBasedInterface::SelectObject(CEString const& name) {
    if (!m_engine) return;
    if (SCGObject object = m_engine->LookupObject(name)) m_engine->SelectObject(object);
}

void GeometryEngineNameBasedInterface::ClearSelection() {
    if (m_engine) m_engine->ClearSelection();
}

void GeometryEngineNameBasedInterface::RemoveObject(CEString const& name, NBIObjectCallBack callback, bool resolve) {
    if (!m_engine) return;
    SCGObject object = m_engine->LookupObject(name);
    if (!object) return;
    NBIObjectNotificationHandler handler(callback);
    m_engine->RemoveObject(object, &handler, resolve);
}

bool GeometryEngineNameBasedInterface::RemoveSelectedObjects(NBIObjectCallBack callback, bool resolve) {
    if (!m_engine) return false;
    NBIObjectNotificationHandler handler(callback);
    return m_engine->RemoveSelectedObjects(&handler, resolve);
}

void GeometryEngineNameBasedInterface::DragSelectedObjects(double dx, double dy) {
    if (m_engine) m_engine->DragSelectedObjects(SCReal(dx), SCReal(dy));
}

// ---- output names ----

CEString GeometryEngineNameBasedInterface::NewOutputName() {
    if (!m_engine) return CEString();
    return m_engine->OutputNameGenerator().NewName().AsString();
}

CEString GeometryEngineNameBasedInterface::NewOutputName(CEString const* wanted) {
    if (!wanted) return NewOutputName();
    if (!m_engine) return CEString();
    return m_engine->OutputNameGenerator().NewName(SCName(*wanted)).AsString();
}

void GeometryEngineNameBasedInterface::ReleaseOutputName(CEString const* name) {
    if (!m_engine || !name) return;
    m_engine->OutputNameGenerator().ReleaseName(SCName(*name));
}

// ---- constraint names ----

CEString GeometryEngineNameBasedInterface::GetConstraintName(int kind) {
    if (!m_engine) return CEString();
    if (kind == kFirstPairKind || kind == kSecondPairKind) {
        SCName names[kMaxNameSet];
        m_engine->GetConstraintNames(kind, names);
        return CEString("(") + names[0].AsString() + CEString(",") + names[1].AsString() + CEString(")");
    }
    return m_engine->GetConstraintName(kind, true).AsString();
}

void GeometryEngineNameBasedInterface::GetConstraintNames(int kind, CEString* names) {
    if (!m_engine || !names) return;
    SubscriptNameArrayGenerator* generator = m_engine->ConstraintNameArrayGenerator(kind);
    if (!generator) return;
    SCName drawn[kMaxNameSet];
    m_engine->GetConstraintNames(kind, drawn);
    int const count = generator->Count() < kMaxNameSet ? generator->Count() : kMaxNameSet;
    for (int i = 0; i < count; ++i) names[i] = drawn[i].AsString();
}

// ---- re-solving and the whole-model outputs ----

int GeometryEngineNameBasedInterface::NumericalResolveConstraints() {
    if (!m_engine) return 0;
    m_engine->ConstraintEngine().set_replan(true);
    m_engine->SymbolicModel().SetChanged(true);
    return m_engine->ConstraintEngine().resolve_constraints();
}

void GeometryEngineNameBasedInterface::StandOn(figure_state const& state) {
    state.restore();
    if (!m_engine) return;
    NumericalResolveConstraints();
    state.restore();
}

namespace {
GeometryEngineNameBasedInterface::LumbraProgramWriter theLumbraProgramWriter = nullptr;
} // namespace

void GeometryEngineNameBasedInterface::SetLumbraProgramWriter(LumbraProgramWriter writer) {
    theLumbraProgramWriter = writer;
}

// Empty until the program writer has installed itself.
CEString GeometryEngineNameBasedInterface::CreateLumbraProgram() {
    return theLumbraProgramWriter ? theLumbraProgramWriter(m_engine, m_mechanics_engine) : CEString();
}
