/*
 * Solves the linear rule that ties rectified indexes to curve parameters, so that a chain of
 * points gets a symbolic start and step. Three of the steps build it from two known places, or
 * from one place and a full turn, and the last reads the rule back to place a single point. Each
 * solving step runs its numeric base first, then turns indexes and points into scalars, and fails
 * softly when they fix no step. The results live in the shared approximation object, so it has to
 * be solved before its indexed points are placed.
 */
#include "symgeometry/SymConstructCurveApproximation.h"

#include <cmath>
#include <utility>

#include "base/Downcast.h"
#include "geometry/edgeCurve.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Null for an approximation without the symbolic class; each step then stops after its numeric
// part.
SymGCurveApproximation* SymApproximation(SCGObject const& g) { return dynamic_cast<SymGCurveApproximation*>(g.get()); }

// Takes a reference because the refresh changes the scalar itself, so the caller's own variable is
// brought up to date too.
double ValueOf(SymScalar& s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// A free parameter at the point's numeric parameter on the approximated curve.
SymScalar FreeParameterOf(SymGeomModel* model, gcurve_approximation* a, gobject* point) {
    SCReal t = a->parameter_of(point);
    // Without a model there is nowhere to register a parameter, and the number itself stands in
    // the expression.
    return model ? model->CreateParameter(t) : SymScalar(t);
}

// Unlike a free parameter, the location is looked up first, so a point already tied to the curve
// keeps the parameter it has there.
SymScalar LocationOf(SymGeomModel* model, gcurve_approximation* a, gobject* point) {
    if (model) return model->FindOrCreateParametricLocation(point, a->curve());
    return SymScalar(a->parameter_of(point));
}

// Two points of one rectified index fix no step.
bool NoStep(SymScalar delta) {
    // The argument is a copy, since reading its value refreshes it. A difference that is not
    // finite also counts as no step, because the callers divide by it.
    const double d = ValueOf(delta);
    return !std::isfinite(d) || std::fabs(d) < 1e-12;
}

void Store(SymGCurveApproximation* a, SymScalar const& start, SymScalar const& step) {
    a->start = start;
    a->step = step;
    // Cleared each time, as an earlier run may have set a given end on the same object.
    a->end_given = false;
}

} // namespace

SymConstructCurveApproximation::SymConstructCurveApproximation(SymGeometryConstructor* constructor,
                                                               SymGCurveApproximation* approximation)
    : construct_curve_approximation(approximation), SymConstruction(constructor) {}

void SymConstructCurveApproximation::do_construction() {
    construct_curve_approximation::do_construction();
    SymGCurveApproximation* a = SymApproximation(m_output);
    if (!a || !output_exists()) return;
    gcurve_approximation_point* qb = a->find_approximation_point(a->point_count());
    gcurve_approximation_point* qc = qb ? a->find_approximation_point(qb->point_index()) : nullptr;
    if (!qc) {
        fail_softly();
        return;
    }
    SymScalar rb = a->sym_rectify_index(qb->point_index()), rc = a->sym_rectify_index(qc->point_index());
    SymScalar delta = rc - rb;
    // Tested before the free parameters are made, so a failed run adds none to the model.
    if (NoStep(delta)) {
        fail_softly();
        return;
    }
    SymScalar sb = FreeParameterOf(Model(), a, qb->first()), sc = FreeParameterOf(Model(), a, qc->first());
    SymScalar step = (sc - sb) / delta;
    // Solves sb = start + rb * step. Indexes 1 and 3 at parameters 2 and 8 give step 6 / 2 = 3 and
    // start 2 - 3 = -1.
    Store(a, sb - rb * step, step);
}

SymConstructCurveApproximationP::SymConstructCurveApproximationP(SymGeometryConstructor* constructor,
                                                                 SymGCurveApproximation* approximation, edge* e)
    : construct_curve_approximation_p(approximation, e), SymConstruction(constructor) {}

void SymConstructCurveApproximationP::do_construction() {
    construct_curve_approximation_p::do_construction();
    SymGCurveApproximation* a = SymApproximation(m_output);
    if (!a) return;
    SymScalar s = LocationOf(Model(), a, m_point.get());
    if (a->closed()) {
        // One turn is shared evenly among the points: with count 6 and a rectified index of 2, the
        // step is a third of pi and the start lies two steps before s.
        SymScalar step = (SymPi() * SymScalar(2)) / a->count;
        Store(a, s - SymScalar(a->rectify_index(int(m_index))) * step, step);
    } else if (gcurve_approximation_point* q = a->find_approximation_point(int(m_index))) {
        SymScalar rk = a->sym_rectify_index(int(m_index)), rc = a->sym_rectify_index(q->point_index());
        SymScalar delta = rc - rk;
        if (NoStep(delta)) {
            fail_softly();
        } else {
            SymScalar step = (FreeParameterOf(Model(), a, q->first()) - s) / delta;
            // The given point anchors the start through its own index, and the second point
            // supplies only the step.
            Store(a, s - rk * step, step);
        }
    } else {
        fail_softly();
    }
    // Runs after the soft failures above as well as after a stored result.
    a->ComputeIndeterminateSegment();
}

SymConstructCurveApproximationPP::SymConstructCurveApproximationPP(SymGeometryConstructor* constructor,
                                                                   SymGCurveApproximation* approximation, edge* first,
                                                                   edge* second)
    : construct_curve_approximation_p_p(approximation, first, second), SymConstruction(constructor) {}

void SymConstructCurveApproximationPP::do_construction() {
    construct_curve_approximation_p_p::do_construction();
    SymGCurveApproximation* a = SymApproximation(m_output);
    if (!a) return;
    SymScalar r1 = a->sym_rectify_index(int(m_first_index)), r2 = a->sym_rectify_index(int(m_second_index));
    SymScalar delta = r2 - r1;
    if (NoStep(delta)) {
        fail_softly();
        return;
    }
    SymScalar s1 = LocationOf(Model(), a, m_first_point.get());
    SymScalar s2 = LocationOf(Model(), a, m_second_point.get());
    const double v1 = ValueOf(s1), v2 = ValueOf(s2);
    const double d1 = ValueOf(r1), d2 = ValueOf(r2);
    // On a closed curve the parameter grows with the index across the seam.
    const bool periodic = a->has_periodic_parametrization();
    // With indexes 5 and 1 at parameters 0.5 and 2, the first is raised by a turn to about 6.78,
    // and the step is -4.78 / -4, about 1.2 and positive. The small margin also raises equal
    // parameters, which would otherwise give a zero step.
    if (d1 > d2 && v1 < v2 + 1e-8 && periodic) s1 = s1 + SymScalar(2) * SymPi();
    else if (d2 > d1 && v2 < v1 + 1e-8 && periodic) s2 = s2 + SymScalar(2) * SymPi();
    s1.RefreshRealValue();
    s2.RefreshRealValue();
    // Taken before any swap below; exchanging the two points would flip both differences and leave
    // the quotient the same.
    SymScalar step = (s2 - s1) / delta;
    if (m_second_index == 0) {
        // Point 0 is kept first for later runs; its point and edge go with its
        // index, so that each index still names its own point.
        std::swap(s1, s2);
        std::swap(m_first_index, m_second_index);
        std::swap(m_first_point, m_second_point);
        std::swap(m_first_edge, m_second_edge);
    } else if (m_first_index != 0) {
        // With neither point at index 0 the start is extrapolated: indexes 2 and 4 at 5 and 9 give
        // step 2 and start 1. r1 is not swapped above, and only this branch reads it afterwards.
        s1 = s1 - r1 * step;
    }
    a->start = s1;
    // Read after the swap, so points given as 1 and 0 count here too. A point at index 1 is itself
    // the end, and the step is then the difference of the two stored expressions.
    if (m_second_index == 1) {
        a->end = s2;
        a->end_given = true;
        a->step = a->end - a->start;
    } else {
        a->step = step;
        a->end_given = false;
    }
    a->ComputeIndeterminateSegment();
}

SymConstructCCurveApproximationPoint::SymConstructCCurveApproximationPoint(SymGeometryConstructor* constructor,
                                                                           gbasic_geomobj* point, edge* e)
    : construct_c_curve_approximation_point(point, e), SymConstruction(constructor) {}

void SymConstructCCurveApproximationPoint::do_construction() {
    SymGCurveApproximation* a = SymApproximation(m_approximation);
    const int k = As<gcurve_approximation_point>(m_edge.get())->point_index();
    // The range is tested before the numeric step, so that step never runs for an index outside
    // the chain.
    if (a && !a->IndexInRange(k)) {
        make_outputs_non_existant();
        return;
    }
    construct_c_curve_approximation_point::do_construction();
    if (!a) return;
    // The symbolic place comes from the stored start and step, taken at the rectified index and
    // not at k itself.
    if (SymBasicGeomObj* part = SymGeomModel::AsSymBasicGeomObj(m_point.get()))
        part->SetPoint(a->PointLocation(a->sym_rectify_index(k)));
}
