/*
 * Implements the vertices and edges of a graph whose variables are directions, each held as a
 * symbolic angle beside a numeric figure. Segments and lines start from an angle measured in the
 * figure, and the same figure decides between a computed direction and its opposite. Isosceles and
 * bisector relations are vertices too: when added to a constraint engine they create dependency
 * edges to the three vertices they relate, and these edges are kept until release_dependencies is
 * called. Equal and perpendicular directions are plain edges between two vertices.
 */
#include "engine/AngleEngine.h"

#include <climits>
#include <cmath>

#include "algebra/RValueArithmetic.h"
#include "base/Downcast.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

constexpr double kTwoPi = 2.0 * M_PI;

double ValueOf(SymScalar const& s) { return s.RealValue().AsDouble(); }

// A whole multiple of 2*pi, exact while the count fits an int.
SymScalar TurnsOfTwoPi(double count) {
    SymScalar two_pi = SymScalar(2) * SymPi();
    // The range test must precede the cast, because converting a double outside the int range is
    // undefined. A count of 3 gives 6*pi with pi still symbolic; larger counts go through a real
    // number.
    if (count >= INT_MIN && count <= INT_MAX) return SymScalar(static_cast<int>(count)) * two_pi;
    return SymScalar(SCReal(count)) * two_pi;
}

} // namespace

double AEAngleOf(s_vector const& v) {
    // A zero vector gives 0, and (0, -1) gives -pi/2, which becomes 3*pi/2.
    double a = std::atan2(v.y.AsDouble(), v.x.AsDouble());
    return a < 0 ? a + kTwoPi : a;
}

// ---- vertices -------------------------------------------------------------------------

AEVertex::AEVertex(SymGeometryConstructor* solver, SymScalarList* unknowns) : m_solver(solver), m_unknowns(unknowns) {}

void AEVertex::SetAndNormaliseDirection(SymScalar const& d) {
    double t = ValueOf(d);
    s_vector v = as_vector();
    SymScalar turned = d;
    // Dot product of the unit vector at angle t with the object's vector. It is negative when they
    // are more than a quarter turn apart; at zero there is nothing to choose by and d is kept.
    double along = std::cos(t) * v.x.AsDouble() + std::sin(t) * v.y.AsDouble();
    if (along < 0) turned = t < 0 ? d + SymPi() : d - SymPi();
    turned.RefreshRealValue();
    double u = ValueOf(turned);
    // An infinite or NaN value has no usable count of turns, so the direction is stored unreduced.
    if (!std::isfinite(u)) {
        m_direction = turned;
        return;
    }
    // One reduction step, however large the value: the result lies in [0, 2*pi].
    double turns = 0;
    // The ceiling minus one leaves exact multiples at 2*pi, not 0: 5*pi gives 2 turns and ends at
    // pi, while 4*pi gives 1 turn and ends at 2*pi. Below zero, -pi/2 gives -1 turn and ends at
    // 3*pi/2.
    if (u > kTwoPi) turns = std::ceil(u / kTwoPi) - 1;
    else if (u < 0) turns = std::floor(u / kTwoPi);
    if (turns != 0) {
        turned = turned - TurnsOfTwoPi(turns);
        turned.RefreshRealValue();
    }
    m_direction = turned;
}

SymScalar AEVertex::Angle(AEVertex const* other) const {
    // The difference is not reduced: pi/2 minus 3*pi/2 stays -pi.
    SymScalar a = m_direction - other->m_direction;
    a.RefreshRealValue();
    return a;
}

AESegment::AESegment(SymGeometryConstructor* solver, SymScalarList* unknowns, gpoint* first, gpoint* second)
    : AEVertex(solver, unknowns), m_first(first), m_second(second) {
    // The starting value is a plain real number taken from the coordinates, pointing from first to
    // second, so the order of the points matters.
    m_direction = SymScalar(SCReal(AEAngleOf(second->as_point() - first->as_point())));
}

gpoint* AESegment::first_point() const { return As<gpoint>(m_first.get()); }
gpoint* AESegment::second_point() const { return As<gpoint>(m_second.get()); }

s_vector AESegment::as_vector() const {
    s_vector d = second_point()->as_point() - first_point()->as_point();
    double n = std::hypot(d.x.AsDouble(), d.y.AsDouble());
    // Coincident points have no direction; they return the zero vector and avoid a division by
    // zero.
    if (n > 0) return s_vector(SCReal(d.x.AsDouble() / n), SCReal(d.y.AsDouble() / n));
    return d;
}

s_vector AESegment::SegmentDirectionVector(gpoint* p) const {
    s_vector v = as_vector();
    // Any p other than the first point is taken for the second, without a check.
    return p == first_point() ? v : s_vector(-v.x, -v.y);
}

SymScalar AESegment::SegmentDirection(gpoint* p) const {
    if (p == first_point()) return m_direction;
    // Choosing the turn by size keeps a direction from [0, 2*pi] in that range: 3*pi/2 becomes
    // pi/2, and pi/2 becomes 3*pi/2.
    SymScalar d = ValueOf(m_direction) > M_PI ? m_direction - SymPi() : m_direction + SymPi();
    d.RefreshRealValue();
    return d;
}

gpoint* AESegment::CommonPoint(AESegment const* other) const {
    // Points are compared by identity, so two distinct points at the same place do not count as
    // common. If both ends are shared, this segment's first point is returned.
    if (first_point() == other->first_point() || first_point() == other->second_point()) return first_point();
    if (second_point() == other->first_point() || second_point() == other->second_point()) return second_point();
    return nullptr;
}

bool AESegment::CorrespondsTo(gobject* a, gobject* b) const {
    return (a == first_point() && b == second_point()) || (a == second_point() && b == first_point());
}

AELine::AELine(SymGeometryConstructor* solver, SymScalarList* unknowns, gobject* line)
    : AEVertex(solver, unknowns), m_line(line) {
    // as_vector reads m_line, which the initialiser list has already set. Inside this constructor
    // the virtual call resolves to the AELine version.
    m_direction = SymScalar(SCReal(AEAngleOf(as_vector())));
}

s_vector AELine::as_vector() const { return m_line->as_line().normal; }

namespace {

// Dependency edges from a relation vertex to the vertices it refers to, in field order.
void AddDependencies(gobject* self, SCGObject const (&refs)[3], SCGObject (&deps)[3], constraint_engine* engine) {
    for (int i = 0; i < 3; ++i) {
        gdependency* e = new gdependency(self, refs[i].get());
        e->set_dof_weight(1);
        // The handle takes the edge before the engine sees it, and its index follows the order of
        // refs.
        deps[i] = SCGObject(e);
        engine->add_no_display(e, true, true);
    }
}

// Turns every uneliminated edge at the vertex around: the other ends can no
// longer take the dependent null step once one of them has been taken over.
void SwapUneliminatedEnds(gobject* self) {
    // The edges are gathered first because the walk keeps its position in the vertex, and changing
    // ends during it could disturb it.
    std::vector<edge*> edges;
    for (edge* e = self->unelim_adjacent_head(); e; e = self->unelim_adjacent_next()) edges.push_back(e);
    for (edge* e : edges) e->set_ends(e->second(), e->first());
}

} // namespace

AEIsosceles::AEIsosceles(SymGeometryConstructor* solver, SymScalarList* unknowns, AESegment* side1, AESegment* side2,
                         AESegment* base)
    : AEVertex(solver, unknowns), m_side1(side1), m_side2(side2), m_base(base) {}

AESegment* AEIsosceles::side1() const { return As<AESegment>(m_side1.get()); }
AESegment* AEIsosceles::side2() const { return As<AESegment>(m_side2.get()); }
AESegment* AEIsosceles::base() const { return As<AESegment>(m_base.get()); }

void AEIsosceles::on_added_to_constraint_engine(constraint_engine* engine) {
    SCGObject const refs[3] = {m_side1, m_side2, m_base};
    AddDependencies(this, refs, m_dependencies, engine);
}

void AEIsosceles::on_eliminated_adjacent_edge(gobject*, constraint_engine*, int) { SwapUneliminatedEnds(this); }

void AEIsosceles::release_dependencies() {
    for (SCGObject& d : m_dependencies) d = SCGObject();
}

bool AEIsosceles::HasSegment(AESegment const* s) const { return s == side1() || s == side2() || s == base(); }

bool AEIsosceles::SameSegments(AEIsosceles const* other) const {
    // Roles are ignored: sides AB and AC on base BC match sides AC and BC on base AB.
    return HasSegment(other->base()) && HasSegment(other->side1()) && HasSegment(other->side2());
}

bool AEIsosceles::HaveOtherEliminableSegment(AESegment const* s, AESegment*& a, AESegment*& b) const {
    // The slot of the base varies: it is a when s is side 1 and b when s is side 2. If s is not in
    // the relation, a and b are left untouched.
    if (s == base()) a = side1(), b = side2();
    else if (s == side1()) a = base(), b = side2();
    else if (s == side2()) a = side1(), b = base();
    else return false;
    return true;
}

AEBisector::AEBisector(SymGeometryConstructor* solver, SymScalarList* unknowns, AEVertex* line1, AEVertex* line2,
                       AEVertex* bisector, int s23, int s13, int s12)
    : AEVertex(solver, unknowns),
      m_line1(line1),
      m_line2(line2),
      m_bisector(bisector),
      m_s23(s23),
      m_s13(s13),
      m_s12(s12) {}

void AEBisector::release_dependencies() {
    for (SCGObject& d : m_dependencies) d = SCGObject();
}

AEVertex* AEBisector::line1() const { return As<AEVertex>(m_line1.get()); }
AEVertex* AEBisector::line2() const { return As<AEVertex>(m_line2.get()); }
AEVertex* AEBisector::bisector() const { return As<AEVertex>(m_bisector.get()); }

void AEBisector::on_added_to_constraint_engine(constraint_engine* engine) {
    SCGObject const refs[3] = {m_line1, m_line2, m_bisector};
    AddDependencies(this, refs, m_dependencies, engine);
}

void AEBisector::on_eliminated_adjacent_edge(gobject*, constraint_engine*, int) { SwapUneliminatedEnds(this); }

AESameDirection::AESameDirection(AEVertex* first, AEVertex* second, AEDirection relation)
    : edge(first, second), m_relation(relation) {}

SCGObject AESameDirection::copy_edge(gobject* first, gobject* second) {
    // The copy keeps the relation but takes new ends, both of which must be AEVertex objects.
    return SCGObject(new AESameDirection(As<AEVertex>(first), As<AEVertex>(second), m_relation));
}

int AEIsoscelesParity(double t, int k) {
    double r = std::round(t); // halves away from zero
    // Clamping comes before the cast, which would be undefined for a value beyond the int range.
    int d = r >= INT_MAX ? INT_MAX : r <= INT_MIN ? INT_MIN : static_cast<int>(r);
    // The subtraction is done in long long because d - k can leave the int range. The remainder
    // may be -1, hence the test against zero and not against 1.
    if (((static_cast<long long>(d) - k) % 2) != 0) {
        // A wrong parity is mended by one step towards t: t = 2.3 with k = 1 rounds to 2 and moves
        // to 3, while t = 2.7 with k = 0 rounds to 3 and moves to 2. If t equals d the step goes
        // down. At either end of the int range the step goes inward, so it cannot overflow.
        if (t > d) d = d == INT_MAX ? d - 1 : d + 1;
        else d = d == INT_MIN ? d + 1 : d - 1;
    }
    return d;
}
