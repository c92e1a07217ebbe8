/*
 * Chooses construction steps for lines from their remaining edges, and evaluates, projects, copies
 * and transforms lines and segments. A gline holds a unit normal n and a constant c, with points
 * satisfying n * p + c = 0; its parameter is a signed length along the direction (n.y, -n.x). A
 * gsegment derives that equation from its two points, and its parameter runs from 0 at the first
 * to 1 at the second. Copies and images of segments are built from copies and images of their
 * points, while a plain line is copied or transformed by its equation.
 */
#include "base/Downcast.h"
#include "geometry/SegmentEnds.h"
#include "geometry/conengn.h"
#include "geometry/conobjLine.h"
#include "geometry/conobjTransform.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/gtransform.h"
#include "geometry/vertex.h"
#include "numeric/SCFunction.h"

namespace {

s_point position_of(SCGObject const& p) { return p ? p->as_point() : s_point(SCReal(0), SCReal(0)); }

void set_tentative(SCGObject const& g, bool on) {
    if (g) g->set_state_bit(gobject::kBitTentativelyMarked, on);
}

// The first two uneliminated adjacent edges, in adjacency order.
void first_two_edges(gobject* v, edge*& e1, edge*& e2) {
    e1 = e2 = nullptr;
    gob_list* adjacent = v->adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    if (gobject* g = it.unelim_next()) e1 = As<edge>(g);
    if (gobject* g = it.unelim_next()) e2 = As<edge>(g);
}

bool visible_and_existing(gobject const* g) { return g->exists() && g->state_bit(gobject::kBitVisible); }

} // namespace

// ---- gline --------------------------------------------------------------------------------------

gline::gline() { value().set_line(s_line(SCReal(0), SCReal(1), SCReal(0))); }

gline::gline(s_line const& line) {
    s_line unit = line;
    // evaluate and the projection take -c * normal as a point of the line, which holds only for a
    // unit normal. For 2y - 6 = 0 it would give (0, 12) in place of (0, 3).
    unit.normalise();
    value().set_line(unit);
}

// Starts at the foot of the perpendicular from the origin and walks t along the line. For y = 3,
// with normal (0, 1) and c = -3, t = 2 gives (2, 3).
s_point gline::evaluate(SCReal t) {
    s_line l = as_line();
    s_vector foot = -l.c * l.normal;
    return foot + t * s_vector(l.normal.y, -l.normal.x);
}

// An endless line has no natural middle, so the seed is the point of the line nearest to the
// reference, or to a default point while none has been set.
s_point gline::seed_point() const {
    static s_point const origin;
    return projectpointonline(m_reference ? *m_reference : origin, as_line());
}

void gline::set_seed_reference(s_point p) {
    // Later calls overwrite the point in place; only the first one allocates it.
    if (m_reference) *m_reference = p;
    else m_reference = std::make_unique<s_point>(p);
}

// Turns the normal the same way as evaluate and project_point_on_curve do. The three must agree,
// or increasing t would run against the reported direction.
s_vector gline::vector_along_line() const {
    s_line l = as_line();
    s_vector v(l.normal.y, -l.normal.x);
    v.normalise();
    return v;
}

SCGObject gline::create_same_type() { return SCGObject(new gline(as_line())); }

gobject* gline::copy_to_list(gob_list* list) {
    // A line already copied in this pass returns its earlier copy, so objects sharing the line
    // keep sharing it.
    if (index_pointer()) return index_pointer();
    if (!list) return nullptr;
    SCGObject copy = create_same_type();
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

// A line has two freedoms, and the degree says how many of them the remaining edges use up. With
// make false, step stays as it was and only the answer counts.
bool gline::match_construction(construction*& step, bool make) {
    edge* e1 = nullptr;
    edge* e2 = nullptr;
    first_two_edges(this, e1, e2);
    switch (graph_degree()) {
    case 0:
        if (make) step = new null_construction(this);
        return true;
    case 1:
        switch (code_of(e1)) {
        case kCeDistance:
            if (make) step = new construct_l_d(this, e1);
            return true;
        case kCeAngle:
            if (make) step = new construct_l_a(this, As<gangle>(e1));
            return true;
        case kCeDirection:
            if (make) step = new construct_l_dir(this, As<gdirection>(e1));
            return true;
        default: return false;
        }
    case 2:
        // A line held in place needs no construction at this degree, so this test comes before the
        // edges are examined.
        if (pinned() || temporarily_fixed()) {
            if (make) step = new null_construction(this);
            return true;
        }
        switch (code_of(e1)) {
        case kCeDistance:
            // A distance of weight 2 uses up both freedoms on its own, so the line is settled
            // without looking at e2.
            if (e1->dof_weight() == 2) {
                if (make) step = new construct_l_parallel_d(this, e1);
                return true;
            }
            // The distance has to be e1 and its companion e2; an angle or direction in e1 at this
            // degree is not matched. The steps still take the angle or direction first, as it sets
            // how the line is turned before the distance shifts it.
            switch (code_of(e2)) {
            case kCeAngle:
                if (make) step = new construct_l_a_d(this, As<gangle>(e2), e1);
                return true;
            case kCeDirection:
                if (make) step = new construct_l_dir_d(this, As<gdirection>(e2), e1);
                return true;
            case kCeDistance:
                if (make) step = new construct_l_d_d(this, e1, e2);
                return true;
            default: return false;
            }
        case kCeDependency:
            // Only the line at the second end of a lone dependency matches.
            if (e2 || e1->second() != this) return false;
            if (make) step = new null_construction(this);
            return true;
        case kCeImage:
            if (e2) return false;
            return match_point_transformation_edge(this, e1, step, make);
        case kCeDefinition:
            if (e2) return false;
            if (make) step = new construct_ob_definition(As<gdefinition>(e1), this);
            return true;
        case kCeEquation:
            if (e2 || e1->type() != kTypeLineEquation) return false;
            if (make) step = new construct_l_equation(this, As<gline_equation>(e1));
            return true;
        default: return false;
        }
    default: return false;
    }
}

// No similarity test is needed as for circles, since the image is made as a line whatever the
// transform. The source is tied to it through add_transformation_image, because a plain line has
// no end points to carry the link.
gobject* gline::add_transformed_object(constraint_engine* engine, gtransform* t,
                                       TransformedObjectCreationHandler* handler) {
    if (!engine || !t) return nullptr;
    SCGObject image(new gline(t->get_transform() * as_line()));
    image->copy_properties(this);
    engine->add(image.get(), true);
    engine->add_transformation_image(t, this, image.get(), 2);
    if (handler) handler->Notify(SCGObject(this), image, true);
    return image.get();
}

bool gline::intersects_region(s_region const& region) {
    return visible_and_existing(this) && region.intersects(as_line());
}

// Selects the points tied to the line by incidence edges, however many there are; gsegment marks
// just its two ends.
void gline::set_implied_selections() {
    if (!selected()) return;
    gob_list* adjacent = adjacent_list();
    if (!adjacent) return;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == kTypeIncidence && As<edge>(g)->first())
            As<edge>(g)->first()->set_state_bit(kBitSelectedInConsequence, true);
}

// t is the position of p along the unit direction, so evaluate(t) gives back the returned point.
// For y = 3 and p = (2, 7), t is 2 and the result (2, 3).
s_point gline::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    result = numeric_found;
    s_line l = as_line();
    s_vector d(l.normal.y, -l.normal.x);
    d.normalise();
    t = p * d;
    return -l.c * l.normal + t * d;
}

bool gline::is_rigidly_attached(gobject* other) { return other == this || (other && is_incident_to(other)); }

bool gline::is_axis() {
    gob_list* adjacent = adjacent_list();
    if (!adjacent) return false;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next())
        if (g->type() == kTypeLineEquation && As<gline_equation>(g)->IsAxis()) return true;
    return false;
}

// Goes through the points incident to this line and returns the first that also lies on the other;
// null if there is none, or if the other line is null.
gpoint* gline::shares_point(gline* other) {
    gob_list* adjacent = adjacent_list();
    if (!adjacent || !other) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence) continue;
        gobject* end = As<edge>(g)->first();
        if (end && end->type() == kTypePoint && As<gpoint>(end)->on_line(other)) return As<gpoint>(end);
    }
    return nullptr;
}

// ---- gsegment -------------------------------------------------------------------------------------

gsegment::gsegment(gpoint* p1, gpoint* p2) : m_point1(p1), m_point2(p2) { refresh_line_equation(); }

gpoint* gsegment::point1() const { return As<gpoint>(m_point1.get()); }
gpoint* gsegment::point2() const { return As<gpoint>(m_point2.get()); }

void gsegment::refresh_line_equation() {
    s_line line = line_tp_tp(position_of(m_point1), position_of(m_point2), s_line());
    // The old equation is kept in previous_value, so it must be saved before set_line replaces it.
    previous_value() = value();
    value().set_line(line);
    set_exists_bits(true);
}

bool gsegment::exists() const { return state_bit(kBitExists) && m_point2 && m_point2->exists(); }

// One marked end is enough to doom the segment. Returns true only when the mark is newly set.
bool gsegment::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    bool end_marked = (m_point1 && m_point1->marked_for_deletion()) || (m_point2 && m_point2->marked_for_deletion());
    if (!end_marked) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

// A doomed segment offers its ends for deletion too, but only tentatively, since another object
// may need them; unmark_used_tentative_deletions of a surviving segment takes the mark back.
bool gsegment::mark_tentative_deletions() {
    if (!marked_for_deletion()) return false;
    bool both = m_point1 && m_point1->tentatively_marked() && m_point2 && m_point2->tentatively_marked();
    if (both) return false;
    set_tentative(m_point1, true);
    set_tentative(m_point2, true);
    return true;
}

void gsegment::unmark_used_tentative_deletions() {
    if (marked_for_deletion()) return;
    set_tentative(m_point1, false);
    set_tentative(m_point2, false);
}

void gsegment::clean_for_deletion() {
    m_incidence1.reset();
    m_incidence2.reset();
}

void gsegment::unmark_used_constraints() {
    set_tentative(m_incidence1, false);
    set_tentative(m_incidence2, false);
}

// Ties both ends to the segment with incidence edges, held here so that clean_for_deletion can let
// go of them later. Without an engine they are made but not added.
void gsegment::on_added_to_constraint_engine(constraint_engine* engine) {
    m_incidence1 = make_incidence(point1());
    m_incidence2 = make_incidence(point2());
    if (!engine) return;
    engine->add_no_display(m_incidence1.get(), true, true);
    engine->add_no_display(m_incidence2.get(), true, true);
}

SCGObject gsegment::make_incidence(gpoint* point) { return SCGObject(new gincidence(point, this)); }

// The ends define the segment, so they cannot also be points that are moved along it.
bool gsegment::can_add_animation(gpoint* p) { return p != point1() && p != point2(); }

s_vector gsegment::as_vector() const { return position_of(m_point2) - position_of(m_point1); }

bool gsegment::has_bounding_box(s_region& box) {
    box = s_region(position_of(m_point1), position_of(m_point2));
    return true;
}

void gsegment::set_implied_selections() {
    if (!selected()) return;
    if (m_point1) m_point1->set_state_bit(kBitSelectedInConsequence, true);
    if (m_point2) m_point2->set_state_bit(kBitSelectedInConsequence, true);
}

bool gsegment::requires_incidence_with(gpoint* p) { return p && (p == point1() || p == point2()); }

// The ends are cleared as well, because copying the segment sets their index pointers and a stale
// one would be returned in the next pass.
void gsegment::clear_index_pointers() {
    gobject::clear_index_pointers();
    if (m_point1) m_point1->clear_index_pointers();
    if (m_point2) m_point2->clear_index_pointers();
}

// Blends the ends, so t is a fraction and not a length as in gline: from (0, 0) to (4, 2), t =
// 0.25 gives (1, 0.5).
s_point gsegment::evaluate(SCReal t) { return (SCReal(1) - t) * position_of(m_point1) + t * position_of(m_point2); }

s_point gsegment::seed_point() const { return (position_of(m_point1) + position_of(m_point2)) * SCReal(0.5); }

// Only returns the line and stores nothing. It hands in the current line as third argument, where
// refresh_line_equation passes a default one.
s_line gsegment::recomputed_line() const { return line_tp_tp(position_of(m_point1), position_of(m_point2), as_line()); }

// Not normalised, unlike the gline version: its length is that of the segment.
s_vector gsegment::vector_along_line() const { return position_of(m_point2) - position_of(m_point1); }

// Compares the ends by identity, not by position, so two separate points at the same place are not
// shared. If both ends are common, point1 is returned.
gpoint* gsegment::shared_point(gsegment* other) {
    if (!other) return nullptr;
    if (point1() == other->point1()) return point1();
    if (point1() == other->point2()) return point1();
    if (point2() == other->point2()) return point2();
    if (other->point1() == point2()) return point2();
    return nullptr;
}

// Orders the ends by name instead of by storage: with point1 named B and point2 named A, A comes
// first. Equal names keep point1, and types other than a segment, such as a vector, keep their
// stored order because their direction matters.
gpoint* segment_named_first(gsegment const* segment) {
    gpoint* a = segment ? segment->point1() : nullptr;
    gpoint* b = segment ? segment->point2() : nullptr;
    if (!a || !b || segment->type() != kTypeSegment) return a;
    std::wstring const first = a->get_name().AsString(), second = b->get_name().AsString();
    return second < first ? b : a;
}

bool has_two_ends(gobject const* g) { return g && (g->type() == kTypeSegment || g->type() == kTypeVector); }

// Gives whichever end segment_named_first did not pick, so the two calls together always cover
// both ends.
gpoint* segment_named_second(gsegment const* segment) {
    if (!segment) return nullptr;
    return segment_named_first(segment) == segment->point1() ? segment->point2() : segment->point1();
}

void gsegment::reverse_direction() {
    std::swap(m_point1, m_point2);
    // The incidences are swapped along with the points so that m_incidence1 still belongs to
    // m_point1.
    std::swap(m_incidence1, m_incidence2);
}

SCGObject gsegment::create_same_type(gpoint* p1, gpoint* p2) { return SCGObject(new gsegment(p1, p2)); }

gobject* gsegment::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    if (!list || !point1() || !point2()) return nullptr;
    gobject* c1 = point1()->copy_to_list(list);
    gobject* c2 = point2()->copy_to_list(list);
    // Without copies of both ends there is nothing to build from, and the index pointer stays
    // unset.
    if (!c1 || !c2) return nullptr;
    SCGObject copy = create_same_type(As<gpoint>(c1), As<gpoint>(c2));
    copy->set_state(state());
    list->add(copy.get());
    set_index_pointer(copy.get());
    return copy.get();
}

gobject* gsegment::add_transformed_object(constraint_engine* engine, gtransform* t,
                                          TransformedObjectCreationHandler* handler) {
    if (!engine || !t || !point1() || !point2()) return nullptr;
    gobject* i1 = engine->create_or_get_transformed_object(t, point1(), handler, true);
    gobject* i2 = engine->create_or_get_transformed_object(t, point2(), handler, true);
    // Both images must be points before the cast; if either is missing or of another type, no
    // segment is made.
    if (!i1 || !i2 || i1->type() != kTypePoint || i2->type() != kTypePoint) return nullptr;
    SCGObject image = create_same_type(As<gpoint>(i1), As<gpoint>(i2));
    image->copy_properties(this);
    if (type() == kTypeVector) image->name(get_name().CreateTransformedName());
    engine->add(image.get(), true);
    // The last argument is false because the segment was not registered as an image itself; it
    // follows the images of its ends.
    if (handler) handler->Notify(SCGObject(this), image, false);
    return image.get();
}

// Tests the stretch between the ends, so a box crossed only by the line's extension is not hit.
bool gsegment::intersects_region(s_region const& region) {
    return visible_and_existing(this) && region.intersects(position_of(m_point1), position_of(m_point2));
}

s_point gsegment::project_point_on_curve(s_point p, SCReal& t, numeric_result& result) {
    result = numeric_found;
    s_point q = projectpointonline(p, as_line());
    s_point p1 = position_of(m_point1);
    s_vector d = position_of(m_point2) - p1;
    SCReal length2 = d * d;
    // The point is projected onto the whole line, so t may leave 0 to 1: with ends (0, 0) and (4,
    // 0), p = (6, 3) gives q = (6, 0) and t = 24 / 16 = 1.5. A squared length below 1e-8, a length
    // under 0.0001, gives 0 to avoid the division.
    t = length2 < SCReal(1e-8) ? SCReal(0) : ((q - p1) * d) / length2;
    return q;
}
