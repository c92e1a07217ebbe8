// Known distances: a constraint or record of the distance class between two
// objects, read as a distance between centres, and the triangle quantities
// that three known sides give.

#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/gcongruence.h"
#include "geometry/vertex.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymQuantitativeEdges.h"

namespace {

bool SymGeomModelIsCircle(gobject* g) { return g && g->actual_type() == kTypeCircle; }

// The signed distance of g's numeric position (a circle's centre) from line's
// numeric line.
double SymGeomModelSignedDistance(gobject* g, gobject* line) {
    return distance(g->as_point(), line->as_line()).AsDouble();
}

} // namespace

// A null end means nothing is recorded.
void SymGeomModel::AddDistance(gobject* a, gobject* b, SymScalar const& value) {
    if (!a || !b) return;
    SCGObject record(new SymDistance(a, b, value, true));
    AddConstraint(As<edge>(record.get()));
}

// Turns the value stored on an edge, which may be measured from a circumference, into a distance
// between centres or from a centre to a line. An object without a symbolic part contributes a
// radius of zero.
SymScalar SymGeomModel::RadiusCorrectedSymbolicValue(edge* e) {
    if (!e) return SymScalar(0);
    SymScalar v = SymbolicValue(e);
    gobject* first = e->first();
    gobject* second = e->second();
    auto radius = [&](gobject* g) {
        SymBasicGeomObj* part = AsSymBasicGeomObj(g);
        return part ? part->Radius() : SymScalar(0);
    };
    bool first_circle = SymGeomModelIsCircle(first), second_circle = SymGeomModelIsCircle(second);
    switch (e->type()) {
    // A point on a circle is one radius from its centre: a value of 0 and a radius of 5 give 5.
    case kTypeIncidence: return second_circle ? v + radius(second) : v;
    case kTypeTangency:
        if (first_circle && second_circle) {
            SymScalar r1 = radius(first), r2 = radius(second);
            // Circles touching from outside have centres the sum of the radii apart, from inside
            // the difference: radii 5 and 2 give 7 or 3. The larger radius is picked numerically
            // so that the difference is not negative.
            if (circles_are_exterior(first->as_circle(), second->as_circle())) return (v + r1) + r2;
            return r1.RealValue() > r2.RealValue() ? r1 - r2 : r2 - r1;
        }
        if (first_circle) {
            if (!second) return v;
            // The result is signed by the side of the line on which the circle's centre lies: a
            // value of 0 and a radius of 3 give 3 or -3. The matching lines below do the same with
            // the circle as the second end.
            return SymGeomModelSignedDistance(first, second) > 0 ? v + radius(first) : v - radius(first);
        }
        if (!first || !second) return v;
        return SymGeomModelSignedDistance(second, first) > 0 ? v + radius(second) : v - radius(second);
    case kTypeDistance:
        // A distance from a circle is the gap to its circumference; the centres lie the radii
        // further apart, or nearer where one lies within the other.
        if (first_circle && second_circle) {
            SymScalar r1 = radius(first), r2 = radius(second);
            if (circles_are_exterior(first->as_circle(), second->as_circle())) return (v + r1) + r2;
            // For nested circles the gap uses up part of the difference of the radii: radii 10 and
            // 3 with a gap of 2 put the centres 5 apart.
            return (r1.RealValue() > r2.RealValue() ? r1 - r2 : r2 - r1) - v;
        }
        if (first_circle || second_circle) {
            gobject* circle = first_circle ? first : second;
            gobject* other = first_circle ? second : first;
            SymScalar r = radius(circle);
            int kind = other ? other->actual_type() : 0;
            if (kind == kTypePoint) {
                // A point outside the circle or within it.
                bool outside = distance(other->as_point(), circle->as_point()) > circle->as_circle().radius;
                // With radius 5 and a gap of 2, a point outside is 7 from the centre and a point
                // within is 3 from it.
                return outside ? v + r : r - v;
            }
            if (kind == kTypeLine || kind == kTypeSegment || kind == kTypeVector)
                return SymGeomModelSignedDistance(circle, other) > 0 ? v + r : -(v + r);
        }
        return v;
    default: return v;
    }
}

// Looks for a direct constraint first and then, when a is a circle, for one on its centre. It only
// reads the model, and result is untouched when the answer is false.
bool SymGeomModel::FindDistance(gobject* a, gobject* b, SymScalar& result) {
    if (edge* e = FindDistanceConstraint(a, b)) {
        SymScalar value = RadiusCorrectedSymbolicValue(e);
        int ka = a->type(), kb = b->type();
        if ((ka == kTypeCircle || ka == kTypePoint) && (kb == kTypeLine || kb == kTypeSegment)) {
            double s = SymGeomModelSignedDistance(a, b);
            // For a point or circle against a line, the sign must agree with the numeric side. A
            // value of 5 with a numeric distance of -5 has a negative product and becomes -5; the
            // tolerance leaves near-zero distances alone.
            if (s * value.RealValue().AsDouble() < -1e-12) value = -value;
        }
        result = value;
        return true;
    }
    if (a && a->type() == kTypeCircle) {
        auto* circle = dynamic_cast<gcircle*>(a);
        if (edge* e = FindDistanceConstraint(circle ? circle->centre_point() : nullptr, b)) {
            result = RadiusCorrectedSymbolicValue(e);
            return true;
        }
    }
    return false;
}

// Sides come back in the cyclic order ab, bc, ca. The search stops at the first unknown side, so
// the outputs count only when the answer is true.
bool SymGeomModel::TriangleSides(gobject* a, gobject* b, gobject* c, SymScalar& sa, SymScalar& sb, SymScalar& sc) {
    return FindDistance(a, b, sa) && FindDistance(b, c, sb) && FindDistance(c, a, sc);
}

namespace {

// Sixteen times the squared area, by Heron, in the fixed product order.
SymScalar SymGeomModelHeronProduct(SymScalar const& a, SymScalar const& b, SymScalar const& c) {
    // For sides 3, 4 and 5 the factors are 12, 2, 4 and 6, whose product 576 is 16 times 36. A
    // flat triangle, where two sides add up to the third, gives zero.
    SymScalar p = (a + b + c) * (a + b - c);
    p = p * (a - b + c);
    p = p * (-a + b + c);
    return p;
}

} // namespace

bool SymGeomModel::FindCircumcircleRadius(gobject* a, gobject* b, gobject* c, SymScalar& result) {
    SymScalar sa, sb, sc;
    if (!TriangleSides(a, b, c, sa, sb, sc)) return false;
    // The root is four times the area, so the product of the sides divided by it is the
    // circumradius: 60 / 24 = 2.5 for sides 3, 4 and 5.
    SymScalar k = CreateIntermediateParameter(sqrt(SymGeomModelHeronProduct(sa, sb, sc)), 0);
    result = (sa * sb * sc) / k;
    return true;
}

bool SymGeomModel::FindArea(gobject* a, gobject* b, gobject* c, SymScalar& result) {
    SymScalar sa, sb, sc;
    if (!TriangleSides(a, b, c, sa, sb, sc)) return false;
    SymScalar area = CreateIntermediateParameter(sqrt(SymGeomModelHeronProduct(sa, sb, sc)), 0);
    // The root for sides 3, 4 and 5 is 24, and a quarter of it is the area, 6.
    result = area / SymScalar(4);
    return true;
}

namespace {

bool SymGeomModelIsRound(gobject* g) { return g && (g->type() == kTypeCircle || g->type() == kTypeArc); }

// Anything that is not a circle object comes back unchanged, null included.
gobject* SymGeomModelCentre(gobject* g) {
    auto* circle = dynamic_cast<gcircle*>(g);
    return circle ? circle->centre_point() : g;
}

// A congruence vertex stands for the object it was last constructed at.
gobject* SymGeomModelDefining(gobject* g) {
    if (!g || (g->type() != kTypeCongruence3 && g->type() != kTypeCongruence4)) return g;
    auto* congruence = dynamic_cast<gcongruence*>(g);
    return congruence && congruence->defining_object() ? congruence->defining_object() : g;
}

bool SymGeomModelConstructed(gobject* g) { return g && g->state_bit(gobject::kBitConstructed); }

// Congruence vertices count as points here because the distance formulas below read them through
// their symbolic point.
bool SymGeomModelPointLike(int kind) {
    return kind == kTypePoint || kind == kTypeCongruence3 || kind == kTypeCongruence4 || kind == kTypeCongruenceSegment;
}

} // namespace

// On return, found is true only if the distance was already known; a distance created here leaves
// it false, even when it is also recorded.
SymScalar SymGeomModel::FindOrAddIntermediateDistancePP(gobject* a, gobject* b, bool& found) {
    found = false;
    // Roundness is read before the vertices are replaced by their defining objects, so a
    // congruence vertex that stands for a circle is not reduced to that circle's centre below.
    bool a_round = SymGeomModelIsRound(a), b_round = SymGeomModelIsRound(b);
    a = SymGeomModelDefining(a);
    b = SymGeomModelDefining(b);
    SymScalar result;
    if (FindDistance(a, b, result)) {
        found = true;
        return result;
    }
    gobject* A = a_round ? SymGeomModelCentre(a) : a;
    gobject* B = b_round ? SymGeomModelCentre(b) : b;
    if (SymGeomModelConstructed(A) && SymGeomModelConstructed(B)) {
        result = CreateIntermediateDistance(Distance(A, B), 1);
        // Only a distance between two constructed objects is recorded. It is stored against the
        // centres, where the lookup for a circle as first argument also searches.
        AddDistance(A, B, result);
        return result;
    }
    SymBasicGeomObj* pa = AsSymBasicGeomObj(a);
    SymBasicGeomObj* pb = AsSymBasicGeomObj(b);
    if (!pa || !pb) return CreateIntermediateDistance(SymScalar(0), 1);
    // Not both ends are constructed, so the distance is still worked out from the symbolic
    // positions but no record of it is kept.
    return CreateIntermediateDistance(distance(pa->AsPoint(), pb->AsPoint()), 1);
}

SymScalar SymGeomModel::FindOrAddIntermediateDistancePL(gobject* a, gobject* line, bool& found) {
    found = false;
    bool a_round = SymGeomModelIsRound(a);
    a = SymGeomModelDefining(a);
    line = SymGeomModelDefining(line);
    SymScalar result;
    // A three-way congruence vertex cannot serve as the line, so the lookup is skipped for it.
    if (line && line->type() != kTypeCongruence3 && FindDistance(a, line, result)) {
        double s = SymGeomModelSignedDistance(a, line);
        // The sign is matched to the numeric side again here, because a value found through a
        // circle's centre comes back from the lookup without that step.
        if (s * result.RealValue().AsDouble() < 0) result = -result;
        found = true;
        return result;
    }
    gobject* A = a_round ? SymGeomModelCentre(a) : a;
    SymBasicGeomObj* line_part = AsSymBasicGeomObj(line);
    SymBasicGeomObj* pa = AsSymBasicGeomObj(a);
    if (!line_part || !pa) return CreateIntermediateDistance(SymScalar(0), 1);
    SymLine L = line_part->AsLine();
    if (SymGeomModelConstructed(A) && SymGeomModelConstructed(line)) {
        result = CreateIntermediateDistance(DistanceToLine(A, L), 1);
        AddDistance(A, line, result);
        return result;
    }
    return CreateIntermediateDistance(distance(pa->AsPoint(), L), 1);
}

// Chooses by the kind of a first and leaves the kind of b to the method it calls. Kinds without a
// branch, and objects without a symbolic part, give zero, so a zero result does not prove that the
// two objects meet.
SymScalar SymGeomModel::Distance(gobject* a, gobject* b) {
    SymBasicGeomObj* part = AsSymBasicGeomObj(a);
    if (!part) return SymScalar(0);
    int kind = a->type();
    if (kind == kTypeCircle) return DistanceToCircle(b, part->AsCircle());
    if (SymGeomModelPointLike(kind)) return DistanceToPoint(b, part->AsPoint());
    if (kind == kTypeLine || kind == kTypeSegment) return DistanceToLine(b, part->AsLine());
    return SymScalar(0);
}

SymScalar SymGeomModel::DistanceToPoint(gobject* obj, SymPoint const& p) {
    SymBasicGeomObj* part = AsSymBasicGeomObj(obj);
    if (!part) return SymScalar(0);
    int kind = obj->type();
    if (kind == kTypeCircle) return distance(p, part->AsCircle());
    if (SymGeomModelPointLike(kind)) return distance(part->AsPoint(), p);
    // The point goes before the line, the same order as in the numeric signed distance, and the
    // line version below keeps to it as well.
    if (kind == kTypeLine || kind == kTypeSegment) return distance(p, part->AsLine());
    return SymScalar(0);
}

SymScalar SymGeomModel::DistanceToLine(gobject* obj, SymLine const& l) {
    SymBasicGeomObj* part = AsSymBasicGeomObj(obj);
    if (!part) return SymScalar(0);
    int kind = obj->type();
    if (kind == kTypeCircle) return distance(l, part->AsCircle());
    if (SymGeomModelPointLike(kind)) return distance(part->AsPoint(), l);
    if (kind == kTypeLine || kind == kTypeSegment) return distance(l, part->AsLine());
    return SymScalar(0);
}

// Reached from Distance when its first object is a circle; the other object, whatever its kind, is
// passed first and the circle second.
SymScalar SymGeomModel::DistanceToCircle(gobject* obj, SymCircle const& c) {
    SymBasicGeomObj* part = AsSymBasicGeomObj(obj);
    if (!part) return SymScalar(0);
    int kind = obj->type();
    if (kind == kTypeCircle) return distance(part->AsCircle(), c);
    if (SymGeomModelPointLike(kind)) return distance(part->AsPoint(), c);
    if (kind == kTypeLine || kind == kTypeSegment) return distance(part->AsLine(), c);
    return SymScalar(0);
}
