/*
 * Implements constraint edges that hold a quantity twice, as a symbolic expression with a cached
 * value and as the number or direction of the numeric base edge. SetQuantityRealValue writes both,
 * so the two stay in step when a value is set. The measuring methods go the other way and read the
 * quantity from the geometry at the edge's ends. Angles and directions bring their directed angles
 * into one turn through ReduceDirectedAngle, and the Accept methods hand each edge to the
 * visitor's method for its kind.
 */
#include "symgeometry/SymQuantitativeEdges.h"

#include <cmath>

#include "algebra/RValueVariables.h"
#include "base/Downcast.h"
#include "geometry/ParallelLineCongruenceClass.h"
#include "geometry/coregeom.h"
#include "geometry/gvariable.h"
#include "numeric/SCFunction.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Point, line (a segment counts as its line) or neither, by the kind of the
// current value.
int SymQuantitativeEdgesKind(gobject* g) {
    int kind = g->actual_type();
    return kind == kTypeSegment ? int(kTypeLine) : kind;
}

} // namespace

SymScalar ReduceDirectedAngle(SymScalar const& a) {
    double v = a.RealValue().AsDouble();
    if (!std::isfinite(v)) return a;
    // Whole turns to subtract. Below 100 the step-by-step reduction is kept
    // so that its cached values are reproduced exactly; beyond, one floor.
    double turns = 0;
    double reduced = v;
    if (std::fabs(v) < 100) {
        // For -1 one turn is added, giving 5.2832 with turns = -1; for 7 one is taken off, giving
        // 0.7168 with turns = 1. A value of exactly kTwoPi stays.
        while (reduced < 0) {
            reduced += kTwoPi;
            turns -= 1;
        }
        while (reduced > kTwoPi) {
            reduced -= kTwoPi;
            turns += 1;
        }
    } else {
        turns = std::floor(v / kTwoPi);
        reduced = std::fmod(v, kTwoPi);
        // fmod keeps the sign of v while floor rounds down, so a negative remainder needs one more
        // turn to agree with turns. For -100, turns is -16 and the remainder -5.7522 becomes
        // 0.5310.
        if (reduced < 0) reduced += kTwoPi;
    }
    // An angle already in range keeps its own expression, with no term of zero turns added.
    if (turns == 0) return a;
    SymScalar result = a - SymScalar(SCReal(turns)) * (SymScalar(2) * SymPi());
    // The cached value is set to the number reduced above, so it matches the loop's result to the
    // last bit.
    result.SetRealValueShallow(SCReal(reduced));
    return result;
}

// ---- SymDistance ----

SymDistance::SymDistance(gobject* first, gobject* second, SymScalar const& value, bool use_variable_engine)
    : gdistance(first, second, value.RealValue()), m_distance(value), m_use_variable_engine(use_variable_engine) {}

void SymDistance::SetQuantityRealValue(SCReal const& v) {
    m_distance.SetRealValue(v);
    set_scalar(v);
}

void SymDistance::Accept(gobjectVisitor& visitor) { visitor.VisitSymDistance(*this); }

SCGObject SymDistance::copy_edge(gobject* first, gobject* second) {
    // The copy takes over the expression itself, not just its number, along with the choice of
    // using the variable engine.
    return SCGObject(new SymDistance(first, second, m_distance, m_use_variable_engine));
}

bool SymDistance::numerically_fixed_distance() {
    return fabs(value()) >= least_scaling_length() && IsLockedNumber(m_distance);
}

void SymDistance::on_geometry_transformed(transform const& t) {
    // A move that keeps lengths (a translation placing the first fixed point) keeps the length
    // the line asks: read from the figure, it would be a length the figure has not met yet. So
    // does a length the program gives, however short: the figure is scaled to meet its lengths,
    // and one of none, or a hair, read from the sketch would ask the sketch's length instead.
    // The engine's own edges (a congruent segment's ends) carry the figure's length and follow it.
    if (t.scale() == SCReal(1) || (m_use_variable_engine && IsLockedNumber(m_distance))) return;
    // A measured length of 3 under a scale of 2 becomes 6. The number is then written to the
    // expression, to the numeric edge and, where the engine is used, to the engine's expression,
    // so that none keeps the old length.
    SCReal v = measured_distance() * t.scale();
    m_distance.SetRealValue(v);
    set_scalar(v);
    if (m_engine_expression && m_use_variable_engine) As<gSymScalar>(m_engine_expression.get())->SetRealValue(v);
}

SymScalar SymDistance::MeasuredDistance() {
    SymBasicGeomObj* a = SymGeomModel::AsSymBasicGeomObj(first());
    SymBasicGeomObj* b = SymGeomModel::AsSymBasicGeomObj(second());
    if (!a || !b) return SymScalar(0);
    int ka = SymQuantitativeEdgesKind(first());
    int kb = SymQuantitativeEdgesKind(second());
    if (ka == kTypePoint && kb == kTypePoint) return distance(a->AsPoint(), b->AsPoint());
    if (ka == kTypeLine && kb == kTypePoint) return fabs(distance(b->AsPoint(), a->AsLine()));
    if (ka == kTypePoint && kb == kTypeLine) return fabs(distance(a->AsPoint(), b->AsLine()));
    if (ka == kTypeLine && kb == kTypeLine) {
        SymPoint origin(SymScalar(0), SymScalar(0));
        // Unlike the mixed cases this keeps its sign: signed distances from the origin of 5 to the
        // first line and 2 to the second give -3, and exchanging the ends gives 3.
        return distance(origin, b->AsLine()) - distance(origin, a->AsLine());
    }
    return SymScalar(0);
}

// ---- SymAngle ----

SymAngle::SymAngle(gobject* first, gobject* second, SymScalarAngle const& angle, int s1, int s2, bool reverse)
    : gangle(first, second, angle.RealValue(), s1, s2, reverse), m_angle(angle) {}

SymAngle::SymAngle(gobject* first, gobject* second, SymScalarAngle const& angle)
    : gangle(first, second, angle.RealValue(), false, true), m_angle(angle) {}

void SymAngle::SetQuantityRealValue(SCReal const& v) {
    m_angle.MutableValue().SetRealValue(v);
    set_scalar(v);
}

void SymAngle::Accept(gobjectVisitor& visitor) { visitor.VisitSymAngle(*this); }

SCGObject SymAngle::copy_edge(gobject* first, gobject* second) {
    auto* copy = new SymAngle(first, second, m_angle);
    // The constructor used for copies does not receive this setting, so it is carried over by
    // hand.
    copy->set_either_way(either_way());
    return SCGObject(copy);
}

SymScalar SymAngle::GetDirectedAngle(gline* l1, gline*) {
    SymScalar a = SymValue();
    if (flags() & kSameDirection) a = a + SymPi();
    bool turning = (flags() & kTurningSense) != 0;
    bool from_second = static_cast<gobject*>(l1) == second();
    // The sign depends on which line the angle is read from. With the turning flag set, the
    // same-direction flag clear and a value of 1, reading from the first line gives 1 and from the
    // second -1, reduced to 5.2832. A line that is not the second end is treated as the first.
    if (from_second ? turning : !turning) a = -a;
    return ReduceDirectedAngle(a);
}

SymScalar SymAngle::MeasuredAngle() {
    SymBasicGeomObj* a = SymGeomModel::AsSymBasicGeomObj(first());
    SymBasicGeomObj* b = SymGeomModel::AsSymBasicGeomObj(second());
    if (!a || !b) return SymScalar(0);
    SymScalar angle_between = angle(a->AsLine(), b->AsLine());
    // These steps undo GetDirectedAngle as seen from the first line, so the sign is changed before
    // the half turn is taken off. With only the same-direction flag set, an angle of 1 becomes -1
    // - pi, reduced to 2.1416; GetDirectedAngle turns that back into 1.
    if (!(flags() & kTurningSense)) angle_between = -angle_between;
    if (flags() & kSameDirection) angle_between = angle_between - SymPi();
    return ReduceDirectedAngle(angle_between);
}

SymScalar SymAngle::SymDisplayValue(bool degrees) {
    // The flag affects more than the unit: the radian expression is returned as it stands, while
    // the degree expression is evaluated first.
    if (!degrees) return m_angle.AsRadian();
    SymScalar d = m_angle.AsDegree();
    return d->Evaluate();
}

// The maker passes the integer 0 and not a measured angle, because is_exact_parallelism asks
// whether the value is exactly zero.
void InstallSymAngleMaker() {
    ParallelLineCongruenceClass::SetAngleMaker(
        [](gobject* a, gobject* b) { return SCGObject(new SymAngle(a, b, SymScalarAngle(SymScalar(0), false))); });
}

// ---- SymRadius ----

SymRadius::SymRadius(gobject* circle, SymScalar const& value) : gradius(circle, value.RealValue()), m_radius(value) {}

void SymRadius::SetQuantityRealValue(SCReal const& v) {
    m_radius.SetRealValue(v);
    set_scalar(v);
}

void SymRadius::Accept(gobjectVisitor& visitor) { visitor.VisitSymRadius(*this); }

bool SymRadius::numerically_fixed_distance() {
    return fabs(value()) >= least_scaling_length() && IsLockedNumber(m_radius);
}

void SymRadius::on_geometry_transformed(transform const& t) {
    // A radius the program gives keeps its value, as a given distance does.
    if (t.scale() == SCReal(1) || IsLockedNumber(m_radius)) return;
    SCReal v = measured_radius() * t.scale();
    m_radius.SetRealValue(v);
    set_scalar(v);
    // No engine flag is tested here, as it is for a distance, because a radius edge takes part in
    // the variable engine unconditionally.
    if (m_engine_expression) As<gSymScalar>(m_engine_expression.get())->SetRealValue(v);
}

// ---- SymDirection ----

namespace {

// The x component of a finite slope is positive, so a slope fixes the line's direction without a
// choice of sense: 0.75 has len 1.25 and gives (0.8, 0.6). A slope that is not finite gives the
// upright (0, 1).
s_vector UnitOfSlope(SCReal const& m) {
    if (!is_finite_value(m)) return s_vector(SCReal(0), SCReal(1));
    SCReal len = sqrt(SCReal(1) + m * m);
    return s_vector(SCReal(1) / len, m / len);
}

} // namespace

// slope decides for the life of the edge which of m_angle and m_slope is in use; the other is
// filled with 0 and the methods below pass over it.
SymDirection::SymDirection(gobject* line, SymScalar const& value, bool slope)
    : gdirection(line,
                 slope ? UnitOfSlope(value.RealValue()) : s_vector(cos(value.RealValue()), sin(value.RealValue())),
                 false),
      m_angle(slope ? SymScalar(0) : value, false),
      m_slope(slope ? value : SymScalar(0)),
      m_have_slope(slope) {}

SymScalar SymDirection::SymValue() { return m_have_slope ? m_slope : m_angle.AsRadian(); }

SymScalar& SymDirection::SymbolicQuantity() { return m_have_slope ? m_slope : m_angle.MutableValue(); }

// Only the expression changes here; the numeric direction is written by SetQuantityRealValue.
void SymDirection::SetSymbolicQuantity(SymScalar q) {
    if (m_have_slope) m_slope = q;
    else m_angle.SetValue(q);
}

// The numeric edge stores a unit vector and not a scalar, so the value is turned back into one in
// the same way as in the constructor.
void SymDirection::SetQuantityRealValue(SCReal const& v) {
    if (m_have_slope) {
        m_slope.SetRealValue(v);
        set_direction(UnitOfSlope(v));
    } else {
        m_angle.MutableValue().SetRealValue(v);
        set_direction(s_vector(cos(v), sin(v)));
    }
}

void SymDirection::Accept(gobjectVisitor& visitor) { visitor.VisitSymDirection(*this); }

SymScalar SymDirection::GetDirectedAngle() {
    if (!m_have_slope) return ReduceDirectedAngle(SymValue());
    // A slope runs at the angle whose tangent it is: vertical where it is not finite.
    if (!is_finite_value(m_slope.RealValue())) return SymPi() / SymScalar(2);
    // The arctangent lies between -pi/2 and pi/2, so a falling slope comes out negative and gains
    // a turn: -1 gives -0.7854 and then 5.4978.
    return ReduceDirectedAngle(atan(m_slope));
}

SymScalar SymDirection::SymDisplayValue(bool degrees) {
    // A slope has no angular unit, so degrees makes no difference to it.
    if (m_have_slope) return m_slope;
    return degrees ? m_angle.AsDegree() : m_angle.AsRadian();
}

// ---- SymCount ----

SymCount::SymCount(gobject* object, SymScalar const& value) : gcount(object, 3), m_count(value) {
    // The first value passes through the same rounding and limits as later ones, so a count made
    // with 2.5 starts at 3 in both the expression's cache and the numeric edge.
    SetQuantityRealValue(value.RealValue());
}

void SymCount::SetQuantityRealValue(SCReal const& v) {
    double d = v.AsDouble();
    double n = 3;
    m_clamped = false;
    if (std::isfinite(d)) {
        n = std::floor(d);
        if (n < 3) n = 3;
        // The limits are applied before the conversion to int, which keeps that conversion in
        // range. 7.9 gives 7, while 20000 gives 10000 and sets m_clamped; a value that is not
        // finite gives 3 and leaves it false.
        if (n > kMaxCount) {
            n = kMaxCount;
            m_clamped = true;
        }
    }
    m_count.SetRealValue(SCReal(int(n)));
    set_scalar(SCReal(int(n)));
}

void SymCount::ResetRealValues() { set_scalar(m_count.RealValue()); }

// ---- SymAnimation ----

SymAnimation::SymAnimation(gobject* point, gobject* curve, SymScalar const& t)
    : ganimation(point, curve, SCReal(0), SCReal(0), SCReal(1)), m_t(t), m_t0(0), m_t1(1) {}

void SymAnimation::SetQuantityRealValue(SCReal const& v) {
    m_t.SetRealValue(v);
    set_t(v);
}

SCReal SymAnimation::MeasureQuantityRealValue() {
    SCReal t = m_t.RealValue();
    if (!first() || !second()) return t;
    s_point p = second()->evaluate(t);
    s_point q = first()->as_point();
    SCReal dx = p.x - q.x;
    SCReal dy = p.y - q.y;
    // A point already on the curve at t, to within 1e-8 in both coordinates, keeps its parameter
    // exactly, so repeated measuring does not make it drift.
    if (std::fmax(std::fabs(dx.AsDouble()), std::fabs(dy.AsDouble())) < 1e-8) return t;
    numeric_result status = numeric_not_found;
    second()->project_point_on_curve(q, t, status);
    // The projection receives t to write to, so after a failure the stored parameter is read
    // again.
    if (status != numeric_found) t = m_t.RealValue();
    // The numeric line's parameter becomes that of the symbolic line, whose
    // normal need not have unit length. A zero normal leaves it as it is.
    if (second()->type() == kTypeLine)
        if (SymBasicGeomObj* line = SymGeomModel::AsSymBasicGeomObj(second())) {
            SymVector n = line->AsLine().normal;
            // With the normal (3, 4) the length is 5, and a numeric parameter of 10 becomes 2.
            SCReal length = sqrt(n.x().RealValue() * n.x().RealValue() + n.y().RealValue() * n.y().RealValue());
            if (length.AsDouble() > 0) t = t / length;
        }
    return t;
}

void SymAnimation::Accept(gobjectVisitor& visitor) { visitor.VisitSymAnimation(*this); }

CEString SymAnimation::t0_display(int digits) { return m_t0.AsRoundedString(digits); }

CEString SymAnimation::t1_display(int digits) { return m_t1.AsRoundedString(digits); }
