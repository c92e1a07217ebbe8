/*
 * Keeps two points with their perpendicular bisector, or two lines with one of their angle
 * bisectors, as a relation from which one of the three objects can be computed out of the other
 * two. Joining an engine makes the line if none was given, then ties each object to the relation
 * by a dependency edge. Once one of those edges is eliminated, match_construction hands out the
 * step for its object: a bisector step for the line, a reflection in the line for an input. Steps
 * hold the objects themselves and overwrite the output's value at each run. For angle bisectors
 * two signs choose between the two candidate lines.
 */
#include "geometry/gbisector.h"

#include "base/Downcast.h"
#include "geometry/conengn.h"
#include "geometry/edge.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"

namespace {

// An arm no longer than this has its end on the vertex and so gives no direction.
constexpr double kZero = 1e-12;
// Below this sine between their normals two lines are parallel, as their meeting takes them.
constexpr double kParallel = 1e-6;

// An input is tied as the dependent end just as the bisector is, because which of the three gets
// computed is settled later, by the edge that is eliminated. With a null engine the edge is made
// but not registered.
SCGObject join(constraint_engine* engine, gobject* relation, gobject* object) {
    SCGObject e(new gdependency(relation, object));
    if (engine) engine->add_no_display(e.get(), true, true);
    return e;
}

// An empty handle counts as not eliminated, so this can be asked before the edges are made or
// after they are dropped.
bool dependency_eliminated(SCGObject const& e) { return e && e->eliminated(); }

// The output and the joining of the three dependency edges, shared by both vertices.
void add_line_and_dependencies(constraint_engine* engine, gobject* relation, SCGObject& line, s_line const& value,
                               SCGObject const& first, SCGObject const& second, SCGObject& first_dependency,
                               SCGObject& second_dependency, SCGObject& line_dependency) {
    // The handle is the relation's own member, so a new line is stored there, and it must exist
    // before the third join takes its pointer. A line that was given is not added to the engine
    // here.
    if (!line) {
        line = SCGObject(new gline(value));
        if (engine) engine->add(line.get(), true);
    }
    first_dependency = join(engine, relation, first.get());
    second_dependency = join(engine, relation, second.get());
    line_dependency = join(engine, relation, line.get());
}

// Copies the three objects; false when any of them cannot be copied.
bool copy_three(gob_list* list, SCGObject const& a, SCGObject const& b, SCGObject const& c, gobject* out[3]) {
    // A relation whose bisector has not been made yet stops here, before anything is copied.
    if (!a || !b || !c) return false;
    out[0] = a->copy_to_list(list);
    out[1] = b->copy_to_list(list);
    out[2] = c->copy_to_list(list);
    return out[0] && out[1] && out[2];
}

gobject* finish_copy(gobject* original, SCGObject const& copy, gob_list* list) {
    copy->set_state(original->state());
    list->add(copy.get());
    // The copy_to_list methods test this pointer first, so asking again for the same original
    // yields this copy and not a second one.
    original->set_index_pointer(copy.get());
    return copy.get();
}

} // namespace

// ---- gperpendicular_bisector ----------------------------------------------------------------------

gperpendicular_bisector::gperpendicular_bisector(gpoint* p1, gpoint* p2, gline* line)
    : m_first(p1), m_second(p2), m_bisector(line) {}

gpoint* gperpendicular_bisector::first_point() const { return As<gpoint>(m_first.get()); }
gpoint* gperpendicular_bisector::second_point() const { return As<gpoint>(m_second.get()); }
gline* gperpendicular_bisector::bisector() const { return As<gline>(m_bisector.get()); }

// One marked object is enough, since the relation needs all three. True is returned just by the
// call that sets the mark; a repeated call gives false.
bool gperpendicular_bisector::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    if (!is_marked(m_first) && !is_marked(m_second) && !is_marked(m_bisector)) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void gperpendicular_bisector::perhaps_select() {
    if (chosen(m_first.get()) && chosen(m_second.get()) && chosen(m_bisector.get()))
        set_state_bit(kBitSelectedInConsequence, true);
}

// Releases the edges but keeps the handles to the two points and the line.
void gperpendicular_bisector::clean_for_deletion() {
    m_first_dependency.reset();
    m_second_dependency.reset();
    m_bisector_dependency.reset();
}

// The copy starts without dependency edges; it gets its own when it joins an engine.
gobject* gperpendicular_bisector::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    gobject* c[3];
    if (!list || !copy_three(list, m_first, m_second, m_bisector, c)) return nullptr;
    SCGObject copy(new gperpendicular_bisector(As<gpoint>(c[0]), As<gpoint>(c[1]), As<gline>(c[2])));
    return finish_copy(this, copy, list);
}

void gperpendicular_bisector::on_added_to_constraint_engine(constraint_engine* engine) {
    s_line value;
    // No line exists yet to take an orientation from, so the fixed line (1, 0, 0) is passed where
    // do_construction passes the output's current line.
    if (!m_bisector)
        value =
            perpendicular_bisector(m_first->as_point(), m_second->as_point(), s_line(SCReal(1), SCReal(0), SCReal(0)));
    add_line_and_dependencies(engine, this, m_bisector, value, m_first, m_second, m_first_dependency,
                              m_second_dependency, m_bisector_dependency);
}

// With make false this is a pure test and step is left untouched.
bool gperpendicular_bisector::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

// The last return is taken without a check that the first point's edge is the eliminated one, so
// call this only after an elimination.
construction* gperpendicular_bisector::create_construction() {
    if (dependency_eliminated(m_bisector_dependency))
        return new construct_perpendicular_bisector(first_point(), second_point(), bisector());
    if (dependency_eliminated(m_second_dependency))
        return new construct_reflection(first_point(), bisector(), second_point());
    return new construct_reflection(second_point(), bisector(), first_point());
}

// ---- gangle_bisector -------------------------------------------------------------------------------

gangle_bisector::gangle_bisector(gline* l1, gline* l2, gline* bisector, int first_sign, int second_sign, bool external)
    : m_first(l1),
      m_second(l2),
      m_bisector(bisector),
      m_first_sign(first_sign),
      m_second_sign(second_sign),
      m_external(external) {}

// Here a must be 1 or -1, as it multiplies a sign. The signs from set_signs select the external
// bisector, and -1 flips the second to select the internal one.
gangle_bisector::gangle_bisector(gline* l1, gline* l2, int a) : m_first(l1), m_second(l2), m_external(a > 0) {
    set_signs();
    m_second_sign *= a;
}

gline* gangle_bisector::first_line() const { return As<gline>(m_first.get()); }
gline* gangle_bisector::second_line() const { return As<gline>(m_second.get()); }
gline* gangle_bisector::bisector() const { return As<gline>(m_bisector.get()); }

// Gives the midpoint of the two seed points weighted distances of opposite sign, so it lies off
// the bisector, where the weighted distances are equal. With d1 = 2 and d2 = 3 the signs are -1
// and 1 and the weighted distances -2 and 3. A distance of zero counts as negative.
void gangle_bisector::get_signs(int& first_sign, int& second_sign) const {
    s_point m = (first_line()->seed_point() + second_line()->seed_point()) * SCReal(0.5);
    SCReal d1 = distance(m, first_line()->as_line());
    SCReal d2 = distance(m, second_line()->as_line());
    first_sign = d1 > SCReal(0) ? -1 : 1;
    second_sign = d2 > SCReal(0) ? 1 : -1;
}

void gangle_bisector::set_signs() {
    int s1 = 1;
    int s2 = 1;
    get_signs(s1, s2);
    m_first_sign = s1;
    m_second_sign = s2;
}

// Returns null when the lines share no incident object.
gobject* gangle_bisector::common_point() {
    gline* l1 = first_line();
    gline* l2 = second_line();
    gob_list* adjacent = l1 ? l1->adjacent_list() : nullptr;
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* g = it.next()) {
        if (g->type() != kTypeIncidence) continue;
        gobject* far = As<edge>(g)->other_vertex(l1);
        if (far && far->is_incident_to(l2)) return far;
    }
    return nullptr;
}

bool gangle_bisector::perhaps_mark_for_deletion() {
    if (marked_for_deletion()) return false;
    if (!is_marked(m_first) && !is_marked(m_second) && !is_marked(m_bisector)) return false;
    set_state_bit(kBitMarkedForDeletion, true);
    return true;
}

void gangle_bisector::perhaps_select() {
    if (chosen(m_first.get()) && chosen(m_second.get()) && chosen(m_bisector.get()))
        set_state_bit(kBitSelectedInConsequence, true);
}

void gangle_bisector::clean_for_deletion() {
    m_first_dependency.reset();
    m_second_dependency.reset();
    m_bisector_dependency.reset();
}

gobject* gangle_bisector::copy_to_list(gob_list* list) {
    if (index_pointer()) return index_pointer();
    gobject* c[3];
    if (!list || !copy_three(list, m_first, m_second, m_bisector, c)) return nullptr;
    SCGObject copy(new gangle_bisector(As<gline>(c[0]), As<gline>(c[1]), As<gline>(c[2]), m_first_sign, m_second_sign,
                                       m_external));
    return finish_copy(this, copy, list);
}

void gangle_bisector::on_added_to_constraint_engine(constraint_engine* engine) {
    s_line value;
    // The stored signs decide which bisector a newly made line becomes; for a given line they are
    // not checked against it.
    if (!m_bisector) value = angle_bisector(m_first->as_line(), m_first_sign, m_second->as_line(), m_second_sign);
    add_line_and_dependencies(engine, this, m_bisector, value, m_first, m_second, m_first_dependency,
                              m_second_dependency, m_bisector_dependency);
}

bool gangle_bisector::match_construction(construction*& step, bool make) {
    if (graph_degree() != 4) return false;
    if (make) step = create_construction();
    return true;
}

construction* gangle_bisector::create_construction() {
    if (dependency_eliminated(m_bisector_dependency)) {
        // The step gets both ways of choosing: the recorded external flag for segments with a
        // shared end, and the relation's live signs for other lines. The step decides between them
        // at each run.
        auto* step =
            new construct_angle_bisector_mid_line(first_line(), second_line(), m_first_sign, m_second_sign, bisector());
        step->bisect_arms(m_external);
        step->follow_signs_of(this);
        return step;
    }
    if (dependency_eliminated(m_second_dependency))
        return new construct_angle_bisector_reflection(first_line(), bisector(), second_line(), m_first_sign,
                                                       m_second_sign);
    return new construct_angle_bisector_reflection(second_line(), bisector(), first_line(), m_first_sign,
                                                   m_second_sign);
}

// ---- steps -------------------------------------------------------------------------------------------

construct_perpendicular_bisector::construct_perpendicular_bisector(gpoint* p1, gpoint* p2, gbasic_geomobj* output)
    : m_first(p1), m_second(p2), m_output(output) {}

bool construct_perpendicular_bisector::inputs_exist() { return m_first->value_exists() && m_second->value_exists(); }

// The output's line is not rewritten here, just its existence.
void construct_perpendicular_bisector::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

void construct_perpendicular_bisector::do_construction() {
    auto* o = As<gbasic_geomobj>(m_output.get());
    s_line line = perpendicular_bisector(m_first->as_point(), m_second->as_point(), o->as_line());
    // Saved before set_line overwrites the value, or the previous position would be lost.
    o->previous_value() = o->value();
    o->value().set_line(line);
    o->set_exists_bits(true);
    record_output_exists(true);
}

void construct_perpendicular_bisector::set_output_dof() { m_output->set_dof_weight(0); }

construct_angle_bisector_mid_line::construct_angle_bisector_mid_line(gline* l1, gline* l2, int first_sign,
                                                                     int second_sign, gbasic_geomobj* output)
    : m_first(l1), m_second(l2), m_output(output), m_first_sign(first_sign), m_second_sign(second_sign) {
    // Compares the bisector that the signs give now with the line already in the output, and
    // records whether results must be reversed to keep its direction. This is done once, so the
    // output must hold its intended line when the step is made.
    s_line b = angle_bisector(l1->as_line(), first_sign, l2->as_line(), second_sign);
    m_orientation = b.normal * output->as_line().normal > SCReal(0) ? 1 : -1;
}

bool construct_angle_bisector_mid_line::inputs_exist() { return m_first->value_exists() && m_second->value_exists(); }

void construct_angle_bisector_mid_line::make_outputs_non_existant() {
    record_output_exists(false);
    m_output->set_exists_bits(false);
}

// On false, the signs and both output arguments are left as they were, so the caller must not use
// vertex or direction.
bool construct_angle_bisector_mid_line::read_arms(s_point& vertex, s_vector& direction) {
    if (m_arms == 0) return false;
    auto* s1 = dynamic_cast<gsegment*>(m_first.get());
    auto* s2 = dynamic_cast<gsegment*>(m_second.get());
    gpoint* shared = s1 && s2 ? s1->shared_point(s2) : nullptr;
    if (!shared) return false;
    gpoint* a = s1->point1() == shared ? s1->point2() : s1->point1();
    gpoint* c = s2->point1() == shared ? s2->point2() : s2->point1();
    // Two segments sharing both ends form no angle.
    if (!a || !c || a == c) return false;
    vertex = shared->as_point();
    const s_vector u = a->as_point() - vertex, v = c->as_point() - vertex;
    const SCReal lu = u.length(), lv = v.length();
    if (!(lu > SCReal(kZero)) || !(lv > SCReal(kZero))) return false;
    // A carrier line keeps its orientation from solve to solve while an end may pass to the
    // other side of the vertex: the sign of each arm is read from its end, not kept.
    const int sigma1 = m_first->as_line().normal.perpendicular() * u > SCReal(0) ? 1 : -1;
    const int sigma2 = m_second->as_line().normal.perpendicular() * v > SCReal(0) ? 1 : -1;
    // The bisector's normal follows s1*n1 + s2*n2: the internal one takes the arms' difference.
    const int first = sigma1, second = m_arms > 0 ? sigma2 : -sigma2;
    // Reversing both signs names the same bisector with the opposite direction. Doing so where
    // needed keeps the first sign unchanged from run to run, which m_orientation relies on. With a
    // stored first sign of 1 and a fresh pair -1, 1, keep is -1 and the pair becomes 1, -1.
    const int keep = first == m_first_sign ? 1 : -1;
    m_first_sign = keep * first;
    m_second_sign = keep * second;
    const s_vector ua = u * lu.inverse(), va = v * lv.inverse();
    // Unit arms (1, 0) and (0, 1) give (1, -1) for the external bisector and (1, 1) for the
    // internal one.
    direction = m_arms > 0 ? ua - va : ua + va;
    // The arms cancel when they coincide and the external bisector is wanted, or are opposite and
    // the internal one is. The bisector is then square to them.
    if (!(direction.length() > SCReal(kZero))) direction = ua.perpendicular();
    return true;
}

// Whenever this is true read_arms returns false, so the relation's signs and the arms' signs are
// not both applied in one run.
bool construct_angle_bisector_mid_line::bisects_by_signs() const {
    if (!m_relation) return false;
    if (m_arms == 0) return true;
    auto* s1 = dynamic_cast<gsegment*>(m_first.get());
    auto* s2 = dynamic_cast<gsegment*>(m_second.get());
    return !(s1 && s2 && s1->shared_point(s2));
}

void construct_angle_bisector_mid_line::do_construction() {
    // Must come before the signs are used below, so that a call to take_other_bisector on the
    // relation shows at the next run.
    if (bisects_by_signs()) {
        auto* relation = As<gangle_bisector>(m_relation.get());
        m_first_sign = relation->first_sign();
        m_second_sign = relation->second_sign();
    }
    s_line l1 = m_first->as_line();
    s_line l2 = m_second->as_line();
    // The cosine between the lines, whatever the lengths of their normals.
    SCReal k = (l1.normal * l2.normal) * (l1.normal.length() * l2.normal.length()).inverse();
    s_point vertex;
    s_vector direction;
    // The finite test comes first, so unusable lines do not reach read_arms and change the stored
    // signs.
    const bool arms = is_finite_value(k) && read_arms(vertex, direction);
    // Along one line where the sine between them is below the one at which lines meet nowhere: the
    // cosine is 1 to within 1e-8 already at lines a ten-thousandth of a radian apart, which meet.
    const SCReal sine = (l1.normal ^ l2.normal) * (l1.normal.length() * l2.normal.length()).inverse();
    const bool flat = fabs(sine) < SCReal(kParallel);
    // Along one line the arms' sum or difference is twice an arm, or at most a unit across them.
    m_along_arms = arms && flat && direction.length() > SCReal(1.5);
    // For opposite arms (1, 0) and (-1, 0), the external direction is (2, 0), of length 2, so
    // along; the internal sum is zero and is replaced by a perpendicular of length 1, so across.
    m_across_arms = arms && flat && !m_along_arms;
    // Parallel lines without a usable vertex have no point to place a bisector through. Both flags
    // are already false in that case.
    if (!is_finite_value(k) || (flat && !arms)) {
        make_outputs_non_existant();
        return;
    }
    auto* o = As<gbasic_geomobj>(m_output.get());
    s_line b;
    if (flat) {
        // Arms along one line still have a bisector at their vertex: the line itself or its
        // perpendicular there. It keeps the output's orientation.
        const s_vector normal = direction.perpendicular().normalvector();
        // The last coefficient puts the line through the vertex: normal (0, 1) and vertex (3, 2)
        // give -2, the line y - 2 = 0.
        b = s_line(normal.x, normal.y, (-normal) * vertex);
        // The signs play no part in this branch, so the direction is matched to the output's
        // current line and not through m_orientation.
        if (b.normal * o->as_line().normal < SCReal(0)) b = -b;
    } else {
        b = angle_bisector(l1, m_first_sign, l2, m_second_sign);
        // Arms nearly along one line cross far less surely than they meet at their vertex.
        if (arms) b = s_line(b.normal.x, b.normal.y, (-b.normal) * vertex);
        if (m_orientation < 0) b = -b;
    }
    // The previous value is taken after the orientation test above has read the output, and before
    // the new line replaces it.
    o->previous_value() = o->value();
    o->value().set_line(b);
    o->set_exists_bits(true);
    record_output_exists(true);
}

void construct_angle_bisector_mid_line::set_output_dof() { m_output->set_dof_weight(0); }

// The bisector of s1*L1 and s2*L2 has equal weighted distances s1*d1 = s2*d2 on it, and a
// reflection in it keeps distances from its points: so L2 = s1*s2*R(L1) and L1 = s1*s2*R(L2).
construct_angle_bisector_reflection::construct_angle_bisector_reflection(gline* source, gline* mirror, gline* output,
                                                                         int first_sign, int second_sign)
    : construct_reflection(source, mirror, output), m_fixed_orientation(first_sign * second_sign) {
    set_orientation_sign(m_fixed_orientation);
}

// The base preparation runs first and the sign is set again after it, so the fixed one holds
// whatever the base chose. Signs -1 and 1 give -1, which reverses the reflected line.
void construct_angle_bisector_reflection::prepare_construction() {
    construct_reflection::prepare_construction();
    set_orientation_sign(m_fixed_orientation);
}
