// The mechanics items in the page: masses, applied forces and torques, and
// spring-damper-actuators, each one draw line inside its visibility test.

#include <string>

#include "app/AppletGeometryObject.h"
#include "codegen/CodeGenerator.h"

namespace {

CEString T(char const* text) { return CEString(text); }

CEString Dec(long value) { return CEString(std::to_string(value)); }

} // namespace

// An index past the stored names yields an empty string instead of reading outside the vector. The
// draw methods set a coordinate suffix straight after the result, so an attached name A becomes AX
// and AY in the script, which must match the names the geometry code declares.
CEString AppletAttachedItem::AttachedName(std::size_t i) const {
    return i < m_attached_names.size() ? m_attached_names[i] : CEString();
}

// The colour texts are made of integers only, so nothing input-derived can
// reach the quoted literals.
CEString AppletAttachedItem::StrokeAndFillArguments() const {
    // The integer list goes inside 'rgba(...)', and the single quotes belong to the emitted
    // script. Stroke comes first and fill second, and both take the same m_transparency, so the
    // two cannot fade separately.
    return T("'rgba(") + MakeJavaScriptRGBA(RedColorValue(), GreenColorValue(), BlueColorValue(), m_transparency) +
           T(")', 'rgba(") + MakeJavaScriptRGBA(RedFillValue(), GreenFillValue(), BlueFillValue(), m_transparency) +
           T(")'");
}

// For items that have no Lua drawing: the visibility test is opened and closed with nothing
// between, which keeps the emitted pair balanced. The Lua methods of the items below all end up
// here.
void AppletAttachedItem::AddEmptyLuaDrawCode(codefragment& fragment) {
    AddLuaVisibilityTestStartCode(fragment);
    AddLuaVisibilityTestEndCode(fragment);
}

// ---- applied force ----

AppletMechanicsAppliedForce::~AppletMechanicsAppliedForce() = default;

// The context argument is unnamed and unused, because the line writes ctx itself; a caller passing
// another canvas gets the same text. A force F on point A with thickness 2 gives
// drawForceArrow(TranMat, ctx, AX, AY, FX, FY, 2, stroke, fill), so the script must hold FX and FY
// as well as the point's coordinates.
void AppletMechanicsAppliedForce::AddJavaScriptDrawCode(codefragment& fragment, CEString const&) {
    CEString const p = AttachedName(0);
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("drawForceArrow(TranMat, ctx, ") + p + T("X, ") + p + T("Y, ") + m_name + T("X, ") + m_name +
                 T("Y, ") + Dec(m_line_thickness) + T(", ") + StrokeAndFillArguments() + T(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletMechanicsAppliedForce::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddEmptyLuaDrawCode(fragment);
}

// ---- applied torque on a segment ----

AppletMechanicsAppliedTorque::~AppletMechanicsAppliedTorque() = default;

// Needs two attached names, the ends of the segment, in that order. Unlike the force, the torque's
// own name does not enter the call; its position comes entirely from p0 and p1.
void AppletMechanicsAppliedTorque::AddJavaScriptDrawCode(codefragment& fragment, CEString const&) {
    CEString const p0 = AttachedName(0), p1 = AttachedName(1);
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("drawAppliedTorque(TranMat, ctx, ") + p0 + T("X, ") + p0 + T("Y, ") + p1 + T("X, ") + p1 + T("Y, ") +
                 Dec(m_line_thickness) + T(", ") + StrokeAndFillArguments() + T(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletMechanicsAppliedTorque::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddEmptyLuaDrawCode(fragment);
}

// ---- applied torque on an infinite line ----

AppletMechanicsInfiniteLineAppliedTorque::~AppletMechanicsInfiniteLineAppliedTorque() = default;

// The attached name is a line here, so the suffixes are A, B and C, its coefficients, rather than
// X and Y. The call also hands over wrld ahead of TranMat, which the point-based calls in this
// group do without.
void AppletMechanicsInfiniteLineAppliedTorque::AddJavaScriptDrawCode(codefragment& fragment, CEString const&) {
    CEString const l = AttachedName(0);
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("drawInfiniteLineAppliedTorque(wrld, TranMat, ctx, ") + l + T("A, ") + l + T("B, ") + l + T("C, ") +
                 Dec(m_line_thickness) + T(", ") + StrokeAndFillArguments() + T(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletMechanicsInfiniteLineAppliedTorque::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddEmptyLuaDrawCode(fragment);
}

// ---- mass ----

AppletMechanicsMassObject::~AppletMechanicsMassObject() = default;

// A mass has one attached point and takes its place from that point's coordinates; nothing is
// computed here.
void AppletMechanicsMassObject::AddJavaScriptDrawCode(codefragment& fragment, CEString const&) {
    CEString const p = AttachedName(0);
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("drawMass(TranMat, ctx, ") + p + T("X, ") + p + T("Y, ") + Dec(m_line_thickness) + T(", ") +
                 StrokeAndFillArguments() + T(");"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// Same arguments as the page's line, but the function and both coordinates are reached through
// "this.", while TranMat and ctx stay plain names that the enclosing method has to supply.
void AppletMechanicsMassObject::AddTypeScriptDrawCode(codefragment& fragment, CEString const&) {
    CEString const p = AttachedName(0);
    AddTypeScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("this.drawMass(TranMat, ctx, this.") + p + T("X, this.") + p + T("Y, ") + Dec(m_line_thickness) +
                 T(", ") + StrokeAndFillArguments() + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

void AppletMechanicsMassObject::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddEmptyLuaDrawCode(fragment);
}

// ---- spring-damper-actuator ----

AppletMechanicsSpringDamperActuator::~AppletMechanicsSpringDamperActuator() = default;

// The four name helpers differ in index and suffix: index 0 is the first end, index 1 the second.
// With ends A and B, P1XName(true) gives this.AX and P2YName(false) gives BY.
CEString AppletMechanicsSpringDamperActuator::P1XName(bool use_this) const {
    return (use_this ? T("this.") : CEString()) + AttachedName(0) + T("X");
}
CEString AppletMechanicsSpringDamperActuator::P1YName(bool use_this) const {
    return (use_this ? T("this.") : CEString()) + AttachedName(0) + T("Y");
}
CEString AppletMechanicsSpringDamperActuator::P2XName(bool use_this) const {
    return (use_this ? T("this.") : CEString()) + AttachedName(1) + T("X");
}
CEString AppletMechanicsSpringDamperActuator::P2YName(bool use_this) const {
    return (use_this ? T("this.") : CEString()) + AttachedName(1) + T("Y");
}

// The returned text carries the closing ");" of the call, so callers open the parenthesis and must
// add nothing after it. With ends A and B, thickness 2 and a spring, the page variant reads AX,
// AY, BX, BY, 'rgba(...)', 2, true);
CEString AppletMechanicsSpringDamperActuator::DrawArguments(bool use_this) const {
    return P1XName(use_this) + T(", ") + P1YName(use_this) + T(", ") + P2XName(use_this) + T(", ") + P2YName(use_this) +
           T(", 'rgba(") + MakeJavaScriptRGBA(RedColorValue(), GreenColorValue(), BlueColorValue(), m_transparency) +
           T(")', ") + Dec(m_line_thickness) + T(", ") + T(m_has_spring ? "true" : "false") + T(");");
}

// The prefix stops right after "ctx, " because DrawArguments supplies the rest of the statement,
// closing parenthesis included.
void AppletMechanicsSpringDamperActuator::AddJavaScriptDrawCode(codefragment& fragment, CEString const&) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("drawSDA(TranMat, ctx, ") + DrawArguments(false));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

// Passing true adds "this." to the coordinates; the function name needs its own, written in the
// literal.
void AppletMechanicsSpringDamperActuator::AddTypeScriptDrawCode(codefragment& fragment, CEString const&) {
    AddTypeScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("this.drawSDA(TranMat, ctx, ") + DrawArguments(true));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

// The 3-D call takes the four coordinates and no colour, thickness or spring flag, so it cannot
// share DrawArguments. The second coordinate is spelled out by hand but gives the same text as
// P1YName(true); a change to the naming has to reach both places.
void AppletMechanicsSpringDamperActuator::AddTypeScriptDraw3DCode(codefragment& fragment) {
    AddTypeScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("this._graphics.addSpringWithTwoRings(TranMat,") + P1XName(true) + T(", this.") + AttachedName(0) +
                 T("Y, ") + P2XName(true) + T(", ") + P2YName(true) + T(");"));
    AddTypeScriptVisibilityTestEndCode(fragment);
}

void AppletMechanicsSpringDamperActuator::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddEmptyLuaDrawCode(fragment);
}

// ---- rotational spring-damper-actuator: not drawn yet ----

AppletMechanicsRotationalSpringDamperActuator::~AppletMechanicsRotationalSpringDamperActuator() = default;

// The body is a script comment, so the item leaves a visible trace in the page source while the
// visibility test around it still opens and closes as for the other items.
void AppletMechanicsRotationalSpringDamperActuator::AddJavaScriptDrawCode(codefragment& fragment, CEString const&) {
    AddJavaScriptVisibilityTestStartCode(fragment);
    fragment.Add(T("/* placeholder for RotationalSpringDamperActuator draw code */"));
    AddJavaScriptVisibilityTestEndCode(fragment);
}

void AppletMechanicsRotationalSpringDamperActuator::AddLuaDrawCode(codefragment& fragment, CEString const&) {
    AddEmptyLuaDrawCode(fragment);
}
