// Naming objects and finding them again, walks over the graph, the engine's
// handlers and process-wide generators, and two small parsing helpers.

#include "algebra/RValue.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "parser/MathParser.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGNullObject.h"

namespace {

// The sub-generator that hands out and reserves names of an object type
// code; false for a type whose names are only registered for lookup.
bool NameTypeOf(int type_code, GeometryNameType& kind) {
    switch (type_code) {
    case 6: kind = gnt_circle; return true;
    case 7: kind = gnt_point; return true;
    case 8:
    case 12: kind = gnt_line; return true;
    case 15: kind = gnt_vector; return true;
    case 19:
    case 20: kind = gnt_function; return true;
    default: break;
    }
    if (type_code >= 22 && type_code <= 28) {
        kind = gnt_conic;
        return true;
    }
    // A placeholder's name is only found. Every other kind without names of its own (a
    // transformation, a constraint) still takes its name: a fresh name for another object,
    // which its generator does not know is in use, must not take over its entry.
    if (type_code == kTypeNullGObject) return false;
    kind = gnt_default;
    return true;
}

bool IsErrorNode(SymScalar const& scalar) { return scalar.type() == rv_error; }

} // namespace

bool GeometryEngine::SetName(SCGObject const& object, SCName const& name) {
    if (!object) return true;
    // Held: dropping the old entry may release the last other reference.
    SCGObject hold = object;
    SCName const old_name = object->get_name();
    m_lookup_map.Drop(old_name.AsString());
    m_lookup_map.Drop(name.AsString());
    object->name(name);
    GeometryNameType kind;
    if (NameTypeOf(object->type(), kind)) m_object_name_generator.RegisterName(kind, name);
    m_lookup_map.Register(object);
    return true;
}

bool GeometryEngine::AddName(SCGObject const& object, SCName const& name) {
    if (!object) return false;
    if (m_lookup_map.Lookup(name.AsString()).get() == object.get()) return true;
    if (!m_lookup_map.RegisterAlso(name.AsString(), object)) return false;
    GeometryNameType kind;
    if (NameTypeOf(object->type(), kind)) m_object_name_generator.RegisterName(kind, name);
    return true;
}

void GeometryEngine::ReleaseName(SCGObject const& object) {
    if (!object) return;
    SCGObject hold = object;
    SCName const name = object->get_name();
    // Only this object's own entry goes; another object under the same text
    // keeps being found.
    CEString const text = name.AsString();
    if (m_lookup_map.Lookup(text).get() == object.get()) m_lookup_map.Drop(text);
    GeometryNameType kind;
    if (NameTypeOf(object->type(), kind)) m_object_name_generator.ReleaseName(kind, name);
}

void GeometryEngine::Accept(gobjectVisitor& visitor) { m_constraint_engine.members().Accept(visitor); }

void GeometryEngine::AcceptGeneric(gobjectVisitor& visitor) { m_constraint_engine.members().AcceptGeneric(visitor); }

void GeometryEngine::NotifyObjects(SCGObjectNotificationHandler& handler) {
    for_each_live(m_constraint_engine.members(), [&handler](gobject* g) { handler.Notify(SCGObject(g)); });
}

int GeometryEngine::GetObjectIndex(SCGObject const& object) {
    return object ? m_constraint_engine.members().get_object_index(object.get()) : -1;
}

void GeometryEngine::SetObjectIndex(SCGObject const& object, int position) {
    if (object) m_constraint_engine.members().set_object_index(object.get(), position);
}

SCGObject GeometryEngine::AddNullGObject() {
    m_constraint_engine.RestoreMemberList();
    SCGObject placeholder(new SymGNullObject());
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(placeholder.get(), true);
    return placeholder;
}

void GeometryEngine::SetVariableChangeHandler(SCVariableChangeHandler* handler) {
    // Installing the handler already held must not delete it.
    if (handler != m_variable_change_handler.get()) m_variable_change_handler.reset(handler);
}

void GeometryEngine::SetRegenerateVariablesHandler(SCRegenerateVariablesHandler* handler) {
    if (handler != m_regenerate_variables_handler.get()) m_regenerate_variables_handler.reset(handler);
}

void GeometryEngine::SetRValueNameGenerator() {
    RValue::m_name_generator = m_symbolic_model.GetNameGenerator(symnamegen_psi);
}

bool GeometryEngine::ParseScalar(CEString const& text, SymScalar& value) {
    MathParser parser(true, true, false);
    SymExpression parsed = parser.Parse(text, true);
    if (parser.ErrorCode() != 0 || parsed.ExpressionType() != 1) return false;
    value = parsed.GetObject()->AsScalar();
    return !IsErrorNode(value);
}

bool GeometryEngine::ParseVector(CEString const& text, SymVector& value) {
    MathParser parser(true, true, false);
    SymExpression parsed = parser.Parse(text, true);
    int const kind = parsed.ExpressionType();
    if (parser.ErrorCode() != 0 || (kind != 2 && kind != 5)) return false;
    value = parsed.GetObject()->AsVector();
    return !IsErrorNode(value.x()) && !IsErrorNode(value.y());
}

CEString GeometryEngine::About() const {
    CEString banner("Lumbra geometry engine v");
    banner += CEString::FromInt(m_version.major) + CEString(".") + CEString::FromInt(m_version.minor) + CEString(".") +
              CEString::FromInt(m_version.build);
    banner += CEString("\nNames, constrains and solves plane figures exactly.\n");
    banner += CEString("Every object is found by its name; every value is symbolic.");
    return banner;
}

// ---- constraint names ----

SCName GeometryEngine::GetConstraintName(int kind, bool restart) {
    NameGenerator* generator = ConstraintNameGenerator(kind);
    if (!generator) return SCName(CEString());
    if (restart) generator->Reset();
    return generator->NewName();
}

void GeometryEngine::GetConstraintNames(int kind, SCName* names) {
    SubscriptNameArrayGenerator* generator = ConstraintNameArrayGenerator(kind);
    if (!generator || !names) return;
    generator->Reset();
    generator->NewNames(names);
}

void GeometryEngine::SetMechanicsNameStem(CEString const& stem) {
    if (NameGenerator* generator = ConstraintNameGenerator(cnt_mechanics)) generator->SetNameStem(stem);
}
