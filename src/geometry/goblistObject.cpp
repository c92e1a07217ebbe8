/*
 * Supplies the base behaviour of a geometry object that doubles as a vertex of a constraint graph:
 * a packed 64-bit state word, neutral answers for the virtual operations, and queries over a
 * lazily created list of adjacent edges. The relation queries run through find_adjacent, which
 * hands edges to a lambda until one matches, so incidence, tangency or parallelism is read from
 * the graph and not stored as a flag. Degree is the summed weight of those edges plus an extra for
 * a fixed object; reset_for_constraint_solution clears the solver flags and then refreshes the
 * cached degree. The visitor's methods are empty, so a subclass overrides just the kinds of object
 * it handles.
 */
#include "base/Downcast.h"
#include "geometry/edgeConstraint.h"
#include "geometry/goblist.h"
#include "geometry/gtransform.h"

namespace {

// The one is widened to 64 bits before the shift; shifting a plain int by 32 or more, as bit 37
// needs, would be undefined.
constexpr std::uint64_t bit(int b) { return std::uint64_t(1) << b; }

// Value exists, exists, radius fixed, visible; weight 2; edit state added.
constexpr std::uint64_t kDefaultState = bit(gobject::kBitValueExists) | bit(gobject::kBitExists) |
                                        bit(gobject::kBitRadiusFixed) | bit(gobject::kBitVisible) |
                                        (std::uint64_t(2) << gobject::kWeightShift) |
                                        (std::uint64_t(gobject::kAdded) << gobject::kEditStateShift);

// Covers bits 32 to 63, the half of the state word that is saved and exchanged as a unit. Its
// complement keeps the low half untouched during the exchange.
constexpr std::uint64_t kDisplayHalf = ~std::uint64_t(0) << 32;

} // namespace

gobject* SCGObject::get() const { return As<gobject>(m_object); }

gobject::gobject() : m_state(kDefaultState) {}

gobject::~gobject() = default;

// ---- virtual operations: neutral defaults ----

int gobject::actual_type() const { return type(); }
int gobject::type() const { return kTypeGObject; }
bool gobject::exists() const { return state_bit(kBitExists); }
// Reads the cached degree, so set_graph_degree has to be current for the score to mean anything. A
// degree of 4 gives 1, a degree of 5 gives -1.
int gobject::relaxation_score() { return m_graph_degree < 5 ? 1 : -1; }
bool gobject::MatchesType(gobject* other) { return other && other->type() == type(); }
void gobject::move(s_point) {}
bool gobject::ok_to_add() { return true; }
bool gobject::selected() const { return state_bit(kBitSelected); }
int gobject::ce_type() const { return kCeNone; }
// Follows ce_type through the virtual call, so a class that overrides only ce_type changes both
// answers.
int gobject::ce_basic_type() const { return ce_type(); }
bool gobject::is_scalar() const { return false; }
bool gobject::perhaps_mark_for_deletion() { return false; }
void gobject::perhaps_select() {}
bool gobject::mark_tentative_deletions() { return false; }
void gobject::unmark_used_tentative_deletions() {}
void gobject::save_state_for_undo() {}
void gobject::set_scalar(SCReal) {}
int gobject::undo() { return 0; }
void gobject::clean_for_deletion() {}
void gobject::on_mark_constraints_for_deletion() {}
void gobject::unmark_used_constraints() {}
void gobject::prepare_contents(gobject*) {}
void gobject::on_made_old(constraint_engine*) {}
bool gobject::numerically_fixed_distance() { return false; }
// An object that imposes no condition counts as satisfied at whatever tolerance is passed;
// constraint types have to override this to be able to fail.
bool gobject::is_numerically_satisfied(SCReal) { return true; }
gobject* gobject::copy_to_list(gob_list*) { return nullptr; }
void gobject::on_added_to_constraint_engine(constraint_engine*) {}
void gobject::on_restored_from_file() {}
bool gobject::match_construction(construction*&, bool) { return false; }
void gobject::on_eliminated_adjacent_edge(gobject*, constraint_engine*, int) {}
bool gobject::is_line() const { return false; }
bool gobject::IsMechanicsObject() const { return false; }
bool gobject::delete_if_image() { return false; }

// Prepares the object for another solve. The degree is recomputed over all adjacent edges, whether
// or not they are still marked eliminated, so objects can be reset in any order.
void gobject::reset_for_constraint_solution() {
    set_state_bit(kBitEliminated, false);
    set_state_bit(kBitQueued, false);
    set_state_bit(kBitArbitraryPoint, false);
    set_graph_degree();
}

bool gobject::perhaps_modify_graph(constraint_engine*, int) { return false; }
// Derived from the virtual as_circle, so a circular type need only override that one. With the
// default unit circle at the origin the result is 1.
SCReal gobject::radius() const { return as_circle().radius; }
bool gobject::can_return_scalar() const { return true; }
bool gobject::can_add_animation(gpoint*) { return true; }
bool gobject::can_return_arc() const { return false; }
SCReal gobject::as_scalar() const { return SCReal(0); }
bool gobject::can_return_vector() const { return false; }
gobject* gobject::defining_gpoint() { return nullptr; }
s_vector gobject::as_vector() const { return s_vector(SCReal(1), SCReal(0)); }
bool gobject::can_return_point() const { return false; }
s_point gobject::as_point() const { return s_point(SCReal(0), SCReal(0)); }
bool gobject::can_return_line() const { return false; }
s_line gobject::as_line() const { return s_line(SCReal(1), SCReal(0), SCReal(0)); }
bool gobject::can_return_circle() const { return false; }
s_circle gobject::as_circle() const { return s_circle(s_point(SCReal(0), SCReal(0)), SCReal(1)); }
void gobject::apply_transform(transform const&) {}
void gobject::ApplyTransform(SymTransform const&) {}
// Passes the transform on to the virtual apply_transform, so a type that overrides only that hook
// also reacts to this notification.
void gobject::on_geometry_transformed(transform const& t) { apply_transform(t); }
gobject* gobject::add_transformed_object(constraint_engine*, gtransform*, TransformedObjectCreationHandler*) {
    return nullptr;
}
void gobject::update_transformed_object(gobject*, transform const&, int, int) {}
SCGObject gobject::create_transformed_object(gtransform*) { return SCGObject(); }
bool gobject::has_bounding_box(s_region&) { return false; }
void gobject::draw(SCWorldWindow*) {}

// Existence and visibility are both required, and then either an ordinary selection or the special
// flag is enough. Drawing is left to the virtual highlight, called with true here and with false
// from special_highlight.
void gobject::draw_highlights(SCWorldWindow* window) {
    if (exists() && state_bit(kBitVisible) && (selected() || state_bit(kBitSpecialHighlight))) highlight(window, true);
}

bool gobject::intersects_region(s_region const&) { return false; }
bool gobject::is_edge() const { return false; }
bool gobject::is_vertex() const { return false; }
void gobject::set_implied_selections() {}
bool gobject::can_copy() { return true; }
void gobject::highlight(SCWorldWindow*, bool) {}
void gobject::special_highlight(SCWorldWindow* window, int) { highlight(window, false); }
CEString gobject::StringInfo() { return get_name().AsString(); }
CEString gobject::SnapToString() { return CEString(); }
bool gobject::same_data(gobject*) { return false; }
void gobject::copy_data(gobject*) {}
std::shared_ptr<kept_object_value const> gobject::keep_value() { return nullptr; }
// The pinned test applies to the receiver and not to the source: a pinned object can hand its data
// to another of the same ce_type but cannot take any in.
bool gobject::accepts_data(gobject* other) { return other && other->ce_type() == ce_type() && !pinned(); }
bool gobject::requires_incidence_with(gpoint*) { return false; }
gobject* gobject::get_linkable_object() { return nullptr; }
void gobject::clear_index_pointers() { m_index_pointer = nullptr; }
s_point gobject::evaluate(SCReal) { return s_point(SCReal(0), SCReal(0)); }

// The default ignores the point it is given and leaves the parameter as the caller set it. Curve
// types override this overload, and the one taking an object then reaches their version through
// the virtual call.
s_point gobject::project_point_on_curve(s_point, SCReal&, numeric_result& result) {
    result = numeric_result(2);
    return as_point();
}

s_point gobject::project_point_on_curve(gobject* p, SCReal& t) {
    // The status is local and discarded, so a caller who needs to know how the projection went
    // must use the other overload. A null object is replaced by a default-constructed point.
    numeric_result result;
    return project_point_on_curve(p ? p->as_point() : s_point(), t, result);
}

bool gobject::is_rigidly_attached(gobject*) { return false; }
void gobject::AddToVariableEnginePass0(VariableEngine&) {}
void gobject::AddToVariableEngine(VariableEngine&) {}
void gobject::RefreshFromVariableEngine(VariableEngine&) {}
void gobject::RefreshVariableEngine(VariableEngine&) {}
void gobject::AgeAssociatedExpressions(VariableEngine&) {}
void gobject::RegisterVariableValues(VariableValueStore&) {}
bool gobject::HaveVariable() { return false; }
void gobject::ApplyFunctional(SymScalarFunctional&) {}
void gobject::ResetRealValues() {}
void gobject::SetVisibility(SymScalar&) {}
void gobject::ClearVisibility() {}
// Does not consult kBitVisible, the flag that draw_highlights tests, so clearing that bit leaves
// this default answer unchanged.
bool gobject::IsVisible() { return true; }
// A class that keeps this version reaches visitors through the catch-all method. To arrive at a
// specific Visit method it must override Accept.
void gobject::Accept(gobjectVisitor& visitor) { visitor.VisitOtherObject(this); }

// ---- names and display half ----

void gobject::name(SCName const& n) {
    // Renaming assigns into the existing SCName, so references to it stay valid and show the new
    // text; an allocation happens only for the first name.
    if (m_name) *m_name = n;
    else m_name = std::make_unique<SCName>(n);
}

void gobject::name(char const* text) { name(SCName(CEString(text))); }

SCName const& gobject::NoName() {
    // Never destroyed: names of objects released during exit still read it.
    static SCName const* const empty = new SCName();
    return *empty;
}

void gobject::copy_properties(gobject* other) {
    if (!other) return;
    // Bit 37 and bits 44 to 47.
    constexpr std::uint64_t mask = bit(kBitDisplayMark) | (std::uint64_t(0xF) << kDisplayCodeShift);
    // The mask works out as 0xF02000000000. Those bits are cleared here first and then taken from
    // the other object, so a zero there also overwrites a one here, while the rest of this
    // object's state is kept.
    m_state = (m_state & ~mask) | (other->m_state & mask);
}

// Takes the snapshot that swap_old_and_new_ui_properties later exchanges, so it has to run before
// the first swap. The low 32 bits are not saved.
void gobject::set_old_ui_properties() { m_old_ui = std::uint32_t(m_state >> 32); }

// Exchanges the live upper half with the snapshot. Calling it twice restores both, which lets the
// same call serve for going back and forth.
void gobject::swap_old_and_new_ui_properties() {
    std::uint32_t current = std::uint32_t(m_state >> 32);
    // The snapshot is widened before it is shifted, since a 32-bit value shifted by 32 would be
    // undefined. The current half was copied out beforehand because this assignment overwrites it.
    m_state = (m_state & ~kDisplayHalf) | (std::uint64_t(m_old_ui) << 32);
    m_old_ui = current;
}

// ---- adjacency ----

void gobject::create_adjacent_edges() { m_adjacent = std::make_unique<sorted_by_ce_type_gob_list>(); }

void gobject::add_adjacent_edge(edge* e) {
    // The guard matters: create_adjacent_edges installs a new list and would drop the edges
    // already held.
    if (!m_adjacent) create_adjacent_edges();
    m_adjacent->add(e);
}

void gobject::remove_from_adjacent_list(edge* e) {
    // Removing from an object that never had an edge is a no-op, and no list is created for it.
    if (m_adjacent) m_adjacent->remove(e);
}

// This and the next three accessors move a cursor that belongs to the list, so two interleaved
// walks over the same object disturb each other. Code that may nest should use a
// gob_list_iterator, as find_adjacent does.
edge* gobject::adjacent_head() { return m_adjacent ? As<edge>(m_adjacent->head()) : nullptr; }
edge* gobject::adjacent_next() { return m_adjacent ? As<edge>(m_adjacent->next()) : nullptr; }
edge* gobject::unelim_adjacent_head() { return m_adjacent ? As<edge>(m_adjacent->unelim_head()) : nullptr; }
edge* gobject::unelim_adjacent_next() { return m_adjacent ? As<edge>(m_adjacent->unelim_next()) : nullptr; }

namespace {

// The first live adjacent edge meeting the test, walked without the list's cursor.
template <class F>
edge* find_adjacent(sorted_by_ce_type_gob_list* list, F test) {
    if (!list) return nullptr;
    // A private iterator lets the test start a further search, even on this same list, without
    // losing the place here.
    gob_list_iterator it(*list);
    while (gobject* g = it.next()) {
        edge* e = As<edge>(g);
        if (test(e)) return e;
    }
    return nullptr;
}

} // namespace

// Matches on ce_type, whereas is_constrained_to matches on type; the two codes are separate and
// not interchangeable.
edge* gobject::get_adjacent_object(int code) {
    return find_adjacent(m_adjacent.get(), [&](edge* e) { return e->ce_type() == code; });
}

bool gobject::has_equation() { return get_adjacent_object(kCeEquation) != nullptr; }
bool gobject::has_direction() { return get_adjacent_object(kCeDirection) != nullptr; }

edge* gobject::get_connecting_edge(gobject* other) {
    return find_adjacent(m_adjacent.get(), [&](edge* e) { return e->other_vertex(this) == other; });
}

bool gobject::shares_edge(gobject* other) { return get_connecting_edge(other) != nullptr; }

// Eliminated edges are skipped here but not in shares_edge. Once the edge joining two objects has
// been eliminated, this can be false while shares_edge is still true.
bool gobject::is_adjacent_to(gobject* other) {
    return find_adjacent(m_adjacent.get(),
                         [&](edge* e) { return !e->eliminated() && e->other_vertex(this) == other; }) != nullptr;
}

// Hands back the edge and not just a yes or no, so a caller can inspect it further, as
// is_parallel_to does with the angle.
edge* gobject::is_constrained_to(gobject* other, int type_code) {
    return find_adjacent(m_adjacent.get(),
                         [&](edge* e) { return e->type() == type_code && e->other_vertex(this) == other; });
}

bool gobject::is_incident_to(gobject* other) { return is_constrained_to(other, kTypeIncidence) != nullptr; }
bool gobject::is_tangent_to(gobject* other) { return is_constrained_to(other, kTypeTangency) != nullptr; }

bool gobject::explicit_or_implicit_incidence(gobject* other) {
    edge* e = get_connecting_edge(other);
    if (!e) return false;
    int t = e->type();
    // On-curve and animation edges count as incidence here, while is_incident_to accepts nothing
    // but a true incidence edge.
    return t == kTypeIncidence || t == kTypeOnCurve || t == kTypeAnimation;
}

gobject* gobject::get_adjacent_vertex_of_type(int type_code) {
    edge* e = find_adjacent(m_adjacent.get(), [&](edge* candidate) {
        gobject* far = candidate->other_vertex(this);
        return far && far->type() == type_code;
    });
    // The search yields the edge, so the far end is looked up once more to get the vertex itself.
    return e ? e->other_vertex(this) : nullptr;
}

// Looks for a path of two edges: from this object to a constructed one, and from there to the
// other. If constructed point P has an on-curve edge to this object and an incidence edge to the
// other, P is returned. An animation edge is accepted on the second step only.
gobject* gobject::shares_incident_constructed_point(gobject* other) {
    edge* e = find_adjacent(m_adjacent.get(), [&](edge* candidate) {
        if (candidate->type() != kTypeIncidence && candidate->type() != kTypeOnCurve) return false;
        gobject* far = candidate->other_vertex(this);
        if (!far || !far->state_bit(kBitConstructed)) return false;
        return far->is_constrained_to(other, kTypeIncidence) || far->is_constrained_to(other, kTypeOnCurve) ||
               far->is_constrained_to(other, kTypeAnimation);
    });
    return e ? e->other_vertex(this) : nullptr;
}

bool gobject::is_parallel_to(gobject* other) {
    if (!other || !is_line() || !other->is_line()) return false;
    edge* angle = is_constrained_to(other, kTypeAngle);
    // An angle edge that does not express exact parallelism settles nothing, so the search goes on
    // to the shared points.
    if (angle && As<gangle>(angle)->is_exact_parallelism()) return true;
    int shared = 0;
    // Used here as a counting loop, so the returned edge is ignored. Objects incident to both
    // lines are counted, and the test turns true at the second to end the walk early. With points
    // A and B on both lines the count reaches 2 and the lines count as parallel; with A alone it
    // stays at 1.
    find_adjacent(m_adjacent.get(), [&](edge* e) {
        if (e->type() != kTypeIncidence) return false;
        gobject* far = e->other_vertex(this);
        if (far && far->is_incident_to(other)) ++shared;
        return shared >= 2;
    });
    return shared >= 2;
}

bool gobject::is_transformation_image() {
    return find_adjacent(m_adjacent.get(), [&](edge* e) {
               // An image edge also touches other vertices, so its second end must be this object,
               // and the edges on the source side are left out.
               return e->type() == kTypeImage && e->second() == this && !As<gimage>(e)->is_source();
           }) != nullptr;
}

// Goes from this object's image edge to its partner and compares the partner's second end with the
// other object. Since is_source is not tested, the question can be asked from the source or from
// the image, provided the edge on the asking side has a partner.
gtransform* gobject::get_transform(gobject* other) {
    edge* e = find_adjacent(m_adjacent.get(), [&](edge* candidate) {
        if (candidate->type() != kTypeImage || candidate->second() != this) return false;
        gimage* partner = As<gimage>(candidate)->partner();
        return partner && partner->second() == other;
    });
    return e ? As<gtransform>(e->first()) : nullptr;
}

// ---- degree ----

int gobject::degree_sum(bool uneliminated_only) {
    int sum = 0;
    if (m_adjacent) {
        gob_list_iterator it(*m_adjacent);
        while (gobject* e = uneliminated_only ? it.unelim_next() : it.next()) sum += e->dof_weight();
    }
    // Added once even when both conditions hold, and also for an object without edges. A pinned
    // object with edges of weight 1 and 2 comes to 5.
    if (pinned() || temporarily_fixed()) sum += 2;
    return sum;
}

void gobject::set_graph_degree() { m_graph_degree = degree_sum(false); }

// Computed afresh on each call and not stored, so the cached full degree is left alone.
int gobject::unelim_graph_degree() { return degree_sum(true); }

// ---- hardness and the visitor ----

int EdgeHardnessComparison::Compare(void* a, void* b) {
    // The arguments point to SCGObject handles, not to the objects themselves, and each handle
    // must hold an edge.
    int ha = As<edge>(static_cast<SCGObject*>(a)->get())->hardness();
    int hb = As<edge>(static_cast<SCGObject*>(b)->get())->hardness();
    if (ha == hb) return 0;
    // The result is a code and not a signed difference: hardness 5 against 3 gives 1, 3 against 5
    // gives 2. A caller that tests for a negative value would never see one.
    return ha > hb ? 1 : 2;
}

void gobjectVisitor::VisitOtherObject(gobject*) {}
void gobjectVisitor::VisitSymGPoint(gobject&) {}
void gobjectVisitor::VisitSymGLine(gobject&) {}
void gobjectVisitor::VisitSymGCircle(gobject&) {}
void gobjectVisitor::VisitSymGBasicCircle(gobject&) {}
void gobjectVisitor::VisitSymGSegment(gobject&) {}
void gobjectVisitor::VisitSymGVector(gobject&) {}
void gobjectVisitor::VisitSymGPolygon(gobject&) {}
void gobjectVisitor::VisitSymGParametricCurve(gobject&) {}
void gobjectVisitor::VisitSymGFunction(gobject&) {}
void gobjectVisitor::VisitSymGLocus(gobject&) {}
void gobjectVisitor::VisitSymGEnvelope(gobject&) {}
void gobjectVisitor::VisitSymGCurveTangent(gobject&) {}
void gobjectVisitor::VisitSymGMidpoint(gobject&) {}
void gobjectVisitor::VisitSymGPerpendicularBisector(gobject&) {}
void gobjectVisitor::VisitSymGAngleBisector(gobject&) {}
void gobjectVisitor::VisitSymGEllipse(gobject&) {}
void gobjectVisitor::VisitSymGEllipse3Points(gobject&) {}
void gobjectVisitor::VisitSymGCentralConic(gobject&) {}
void gobjectVisitor::VisitSymIncidence(gobject&) {}
void gobjectVisitor::VisitSymTangency(gobject&) {}
void gobjectVisitor::VisitSymDistance(gobject&) {}
void gobjectVisitor::VisitSymAngle(gobject&) {}
void gobjectVisitor::VisitSymDirectionBetweenPoints(gobject&) {}
void gobjectVisitor::VisitSymDirection(gobject&) {}
void gobjectVisitor::VisitSymVectorDifference(gobject&) {}
void gobjectVisitor::VisitSymAnimation(gobject&) {}
void gobjectVisitor::VisitSymProportionalpoint(gobject&) {}
void gobjectVisitor::VisitSymCoordinates(gobject&) {}
void gobjectVisitor::VisitSymRadius(gobject&) {}
void gobjectVisitor::VisitGEllipseTangency(gobject&) {}
void gobjectVisitor::VisitSymGReflection(gobject&) {}
void gobjectVisitor::VisitSymGRotation(gobject&) {}
void gobjectVisitor::VisitSymGDilatation(gobject&) {}
void gobjectVisitor::VisitSymGTranslation(gobject&) {}
// Receives the concrete gimage, so a visitor can use its members without the downcast that the
// gobject overloads call for.
void gobjectVisitor::VisitGImage(gimage&) {}
void gobjectVisitor::VisitMassObject(gobject&) {}
void gobjectVisitor::VisitMotor(gobject&) {}
void gobjectVisitor::VisitFreeConstraint(gobject&) {}
void gobjectVisitor::VisitAppliedVelocity(gobject&) {}
void gobjectVisitor::VisitSpringDamperActuator(gobject&) {}
void gobjectVisitor::VisitRotationalSpringDamperActuatorForceObject(gobject&) {}
void gobjectVisitor::VisitSpringDamperActuatorForceObject(gobject&) {}
