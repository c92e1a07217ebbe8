/*
 * Picks the step that places a point or circle from the edges it still has. Control enters at
 * sym_match_construction, which either hands the object to the numeric matcher or goes to the row
 * for its graph degree. A row loads up to three edges into e, switches on the code of e[0] and
 * then tests e[1] and e[2], so the order in which first_edges delivers them decides what can
 * match. Each pair of codes is named in one order, a distance before a radius for example. With
 * make clear the same tests run and no step is created.
 */
#include "symgeometry/SymGCirc.h"

#include "base/Downcast.h"
#include "geometry/conobj.h"
#include "geometry/conobjTransform.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gmidpoint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymConobj.h"
#include "symgeometry/SymConobjCircle.h"
#include "symgeometry/SymConstructCurve.h"
#include "symgeometry/SymConstructCurveApproximation.h"
#include "symgeometry/SymConstructCurveMeeting.h"
#include "symgeometry/SymConstructPolygon.h"
#include "symgeometry/SymConstructTransform.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGNgon.h"
// Points on conics.
#include "symgeometry/SymConstructCEllipseSpecialPoint.h"
#include "symgeometry/SymConstructCTouchesEllipse.h"
// Points at conic foci.
#include "symgeometry/SymConstructCConicFocus.h"

namespace {

// An incidence reaches the rows under the code kCeDistance, so the code cannot tell it from
// another distance and the edge type must. Null gives false.
bool IsIncidence(edge const* e) { return e && e->type() == kTypeIncidence; }

// Used to accept an animation only along the very line or curve that the point's other edge names.
bool SameOtherEnd(edge* a, edge* b, gobject* object) {
    return a && b && a->other_vertex(object) == b->other_vertex(object);
}

// A missing edge or a missing other end gives -1, so callers can compare the result with a type
// constant without a null test of their own.
int OtherType(edge* e, gobject* object) {
    gobject* other = e ? e->other_vertex(object) : nullptr;
    return other ? other->type() : -1;
}

// The mark tells whether the radius is still an unknown. A circle has three unknowns, x, y and
// radius. Two distances leave one of them open when the radius is free, and none when it is fixed.
bool RadiusFixed(gcirc* object) { return object->state_bit(gobject::kBitRadiusFixed); }

// The point's approximation has its exact part.
bool ExactApproximation(edge* e, gobject* object) {
    // Dereferences e without a test: call it only after the code of e has been checked, as both
    // callers do.
    return dynamic_cast<SymGCurveApproximation*>(e->other_vertex(object)) != nullptr;
}

// Edges whose exact steps (curves, animations, conic foci and special points,
// n-gon and approximation points) are not written yet: the numeric step
// places the object meanwhile, so such figures still solve.
bool AwaitsExactStep(gcirc* object) {
    // With degree 0 the edges are not looked at, and the object goes on to the null step of the
    // exact matcher.
    if (object->graph_degree() == 0) return false;
    edge* e[3];
    first_edges(object, e);
    switch (code_of(e[0])) {
    // A point on a curve waits only if its second edge is an approximation point without an exact
    // part. A curve edge by itself, or with another partner, goes on to the exact rows.
    case kCeOnCurve: return code_of(e[1]) == kCeCurveApproximationPoint && !ExactApproximation(e[1], object);
    case kCeNgonPoint: return !dynamic_cast<SymGNgon*>(e[0]->other_vertex(object));
    case kCeNgonSide: return true;
    case kCeCurveApproximationPoint: return !ExactApproximation(e[0], object);
    default: return false;
    }
}

} // namespace

bool SymGCirc::sym_match_construction(gcirc* object, construction*& step, bool make) {
    construction* found = nullptr;
    bool matched = false;
    // The qualified name calls the numeric matcher of the base class. A virtual call would land in
    // the override that called this method and recurse without end. This test also precedes those
    // for pinned and temporarily fixed objects in the degree 2 row, so the numeric matcher gets
    // such an object too when its edges wait.
    if (object && AwaitsExactStep(object)) return object->gcirc::match_construction(step, make);
    if (object) {
        switch (object->graph_degree()) {
        case 0:
            if (make) found = new SymNullPointConstruction(m_constructor, object);
            matched = true;
            break;
        case 1: matched = sym_match_circle1(object, found, make); break;
        case 2: matched = sym_match_circle2(object, found, make); break;
        case 3: matched = sym_match_circle3(object, found, make); break;
        // A degree above 3 leaves matched false, and so does a null object, which skips the
        // switch.
        default: break;
        }
    }
    // The rows write into found and not into the caller's step, which therefore changes only on a
    // match with make set. With make clear found is still null, and deleting null does nothing.
    if (matched && make) step = found;
    else delete found;
    return matched;
}

// Rows whose steps belong to curves, conic tangency, n-gons and
// approximations answer no match until those steps exist.
bool SymGCirc::sym_match_circle1(gcirc* object, construction*& step, bool make) {
    edge* e[3];
    first_edges(object, e);
    switch (code_of(e[0])) {
    case kCeDistance:
        if (make) step = new SymConstructCD(m_constructor, object, e[0]);
        return true;
    case kCeRadius:
        if (make) step = new SymConstructCRadius(m_constructor, object, e[0]);
        return true;
    // The type at the other end picks the step: a point there gets the distance step, anything
    // else the step for a point on a curve.
    case kCeOnCurve:
        if (make) {
            if (OtherType(e[0], object) == kTypePoint) step = new SymConstructCD(m_constructor, object, e[0]);
            else step = new SymConstructPOnCurve(m_constructor, object, e[0]);
        }
        return true;
    case kCeAnimation: return MatchAnimation(object, e[0], step, make);
    // Points on conics.
    case kCeEllipseSpecialPoint:
        // The last argument is true only for the kCeEllipseCentre edge of the degree 2 row, which
        // shares this step class.
        if (make) step = new SymConstructCEllipseSpecialPoint(m_constructor, object, e[0], false);
        return true;
    case kCeEllipseTangency:
        if (make) step = new SymConstructCTouchesEllipse(m_constructor, object, e[0]);
        return true;
    // Coming from sym_match_construction, the approximation here has its exact part; the others
    // were sent to the numeric matcher before.
    case kCeCurveApproximationPoint:
        if (make) step = new SymConstructCCurveApproximationPoint(m_constructor, object, e[0]);
        return true;
    default: return false;
    }
}

// The edge is a parameter because its slot differs: it is e[0] at degree 1 and e[1] beside an
// incidence or a curve at degree 2.
bool SymGCirc::MatchAnimation(gcirc* object, edge* animation, construction*& step, bool make) {
    if (object->type() != kTypePoint) return false;
    if (make) step = new SymConstructPAnimation(m_constructor, object, animation);
    return true;
}

bool SymGCirc::sym_match_circle2(gcirc* object, construction*& step, bool make) {
    // Pinned and temporarily fixed objects are answered before the edges are read, so whatever
    // edges they have cannot turn the match down.
    if (object->pinned()) {
        // A pinned point keeps its value and gets no new variables.
        if (make) {
            // The temporary mark outranks the pin: an object with both gets the same step as one
            // that is temporarily fixed alone.
            if (object->temporarily_fixed()) step = new SymNullPointConstruction(m_constructor, object);
            else step = new null_construction(object);
        }
        return true;
    }
    if (object->temporarily_fixed()) {
        if (make) step = new SymNullPointConstruction(m_constructor, object);
        return true;
    }
    edge* e[3];
    first_edges(object, e);
    switch (code_of(e[0])) {
    case kCeImage:
    case kCeVectorDifference: return SymMatchTransformationEdge(m_constructor, object, step, make);
    // A concentric edge counts for two, since it settles both centre coordinates and leaves the
    // radius open. With a distance or a radius beside it the circle belongs to sym_match_circle3,
    // so a second edge means no match here.
    case kCeConcentric:
        if (e[1]) return false;
        if (make) step = new SymConstructCConcentric(m_constructor, object, e[0]);
        return true;
    // A point at a focus of a conic.
    case kCeConicFocus:
        if (e[1]) return false;
        if (make) step = new SymConstructCConicFocus(m_constructor, object, e[0]);
        return true;
    case kCeDistance:
        // Where a conic or a graph meets a circle, or a graph a line.
        if (!e[2] && object->type() == kTypePoint) {
            // Either edge may be the one that takes wants first, so both orders are tried, and the
            // accepted order is passed on to the step. A pair accepted here does not reach the
            // rows below.
            for (int k : {0, 1}) {
                if (!construct_p_on_curve_meeting::takes(e[k], e[1 - k], object)) continue;
                if (make) step = new SymConstructPOnCurveMeeting(m_constructor, object, e[k], e[1 - k]);
                return true;
            }
        }
        if (code_of(e[1]) == kCeDistance) {
            // A refusal ends the match; no later row is tried for two distances.
            if (!object->distances_eliminable(e[0], e[1])) return false;
            if (make) {
                // With the radius fixed, two distances settle the centre, and e[2] goes along to
                // the step. With a free radius one parameter remains, which needs the other step.
                if (RadiusFixed(object)) step = new SymConstructCDD(m_constructor, object, e[0], e[1], e[2]);
                else step = new SymConstructCDDFreeRadius(m_constructor, object, e[0], e[1]);
            }
            return true;
        }
        if (code_of(e[1]) == kCeRadius) {
            if (make) step = new SymConstructCDRadius(m_constructor, object, e[0], e[1]);
            return true;
        }
        // An incidence with one line and an animation along another fails this test, and none of
        // the later tests accepts an animation, so the answer is no match.
        if (code_of(e[1]) == kCeAnimation && IsIncidence(e[0]) && SameOtherEnd(e[0], e[1], object))
            return MatchAnimation(object, e[1], step, make);
        // Points on conics: where a line meets a conic.
        if (code_of(e[1]) == kCeOnCurve && IsIncidence(e[0])) {
            int const line = OtherType(e[0], object), conic = OtherType(e[1], object);
            if (line != kTypeLine && line != kTypeSegment && line != kTypeVector) return false;
            if (conic != kTypeEllipse && conic != kTypeCentralConic) return false;
            // The edges change places here: the step takes the conic's edge first and the line's
            // second.
            if (make) step = new SymConstructCTouchesEllipseOnLine(m_constructor, object, e[1], e[0]);
            return true;
        }
        // The incidence is required for the match but is not passed on; the step gets the
        // approximation edge alone.
        if (code_of(e[1]) == kCeCurveApproximationPoint && IsIncidence(e[0])) {
            if (make) step = new SymConstructCCurveApproximationPoint(m_constructor, object, e[1]);
            return true;
        }
        return false;
    case kCeOnCurve:
        if (code_of(e[1]) == kCeCurveApproximationPoint) {
            if (make) step = new SymConstructCCurveApproximationPoint(m_constructor, object, e[1]);
            return true;
        }
        // Where two curves meet.
        if (!e[2] && construct_p_on_curves_meeting::takes(e[0], e[1], object)) {
            if (make) step = new SymConstructPOnCurvesMeeting(m_constructor, object, e[0], e[1]);
            return true;
        }
        if (code_of(e[1]) == gcurve_slope_point::kCe) {
            auto* slope = As<gcurve_slope_point>(e[1]);
            // The slope must belong to the same curve that the point lies on; a slope point of
            // another curve is no match.
            if (object->type() != kTypePoint || slope->curve() != e[0]->other_vertex(object)) return false;
            if (make) step = new SymConstructPCurveSlope(m_constructor, object, slope);
            return true;
        }
        if (code_of(e[1]) != kCeAnimation || !SameOtherEnd(e[0], e[1], object)) return false;
        return MatchAnimation(object, e[1], step, make);
    // Either edge must stand alone, and the object gets the same null step as a pinned point. A
    // dependency also has a direction: it matches only when the object is its second end.
    case kCeDependency:
    case kCeNgonCenter:
        if (e[1]) return false;
        if (code_of(e[0]) == kCeDependency && e[0]->second() != object) return false;
        if (make) step = new null_construction(object);
        return true;
    case kCeNgonPoint:
        if (e[1]) return false;
        if (make) step = new SymConstructCNgonSpecialPoint(m_constructor, object, e[0], false);
        return true;
    case kCeCoordinates:
        // The edge type is tested besides the code because the cast to gcoordinates below relies
        // on it.
        if (e[1] || e[0]->type() != kTypeCoordinates) return false;
        if (make) step = new SymConstructCCoordinates(m_constructor, object, As<gcoordinates>(e[0]));
        return true;
    // Points on conics.
    case kCeEllipseCentre:
        if (e[1]) return false;
        if (make) step = new SymConstructCEllipseSpecialPoint(m_constructor, object, e[0], true);
        return true;
    // At degree 1 this edge is enough; here a distance must follow it, though the step is still
    // built from the special point's edge alone.
    case kCeEllipseSpecialPoint:
        if (code_of(e[1]) != kCeDistance) return false;
        if (make) step = new SymConstructCEllipseSpecialPoint(m_constructor, object, e[0], false);
        return true;
    default: return false;
    }
}

bool SymGCirc::sym_match_circle3(gcirc* object, construction*& step, bool make) {
    // Such objects are served by the degree 2 row, which has the steps for them.
    if (object->pinned() || object->temporarily_fixed()) return false;
    edge* e[3];
    first_edges(object, e);
    // Three conditions settle x, y and radius together. With the radius already fixed they would
    // be one too many, so every row below except the one for a dependency asks for a free radius.
    bool free_radius = !RadiusFixed(object);
    switch (code_of(e[0])) {
    case kCeConcentric:
        if (!e[1] || !free_radius) return false;
        if (code_of(e[1]) == kCeDistance) {
            // The two edges must lead to different objects. A circle concentric with one about (1,
            // 2) that passes through the point (4, 6) gets radius 5.
            if (e[0]->other_vertex(object) == e[1]->other_vertex(object)) return false;
            if (make) step = new SymConstructCConcentricD(m_constructor, object, e[0], e[1]);
            return true;
        }
        if (code_of(e[1]) == kCeRadius) {
            if (make) step = new SymConstructCConcentricRadius(m_constructor, object, e[0], e[1]);
            return true;
        }
        return false;
    case kCeDistance:
        if (code_of(e[1]) == kCeDependency) {
            auto* proportional = dynamic_cast<gproportionalpoint*>(e[1]->other_vertex(object));
            // The order of the tests matters: proportional is known to be non-null before its type
            // is read, and e[0] to be an incidence before it is cast. The comparison of the type
            // also turns away objects of derived classes that report another type.
            if (e[2] || e[1]->second() != object || !IsIncidence(e[0]) || !proportional ||
                proportional->type() != kTypeProportionalPoint || !proportional->accept_incidence(As<gincidence>(e[0])))
                return false;
            if (make) step = new null_construction(object);
            return true;
        }
        // Comes after the dependency row on purpose of order: that row accepts a fixed radius, the
        // ones from here on do not.
        if (code_of(e[1]) != kCeDistance || !free_radius) return false;
        if (code_of(e[2]) == kCeDistance) {
            if (make) step = new SymConstructCDDD(m_constructor, object, e[0], e[1], e[2]);
            return true;
        }
        // The check on the first two edges applies only beside a radius; three distances have
        // matched before it is reached. A missing e[2] ends here as no match.
        if (code_of(e[2]) != kCeRadius || object->is_incident_and_tangent_to_same_circle(e[0], e[1])) return false;
        if (make) step = new SymConstructCDDRadius(m_constructor, object, e[0], e[1], e[2]);
        return true;
    case kCeDefinition:
        if (e[1] || !free_radius) return false;
        if (make) step = new construct_ob_definition(As<gdefinition>(e[0]), object);
        return true;
    case kCeEquation:
        // The type is compared before the cast, so an equation edge of another type gives no
        // match.
        if (e[1] || !free_radius || e[0]->type() != kTypeCircleEquation) return false;
        if (make) step = new SymConstructCEquation(m_constructor, object, As<gcircle_equation>(e[0]));
        return true;
    default: return false;
    }
}
