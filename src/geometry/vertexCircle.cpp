/*
 * Picks construction steps for points and circles from the edges attached to them, and builds,
 * copies, transforms and measures circles and arcs. The gcirc matchers go by graph degree: called
 * with make false they only report whether a step fits, with make true they also create it. A
 * gbasic_circle keeps its own value, while gcircle and garc work theirs out from the points they
 * hold and add incidence and concentric edges once an engine takes them in. garc extends gcircle,
 * whose through point serves as the arc's start, and converts between circle angles and a
 * parameter from 0 to 1.
 */
#include <cmath>

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/conobj.h"
#include "geometry/conobjConic.h"
#include "geometry/conobjCurveMeeting.h"
#include "geometry/conobjEquation.h"
#include "geometry/conobjThreeDistance.h"
#include "geometry/conobjTransform.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gcongruence.h"
#include "geometry/gcurve.h"
#include "geometry/gcurve_approximation.h"
#include "geometry/gcurve_tangent.h"
#include "geometry/gngon.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "numeric/SCFunction.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A missing point reads as the origin, so a circle built from null points still gets a value: both
// missing gives centre (0, 0) and radius 0.
s_point position_of(SCGObject const& p) { return p ? p->as_point() : s_point(SCReal(0), SCReal(0)); }

void set_tentative(SCGObject const& g, bool on) {
    if (g) g->set_state_bit(gobject::kBitTentativelyMarked, on);
}

bool tentative(SCGObject const& g) { return g && g->tentatively_marked(); }

bool is_congruence_vertex(gobject const* g) { return g && g->ce_type() == kCeCongruence; }

// The copy made once per copying pass, remembered by the original.
gobject* add_copy(gobject* original, SCGObject const& copy, gob_list* list) {
    copy->set_state(original->state());
    list->add(copy.get());
    original->set_index_pointer(copy.get());
    return copy.get();
}

// Null comes back both for a missing point and for a copy that is not a point, so callers need a
// single test before they build on the result.
gpoint* copied_point(gpoint* p, gob_list* list) {
    gobject* copy = p ? p->copy_to_list(list) : nullptr;
    return copy && copy->type() == kTypePoint ? As<gpoint>(copy) : nullptr;
}

// Asks the engine for an existing image before a new one is made, so curves that share a point
// also share its image.
gpoint* point_image(constraint_engine* engine, gtransform* t, gpoint* p, TransformedObjectCreationHandler* handler) {
    gobject* image = p ? engine->create_or_get_transformed_object(t, p, handler, true) : nullptr;
    return image && image->type() == kTypePoint ? As<gpoint>(image) : nullptr;
}

} // namespace

// ---- matching ----------------------------------------------------------------------------------------

bool gcirc::match_construction(construction*& step, bool make) {
    // The degree is not the number of edges: a lone concentric edge is matched at degree 2, and a
    // lone definition edge at degree 2 or 3. That is why the matchers below test e[1] and e[2] for
    // null themselves.
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 1: return match_circle1(step, make);
    case 2: return match_circle2(step, make);
    case 3: return match_circle3(step, make);
    default: return false;
    }
}

// One condition leaves freedom over, so the step chosen here has to settle the rest itself. Only
// the first edge is looked at, and step is left untouched when make is false or nothing fits.
bool gcirc::match_circle1(construction*& step, bool make) {
    edge* e[3];
    first_edges(this, e);
    switch (code_of(e[0])) {
    case kCeEllipseSpecialPoint:
        if (make) step = new construct_c_ellipse_special_point(this, e[0], false);
        return true;
    case kCeDistance:
        if (make) step = new construct_c_d(this, e[0]);
        return true;
    case kCeRadius:
        if (make) step = new construct_c_radius(this, e[0]);
        return true;
    case kCeOnCurve:
        if (make) step = new construct_p_on_curve(this, e[0]);
        return true;
    case kCeAnimation:
        // Circles share this matcher with points, but an animation edge can place only a point.
        if (type() != kTypePoint) return false;
        if (make) step = new construct_p_animation(this, e[0]);
        return true;
    case kCeCurveApproximationPoint:
        if (make) step = new construct_c_curve_approximation_point(this, e[0]);
        return true;
    default: return false;
    }
}

bool gcirc::match_circle2(construction*& step, bool make) {
    // This comes before any look at the edges: a pinned or temporarily fixed object keeps its
    // place, so whatever edges it has, it gets a step that constructs nothing.
    if (pinned() || temporarily_fixed()) {
        if (make) step = new null_construction(this);
        return true;
    }
    edge* e[3];
    first_edges(this, e);
    switch (code_of(e[0])) {
    case kCeConcentric:
        if (e[1]) return false;
        if (make) step = new construct_c_concentric(this, e[0]);
        return true;
    case kCeEllipseCentre:
        if (e[1]) return false;
        if (make) step = new construct_c_ellipse_special_point(this, e[0], true);
        return true;
    case kCeEllipseSpecialPoint:
        // The special point edge is not enough at this degree; a distance has to stand beside it,
        // though only the special point edge is handed to the step.
        if (code_of(e[1]) != kCeDistance) return false;
        if (make) step = new construct_c_ellipse_special_point(this, e[0], false);
        return true;
    case kCeDistance:
        // Where a conic or a graph meets a circle, or a graph a line.
        if (!e[2] && type() == kTypePoint) {
            // Either edge may be the one leading to the curve, so both orders are tried: k = 0
            // offers (e[0], e[1]) and k = 1 offers (e[1], e[0]). This must run before the plain
            // two-distance case, which would refuse an ellipse.
            for (int k : {0, 1}) {
                if (!construct_p_on_curve_meeting::takes(e[k], e[1 - k], this)) continue;
                if (make) step = new construct_p_on_curve_meeting(this, e[k], e[1 - k]);
                return true;
            }
        }
        if (code_of(e[1]) == kCeDistance && distances_eliminable(e[0], e[1])) {
            if (make) {
                // With the radius fixed, two distances settle the centre, and a third edge, which
                // may be null, goes along to the step. With a free radius two distances leave one
                // freedom open, which needs a different step.
                if (state_bit(kBitRadiusFixed)) step = new construct_c_d_d(this, e[0], e[1], e[2]);
                else step = new construct_c_d_d_free_radius(this, e[0], e[1]);
            }
            return true;
        }
        if (code_of(e[1]) == kCeRadius) {
            if (make) step = new construct_c_d_radius(this, e[0], e[1]);
            return true;
        }
        return false;
    case kCeDependency:
        // Matches only the vertex at the second end of the dependency, and only if no other edge
        // is left.
        if (e[1] || e[0]->second() != this) return false;
        if (make) step = new null_construction(this);
        return true;
    case kCeOnCurve:
        // The approximation edge already says where on the curve the point lies, so the step is
        // built from e[1] and the on-curve edge in e[0] is not passed.
        if (code_of(e[1]) == kCeCurveApproximationPoint) {
            if (make) step = new construct_c_curve_approximation_point(this, e[1]);
            return true;
        }
        // Where two curves meet.
        if (!e[2] && construct_p_on_curves_meeting::takes(e[0], e[1], this)) {
            if (make) step = new construct_p_on_curves_meeting(this, e[0], e[1]);
            return true;
        }
        // The slope must be measured on the very curve the point lies on; a slope taken on another
        // curve falls through to the animation test.
        if (code_of(e[1]) == gcurve_slope_point::kCe && type() == kTypePoint &&
            As<gcurve_slope_point>(e[1])->curve() == e[0]->other_vertex(this)) {
            if (make) step = new construct_p_curve_slope(this, As<gcurve_slope_point>(e[1]));
            return true;
        }
        if (code_of(e[1]) != kCeAnimation || type() != kTypePoint) return false;
        if (make) step = new construct_p_animation(this, e[1]);
        return true;
    case kCeCoordinates:
        if (e[1] || e[0]->type() != kTypeCoordinates) return false;
        if (make) step = new construct_c_coordinates(this, As<gcoordinates>(e[0]));
        return true;
    // Regular n-gons: the centre is left to the n-gon's step, a vertex point is read from it.
    case kCeNgonCenter:
        if (e[1]) return false;
        if (make) step = new null_construction(this);
        return true;
    case kCeNgonPoint:
        if (e[1]) return false;
        if (make) step = new construct_c_ngon_special_point(this, e[0], false);
        return true;
    case kCeImage:
    case kCeTransformDefinition:
    case kCeVectorDifference:
        if (e[1]) return false;
        return match_point_transformation_edge(this, e[0], step, make);
    case kCeDefinition:
        if (e[1]) return false;
        if (make) step = new construct_ob_definition(As<gdefinition>(e[0]), this);
        return true;
    default: return false;
    }
}

// A circle has three unknowns, two for the centre and one for the radius, and this matcher needs
// all three open. A pinned, temporarily fixed or fixed-radius object is therefore refused instead
// of being given a step.
bool gcirc::match_circle3(construction*& step, bool make) {
    if (pinned() || temporarily_fixed() || state_bit(kBitRadiusFixed)) return false;
    edge* e[3];
    first_edges(this, e);
    // The edges are expected with distances ahead of a radius and a concentric edge ahead of both;
    // a distance in e[0] followed by a radius in e[1] is refused.
    if (code_of(e[0]) == kCeDistance) {
        if (code_of(e[1]) != kCeDistance) return false;
        if (code_of(e[2]) == kCeDistance) {
            if (make) step = new construct_c_d_d_d(this, e[0], e[1], e[2]);
            return true;
        }
        if (code_of(e[2]) != kCeRadius) return false;
        // Passing through a point of a circle's family while touching the same family does not
        // give two independent distances, so a radius added to them is turned down.
        if (is_incident_and_tangent_to_same_circle(e[0], e[1])) return false;
        if (make) step = new construct_c_d_d_radius(this, e[0], e[1], e[2]);
        return true;
    }
    if (code_of(e[0]) == kCeConcentric) {
        if (!e[1]) return false;
        if (code_of(e[1]) == kCeDistance) {
            // The concentric edge and the distance must lead to different vertices, since the
            // object that gives the centre is not also taken as the one that gives the radius.
            if (e[0]->other_vertex(this) == e[1]->other_vertex(this)) return false;
            if (make) step = new construct_c_concentric_d(this, e[0], e[1]);
            return true;
        }
        if (code_of(e[1]) == kCeRadius) {
            if (make) step = new construct_c_concentric_radius(this, e[0], e[1]);
            return true;
        }
    }
    // Definition and equation edges must stand alone, because each of them determines the whole
    // circle by itself.
    if (code_of(e[0]) == kCeDefinition && !e[1]) {
        if (make) step = new construct_ob_definition(As<gdefinition>(e[0]), this);
        return true;
    }
    if (code_of(e[0]) == kCeEquation && !e[1] && e[0]->type() == kTypeCircleEquation) {
        if (make) step = new construct_c_equation(this, As<gcircle_equation>(e[0]));
        return true;
    }
    return false;
}

// Decides whether two distance edges together can place this vertex. The tests run from missing
// ends through ellipses and congruences to the relative position of the two objects, and the first
// that applies settles the answer.
bool gcirc::distances_eliminable(edge* e1, edge* e2) {
    gobject* a = e1->other_vertex(this);
    gobject* b = e2->other_vertex(this);
    if (!a || !b) return false;
    // Two distances place a point from points, lines and circles; a conic is none of them.
    if (dynamic_cast<gellipse*>(a) || dynamic_cast<gellipse*>(b)) return false;
    // The congruence test is not symmetric, as it starts from the partner found in its first
    // argument, so it has to be run both ways.
    if (is_prohibited_congruence(a, b) || is_prohibited_congruence(b, a)) return false;
    // Concentric objects give no ordinary crossing: circles of radius 2 and 3 about one centre
    // never meet. They are accepted only when one edge is an incidence and the other a tangency.
    // Parallel lines are refused on the next line for the same reason.
    if (a->is_constrained_to(b, kTypeConcentric)) return is_incident_and_tangent_to_same_circle(e1, e2);
    return !a->is_parallel_to(b);
}

// True when one edge is an incidence, the other a tangency, in either order, and both lead to the
// same object or to two concentric ones. Two incidences or two tangencies give false.
bool gcirc::is_incident_and_tangent_to_same_circle(edge* e1, edge* e2) {
    edge* incidence = nullptr;
    edge* tangency = nullptr;
    if (e1->type() == kTypeIncidence && e2->type() == kTypeTangency) {
        incidence = e1;
        tangency = e2;
    } else if (e1->type() == kTypeTangency && e2->type() == kTypeIncidence) {
        incidence = e2;
        tangency = e1;
    } else {
        return false;
    }
    gobject* on = incidence->other_vertex(this);
    gobject* touched = tangency->other_vertex(this);
    // An object that does not exist at present cannot support the special case, even if the edges
    // have the right types.
    if (!on || !touched || !on->exists() || !touched->exists()) return false;
    return on == touched || on->is_constrained_to(touched, kTypeConcentric) != nullptr;
}

// Looks up which vertex the congruence a pairs with this one, then refuses b if it is that partner
// while adjacent to a, a circle centred on the partner, or another congruence with the same
// partner. Anything else is allowed.
bool gcirc::is_prohibited_congruence(gobject* a, gobject* b) {
    if (!is_congruence_vertex(a)) return false;
    auto* ca = As<gcongruence>(a);
    // For the shared vertex of a three-point congruence the partner test is skipped and the pair
    // is allowed.
    if (a->type() == kTypeCongruence3 && As<gcongruence3>(a)->shared() == this) return false;
    gobject* partner = ca->partner(this);
    if (a->is_adjacent_to(b) && partner == b) return true;
    if (b->type() == kTypeCircle && As<gcircle>(b)->centre_point() == partner) return true;
    if (!is_congruence_vertex(b)) return false;
    if (b->type() == kTypeCongruence3 && As<gcongruence3>(b)->shared() == this) return false;
    // The null test matters: without it two congruences that both lack a partner for this vertex
    // would compare equal and be refused.
    return partner != nullptr && partner == As<gcongruence>(b)->partner(this);
}

// ---- gbasic_circle -------------------------------------------------------------------------------------

gbasic_circle::gbasic_circle() : gbasic_circle(s_circle(s_point(SCReal(0), SCReal(0)), SCReal(1))) {}

gbasic_circle::gbasic_circle(s_circle const& circle) { value().set_circle(circle); }

// Lets a circle answer as a segment while its state bit is set; type() is not affected by this
// method.
int gbasic_circle::actual_type() const {
    return state_bit(kBitReportedAsSegment) ? int(kTypeSegment) : int(kTypeCircle);
}

bool gbasic_circle::MatchesType(gobject* other) {
    return other && (other->type() == kTypeBasicCircle || other->type() == kTypeCircle);
}

// For centre (1, 2) and radius 3 this gives the box from (-2, -1) to (4, 5). Arcs that use it get
// the box of their full circle.
s_region gbasic_circle::bounding_box() const {
    s_circle c = as_circle();
    return s_region(c.centre.x - c.radius, c.centre.y - c.radius, c.centre.x + c.radius, c.centre.y + c.radius);
}

bool gbasic_circle::has_bounding_box(s_region& box) {
    box = bounding_box();
    return true;
}

bool gbasic_circle::intersects_region(s_region const& region) { return region.intersects(as_circle()); }

// t is an angle in radians: with centre (1, 1) and radius 2, t = 0 gives (3, 1). garc calls this
// with an angle it has already converted.
s_point gbasic_circle::evaluate(SCReal t) {
    s_circle c = as_circle();
    return c.centre + c.radius * s_vector(cos(t), sin(t));
}

gobject* gbasic_circle::copy_to_list(gob_list* list) {
    // The index pointer is tested before the list, so an object already copied in this pass
    // returns the same copy even when no list is given.
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    return add_copy(this, SCGObject(new gbasic_circle(as_circle())), list);
}

// Used when the transform is not a similarity, as a one-way stretch turns a circle into an
// ellipse. The ellipse gets its value and exists bits before the engine receives it, and the image
// is then tied to its source so that it can be updated later.
gobject* gbasic_circle::add_ellipse_image(constraint_engine* engine, gtransform* t,
                                          TransformedObjectCreationHandler* handler) {
    SCGObject image(new gellipse);
    As<gellipse>(image.get())->ellipse() = t->get_transform() * as_circle().as_ellipse();
    image->set_exists_bits(true);
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_transformation_image(t, this, image.get(), 2);
    // The last argument is true for images registered through add_transformation_image and false
    // for those that are rebuilt from the images of their points.
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

gobject* gbasic_circle::add_transformed_object(constraint_engine* engine, gtransform* t,
                                               TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    if (!t->is_similarity()) return add_ellipse_image(engine, t, handler);
    SCGObject image(new gbasic_circle(t->get_transform() * as_circle()));
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_transformation_image(t, this, image.get(), 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

// Recomputes an existing image in place from this circle's current value. With inverse set the
// inverse transform is used: if t doubles lengths, a circle of radius 6 gives an image of radius
// 3.
void gbasic_circle::update_transformed_object(gobject* image, transform const& t, int inverse, int) {
    if (!image) return;
    transform m = inverse ? t.inverse() : t;
    if (image->type() == kTypeEllipse) {
        As<gellipse>(image)->ellipse() = m * as_circle().as_ellipse();
        image->set_exists_bits(true);
        return;
    }
    auto* circle = As<gbasic_geomobj>(image);
    // The old value has to be saved before set_circle overwrites it.
    circle->previous_value() = circle->value();
    circle->value().set_circle(m * as_circle());
    image->set_exists_bits(true);
}

// ---- gcircle -------------------------------------------------------------------------------------------

gcircle::gcircle(gpoint* centre, gpoint* through) : m_centre(centre), m_through(through) {
    previous_value() = value();
    value().set_circle(s_circle(position_of(m_centre), distance(position_of(m_centre), position_of(m_through))));
    set_exists_bits(true);
    set_state_bit(kBitRadiusFixed, false);
}

gpoint* gcircle::centre_point() const { return As<gpoint>(m_centre.get()); }
gpoint* gcircle::through_point() const { return As<gpoint>(m_through.get()); }

// Passes deletion on from the points to the circle: losing either one is enough. True is returned
// only when the mark is newly set, so a further call reports no change.
bool gcircle::perhaps_mark_for_deletion() {
    if (marked_for_deletion() || !(is_marked(m_centre) || is_marked(m_through))) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

// Works the other way, from a doomed circle to its points, which are marked only tentatively
// because other objects may still use them. Returns false once both carry the mark.
bool gcircle::mark_tentative_deletions() {
    if (!marked_for_deletion() || (tentative(m_centre) && tentative(m_through))) return false;
    set_tentative(m_centre, true);
    set_tentative(m_through, true);
    return true;
}

// A circle that survives takes the tentative mark off its points again. It therefore has to run
// after the doomed objects have set their marks, or the marks would come back.
void gcircle::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    set_tentative(m_centre, false);
    set_tentative(m_through, false);
}

// Lets go of the edges made in on_added_to_constraint_engine; the points stay held, as they are
// the circle's definition.
void gcircle::clean_for_deletion() {
    m_incidence.reset();
    m_concentric.reset();
}

void gcircle::unmark_used_constraints() {
    set_tentative(m_incidence, false);
    set_tentative(m_concentric, false);
}

// The edges are made here and not in the constructor, so a circle that never joins an engine has
// none. With a null engine they are still created and held, but not added anywhere.
void gcircle::on_added_to_constraint_engine(constraint_engine* engine) {
    m_incidence = make_incidence(through_point());
    m_concentric = SCGObject(new gconcentric(centre_point(), this));
    if (!engine) return;
    engine->add_no_display(m_incidence.get(), true, true);
    engine->add_no_display(m_concentric.get(), true, true);
}

void gcircle::set_implied_selections() {
    if (!selected()) return;
    if (m_centre) m_centre->set_state_bit(kBitSelectedInConsequence, true);
    if (m_through) m_through->set_state_bit(kBitSelectedInConsequence, true);
}

// The null test keeps a null argument from matching a missing through point. The centre does not
// count, since it is not on the circle.
bool gcircle::requires_incidence_with(gpoint* p) { return p && p == through_point(); }

// Undoes what a copying pass leaves behind. The points must be cleared too, because copy_to_list
// copies them first and would otherwise hand back the copies of the earlier pass.
void gcircle::clear_index_pointers() {
    gobject::clear_index_pointers();
    if (m_centre) m_centre->clear_index_pointers();
    if (m_through) m_through->clear_index_pointers();
}

// Moves p along its ray from the centre until it lies on the circle, and reports the angle in t.
// For centre (0, 0), radius 2 and p = (0, -5) the direction is (0, -1) and the result (0, -2).
s_point gcircle::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    result = numeric_found;
    s_point c = position_of(m_centre);
    s_vector u = p - c;
    u.normalise();
    t = ::angle(u);
    // Brings the angle into 0 to 2 pi, which garc::adjust_t_to_arc relies on: -1.571 becomes
    // 4.712.
    if (t < SCReal(0)) t = t + SCReal(kTwoPi);
    if (t > SCReal(kTwoPi)) t = t - SCReal(kTwoPi);
    return c + radius() * u;
}

SCGObject gcircle::create_same_type(gpoint* centre, gpoint* through) { return SCGObject(new gcircle(centre, through)); }

gobject* gcircle::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    // The points are copied before the circle because the new circle is built from the copies and
    // must not refer to the originals.
    gpoint* centre = copied_point(centre_point(), list);
    gpoint* through = copied_point(through_point(), list);
    if (!centre || !through) return nullptr;
    return add_copy(this, create_same_type(centre, through), list);
}

gobject* gcircle::add_transformed_object(constraint_engine* engine, gtransform* t,
                                         TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    gpoint* centre = point_image(engine, t, centre_point(), handler);
    gpoint* through = point_image(engine, t, through_point(), handler);
    // The point images above are requested before this test, so even when the result is an ellipse
    // the images of the centre and through point are created.
    if (!t->is_similarity()) return add_ellipse_image(engine, t, handler);
    if (!centre || !through) return nullptr;
    SCGObject image = create_same_type(centre, through);
    image->copy_properties(this);
    // No transformation image is registered for the circle itself: its centre and through point
    // are images already, and the new circle takes its value from them.
    engine->add(image.get(), true);
    if (handler) handler->Notify(SCGObject(this), image, false);
    return image.get();
}

SCGObject gcircle::make_incidence(gpoint* point) { return SCGObject(new gincidence(point, this)); }

// Changes only which edge the circle holds; the engine is not told, so adding or removing edges
// there is left to the caller.
void gcircle::replace_incidence(gincidence* e) { m_incidence = SCGObject(e); }

void gcircle::refresh_center_and_radius() {
    previous_value() = value();
    value().set_center(position_of(m_centre));
    set_exists_bits(true);
    previous_value() = value();
    // Slot 3 takes the radius, measured afresh from where the two points are now.
    value().set_slot(3, distance(position_of(m_through), position_of(m_centre)));
}

// ---- garc ------------------------------------------------------------------------------------------------

garc::garc(gpoint* start, gpoint* end, gpoint* centre) : gcircle(centre, start), m_end(end) {}

gpoint* garc::end_point() const { return As<gpoint>(m_end.get()); }

bool garc::match_arc4(construction*& step, bool make) {
    if (pinned() || temporarily_fixed() || state_bit(kBitRadiusFixed)) return false;
    edge* e[3];
    first_edges(this, e);
    // The match depends on this exact order of edges: concentric first, then two distances.
    if (code_of(e[0]) != kCeConcentric || code_of(e[1]) != kCeDistance || code_of(e[2]) != kCeDistance) return false;
    gobject* centre = e[0]->other_vertex(this);
    gobject* b = e[1]->other_vertex(this);
    gobject* c = e[2]->other_vertex(this);
    if (b == centre || c == centre) return false;
    edge* distance = nullptr;
    if (b && (b == through_point() || b == end_point())) distance = e[2];
    else if (end_point() || c == through_point()) distance = e[1];
    if (!distance) return false;
    if (make) step = new construct_c_concentric_d(this, e[0], distance);
    return true;
}

gobject* garc::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    gpoint* start = copied_point(through_point(), list);
    gpoint* end = copied_point(end_point(), list);
    gpoint* centre = copied_point(centre_point(), list);
    if (!start || !end || !centre) return nullptr;
    return add_copy(this, SCGObject(new garc(start, end, centre)), list);
}

gobject* garc::add_transformed_object(constraint_engine* engine, gtransform* t,
                                      TransformedObjectCreationHandler* handler) {
    // Unlike a full circle, an arc has no ellipse to fall back on, so a transform that is not a
    // similarity gives no image.
    if (!engine || !t || !t->is_similarity()) return nullptr;
    gpoint* start = point_image(engine, t, through_point(), handler);
    gpoint* end = point_image(engine, t, end_point(), handler);
    gpoint* centre = point_image(engine, t, centre_point(), handler);
    if (!start || !end || !centre) return nullptr;
    // An arc runs anticlockwise from start to end, and a reflection reverses that sense. Without
    // the swap the image would cover the rest of the circle: a quarter arc would come out as three
    // quarters.
    if (t->get_transform().determinant() <= SCReal(0)) std::swap(start, end);
    SCGObject image(new garc(start, end, centre));
    image->copy_properties(this);
    engine->add(image.get(), true);
    // Must follow engine->add. The image's centre and start already fix its circle, and a
    // similarity carries the end onto that circle, so the extra incidence would state something
    // that already holds.
    As<garc>(image.get())->drop_end_incidence(engine);
    if (handler) handler->Notify(SCGObject(this), image, false);
    return image.get();
}

void garc::drop_end_incidence(constraint_engine* engine) {
    if (!m_end_incidence) return;
    if (engine) engine->totally_delete_object_only(m_end_incidence.get());
    m_end_incidence.reset();
}

// The state bit alone is not enough: an arc vanishes as soon as its start or its end does.
bool garc::exists() const {
    return state_bit(kBitExists) && through_point() && through_point()->exists() && m_end && m_end->exists();
}

bool garc::perhaps_mark_for_deletion() {
    if (gcircle::perhaps_mark_for_deletion()) return true;
    if (marked_for_deletion() || !(is_marked(m_end) || (through_point() && through_point()->marked_for_deletion())))
        return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

bool garc::mark_tentative_deletions() {
    // The base call must run first and whatever the state of the end point, because it marks the
    // centre and start. The result is true if either part changed something.
    bool circle = gcircle::mark_tentative_deletions();
    if (!marked_for_deletion() || tentative(m_end)) return circle;
    set_tentative(m_end, true);
    return true;
}

void garc::unmark_used_tentative_deletions() {
    gcircle::unmark_used_tentative_deletions();
    if (!marked_for_deletion()) set_tentative(m_end, false);
}

void garc::clean_for_deletion() {
    gcircle::clean_for_deletion();
    m_end_incidence.reset();
}

void garc::unmark_used_constraints() {
    gcircle::unmark_used_constraints();
    set_tentative(m_end_incidence, false);
}

// The base class adds the start incidence and the concentric edge; the arc adds one more incidence
// for its end, which drop_end_incidence can take out again.
void garc::on_added_to_constraint_engine(constraint_engine* engine) {
    gcircle::on_added_to_constraint_engine(engine);
    m_end_incidence = make_incidence(end_point());
    if (engine) engine->add_no_display(m_end_incidence.get(), true, true);
}

void garc::set_implied_selections() {
    gcircle::set_implied_selections();
    if (!selected()) return;
    if (m_end) m_end->set_state_bit(kBitSelectedInConsequence, true);
}

bool garc::requires_incidence_with(gpoint* p) { return p && (p == through_point() || p == end_point()); }

void garc::clear_index_pointers() {
    gcircle::clear_index_pointers();
    if (m_end) m_end->clear_index_pointers();
}

// Gives the directions of start and end as seen from the centre, with a0 never above a1. A start
// at 3.0 and an end at -3.0 become a0 = -3.283 and a1 = -3.0, a short arc of 0.283 across the
// direction where angles wrap.
void garc::end_point_angles(SCReal& a0, SCReal& a1) const {
    s_point c = centre_point() ? centre_point()->as_point() : as_point();
    a0 = ::angle(position_of(SCGObject(through_point())) - c);
    a1 = ::angle(position_of(m_end) - c);
    if (a0 > a1) a0 = a0 - SCReal(kTwoPi);
}

SCReal garc::angle() const {
    SCReal a0, a1;
    end_point_angles(a0, a1);
    return a1 - a0;
}

// The circle's angle a0 + t * (a1 - a0), in radians like evaluate and the projection.
SCReal garc::adjust_t_to_circle(SCReal t) const {
    SCReal a0, a1;
    end_point_angles(a0, a1);
    return a0 + t * (a1 - a0);
}

SCReal garc::adjust_t_to_arc(SCReal u) const {
    SCReal a0, a1;
    end_point_angles(a0, a1);
    // A direction past the arc's end that wraps back in front of a negative start.
    if (a0 < SCReal(0) && u > SCReal(kTwoPi) + a0) u = u - SCReal(kTwoPi);
    SCReal span = a1 - a0;
    // An arc with almost no span has no usable parameter; returning 0 avoids dividing by a value
    // near zero.
    if (fabs(span) < SCReal(1e-8)) return SCReal(0);
    return (u - a0) * span.inverse();
}

s_point garc::evaluate(SCReal t) { return gbasic_circle::evaluate(adjust_t_to_circle(t)); }

// The returned point lies on the full circle and may be off the arc; a t below 0 or above 1 tells
// the caller so.
s_point garc::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    s_point q = gcircle::project_point_on_curve(p, t, result);
    t = adjust_t_to_arc(t);
    return q;
}

bool garc::intersects_region(s_region const& region) {
    // The cheap tests come first: an arc that is hidden or missing, or whose full circle misses
    // the box, needs no angles.
    if (!exists() || !state_bit(kBitVisible) || !region.intersects(as_circle())) return false;
    s_point centre((region.xmin + region.xmax) * SCReal(0.5), (region.ymin + region.ymax) * SCReal(0.5));
    SCReal t;
    numeric_result result;
    project_point_on_curve(centre, t, result);
    // t belongs to the direction of the box's centre, and both ends are excluded, so a box centred
    // exactly on the start's direction does not count.
    return t > SCReal(0) && t < SCReal(1);
}
