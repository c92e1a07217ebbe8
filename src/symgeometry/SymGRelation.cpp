#include "symgeometry/SymGRelation.h"

#include <algorithm>

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobjTransform.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcurve.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGCurve.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

void MarkConstructed(gobject* g) { g->set_state_bit(gobject::kBitConstructed, true); }

bool Eliminated(gobject const* e) { return e && e->eliminated(); }

SymBasicGeomObj* Part(gobject* g) { return SymGeomModel::AsSymBasicGeomObj(g); }

SymPoint PointOf(gobject* g) {
    SymBasicGeomObj* part = Part(g);
    return part ? part->AsPoint() : SymPoint(SymScalar(g->as_point().x), SymScalar(g->as_point().y));
}

SymLine LineOf(gobject* g) {
    SymBasicGeomObj* part = Part(g);
    if (part) return part->AsLine();
    s_line l = g->as_line();
    return SymLine(SymScalar(l.normal.x), SymScalar(l.normal.y), SymScalar(l.c), false);
}

// The normalised value of a symbolic line, its leaves as they stand.
s_line ValueOf(SymLine line) {
    ++RValue::m_current_evaluation;
    line.normal.x().RefreshRealValue();
    line.normal.y().RefreshRealValue();
    line.constant.RefreshRealValue();
    s_line value(line.normal.x().RealValue(), line.normal.y().RealValue(), line.constant.RealValue());
    value.normalise();
    return value;
}

void SetNumericLine(gobject* output, s_line const& value) {
    auto* numeric = As<gbasic_geomobj>(output);
    numeric->previous_value() = numeric->value();
    numeric->value().set_line(value);
    numeric->set_exists_bits(true);
}

// The numeric line made the normalised value of the symbolic one just stored.
void AgreeNumerically(gobject* output, SymLine line) { SetNumericLine(output, ValueOf(line)); }

// Whether two normalised lines are one oriented line but for rounding, lengths judged against
// the size of the place they pass.
bool SameLine(s_line const& a, s_line const& b, SCReal const& size) {
    constexpr double kRounding = 1e-11;
    return fabs(a.normal.x - b.normal.x) <= SCReal(kRounding) && fabs(a.normal.y - b.normal.y) <= SCReal(kRounding) &&
           fabs(a.c - b.c) <= SCReal(kRounding) * size;
}

// Whether q's stored curve parameter places it where it is on the curve. A
// point placed otherwise (a conic's defining point, a point a curve is built
// through) keeps a stale or default parameter elsewhere on the curve.
bool AtStoredParameter(SymGCurve* curve, SymGPoint* q) {
    SymPoint at = curve->SymEvaluate(q->SymBasicGeomObj::m_value[3]);
    ++RValue::m_current_evaluation;
    at.x().RefreshRealValue();
    at.y().RefreshRealValue();
    s_point p = q->as_point();
    SCReal size = SCReal(1) + fabs(p.x) + fabs(p.y);
    return fabs(at.x().RealValue() - p.x) <= SCReal(1e-9) * size &&
           fabs(at.y().RealValue() - p.y) <= SCReal(1e-9) * size;
}

// A new symbolic line at value, put into the engine as a relation's output.
SCGObject NewBisectorLine(constraint_engine* engine, SymGeometryConstructor* constructor, s_line const& value) {
    SymLine exact(SymScalar(value.normal.x), SymScalar(value.normal.y), SymScalar(value.c), false);
    auto* line = new SymGLine(constructor, value);
    SCGObject handle(line);
    line->SetLine(exact);
    if (engine) engine->add(line, true);
    return handle;
}

// One bisected line as the mirror image of the other, oriented as the two
// signs say whatever the line's current normal, as the numeric twin does:
// then the bisector computed back from the two lines is the same line.
class SymConstructAngleBisectorReflection : public SymConstructReflection {
public:
    SymConstructAngleBisectorReflection(SymGeometryConstructor* constructor, gline* source, gline* mirror, gline* image,
                                        int first_sign, int second_sign)
        : SymConstructReflection(constructor, source, mirror, image), m_fixed(first_sign * second_sign) {
        set_orientation_sign(m_fixed);
    }
    void prepare_construction() override {
        SymConstructReflection::prepare_construction();
        set_orientation_sign(m_fixed);
    }

private:
    int m_fixed;
};

} // namespace

// ---- midpoint ----

bool SymGMidpoint::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = sym_create_construction();
    return true;
}

construction* SymGMidpoint::sym_create_construction() {
    if (Eliminated(midpoint_dependency()))
        return new SymConstructMidpoint(m_constructor, first_point(), second_point(), midpoint(), true);
    if (Eliminated(second_dependency()))
        return new SymConstructMidpoint(m_constructor, midpoint(), first_point(), second_point(), false);
    return new SymConstructMidpoint(m_constructor, midpoint(), second_point(), first_point(), false);
}

SCGObject SymGMidpoint::create_copy(gpoint* a, gpoint* b, gpoint* m) {
    return SCGObject(new SymGMidpoint(m_constructor, a, b, m));
}

// ---- proportional point ----

SymGProportionalpoint::SymGProportionalpoint(SymGeometryConstructor* constructor, gpoint* a, gpoint* b, gpoint* p,
                                             SCReal t, SymScalar const& proportion)
    : gproportionalpoint(a, b, p), SymGeomObj(constructor), m_proportion(proportion) {
    set_proportion(t);
}

bool SymGProportionalpoint::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = sym_create_construction();
    return true;
}

construction* SymGProportionalpoint::sym_create_construction() {
    if (Eliminated(midpoint_dependency()))
        return new SymConstructProportionalpoint(m_constructor, first_point(), second_point(), midpoint(), this, 2);
    if (Eliminated(second_dependency()))
        return new SymConstructProportionalpoint(m_constructor, midpoint(), first_point(), second_point(), this, 1);
    return new SymConstructProportionalpoint(m_constructor, midpoint(), second_point(), first_point(), this, 0);
}

void SymGProportionalpoint::SetQuantityRealValue(SCReal const& v) {
    m_proportion.SetRealValue(v);
    set_proportion(v);
}

SCReal SymGProportionalpoint::MeasureQuantityRealValue() {
    if (!first_point() || !second_point() || !midpoint()) return SCReal(0);
    s_point a = first_point()->as_point();
    s_point b = second_point()->as_point();
    s_point p = midpoint()->as_point();
    SCReal d1 = (a - b) * (a - p);
    SCReal d2 = (a - b) * (p - b);
    SCReal s = d1 + d2;
    // Coincident ends leave no direction to measure along.
    if (!(fabs(s) >= SCReal(1e-8))) return SCReal(0);
    return d1 / s;
}

SCGObject SymGProportionalpoint::create_copy(gpoint* a, gpoint* b, gpoint* m) {
    return SCGObject(new SymGProportionalpoint(m_constructor, a, b, m, proportion(), m_proportion));
}

// ---- perpendicular bisector ----

void SymGPerpendicularBisector::on_added_to_constraint_engine(constraint_engine* engine) {
    if (!m_bisector && m_first && m_second) {
        s_line fallback(SCReal(1), SCReal(0), SCReal(0));
        m_bisector = NewBisectorLine(engine, m_constructor,
                                     perpendicular_bisector(m_first->as_point(), m_second->as_point(), fallback));
    }
    gperpendicular_bisector::on_added_to_constraint_engine(engine);
}

bool SymGPerpendicularBisector::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

construction* SymGPerpendicularBisector::create_construction() {
    if (Eliminated(m_bisector_dependency.get()))
        return new SymConstructPerpendicularBisector(m_constructor, first_point(), second_point(), bisector());
    if (Eliminated(m_second_dependency.get()))
        return new SymConstructReflection(m_constructor, first_point(), bisector(), second_point());
    return new SymConstructReflection(m_constructor, second_point(), bisector(), first_point());
}

// ---- angle bisector ----

void SymGAngleBisector::on_added_to_constraint_engine(constraint_engine* engine) {
    if (!m_bisector && m_first && m_second) {
        m_bisector =
            NewBisectorLine(engine, m_constructor,
                            angle_bisector(m_first->as_line(), m_first_sign, m_second->as_line(), m_second_sign));
    }
    gangle_bisector::on_added_to_constraint_engine(engine);
}

bool SymGAngleBisector::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

construction* SymGAngleBisector::create_construction() {
    if (Eliminated(m_bisector_dependency.get())) {
        auto* step = new SymConstructAngleBisectorMidLine(m_constructor, first_line(), second_line(), m_first_sign,
                                                          m_second_sign, bisector());
        step->bisect_arms(is_external());
        step->follow_signs_of(this);
        return step;
    }
    if (Eliminated(m_second_dependency.get()))
        return new SymConstructAngleBisectorReflection(m_constructor, first_line(), bisector(), second_line(),
                                                       m_first_sign, m_second_sign);
    return new SymConstructAngleBisectorReflection(m_constructor, second_line(), bisector(), first_line(), m_first_sign,
                                                   m_second_sign);
}

// ---- curve tangent ----

construction* SymGCurveTangent::create_construction() {
    return new SymConstructCurveTangent(m_constructor, As<gcurve>(curve()), As<gpoint>(point()),
                                        As<gbasic_geomobj>(tangent()));
}

// ---- steps ----

void SymConstructMidpoint::do_construction() {
    construct_mid_point::do_construction();
    gobject* output = m_output.get();
    SymBasicGeomObj* part = Part(output);
    if (!part) return;
    SymPoint q1 = PointOf(m_first.get());
    SymPoint q2 = PointOf(m_second.get());
    SymScalar two(2);
    part->SetPoint(m_mode != 0 ? SymPoint(q1 / two + q2 / two) : SymPoint(two * q1 - q2));
    MarkConstructed(output);
}

void SymConstructProportionalpoint::do_construction() {
    construct_proportional_point::do_construction();
    gobject* output = m_output.get();
    SymBasicGeomObj* part = Part(output);
    auto* relation = dynamic_cast<SymGProportionalpoint*>(m_vertex.get());
    if (!part) return;
    SymScalar t =
        relation ? relation->SymbolicQuantity() : SymScalar(As<gproportionalpoint>(m_vertex.get())->proportion());
    SymPoint q1 = PointOf(m_first.get());
    SymPoint q2 = PointOf(m_second.get());
    SymScalar one(1);
    // Only the exact proportions 0 and 1 fail; a variable at such a value passes.
    switch (m_role) {
    case 2: part->SetPoint(SymPoint((one - t) * q1 + t * q2)); break;
    case 1:
        if (t.IsZero()) {
            make_outputs_non_existant();
            break;
        }
        {
            SymScalar u = one / t;
            part->SetPoint(SymPoint(u * q1 - ((one - t) * u) * q2));
        }
        break;
    default:
        if (t.IsOne()) {
            make_outputs_non_existant();
            break;
        }
        {
            SymScalar v = one / (one - t);
            part->SetPoint(SymPoint(v * q1 - (t * v) * q2));
        }
        break;
    }
    MarkConstructed(output);
}

void SymConstructPerpendicularBisector::do_construction() {
    construct_perpendicular_bisector::do_construction();
    gobject* output = m_output.get();
    SymBasicGeomObj* part = Part(output);
    if (!output->exists() || !part) return;
    part->SetLine(m_constructor->perpendicular_bisector(PointOf(m_first.get()), PointOf(m_second.get())));
    MarkConstructed(output);
}

void SymConstructAngleBisectorMidLine::do_construction() {
    construct_angle_bisector_mid_line::do_construction();
    gobject* output = m_output.get();
    SymBasicGeomObj* part = Part(output);
    if (!output->exists() || !part) return;
    gpoint* shared = nullptr;
    if (m_first->type() == kTypeSegment && m_second->type() == kTypeSegment)
        shared = As<gsegment>(m_first.get())->shared_point(As<gsegment>(m_second.get()));
    bool use_shared = shared && shared->state_bit(gobject::kBitConstructed);
    SymPoint through = use_shared ? PointOf(shared) : SymPoint(SymScalar(0), SymScalar(0));
    SymLine line = m_constructor->angle_bisector(LineOf(m_first.get()), m_first_sign, LineOf(m_second.get()),
                                                 m_second_sign, through, use_shared);
    if (m_orientation < 0) line = SymLine(-line.normal, -line.constant);
    if ((along_arms() || across_arms()) && shared) {
        // Arms along one line: the bisector is their line, or its perpendicular at their vertex.
        // It is turned as the numeric bisector is.
        const SymLine arm = LineOf(m_first.get());
        SymLine straight = along_arms() ? arm : SymLine(arm.normal.perpendicular(), PointOf(shared));
        ++RValue::m_current_evaluation;
        straight.normal.x().RefreshRealValue();
        straight.normal.y().RefreshRealValue();
        const s_line numeric = output->as_line();
        if (straight.normal.x().RealValue() * numeric.normal.x + straight.normal.y().RealValue() * numeric.normal.y <
            SCReal(0))
            straight = SymLine(-straight.normal, -straight.constant);
        // The arms may lie on one line only at the figure's present values (a point on a line at
        // one value of a parameter): the exact bisector is then the general one, and the straight
        // one only where the arms' normals are parallel, which a locus or a dragged point passes.
        const SymVector n1 = arm.normal;
        const SymVector n2 = LineOf(m_second.get()).normal;
        SymScalar parallel = (n1.x() * n2.y() - n1.y() * n2.x())->Evaluate();
        if (parallel.IsZero()) {
            line = straight;
        } else {
            auto either = [&](SymScalar const& at_parallel, SymScalar const& otherwise) {
                return SymScalar(new IfZeroRValue(parallel, at_parallel, otherwise, true));
            };
            line = SymLine(SymVector(either(straight.normal.x(), line.normal.x()),
                                     either(straight.normal.y(), line.normal.y()), false),
                           either(straight.constant, line.constant));
        }
    }
    part->SetLine(line);
    MarkConstructed(output);
    // The numeric bisector is the one of the numeric lines, through their vertex or crossing. The
    // exact lines may stand off them by far more than rounding (where a circle touches a line, the
    // exact meeting is the root of a difference of rounding size): the exact value replaces the
    // numeric one only where it is that line, so that the bisector still passes the vertex and
    // halves the angle the figure shows.
    s_line numeric = output->as_line();
    numeric.normalise();
    s_point place = shared ? shared->as_point() : s_point();
    if (!shared) {
        int status = 0;
        const s_point crossing = point_tl_tl(m_first->as_line(), m_second->as_line(), status, s_point());
        if (status == 0) place = crossing;
    }
    const SCReal size = std::max({fabs(numeric.c), fabs(place.x), fabs(place.y)});
    const s_line exact = ValueOf(line);
    if (SameLine(exact, numeric, size) || SameLine(-exact, numeric, size)) SetNumericLine(output, exact);
}

void SymConstructCurveTangent::do_construction() {
    gobject* output = m_output.get();
    gobject* curve = m_curve.get();
    gobject* point = m_point.get();
    SymGeomModel* model = Model();
    SymGCurve* curve_part = SymGeomModel::AsSymGCurve(curve);
    int kind = curve_part ? curve_part->SymType() : 0;
    // The mechanics engine redraws loci and envelopes itself while it resolves.
    if (model && model->m_mechanics_resolve && (kind == 23 || kind == 24 || kind == 25)) {
        MarkConstructed(output);
        return;
    }
    SymScalar t;
    bool known = model && model->FindCurveParameter(point, curve, t);
    if (known) {
        ++RValue::m_current_evaluation;
        t.RefreshRealValue();
        auto* numeric_point = As<gbasic_geomobj>(point);
        numeric_point->previous_value() = numeric_point->value();
        numeric_point->value().set_slot(4, t.RealValue());
    }
    construct_curve_tangent::do_construction();
    SymBasicGeomObj* part = Part(output);
    auto* symbolic_point = dynamic_cast<SymGPoint*>(point);
    if (!curve_part || !part || !symbolic_point) {
        make_outputs_non_existant();
        return;
    }
    // Without a known parameter, the stored one only where it places the point.
    SymLine tangent = known || AtStoredParameter(curve_part, symbolic_point)
                          ? curve_part->Tangent(symbolic_point)
                          : curve_part->Tangent(symbolic_point->AsPoint());
    s_line current = output->as_line();
    SCReal dot = tangent.normal.x().RealValue() * current.normal.x + tangent.normal.y().RealValue() * current.normal.y;
    if (dot < SCReal(0)) tangent = SymLine(-tangent.normal, -tangent.constant);
    part->SetLine(tangent);
    AgreeNumerically(output, tangent);
    MarkConstructed(output);
}
