// The choice of the step that builds a conic from the edges still attached
// to it, by remaining degree and edge kinds.

#include "geometry/conobj.h"
#include "geometry/conobjConic.h"
#include "geometry/conobjTransform.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcurve.h"
#include "geometry/geometry_type.h"
#include "symgeometry/SymGBasicEllipse.h"
// Free conics.
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymConstructEllipse.h"
// Conics through points, from foci and from an equation.
#include "symgeometry/SymConstructCentralConic.h"
// Images.
#include "geometry/gtransform.h"
#include "symgeometry/SymConstructTransform.h"

namespace {

// The matchers for degrees 1, 3, 4 and 5 give a fixed conic no step; the one for degree 2 gives it
// a null construction.
bool Fixed(gellipse* conic) { return conic->pinned() || conic->temporarily_fixed(); }

// A missing edge has kind -1, so the matchers can compare kinds, or switch on them, without a null
// test first.
int Kind(edge* e) { return e ? e->ce_basic_type() : -1; }

// This is the type the numeric conic has at the moment, whereas NamedParabola goes by how the
// conic was defined. A conic on points alone has no such definition and is no named parabola, even
// if its numbers make it one.
conic_type TypeOf(gellipse* conic) { return conic->ellipse().type; }

bool NamedParabola(gellipse* conic) {
    auto* named = dynamic_cast<gcentral_conic*>(conic);
    return named && named->central_type() == parabola_type;
}

// The conic must be one of the two ends of e; the test only tells which.
gobject* OtherEnd(edge* e, gellipse* conic) { return e->first() == conic ? e->second() : e->first(); }

// The constructor every exact step of the conic receives; null when the conic
// has no symbolic part, which then gets the numeric step alone.
SymGeometryConstructor* ConstructorOf(gellipse* conic) {
    auto* part = dynamic_cast<SymGeomObj*>(conic);
    return part ? part->m_constructor : nullptr;
}

// The first uneliminated edge, past one leading image edge.
edge* FirstEdge(gellipse* conic, edge*& image) {
    // This starts the walk over the conic's edges, and the callers go on with
    // unelim_adjacent_next. Nothing else may walk the same conic in between, or they would pick up
    // the wrong edges.
    image = nullptr;
    edge* e = conic->unelim_adjacent_head();
    // One image edge is passed over, not more: a second one comes back as the result. When the
    // image edge stands alone, image is set and the result is null.
    if (Kind(e) == kCeImage) {
        image = e;
        e = conic->unelim_adjacent_next();
    }
    return e;
}

// The image step of a conic tied to its source by image edges; the exact
// value follows the source's through the transformation.
int MatchImage(gellipse* conic, edge* e, construction*& step, bool make) {
    SymGeometryConstructor* k = ConstructorOf(conic);
    auto* image_edge = dynamic_cast<gimage*>(e);
    auto* t = dynamic_cast<gtransform*>(e->first());
    // The exact step needs the constructor, the partner edge and the transformation; if one is
    // missing, the numeric matcher decides.
    if (!k || !image_edge || !image_edge->partner() || !t)
        return match_point_transformation_edge(conic, e, step, make) ? 1 : 0;
    // The partner edge joins the same transformation to the other conic of the pair, so its far
    // vertex is the conic to take the value from.
    if (make)
        step = new SymConstructTransformationImage(k, t, image_edge->partner()->other_vertex(t), conic,
                                                   image_edge->is_source() ? 1 : 0);
    return 1;
}

} // namespace

// The result is 1 when a step fits and 0 when none does; with make false, step is left alone and
// the call is a mere test. The degree is a sum of edge weights, not a count of edges: a point on
// the curve weighs 1, a focus 2 and an equation 5, so degree 5 can be five points, a point and two
// foci, or one equation.
int SymGBasicEllipse::sym_match_construction(gellipse* conic, construction*& step, bool make) {
    switch (conic->graph_degree()) {
    case 0:
        if (make) {
            auto* part = dynamic_cast<SymGeomObj*>(conic);
            if (part && part->m_constructor) step = new SymNullConicConstruction(part->m_constructor, conic);
            else step = new null_construction(conic);
        }
        return 1;
    case 1: return sym_match_ellipse1(conic, step, make);
    case 2: return sym_match_ellipse2(conic, step, make);
    case 3: return sym_match_ellipse3(conic, step, make);
    case 4: return sym_match_ellipse4(conic, step, make);
    case 5: return sym_match_ellipse5(conic, step, make);
    // A conic has five degrees of freedom, so a higher degree cannot be met by one step.
    default: return 0;
    }
}

int SymGBasicEllipse::sym_match_ellipse1(gellipse* conic, construction*& step, bool make) {
    if (Fixed(conic)) return 0;
    edge* image = nullptr;
    // A leading image edge does not hinder the match, but nothing is taken from it here.
    edge* e1 = FirstEdge(conic, image);
    if (Kind(e1) != kCeOnCurve) return 0;
    if (!make) return 1;
    if (SymGeometryConstructor* k = ConstructorOf(conic))
        step = new SymConstructCentralConicOncurve(k, conic, e1, TypeOf(conic));
    else step = new construct_central_conic_oncurve(conic, e1, TypeOf(conic));
    return 1;
}

int SymGBasicEllipse::sym_match_ellipse2(gellipse* conic, construction*& step, bool make) {
    if (Fixed(conic)) {
        // A fixed conic stays where it is, so its two remaining conditions call for no
        // computation.
        if (make) step = new null_construction(conic);
        return 1;
    }
    edge* image = nullptr;
    edge* e1 = FirstEdge(conic, image);
    // A weight-2 image edge alone: the image of another conic.
    if (!e1) return image ? MatchImage(conic, image, step, make) : 0;
    edge* e2 = conic->unelim_adjacent_next();
    switch (Kind(e1)) {
    case kCeDependency:
        // The dependency edge must be alone and must lead to the conic as its second end; the
        // conic then needs no computation of its own.
        if (e2 || e1->second() != conic) return 0;
        if (make) step = new null_construction(conic);
        return 1;
    // This is reached when a second image edge follows the one that FirstEdge passed over.
    case kCeImage:
        if (e2) return 0;
        return MatchImage(conic, e1, step, make);
    case kCeOnCurve:
        // With no second edge the kind is -1, so a lone point edge ends here as well.
        if (Kind(e2) != kCeOnCurve) return 0;
        if (!make) return 1;
        if (SymGeometryConstructor* k = ConstructorOf(conic))
            step = new SymConstructCentralConicOncurve2(k, conic, e1, e2);
        else step = new construct_central_conic_oncurve2(conic, e1, e2);
        return 1;
    // One focus uses up the whole degree of 2, so e2 is not looked at.
    case kCeConicFocus:
        if (!make) return 1;
        if (SymGeometryConstructor* k = ConstructorOf(conic))
            step = new SymConstructCentralConicFocus(k, conic, e1, TypeOf(conic));
        else step = new construct_central_conic_focus(conic, e1, TypeOf(conic));
        return 1;
    default: return 0;
    }
}

int SymGBasicEllipse::sym_match_ellipse3(gellipse* conic, construction*& step, bool make) {
    if (Fixed(conic)) return 0;
    edge* image = nullptr;
    edge* e1 = FirstEdge(conic, image);
    edge* e2 = e1 ? conic->unelim_adjacent_next() : nullptr;
    // Degree 3 takes at least two edges, a point and a focus, or else three points.
    if (!e2) return 0;
    edge* e3 = conic->unelim_adjacent_next();
    if (e3) {
        if (Kind(e1) != kCeOnCurve || Kind(e2) != kCeOnCurve || Kind(e3) != kCeOnCurve) return 0;
        if (!make) return 1;
        if (SymGeometryConstructor* k = ConstructorOf(conic))
            step = new SymConstructCentralConicOncurve3(k, conic, e1, e2, e3);
        else step = new construct_central_conic_oncurve3(conic, e1, e2, e3);
        return 1;
    }
    // The order counts: the point edge has to come before the focus edge, and the reverse is not
    // matched.
    if (Kind(e1) != kCeOnCurve || Kind(e2) != kCeConicFocus) return 0;
    // A focus does not lie on its own conic, so one point in both roles gives no step.
    if (OtherEnd(e1, conic) == OtherEnd(e2, conic)) return 0;
    if (!make) return 1;
    if (SymGeometryConstructor* k = ConstructorOf(conic))
        step = new SymConstructCentralConicOncurveFocus(k, conic, e1, e2, TypeOf(conic));
    else step = new construct_central_conic_oncurve_focus(conic, e1, e2, TypeOf(conic));
    return 1;
}

int SymGBasicEllipse::sym_match_ellipse4(gellipse* conic, construction*& step, bool make) {
    if (Fixed(conic)) return 0;
    edge* image = nullptr;
    edge* e1 = FirstEdge(conic, image);
    edge* e2 = e1 ? conic->unelim_adjacent_next() : nullptr;
    if (!e2) return 0;
    edge* e3 = conic->unelim_adjacent_next();
    if (e3) {
        edge* e4 = conic->unelim_adjacent_next();
        // Four points make four edges and two foci make two; three edges fit neither case.
        if (!e4) return 0;
        for (edge* e : {e1, e2, e3, e4})
            if (Kind(e) != kCeOnCurve) return 0;
        // The step takes the conic of the pencil through four points nearest the one it had, which
        // is no parabola: a parabola on four points is held and placed by the search.
        if (NamedParabola(conic)) return 0;
        if (!make) return 1;
        if (SymGeometryConstructor* k = ConstructorOf(conic))
            step = new SymConstructCentralConicOncurve4(k, conic, e1, e2, e3, e4);
        else step = new construct_central_conic_oncurve4(conic, e1, e2, e3, e4);
        return 1;
    }
    // Without a third edge the weights leave two foci, 2 + 2 = 4.
    if (Kind(e1) != kCeConicFocus || Kind(e2) != kCeConicFocus) return 0;
    if (!make) return 1;
    if (SymGeometryConstructor* k = ConstructorOf(conic)) {
        auto* built = new SymConstructCentralConicFocusFocus(k, conic, e1, e2, TypeOf(conic));
        // Only a parabola may take its value from the transformed source.
        if (TypeOf(conic) == parabola_type) built->SetImageEdge(image);
        step = built;
    } else {
        step = new construct_central_conic_focus_focus(conic, e1, e2, TypeOf(conic));
    }
    return 1;
}

int SymGBasicEllipse::sym_match_ellipse5(gellipse* conic, construction*& step, bool make) {
    if (Fixed(conic)) return 0;
    edge* image = nullptr;
    edge* e1 = FirstEdge(conic, image);
    if (!e1) return 0;
    edge* e2 = conic->unelim_adjacent_next();
    if (!e2) {
        // The kind alone is not enough, since the step needs the edge as a gellipse_equation.
        auto* equation = dynamic_cast<gellipse_equation*>(e1);
        if (Kind(e1) != kCeEquation || !equation) return 0;
        if (!make) return 1;
        if (SymGeometryConstructor* k = ConstructorOf(conic)) step = new SymConstructConicEquation(k, conic, equation);
        else step = new construct_ellipse_equation(conic, equation);
        return 1;
    }
    edge* e3 = conic->unelim_adjacent_next();
    // Both remaining cases, a point with two foci and five points, begin with a point on the curve
    // and have at least three edges.
    if (Kind(e1) != kCeOnCurve || !e3) return 0;
    if (Kind(e2) == kCeConicFocus && Kind(e3) == kCeConicFocus) {
        if (SymConicType() == 2) return 0;
        gobject* on = OtherEnd(e1, conic);
        // As for degree 3, the point on the curve may not also be one of the foci.
        if (on == OtherEnd(e2, conic) || on == OtherEnd(e3, conic)) return 0;
        if (!make) return 1;
        if (SymGeometryConstructor* k = ConstructorOf(conic)) {
            auto* built = new SymConstructCentralConicOncurveFocusFocus(k, conic, e1, e2, e3, TypeOf(conic));
            // Unlike the step from two foci alone, this one receives the image edge whatever the
            // type of the conic; it is null when there was none.
            built->SetImageEdge(image);
            step = built;
        } else {
            step = new construct_central_conic_oncurve_focus_focus(conic, e1, e2, e3, TypeOf(conic));
        }
        return 1;
    }
    edge* e4 = conic->unelim_adjacent_next();
    // e5 stays null if e4 is missing, so one test covers both.
    edge* e5 = e4 ? conic->unelim_adjacent_next() : nullptr;
    if (!e5) return 0;
    // e1 is left out because its kind was checked before the case of two foci.
    for (edge* e : {e2, e3, e4, e5})
        if (Kind(e) != kCeOnCurve) return 0;
    // Four points already fix a parabola: on five it is held and placed by the search.
    if (NamedParabola(conic)) return 0;
    if (!make) return 1;
    if (SymGeometryConstructor* k = ConstructorOf(conic))
        step = new SymConstructCentralConicOncurve5(k, conic, e1, e2, e3, e4, e5);
    else step = new construct_central_conic_oncurve5(conic, e1, e2, e3, e4, e5);
    return 1;
}
