// The planner path of the angle engine: how each direction vertex chooses the
// step that computes it from its remaining relations, the steps themselves,
// and the rewrite that drops an isosceles relation when planning is stuck.

#include <cmath>

#include "algebra/RValueArithmetic.h"
#include "base/Downcast.h"
#include "engine/AngleEngine.h"
#include "geometry/edgeConstraint.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

// Callers here test the sign alone, so the vectors need not have unit length.
double DotOf(s_vector const& a, s_vector const& b) {
    return a.x.AsDouble() * b.x.AsDouble() + a.y.AsDouble() * b.y.AsDouble();
}

AEVertex* VertexOf(SCGObject const& g) { return As<AEVertex>(g.get()); }
AESegment* SegmentOf(SCGObject const& g) { return As<AESegment>(g.get()); }

SymScalar HalfPi() { return SymPi() / SymScalar(2); }

// The direction plus pi for a vertex taken against its orientation.
SymScalar Oriented(AEVertex const* v, int sign) { return sign == -1 ? v->direction() + SymPi() : v->direction(); }

void Assign(AEVertex* v, SymScalar value) {
    value.RefreshRealValue();
    v->SetDirection(value);
}

// The averaging and doubling steps end here, because their result can come out a half turn from
// the drawn direction: 10 and 350 degrees average to 180, although the line may be drawn pointing
// to 0.
void AssignNormalised(AEVertex* v, SymScalar value) {
    value.RefreshRealValue();
    v->SetAndNormaliseDirection(value);
}

// The one uneliminated edge at a vertex of degree 1.
edge* OnlyEdge(gobject* v) {
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    // This takes the first uneliminated edge and does not look for a second, so callers check that
    // the degree is 1 beforehand.
    gobject* e = it.unelim_next();
    return e && e->is_edge() ? As<edge>(e) : nullptr;
}

// Takes ownership of made: it either leaves through step or is deleted here. The result is true in
// both cases, since the caller has already found that a step exists.
template <class Step>
bool Offer(construction*& step, bool make, Step* made) {
    if (make) step = made;
    else delete made;
    return true;
}

} // namespace

// ---- matching -------------------------------------------------------------------------

bool AEVertex::match_construction(construction*& step, bool make) {
    // Answers whether the vertex can be computed now. With make false, step stays untouched and
    // nothing is allocated. A vertex with no relations left becomes a free parameter, one with a
    // single relation is computed from it, and one with more has to wait until eliminations lower
    // its degree.
    const int degree = graph_degree();
    if (degree == 0) return make ? Offer(step, make, new AENullConstruction(this)) : true;
    if (degree != 1) return false;
    edge* e = OnlyEdge(this);
    if (!e) return false;
    switch (e->ce_basic_type()) {
    case kCeDirection: {
        auto* d = dynamic_cast<gdirection*>(e);
        if (!d) return false;
        return make ? Offer(step, make, new AEConstructFromDirection(this, d)) : true;
    }
    case kCeAngleEngine:
        // A same-direction or perpendicular edge fixes the vertex from its other end alone; other
        // edges of this basic type are refused.
        if (e->type() != kTypeAESameDirection) return false;
        return make ? Offer(step, make, new AEConstructFromSameDirection(this, As<AESameDirection>(e))) : true;
    case kCeAngle: {
        auto* a = dynamic_cast<SymAngle*>(e);
        if (!a) return false;
        return make ? Offer(step, make, new AEConstructFromAngle(this, a)) : true;
    }
    default: return false;
    }
}

namespace {

// A line or segment whose only remaining edge makes it the dependent end of
// a relation vertex: that relation's step will set it.
bool DependentNull(gobject* v, construction*& step, bool make) {
    if (v->graph_degree() != 1) return false;
    edge* e = OnlyEdge(v);
    // The dependent end is the second end of the edge. A vertex that is the first end of its last
    // dependency edge gets no null step here.
    if (!e || e->ce_basic_type() != kCeDependency || e->second() != v) return false;
    if (make) step = new null_construction(v);
    return true;
}

} // namespace

// The dependency test has to come first: the general rule has no case for a dependency edge and
// would refuse the vertex, although the relation's own step supplies its direction.
bool AESegment::match_construction(construction*& step, bool make) {
    return DependentNull(this, step, make) || AEVertex::match_construction(step, make);
}

bool AELine::match_construction(construction*& step, bool make) {
    return DependentNull(this, step, make) || AEVertex::match_construction(step, make);
}

// The relation can be planned once at most two of its edges remain. Whichever line is already
// eliminated is the one to compute, from the other line and the bisector; if neither line is, the
// result is the bisector.
bool AEBisector::match_construction(construction*& step, bool make) {
    if (graph_degree() > 2) return false;
    if (!make) return true;
    if (line1()->eliminated())
        step = new AEConstructBisectorEndline(line2(), bisector(), line1(), line1_against_line2(),
                                              line2_against_bisector());
    else if (line2()->eliminated())
        step = new AEConstructBisectorEndline(line1(), bisector(), line2(), line2_against_bisector(),
                                              line1_against_bisector());
    else
        step = new AEConstructBisectorMidline(line1(), line2(), bisector(), line2_against_bisector(),
                                              line1_against_bisector());
    return true;
}

// Works like the bisector rule: an eliminated side is computed from the other side and the base,
// and when both sides are still present the base is computed from them.
bool AEIsosceles::match_construction(construction*& step, bool make) {
    if (graph_degree() > 2) return false;
    if (!make) return true;
    if (side1()->eliminated()) step = new AEConstructIsoscelesSide(side2(), base(), side1());
    else if (side2()->eliminated()) step = new AEConstructIsoscelesSide(side1(), base(), side2());
    else step = new AEConstructIsoscelesBase(side1(), side2(), base());
    return true;
}

// ---- the steps ------------------------------------------------------------------------

AENullConstruction::AENullConstruction(AEVertex* result) : SymConstruction(result->solver()), m_result(result) {}

void AENullConstruction::do_construction() {
    auto* v = VertexOf(m_result);
    // The parameter starts at the drawn angle, so directions built on it agree numerically with
    // the figure. Without a model it becomes a standalone scalar named theta.
    const SCReal t(AEAngleOf(v->as_vector()));
    SymGeomModel* model = Model();
    SymScalar d = model ? model->CreateAngle(t) : SymScalar(CEString("theta"), t, false);
    v->SetDirection(d);
    if (v->unknowns()) v->unknowns()->add(d);
}

AEConstructFromAngle::AEConstructFromAngle(AEVertex* result, SymAngle* angle)
    : SymConstruction(result->solver()), m_angle(angle), m_given(angle->other_vertex(result)), m_result(result) {}

// Must run before do_construction, which reads m_sense. A set turning flag means that the second
// end is the first plus the value, so the sense is inverted when the first end is the one being
// computed.
void AEConstructFromAngle::prepare_construction() {
    auto* e = As<SymAngle>(m_angle.get());
    m_sense = (e->flags() & gangle::kTurningSense) ? 1 : 0;
    if (e->first() == m_result.get()) m_sense = 1 - m_sense;
}

void AEConstructFromAngle::do_construction() {
    auto* e = As<SymAngle>(m_angle.get());
    // With a value of 40 degrees, the turning flag set and the given first end at 10, the second
    // end becomes 50; going back from 50, the first end becomes 10. The same-direction flag adds a
    // half turn, which is the same turn modulo 2 pi whether it is added before or after the
    // negation.
    SymScalar a = e->SymValue();
    if (e->flags() & gangle::kSameDirection) a = a + SymPi();
    if (m_sense == 0) a = -a;
    Assign(VertexOf(m_result), VertexOf(m_given)->direction() + a);
}

AEConstructFromDirection::AEConstructFromDirection(AEVertex* result, gdirection* direction)
    : SymConstruction(result->solver()), m_direction(direction), m_result(result) {}

// Records whether the drawn vertex points along the edge direction turned by +90 degrees or
// against it. For a direction (1, 0) the normal is (0, 1), so a vertex drawn as (0, -1) gets sign
// -1. A zero-length direction is left undivided and also ends with -1.
void AEConstructFromDirection::prepare_sign() {
    const s_vector d = m_direction->as_vector();
    s_vector n(-d.y, d.x);
    const double length = std::hypot(n.x.AsDouble(), n.y.AsDouble());
    if (length > 0) n = s_vector(SCReal(n.x.AsDouble() / length), SCReal(n.y.AsDouble() / length));
    m_sign = DotOf(VertexOf(m_result)->as_vector(), n) > 0 ? 1 : -1;
}

void AEConstructFromDirection::do_construction() {
    gobject* d = m_direction.get();
    SymVector w(SymScalar(0), SymScalar(0), false);
    // The direction comes from the best source at hand: the model's symbolic vector, then the
    // edge's own exact value as the angle of a unit polar vector, and last the drawn coordinates
    // as plain numbers.
    if (SymGeomModel* model = Model()) {
        w = model->SymbolicVectorValue(d);
    } else if (auto* e = dynamic_cast<SymEdge*>(d)) {
        w = SymVector(new SymPolarVector(SymScalar(1), e->SymValue()));
    } else {
        const s_vector v = d->as_vector();
        w = SymVector(SymScalar(v.x), SymScalar(v.y), false);
    }
    // The sign was measured against the normal (-y, x), so perpendicular() has to turn the same
    // way for the added pi to be right.
    SymScalar a = angle(w.perpendicular());
    if (m_sign < 1) a = a + SymPi();
    Assign(VertexOf(m_result), a);
}

AEConstructFromSameDirection::AEConstructFromSameDirection(AEVertex* result, AESameDirection* edge)
    : SymConstruction(result->solver()),
      m_perpendicular(edge->relation() == AEPerpendicular),
      m_given(edge->other_vertex(result)),
      m_result(result) {}

// The relation fixes a direction only up to a half turn, so the drawing decides which way the
// result points. For a perpendicular relation the given vector is turned by +90 degrees before the
// comparison.
void AEConstructFromSameDirection::prepare_construction() {
    s_vector u = VertexOf(m_given)->as_vector();
    if (m_perpendicular) u = s_vector(-u.y, u.x);
    m_reversed = DotOf(u, VertexOf(m_result)->as_vector()) < 0;
}

void AEConstructFromSameDirection::do_construction() {
    SymScalar a = VertexOf(m_given)->direction();
    // With the given vertex at 30 degrees and the result drawn at 300, the turned vector is at 120
    // and opposes it, so the step takes 30 - 90 = -60, which is 300 modulo a full turn.
    if (m_perpendicular) a = m_reversed ? a - HalfPi() : a + HalfPi();
    else if (m_reversed) a = a + SymPi();
    Assign(VertexOf(m_result), a);
}

AEConstructBisectorMidline::AEConstructBisectorMidline(AEVertex* first, AEVertex* second, AEVertex* result,
                                                       int first_sign, int second_sign)
    : SymConstruction(result->solver()),
      m_first(first),
      m_second(second),
      m_result(result),
      m_first_sign(first_sign),
      m_second_sign(second_sign) {}

void AEConstructBisectorMidline::do_construction() {
    const SymScalar d1 = Oriented(VertexOf(m_first), m_first_sign);
    const SymScalar d2 = Oriented(VertexOf(m_second), m_second_sign);
    // Lines at 30 and 70 degrees give 50. If the second is stored as 250 with sign -1, the sum is
    // 30 + 430 and the mean 230, the same line the other way round. Each sign of -1 adds pi/2 to
    // the mean, whichever of the two lines carries it.
    AssignNormalised(VertexOf(m_result), (d1 + d2) / SymScalar(2));
}

AEConstructBisectorEndline::AEConstructBisectorEndline(AEVertex* given, AEVertex* bisector, AEVertex* result,
                                                       int given_sign, int bisector_sign)
    : SymConstruction(result->solver()),
      m_given(given),
      m_bisector(bisector),
      m_result(result),
      m_given_sign(given_sign),
      m_bisector_sign(bisector_sign) {}

void AEConstructBisectorEndline::do_construction() {
    const SymScalar g = Oriented(VertexOf(m_given), m_given_sign);
    const SymScalar b = Oriented(VertexOf(m_bisector), m_bisector_sign);
    // This solves b = (g + r) / 2 for r: a given line at 30 and a bisector at 50 degrees yield 70.
    // Reversing the bisector changes the result by a full turn, reversing the given line by a half
    // turn.
    AssignNormalised(VertexOf(m_result), SymScalar(2) * b - g);
}

AEConstructIsoscelesBase::AEConstructIsoscelesBase(AESegment* side1, AESegment* side2, AESegment* result)
    : SymConstruction(result->solver()), m_side1(side1), m_side2(side2), m_result(result) {}

void AEConstructIsoscelesBase::do_construction() {
    AESegment* s1 = SegmentOf(m_side1);
    AESegment* s2 = SegmentOf(m_side2);
    // Both sides must be measured from the apex. If one were taken towards it, the mean would be
    // off by a quarter turn and give the axis instead of the base.
    gpoint* apex = s1->CommonPoint(s2);
    const SymScalar a1 = s1->SegmentDirection(apex);
    const SymScalar a2 = s2->SegmentDirection(apex);
    // Half the sum is the axis of symmetry, and the base is perpendicular to it. Sides leaving the
    // apex at 60 and 120 degrees have their axis at 90 and the base at 180.
    AssignNormalised(SegmentOf(m_result), (a1 + a2) / SymScalar(2) + HalfPi());
}

AEConstructIsoscelesSide::AEConstructIsoscelesSide(AESegment* other_side, AESegment* base, AESegment* result)
    : SymConstruction(result->solver()), m_other_side(other_side), m_base(base), m_result(result) {}

void AEConstructIsoscelesSide::do_construction() {
    AESegment* other = SegmentOf(m_other_side);
    AESegment* base = SegmentOf(m_base);
    gpoint* corner = other->CommonPoint(base);
    const SymScalar a1 = other->SegmentDirection(corner);
    const SymScalar a2 = base->SegmentDirection(corner);
    // The base makes equal angles with both sides, so the missing side is the known one mirrored
    // in the base. With corners (-1, 0) and (1, 0) and apex (0, 1), the known side leaves its
    // corner at 45 degrees and the base at 0, giving -45: the direction from the apex to the far
    // corner.
    AssignNormalised(SegmentOf(m_result), SymScalar(2) * a2 - a1);
}

AEConstructEquilateralSegments::AEConstructEquilateralSegments(AESegment* first, AESegment* second, AESegment* third)
    : SymConstruction(second->solver()), m_first(first), m_second(second), m_third(third) {}

// ---- the rewrite ----------------------------------------------------------------------

gobject* angle_constraint_engine::try_graph_rewrite() {
    // Each pass drops one isosceles relation and then asks the elimination list for an object that
    // has become plannable. If there is none, another relation goes. The loop ends because
    // eliminated relations are skipped, so the candidates run out.
    for (;;) {
        AEIsosceles* chosen = nullptr;
        int best = 0;
        gob_list_iterator it(members());
        while (gobject* g = it.next()) {
            if (g->type() != kTypeAEIsosceles || g->eliminated()) continue;
            auto* relation = As<AEIsosceles>(g);
            AESegment* segments[3] = {relation->side1(), relation->side2(), relation->base()};
            bool touches_target = false;
            // The key is the lowest degree among the three segments. Dropping the relation takes
            // an edge from each of them, so degrees 3, 2 and 4 give key 2 and leave one segment at
            // degree 1, where a single remaining relation may compute it.
            int key = 0;
            for (int i = 0; i < 3; ++i) {
                touches_target |= segments[i]->target();
                const int degree = segments[i]->graph_degree();
                if (i == 0 || degree < key) key = degree;
            }
            // A relation on a target segment is kept, whatever its key.
            if (touches_target) continue;
            // The strict comparison lets the first relation found win a tie.
            if (!chosen || key < best) {
                chosen = relation;
                best = key;
            }
        }
        // Null tells the caller that no relation is left that this rewrite may drop.
        if (!chosen) return nullptr;
        // The relation is dropped: no step, and its dependency edges go with it.
        eliminate_object(chosen, 0);
        SCGObject next;
        if (elimination_list().pop(next)) return next.get();
    }
}
