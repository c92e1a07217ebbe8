/*
 * Computes gravity force and inertial mass from one set of shared quantities, in symbolic and
 * numeric pairs that have to follow the same weight-mode rule. AddToVariableEngine fills the
 * handles of g, the time and the incline; until it has run, the engine refreshes and
 * GetUnreferencedVariables find null handles and do nothing. After that the numeric time travels
 * through timeValue: RefreshVariableEngine pushes it and RefreshFromVariableEngine reads it back.
 * The numeric methods read the numbers cached in the symbolic values, so those must be current
 * before the call.
 */
#include "mechanics/MechanicsEnvironment.h"

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "geometry/VariableEngine.h"
#include "geometry/coregeom.h"
#include "geometry/geometry_type.h"
#include "geometry/gvariable.h"
#include "symgeometry/SymCoregeom.h"

namespace {

constexpr double kStandardGravity = 9.80665;
constexpr wchar_t kTau = 0x03C4;

// Gives null for an empty scalar and for a number or compound expression, so the setters flag a
// node just when the value is a single variable. With g given as 2*k, no flag is touched.
RVVariable* PlainVariable(SymScalar const& s) {
    RValue* node = s.GetRValue();
    return node && node->type() == rv_variable ? As<RVVariable>(node) : nullptr;
}

// The variable-engine object of one shared quantity; a constant such as the
// default incline adds nothing and leaves the handle null.
void Register(VariableEngine& variables, SymScalar& value, SCGObject& handle) {
    variables.ConsolidateVariables(value);
    // Clearing the handle first keeps a vertex from an earlier registration from surviving when
    // AddExpression leaves the handle alone.
    handle = SCGObject();
    variables.AddExpression(value, handle, false);
    if (handle && handle->type() == kTypeExpression) As<gexpression>(handle.get())->make_source();
}

void AppendIfUnreferenced(VariableEngine& variables, SCGObject const& handle, SymScalarList& list) {
    if (!handle || handle->type() != kTypeExpression) return;
    SymScalar const& expression = As<gexpression>(handle.get())->scalar();
    // The vertex's own expression accounts for one reference, so a count of 1 means unused and a
    // count of 2 means something else needs it.
    if (variables.CountReferences(expression) >= 2) return;
    SymScalar copy = expression;
    copy.DeepOwnContents();
    list.add(copy);
}

} // namespace

MechanicsEnvironment::MechanicsEnvironment() {
    SymScalar gravity(CEString("g"), SCReal(kStandardGravity), false);
    gravity.SuggestRealRange(SCReal(0), SCReal(200));
    SetG(gravity);
    SetTime(SymScalar(CEString(std::wstring(1, kTau)), SCReal(0), false));
    time.SuggestRealRange(SCReal(0), SCReal(60));
    // Built from the printed time, so SetTime must come first.
    dummyTime = SymScalar(CEString("DUMMY_") + time.AsString(15), SCReal(0), false);
    inclineAngle = SymPi() / SymScalar(2);
    nameStem = CEString("w");
}

MechanicsEnvironment::MechanicsEnvironment(SymScalar gravity, SymScalar time_variable, SymScalar incline,
                                           bool mass_is_weight, CEString const& stem) {
    SetG(gravity);
    SetTime(time_variable);
    dummyTime = SymScalar(CEString("DUMMY_") + time.AsString(15), SCReal(0), false);
    massIsWeight = mass_is_weight;
    inclineAngle = incline;
    nameStem = stem;
    SetFrictionV(SymScalar(CEString("_v"), SCReal(0), false));
}

MechanicsEnvironment::~MechanicsEnvironment() {
    // Released in the documented order; the members that follow are trivial.
    dummyTime = SymScalar();
    nameStem.clear();
    inclineHandle = SCGObject();
    inclineAngle = SymScalar();
    frictionVelocity = SymScalar();
    timeHandle = SCGObject();
    time = SymScalar();
    gHandle = SCGObject();
    g = SymScalar();
}

void MechanicsEnvironment::SetG(SymScalar value) {
    g = value;
    if (RVVariable* variable = PlainVariable(g)) variable->SetConstantParameter(true);
}

void MechanicsEnvironment::SetTime(SymScalar value) {
    time = value;
    timeValue = SCReal(0);
}

void MechanicsEnvironment::SetFrictionV(SymScalar value) {
    frictionVelocity = value;
    if (RVVariable* variable = PlainVariable(frictionVelocity)) {
        variable->SetConstantParameter(false);
        variable->SetNonGlobal(false);
    }
}

void MechanicsEnvironment::SetInclineAngle(SymScalar value) {
    inclineAngle = value;
    // The numeric body force reads the cached number of an exact value such as pi/2.
    inclineAngle.RefreshRealValue();
}

SymScalar MechanicsEnvironment::InertialMass(SymScalar const& mass) const { return massIsWeight ? mass / g : mass; }

SCReal MechanicsEnvironment::NumericInertialMass(SCReal const& mass) const {
    // In weight mode 98.0665 with the default g gives 98.0665 / 9.80665 = 10; g must not be zero
    // there.
    return massIsWeight ? mass * (SCReal(1) / g.RealValue()) : mass;
}

SymVector MechanicsEnvironment::BodyForce(SymScalar const& mass) const {
    if (inclineAngle.IsZero()) return SymVector(SymScalar(0), SymScalar(0), false);
    // In weight mode the given value is already a force, so multiplying by g again would count
    // gravity twice. Otherwise mass 2 at incline pi/2 gives 2 * 9.80665 * 1, a force of (0,
    // -19.6133).
    SymScalar weight = massIsWeight ? -mass : -(mass * g);
    return SymVector(SymScalar(0), weight * sin(inclineAngle), false);
}

s_vector MechanicsEnvironment::NumericBodyForce(SCReal const& mass) const {
    // No test for a zero incline is needed here, since sin(0) makes the product zero.
    SCReal const weight = massIsWeight ? -mass : -(mass * g.RealValue());
    return s_vector(SCReal(0), weight * sin(inclineAngle.RealValue()));
}

void MechanicsEnvironment::AddToVariableEngine(VariableEngine& variables) {
    Register(variables, g, gHandle);
    Register(variables, time, timeHandle);
    inclineAngle.SuggestRealRange(SCReal(0), SCReal(3.14159265358979323846 / 2));
    Register(variables, inclineAngle, inclineHandle);
    // Comes last because the push needs the timeHandle set above.
    RefreshVariableEngine(variables);
}

void MechanicsEnvironment::RefreshVariableEngine(VariableEngine& variables) {
    if (timeHandle) variables.SetRealValue(timeHandle, timeValue);
}

void MechanicsEnvironment::RefreshFromVariableEngine(VariableEngine& variables) {
    if (timeHandle) timeValue = variables.RealValue(timeHandle);
}

void MechanicsEnvironment::RefreshRealValues() {
    g.RefreshRealValue();
    time.RefreshRealValue();
    inclineAngle.RefreshRealValue();
}

void MechanicsEnvironment::GetUnreferencedVariables(VariableEngine& variables, SymScalarList& list) {
    AppendIfUnreferenced(variables, gHandle, list);
    AppendIfUnreferenced(variables, timeHandle, list);
    AppendIfUnreferenced(variables, inclineHandle, list);
}

bool MechanicsEnvironment::IsValidVariableStart(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_';
}

bool MechanicsEnvironment::IsValidVariableContinuation(wchar_t c) {
    return IsValidVariableStart(c) || (c >= L'0' && c <= L'9');
}

CEString MechanicsEnvironment::GetValidPrefix(CEString const& text) {
    // The test admits ASCII letters and the underscore, so the default time name would yield "w",
    // as would "2nd"; "a-1 b" yields "a1b".
    if (text.empty() || !IsValidVariableStart(text[0])) return CEString("w");
    CEString prefix(1, text[0]);
    for (size_t i = 1; i < text.size(); ++i)
        if (IsValidVariableContinuation(text[i])) prefix.push_back(text[i]);
    return prefix;
}
