// The page inputs the reader drives by dragging a point: along its carrier
// (a parameter kept in range) or freely (two coordinates).

#include <cmath>
#include <numbers>
#include <string>

#include "app/AppletModel.h"
#include "app/PageScript.h"
#include "app/SymScalarAppletGeometryObject.h"
#include "app/UIElement.h"
#include "codegen/CodeGenerator.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

CEString T(char const* text) { return CEString(text); }
CEString Count(int n) { return CEString(std::to_wstring(n)); }
CEString Fixed(SCReal const& value) { return PageScriptFixed(value.AsDouble()); }

// The text opens a brace that the caller must close with its own "}" once the assignments are
// added.
CEString HandleTest(int n) { return T("if ((commonGlobal.currentDraggable == ") + Count(n) + T(") || updateAll ) {"); }
// x and y are script expressions, not numbers, so the handle takes whatever values they have when
// the page runs this line.
CEString HandleBack(int n, CEString const& x, CEString const& y) {
    return T("dragHandlesList[") + Count(n) + T("].x = ") + x + T("; ") + T("dragHandlesList[") + Count(n) +
           T("].y = ") + y + T("; ");
}

// Finds the counterpart in another model by the back pointer the two objects share. A null object
// stays null, so optional parts such as the second end can be passed straight through.
AppletGeometryObject* Mapped(AppletModel* model, AppletGeometryObject* object) {
    return object ? model->m_objects.GetObjectWithBackPointer(object->m_back_pointer) : nullptr;
}

} // namespace

// ---- DraggablePointProportionalScalarUIElement ----

DraggablePointProportionalScalarUIElement::DraggablePointProportionalScalarUIElement(
    SymScalar const& parameter, SCReal lower, SCReal upper, SCReal start, SCReal radius, AppletGeometryObject* point,
    AppletGeometryObject* carrier, AppletGeometryObject* second_end)
    : InputScalarUIElement(parameter),
      m_point(point),
      m_carrier(carrier),
      m_second_end(second_end),
      m_point_radius(radius),
      m_start(start),
      m_lower(lower),
      m_upper(upper) {}

DraggablePointProportionalScalarUIElement::~DraggablePointProportionalScalarUIElement() = default;

CEString DraggablePointProportionalScalarUIElement::NameStub() { return T("DraggableHandle"); }

// Gives twice the stored radius: a point radius of 4 is written as 8. The doubled value becomes
// the third argument of the handle's Circle.
CEString DraggablePointProportionalScalarUIElement::PointRadius() const {
    return PageScriptFixed(2.0 * m_point_radius.AsDouble());
}

// Adds nothing and returns false when the dragged object is not an AppletGeometryPoint, since
// there are then no coordinate expressions to start the handle from.
bool DraggablePointProportionalScalarUIElement::AddJavaScriptDragHandleDec(codefragment& f) {
    auto* point = dynamic_cast<AppletGeometryPoint*>(m_point);
    if (!point) return false;
    f.Add(T("new Circle(") + point->XString(false) + T(", ") + point->YString(false) + T(", ") + PointRadius() +
          T(")"));
    return true;
}

void DraggablePointProportionalScalarUIElement::AddJavaScriptInput(codefragment& f, int& counter) {
    AddHandleInput(f, counter, false);
}

// The page form and the class form differ only in the member prefix of the
// names and the handle state, and in the library's namespace.
void DraggablePointProportionalScalarUIElement::AddHandleInput(codefragment& f, int& counter, bool member) {
    // Each call takes exactly one number, which both indexes dragHandlesList and is compared with
    // currentDraggable. The output pass counts the same way, so both passes must visit the
    // elements in the same order, or a handle would drive another element's parameter.
    int const n = counter++;
    CEString const v = (member ? T("this.") : CEString()) + VariableName();
    CEString const handle = (member ? T("this.") : CEString()) + T("dragHandlesList[") + Count(n) + T("]");
    auto* placed = dynamic_cast<AppletGeometryPoint*>(m_point);
    if (member) {
        f.Add(T("if ((this.currentDraggable == ") + Count(n) + T(") || updateAll ) {"));
    } else if (placed) {
        // A handle still on its point keeps the parameter: projecting it back
        // (by sampling, on a conic or a curve) would move the point at load
        // and at every release.
        f.Add(T("if (((commonGlobal.currentDraggable == ") + Count(n) + T(") || updateAll) && qzHandleMoved(") +
              handle + T(", ") + placed->XString(false) + T(", ") + placed->YString(false) + T(")) {"));
    } else {
        // Without an AppletGeometryPoint there is no position to compare the handle with, so only
        // the plain test for the current handle is written.
        f.Add(HandleTest(n));
    }
    // Builds one assignment from the pointer position and the carrier's own data. For handle 0 on
    // a circle the page form reads: v = parameterOnCircle(dragHandlesList[0].x ,
    // dragHandlesList[0].y , cx , cy );
    auto statement = [&](char const* kind, std::vector<CEString> const& values) {
        CEString line = v + T(member ? " = Geom.parameterOn" : " = parameterOn") + T(kind) + T("(") + handle +
                        T(".x , ") + handle + T(".y");
        for (CEString const& value : values) line += T(" , ") + value;
        f.Add(line + T(" );"));
    };
    // A carrier that is itself a point stands for a segment given by its two end points, with
    // m_second_end as the other one. Both casts must succeed for that branch to be taken.
    auto* point_carrier = dynamic_cast<AppletGeometryPoint*>(m_carrier);
    auto* second_point = dynamic_cast<AppletGeometryPoint*>(m_second_end);
    // The first cast that succeeds picks the projection and the matching range rule: angles are
    // limited round the circle, functions and parametric curves are folded, lines and segments are
    // clamped. A null or unmatched carrier leaves the emitted block empty, so the parameter keeps
    // its value.
    if (auto* circle = dynamic_cast<AppletGeometryCircle*>(m_carrier)) {
        statement("Circle", {circle->XString(member), circle->YString(member)});
        AddCircularRangeCheck(f, member);
    } else if (dynamic_cast<SymScalarAppletGeometryFunction*>(m_carrier)) {
        statement("Function", {});
        AddFoldedRangeCheck(f, member);
    } else if (auto* line = dynamic_cast<AppletGeometryInfiniteLine*>(m_carrier)) {
        statement("Line", {line->AString(member), line->BString(member), line->CString(member)});
        AddRangeCheck(f, member);
    } else if (auto* conic = dynamic_cast<AppletGeometryConic*>(m_carrier)) {
        statement("Conic",
                  {conic->AString(member), conic->BString(member), conic->CString(member), conic->DString(member),
                   conic->EString(member), conic->FString(member), conic->XString(member), conic->YString(member)});
        if (conic->HasCircularParameter()) {
            // The circular check compares against ends reduced to -pi..pi, so an angle above pi is
            // first brought down by a turn: 4 becomes about -2.283.
            f.Add(T("if (") + v + T(">Math.PI) ") + v + T("-=2*Math.PI;"));
            AddCircularRangeCheck(f, member);
        } else {
            AddRangeCheck(f, member);
        }
    } else if (auto* curve = dynamic_cast<SymScalarAppletGeometryParametricCurve*>(m_carrier)) {
        // The curve is passed as two names, its own name with X and with Y appended, together with
        // the ends of its parameter range.
        CEString const prefix = member ? T("this.") : CEString();
        // A point on a curve without ends is sought where the curve crosses the view.
        statement(curve->m_endless && !member ? "EndlessCurve" : "Curve",
                  {prefix + curve->m_name + T("X"), prefix + curve->m_name + T("Y"), PageScriptNumber(curve->m_t0, 15),
                   PageScriptNumber(curve->m_t1, 15)});
        AddFoldedRangeCheck(f, member);
    } else if (point_carrier && second_point) {
        statement("Segment", {point_carrier->XString(member), point_carrier->YString(member),
                              second_point->XString(member), second_point->YString(member)});
        AddRangeCheck(f, member);
    } else if (auto* segment = dynamic_cast<AppletGeometryLineSegment*>(m_carrier);
               segment && segment->m_first && segment->m_second) {
        statement("Segment", {segment->m_first->XString(member), segment->m_first->YString(member),
                              segment->m_second->XString(member), segment->m_second->YString(member)});
        AddRangeCheck(f, member);
    }
    // Closes the brace opened by whichever of the three tests was written above; it is needed even
    // when no carrier matched.
    f.Add(T("}"));
}

// Puts the handle back on the point's computed position, so a pointer dropped off the carrier does
// not leave the handle there. The number is taken even if there is no point to write, which keeps
// the handles that follow in step with the input pass.
void DraggablePointProportionalScalarUIElement::AddJavaScriptOutput(codefragment& f, int& counter) {
    int const n = counter++;
    auto* point = dynamic_cast<AppletGeometryPoint*>(m_point);
    if (point) f.Add(HandleBack(n, point->XString(false), point->YString(false)));
}

// This is the plain clamp whatever the carrier is; folding and circular limits are written only by
// the handle input and the circular check.
void DraggablePointProportionalScalarUIElement::AddJavaScriptBoundsCheck(codefragment& f) { AddRangeCheck(f, false); }

// An infinite end gets no clamp: "%f" of it would not be a limit.
void DraggablePointProportionalScalarUIElement::AddRangeCheck(codefragment& f, bool member) {
    CEString const v = (member ? T("this.") : CEString()) + VariableName();
    // The two ends are tested separately, so a range from 0 to infinity still gets its lower
    // clamp.
    if (is_finite_value(m_lower)) {
        CEString const lo = Fixed(m_lower);
        f.Add(T("if(") + v + T("<") + lo + T(") ") + v + T("=") + lo + T(";"));
    }
    if (is_finite_value(m_upper)) {
        CEString const hi = Fixed(m_upper);
        f.Add(T("if(") + v + T(">") + hi + T(") ") + v + T("=") + hi + T(";"));
    }
}

// A curve's parameter past an end of its range is folded back and forth across the range, as the
// solver places a point on the curve from a sketch beyond its end: a pointer past the end moves the
// point back along the curve. Within a millionth of the range of an end it is at that end.
void DraggablePointProportionalScalarUIElement::AddFoldedRangeCheck(codefragment& f, bool member) {
    // Folding divides by twice the width, so it needs two finite ends and a positive width; a zero
    // width would give NaN in the script. Such ranges fall back to the clamp, which pins the
    // parameter to the value when both ends are equal.
    if (!is_finite_value(m_lower) || !is_finite_value(m_upper) || !(m_upper.AsDouble() > m_lower.AsDouble())) {
        AddRangeCheck(f, member);
        return;
    }
    CEString const v = (member ? T("this.") : CEString()) + VariableName();
    CEString const lo = PageScriptNumber(m_lower, 15), hi = PageScriptNumber(m_upper, 15);
    CEString const width = PageScriptNumber(SCReal(m_upper.AsDouble() - m_lower.AsDouble()), 15);
    CEString const slack = PageScriptNumber(SCReal(1e-6 * (m_upper.AsDouble() - m_lower.AsDouble())), 15);
    // Values inside the range are left untouched, even those very close to an end; the snap and
    // the fold apply only past an end.
    f.Add(T("if (") + v + T(" < ") + lo + T(" || ") + v + T(" > ") + hi + T(") {"));
    // The snap comes before the fold, which would otherwise reflect a tiny overshoot back inside.
    // On 0 to 10 the slack is 0.00001, so 10.000005 becomes 10 rather than 9.999995.
    f.Add(T("    if (Math.abs(") + v + T(" - ") + hi + T(") < ") + slack + T(") ") + v + T(" = ") + hi + T(";"));
    f.Add(T("    else if (Math.abs(") + v + T(" - (") + lo + T(")) < ") + slack + T(") ") + v + T(" = ") + lo + T(";"));
    // The distance from the lower end is taken modulo a trip there and back, and the second half
    // of the trip runs backwards. On 0 to 10, 12 gives turn 12 and lands at 8, 25 gives turn 5 and
    // lands at 5, and -3 lands at 3 because the absolute value mirrors it at the lower end.
    f.Add(T("    else { const turn = Math.abs(") + v + T(" - (") + lo + T(")) % (2 * ") + width + T("); ") + v +
          T(" = (") + lo + T(") + (turn <= ") + width + T(" ? turn : 2 * ") + width + T(" - turn); }"));
    f.Add(T("}"));
}

// Reduces an angle to -pi..pi through its sine and cosine, so 3*pi/2 becomes -pi/2. Whole turns
// are lost here, and the circular check has to add them back.
SCReal DraggablePointProportionalScalarUIElement::CanonicalCircleLocation(SCReal angle) {
    double const a = angle.AsDouble();
    return SCReal(std::atan2(std::sin(a), std::cos(a)));
}

// Finds the middle of the arc outside the allowed one, where the nearer end changes. Both
// arguments must already be reduced to -pi..pi. For 0 to pi/2 the mean pi/4 lies on the allowed
// arc, so half a turn is added, giving -3*pi/4. When low exceeds high the allowed arc crosses pi,
// and the plain mean already lies in the gap: 3*pi/4 and -3*pi/4 give 0.
SCReal DraggablePointProportionalScalarUIElement::CenterOfOppositeArc(SCReal low, SCReal high) {
    double const m = (low.AsDouble() + high.AsDouble()) / 2;
    if (low.AsDouble() < high.AsDouble()) return CanonicalCircleLocation(SCReal(m + std::numbers::pi));
    return SCReal(m);
}

void DraggablePointProportionalScalarUIElement::AddJavaScriptCircularBoundsCheck(codefragment& f) {
    AddCircularRangeCheck(f, false);
}

// Limits an angle to an arc and sends a pointer outside it to the nearer end. The emitted code
// expects the angle in -pi..pi, compares it with the reduced ends, and lastly moves it to the turn
// the real range lies in.
void DraggablePointProportionalScalarUIElement::AddCircularRangeCheck(codefragment& f, bool member) {
    // An angle without finite ends runs freely round the circle.
    if (!is_finite_value(m_lower) || !is_finite_value(m_upper)) return;
    CEString const v = (member ? T("this.") : CEString()) + VariableName();
    double const lower = m_lower.AsDouble();
    double const span = m_upper.AsDouble() - lower;
    SCReal const cmin = CanonicalCircleLocation(m_lower);
    SCReal const cmax = CanonicalCircleLocation(m_upper);
    // This is the whole number of turns removed from the lower end. For a range from 2*pi to
    // 5*pi/2 it is 2*pi, so an angle measured as 1 ends up as 7.283, inside the range.
    double const offset = lower - cmin.AsDouble();
    CEString const smin = Fixed(cmin);
    CEString const smax = Fixed(cmax);
    // Lifts angles on the far side of pi for an arc that crosses it. With a range from 3*pi/4 to
    // 5*pi/4, -3 becomes 3.283, which lies between 2.356 and 3.927.
    CEString const wrap = T("if (") + v + T("< ") + smin + T(") ") + v + T(" += 2*Math.PI;");
    auto three_way = [&](SCReal a, SCReal b, SCReal c, CEString const& first, CEString const& second,
                         CEString const& third) {
        if (member) AddTypeScriptCircularBoundsCheck(f, a, b, c, first, second, third);
        else AddJavaScriptCircularBoundsCheck(f, a, b, c, first, second, third);
    };
    // An arc short of a full turn has a gap to clamp in; the tolerance keeps a full circle with
    // rounded ends out of this branch.
    if (span < 2 * std::numbers::pi - 1e-8) {
        SCReal const h = CenterOfOppositeArc(cmin, cmax);
        CEString const to_min = v + T("=") + smin;
        CEString const to_max = v + T("=") + smax;
        CEString const keep;
        if (cmin.AsDouble() < cmax.AsDouble()) {
            // The three cuts must be passed in rising order, so the place of h decides the call.
            // For 0 to pi/2, h is about -2.356: -1 goes to 0, while -3 lies below h and goes to
            // pi/2, the nearer end round the back. For -pi/2 to 0, h is about 2.356 and follows
            // the arc instead.
            if (h.AsDouble() < cmin.AsDouble()) three_way(h, cmin, cmax, to_min, keep, to_max);
            else three_way(cmin, cmax, h, keep, to_max, to_min);
        } else {
            // Here the arc crosses pi and the gap lies between cmax and cmin. The upper end is
            // written a turn higher so that the result stays above the lower one: for 3*pi/4 to
            // 5*pi/4, -1 goes to 3.927 and 1 goes to 2.356. Angles outside the gap are on the arc
            // and need only the wrap.
            three_way(cmax, h, cmin, to_max + T("+2*Math.PI"), to_min, wrap);
        }
    } else if (cmin.AsDouble() > cmax.AsDouble()) {
        // A full turn has no end to clamp to; angles below the reduced lower end are only raised
        // by a turn, so with that end at 0, -1 becomes 5.283.
        f.Add(wrap);
    }
    // The shift must come after the checks, which work on reduced angles. A difference below the
    // tolerance is rounding left by the sine and cosine, not a turn.
    if (std::fabs(offset) >= 1e-8) f.Add(v + T("+=") + PageScriptFixed(offset) + T(";"));
}

void DraggablePointProportionalScalarUIElement::AddJavaScriptCircularBoundsCheck(codefragment& f, SCReal a, SCReal b,
                                                                                 SCReal c, CEString const& first,
                                                                                 CEString const& second,
                                                                                 CEString const& third) {
    AddThreeWayCheck(f, VariableName(), a, b, c, first, second, third);
}

// Needs a <= b <= c. The intervals exclude their lower cut and include their upper one, and the
// third case takes both v <= a and v > c, which form a single arc through pi. The first two
// statements must come without a semicolon or an if of their own, because an else follows them;
// only the third may be a complete statement such as the wrap.
void DraggablePointProportionalScalarUIElement::AddThreeWayCheck(codefragment& f, CEString const& v, SCReal a, SCReal b,
                                                                 SCReal c, CEString const& first,
                                                                 CEString const& second, CEString const& third) {
    f.Add(T("if ((") + v + T(">") + Fixed(a) + T(") && (") + v + T("<=") + Fixed(b) + T(")) ") + first + T(";"));
    f.Add(T("else if ((") + v + T(">") + Fixed(b) + T(") && (") + v + T("<=") + Fixed(c) + T(")) ") + second + T(";"));
    f.Add(T("else ") + third + T(";"));
}

// The cast is unchecked and relies on m_point having been made from a gpoint.
gpoint const* DraggablePointProportionalScalarUIElement::DragHandlePointBackPtr() const {
    return m_point ? static_cast<gpoint const*>(m_point->m_back_pointer) : nullptr;
}

// The new element must refer to the target model's own objects, so the three pointers are looked
// up there. The range already includes the start when it came through the adder, and then the
// widening done there changes nothing.
void DraggablePointProportionalScalarUIElement::CopyToModel(AppletModel* model) {
    model->AddDraggablePointProportionalInput(m_scalar, m_lower, m_upper, m_start, m_point_radius,
                                              Mapped(model, m_point), Mapped(model, m_carrier),
                                              Mapped(model, m_second_end));
}

// ---- DragHandleInputUIElement ----

DragHandleInputUIElement::DragHandleInputUIElement(SymVector const& position, SCReal radius, gpoint const* point)
    : InputVectorUIElement(position), m_point(point), m_point_radius(radius) {
    m_element_type = DragHandleElement;
}

DragHandleInputUIElement::~DragHandleInputUIElement() = default;

CEString DragHandleInputUIElement::PointRadius() const { return PageScriptFixed(2.0 * m_point_radius.AsDouble()); }

// The handle starts from the vector's own expressions, so no applet object is needed and a handle
// is declared without any test.
bool DragHandleInputUIElement::AddJavaScriptDragHandleDec(codefragment& f) {
    f.Add(T("new Circle(") + XExpression(false) + T(", ") + YExpression(false) + T(", ") + PointRadius() + T(")"));
    return true;
}

// The coordinate expressions stand on the left of an assignment, so the vector must consist of
// assignable names. Both are set together, with no range check, as the point is free to go
// anywhere.
void DragHandleInputUIElement::AddJavaScriptInput(codefragment& f, int& counter) {
    int const n = counter++;
    f.Add(HandleTest(n));
    f.Add(XExpression(false) + T(" = dragHandlesList[") + Count(n) + T("].x; ") + YExpression(false) +
          T(" = dragHandlesList[") + Count(n) + T("].y; "));
    f.Add(T("}"));
}

// Takes one number per element, as the input pass does, so that this element writes to the same
// handle it reads.
void DragHandleInputUIElement::AddJavaScriptOutput(codefragment& f, int& counter) {
    int const n = counter++;
    f.Add(HandleBack(n, XExpression(false), YExpression(false)));
}

gpoint const* DragHandleInputUIElement::DragHandlePointBackPtr() const { return m_point; }

// The point is passed on unmapped because it is the underlying gpoint and not an object belonging
// to one applet model.
void DragHandleInputUIElement::CopyToModel(AppletModel* model) {
    model->AddDragHandleInput(m_vector, m_point_radius, m_point);
}

int DragHandleInputUIElement::LinesOfUI() { return 0; }

// ---- the adders ----

void AppletModel::AddDraggablePointProportionalInput(SymScalar const& parameter, SCReal lower, SCReal upper,
                                                     SCReal start, SCReal radius, AppletGeometryObject* point,
                                                     AppletGeometryObject* carrier, AppletGeometryObject* second_end) {
    // Widens the range to include the start, so that the range checks do not move the point away
    // from where it was drawn: a range of 0 to 1 with start 1.2 becomes 0 to 1.2. This must happen
    // before the element is built, as it keeps its own copy of the ends.
    if (start.AsDouble() < lower.AsDouble()) lower = start;
    if (start.AsDouble() > upper.AsDouble()) upper = start;
    // The flags are set on the objects themselves, and only if they have the type tested for; a
    // null or different object is passed over.
    if (auto* p = dynamic_cast<AppletGeometryPoint*>(point)) p->m_drag_handle = true;
    if (auto* conic = dynamic_cast<SymScalarAppletGeometryConic*>(carrier)) conic->carriesDraggedPoint = true;
    AddInputElement(new DraggablePointProportionalScalarUIElement(parameter, lower, upper, start, radius, point,
                                                                  carrier, second_end));
}

void AppletModel::AddDragHandleInput(SymVector const& position, SCReal radius, gpoint const* point) {
    AddInputElement(new DragHandleInputUIElement(position, radius, point));
}
