#include "geometry/conengn.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/ConstraintManager.h"
#include "geometry/conengnWalk.h"
#include "geometry/conobj.h"
#include "geometry/edgeConstraint.h"
#include "geometry/edgeEquation.h"
#include "geometry/figure_unit.h"
#include "geometry/gcongruence.h"
#include "geometry/gcurve.h"
#include "geometry/gmidpoint.h"
#include "geometry/gtransform.h"
#include "geometry/rewrite.h"
#include "geometry/vertex.h"

void TransformedObjectCreationHandler::Notify(SCGObject, SCGObject, bool) { m_data = nullptr; }

namespace {

// The segment g is, or null: only segments and vectors, which are segments, take these kinds.
gsegment* as_segment(gobject* g) {
    const int type = g->type();
    return type == kTypeSegment || type == kTypeVector ? As<gsegment>(g) : nullptr;
}

bool is_congruence_vertex(gobject const* g) {
    if (!g) return false;
    const int type = g->type();
    return type >= kTypeCongruence && type <= kTypeCongruenceClassMembership;
}

// Members that count as fixing a length when the figure's scale is decided. The edges that tie a
// congruence to its segments carry the common length once the plan has prepared them, but that
// length is the figure's own, not one the user gave: counting it would let a planning run, even a
// trial's, decide whether a length added later rescales the figure.
bool fixes_length(gobject* g) {
    switch (g->type()) {
    case kTypePoint:
    case kTypeCoordinates:
    case kTypeLineEquation:
    case kTypeCircleEquation: return false;
    case kTypeFunctionEquation:
    case kTypeParametricEquations: return true;
    default:
        if (g->is_edge()) {
            auto* e = As<edge>(g);
            if (is_congruence_vertex(e->first()) || is_congruence_vertex(e->second())) return false;
        }
        return g->numerically_fixed_distance();
    }
}

bool joins(edge const* e, gobject const* a, gobject const* b) {
    return (e->first() == a && e->second() == b) || (e->first() == b && e->second() == a);
}

// The live members that share an object with the constraint c through edges, segment ends,
// circles' points, central conics' foci and midpoints' points; empty when the figure holds a kind
// whose links to other objects are not known here, or when nothing but c's own part would be left
// out.
std::vector<gobject*> part_of_constraint(std::vector<gobject*> const& all, gobject* c) {
    auto* e = dynamic_cast<edge*>(c);
    if (!e || !e->first()) return {};
    std::unordered_map<gobject const*, std::size_t> index;
    std::vector<std::size_t> parent;
    auto find = [&](gobject const* g) -> std::size_t {
        const auto [at, added] = index.emplace(g, parent.size());
        if (added) parent.push_back(at->second);
        std::size_t i = at->second;
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    auto join = [&](gobject const* a, gobject const* b) {
        if (!a || !b) return;
        const std::size_t ra = find(a), rb = find(b);
        if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
    };
    bool known = true;
    for_each_live_entry(all, [&](gobject* g) {
        find(g);
        if (g->is_edge()) {
            auto* link = As<edge>(g);
            join(g, link->first());
            join(g, link->second());
            return;
        }
        const int type = g->type();
        // A point or a line has no links of its own: its edges tie it to the rest.
        if (type == kTypePoint && dynamic_cast<gpoint*>(g)) return;
        if (type == kTypeLine && dynamic_cast<gline*>(g)) return;
        if (auto* segment = dynamic_cast<gsegment*>(g); segment && (type == kTypeSegment || type == kTypeVector)) {
            join(g, segment->point1());
            join(g, segment->point2());
        } else if (auto* circle = dynamic_cast<gcircle*>(g); circle && type == kTypeCircle) {
            join(g, circle->centre_point());
            join(g, circle->through_point());
        } else if (auto* conic = dynamic_cast<gcentral_conic*>(g); conic && type == kTypeCentralConic) {
            // Its foci and its point on the curve (a parabola's vertex and focus).
            join(g, conic->first_focus());
            join(g, conic->second_focus());
            join(g, conic->point_on_curve());
        } else if ((type == kTypeEllipse && dynamic_cast<gellipse*>(g)) || dynamic_cast<gtransform*>(g)) {
            // A conic held as its value (an image) and a transformation are tied to the rest by
            // their edges alone: images and definitions.
            return;
        } else if (auto* relation = dynamic_cast<gmidpoint*>(g); relation && type == kTypeMidpoint) {
            join(g, relation->first_point());
            join(g, relation->second_point());
            join(g, relation->midpoint());
        } else {
            known = false;
        }
    });
    if (!known) return {};
    join(c, e->first());
    join(c, e->second());
    const std::size_t root = find(c);
    std::vector<gobject*> part;
    bool all_in = true;
    for_each_live_entry(all, [&](gobject* g) {
        if (find(g) == root) part.push_back(g);
        else all_in = false;
    });
    if (all_in) return {};
    return part;
}

} // namespace

// ---- life and membership -------------------------------------------------------------------

constraint_engine::constraint_engine()
    : m_plan(std::make_unique<construction_list>()), m_managers(std::make_unique<ConstraintManagerList>()) {}

constraint_engine::~constraint_engine() {
    m_name_generator = nullptr;
    clear();
    m_plan.reset();
    m_saved_plan.reset();
    m_transform_handler.reset();
    m_edge_replacer.reset();
    m_elimination.clear();
    m_saved_members.clear();
    m_working.clear();
}

void constraint_engine::clear() {
    // Deleted members too: cleaning unhooks the edges from their ends, so that
    // no pair of objects keeps the other alive once the list lets go.
    gob_list_iterator it(m_members);
    while (gobject* g = it.next_including_deleted_items()) {
        SCGObject hold(g);
        g->clean_for_deletion();
    }
    m_members.clear();
    m_fixed_length_hint.reset();
    m_temporaries_possible = false;
    m_held.clear();
    m_last_refused = held_constraint();
    m_undo_state = kNothingSaved;
    m_geometry_transformed = 0;
    if (m_name_generator) m_name_generator->Reset();
    stop_change_log();
}

void constraint_engine::start_change_log(std::vector<gobject*> kept) {
    m_change_log = std::move(kept);
    m_logging_changes = true;
}

void constraint_engine::stop_change_log() {
    m_change_log.clear();
    m_logging_changes = false;
}

int constraint_engine::count() const { return m_members.count_live(); }

bool constraint_engine::add(gobject* g, bool at_head) {
    if (!g || is_duplicate(g) || !g->ok_to_add()) return false;
    add_no_display(g, at_head, true);
    return true;
}

void constraint_engine::add_no_display(gobject* g, bool at_head, bool changed) {
    if (!g) return;
    g->set_edit_state(gobject::kAdded);
    if (changed) changed_constraint_value(g, true);
    const bool array_current = m_member_array_version == m_members.version();
    const bool index_current = m_member_index.version == m_members.version();
    const std::uint64_t before = m_members.version();
    if (at_head) m_members.add_to_head(g);
    else m_members.add(g);
    // One entry more at an end of a list whose array was current: the array follows it without
    // a walk of the whole list, which a figure of many constraints would pay at every addition.
    const bool one_more = m_members.version() == before + 1;
    if (array_current && one_more) {
        if (at_head) m_member_array.insert(m_member_array.begin(), g);
        else m_member_array.push_back(g);
        m_member_array_version = m_members.version();
    }
    if (index_current && one_more) {
        m_member_index.note(g, at_head);
        m_member_index.version = m_members.version();
    }
    note_change(g);
    g->on_added_to_constraint_engine(this);
    m_replan = 1;
    if (!m_fixed_length_hint && fixes_length(g)) m_fixed_length_hint = SCGObject(g);
    if (is_pair_congruence(g)) compute_congruence_classes();
}

bool constraint_engine::is_duplicate(gobject* g) {
    if (!g) return false;
    if (g->is_edge()) return HaveConstraint(As<edge>(g)) != nullptr;
    auto* v = dynamic_cast<vertex*>(g);
    return v && HaveDuplicateCircleOrConic(v) != nullptr;
}

void constraint_engine::set_draggable(gobject* g, int pinned) {
    if (!g) return;
    g->set_state_bit(gobject::kBitPinned, (pinned & 1) != 0);
    // A pinned object is fixed for good; left temporarily fixed too, it could never be queued.
    if (pinned & 1) g->set_state_bit(gobject::kBitTemporarilyFixed, false);
    m_replan = 1;
}

void constraint_engine::unmark_all() { m_members.unmark_all(); }

void constraint_engine::clear_constraints() {
    m_members.mark_constraints_for_deletion();
    m_members.unmark_used_constraints();
    m_members.make_tentative_deletions_permanent();
    for_each_live(m_members, [](gobject* g) {
        g->set_state_bit(gobject::kBitRadiusFixed, false);
        g->set_state_bit(gobject::kBitPinned, false);
    });
    m_replan = 1;
}

void constraint_engine::set_edge_replacer(EdgeReplacer* replacer) { m_edge_replacer.reset(replacer); }

void constraint_engine::set_transform_event_handler(TransformEventHandler* handler) {
    m_transform_handler.reset(handler);
}

// ---- deletion ---------------------------------------------------------------------------------

namespace {

// Marking for deletion only sets state bits and edit states: no member comes
// or goes while it runs, so its many passes go over the member array.

void unmark_entries(std::vector<gobject*> const& all) {
    for_each_live_entry(all, [](gobject* g) {
        g->set_state_bit(gobject::kBitMarkedForDeletion, false);
        g->set_state_bit(gobject::kBitTentativelyMarked, false);
    });
}

// The marked entries, what depends on them and what they alone used take the
// deleted edit state.
void delete_marked_entries(std::vector<gobject*> const& all) {
    for (int cycle = 0; cycle < 3; ++cycle) {
        // Each productive round sets a mark not set before, so the marks
        // available bound the rounds even for an override that keeps answering true.
        int rounds_left = 2 * int(all.size()) + 2;
        bool marked = true;
        while (marked && rounds_left-- > 0) {
            bool dependents = false, tentative = false;
            for_each_live_entry(all, [&](gobject* g) { dependents |= g->perhaps_mark_for_deletion(); });
            for_each_live_entry(all, [&](gobject* g) { tentative |= g->mark_tentative_deletions(); });
            marked = dependents || tentative;
        }
        for_each_live_entry(all, [](gobject* g) { g->unmark_used_tentative_deletions(); });
        bool promoted = false;
        for_each_live_entry(all, [&](gobject* g) {
            if (g->tentatively_marked() && !g->marked_for_deletion()) {
                g->set_state_bit(gobject::kBitMarkedForDeletion, true);
                promoted = true;
            }
            if (g->marked_for_deletion()) g->set_edit_state(gobject::kDeleted);
        });
        // The rounds stopped at a fixed point of the marks; without a
        // promoted mark the next cycle would start there and change nothing.
        if (!promoted) break;
    }
}

} // namespace

void constraint_engine::delete_object(gobject* g) {
    std::vector<gobject*> const& all = member_array();
    unmark_entries(all);
    if (g) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
    delete_marked_entries(all);
    m_replan = 1;
}

bool constraint_engine::delete_selected_objects() {
    std::vector<gobject*> const& all = member_array();
    unmark_entries(all);
    bool any = false;
    for_each_live_entry(all, [&](gobject* g) {
        if (!g->selected()) return;
        g->set_state_bit(gobject::kBitMarkedForDeletion, true);
        any = true;
    });
    delete_marked_entries(all);
    m_replan = 1;
    return any;
}

void constraint_engine::delete_marked_objects() {
    delete_marked_entries(member_array());
    m_replan = 1;
}

void constraint_engine::delete_marked_objects_only() {
    for (int pass = 0; pass < 4; ++pass) m_members.mark_dependents_for_deletion();
    m_members.make_tentative_deletions_permanent();
    m_replan = 1;
}

void constraint_engine::delete_object_only(gobject* g) {
    unmark_all();
    if (g) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
    delete_marked_objects_only();
}

void constraint_engine::totally_delete_object(gobject* g) {
    delete_object(g);
    m_members.do_permanent_deletions(nullptr);
}

void constraint_engine::totally_delete_object_only(gobject* g) {
    delete_object_only(g);
    m_members.do_permanent_deletions(nullptr);
}

// Deleted congruences need no reconciliation: the segments keep their numbers
// until the classes are next computed.
void constraint_engine::reconcile_deleted_congruences() {}

// ---- undo ----------------------------------------------------------------------------------------

void constraint_engine::save_state_for_undo() {
    m_members.do_permanent_deletions(this);
    m_members.save_state_for_undo();
    m_undo_state = kStateSaved;
    m_geometry_transformed = 0;
}

void constraint_engine::undo() {
    if (m_undo_state == kNothingSaved) return;
    if (m_members.undo()) m_replan = 1;
    if (m_geometry_transformed && m_transform_handler)
        notify_transform(m_undo_state == kStateSaved ? m_figure_transform.inverse() : m_figure_transform);
    m_undo_state = m_undo_state == kStateSaved ? kUndone : kStateSaved;
}

void constraint_engine::notify_transform(transform const& t) {
    if (m_transform_handler) m_transform_handler->Notify(t);
}

// ---- congruent segments -------------------------------------------------------------------------

void constraint_engine::member_index::note(gobject* g, bool at_head) {
    if (!order.emplace(g, at_head ? low - 1 : high + 1).second) repeats = true;
    else if (at_head) --low;
    else ++high;
    auto put = [at_head](auto& list, auto* x) {
        if (at_head) list.insert(list.begin(), x);
        else list.push_back(x);
    };
    if (gsegment* s = as_segment(g)) put(segments, s);
    else if (is_pair_congruence(g)) put(congruences, As<gcongruence>(g));
}

constraint_engine::member_index const& constraint_engine::members_indexed() {
    if (m_member_index.version != m_members.version()) {
        std::vector<gobject*> const& all = member_array();
        member_index fresh;
        fresh.order.reserve(all.size());
        for (gobject* g : all) fresh.note(g, false);
        fresh.version = m_members.version();
        m_member_index = std::move(fresh);
    }
    return m_member_index;
}

void constraint_engine::compute_congruence_classes(gobject* extra) {
    // Only the segments' numbers change, which no refresh from the variable engine reads or
    // writes: the change log goes on.
    set_congruence_numbers(extra);
    merge_congruence_numbers(extra);
    compress_congruence_numbers();
}

// These passes read the member index's segments and congruences, not the whole member array: a
// figure of many congruences computes the classes at every addition of one.

void constraint_engine::set_congruence_numbers(gobject* extra) {
    member_index const& index = members_indexed();
    for (gsegment* s : index.segments)
        if (s->is_live()) s->set_congruence_number(0);
    std::vector<gcongruence*> congruences;
    for (gcongruence* c : index.congruences)
        if (c->is_live()) congruences.push_back(c);
    if (extra && is_pair_congruence(extra)) congruences.push_back(As<gcongruence>(extra));
    int number = 0;
    for (gcongruence* c : congruences) {
        ++number;
        As<gsegment>(c->l0())->set_congruence_number(number);
        As<gsegment>(c->l1())->set_congruence_number(number);
    }
}

// Lowering both segments of each congruence to the lower of their numbers until nothing
// changes leaves every set of segments joined by congruences at the least number among them:
// that number is found for each set at once.
void constraint_engine::merge_congruence_numbers(gobject* extra) {
    std::vector<std::pair<gsegment*, gsegment*>> pairs;
    auto add_pair = [&](gobject* g) {
        if (!is_pair_congruence(g)) return;
        auto* c = As<gcongruence>(g);
        pairs.emplace_back(As<gsegment>(c->l0()), As<gsegment>(c->l1()));
    };
    for (gcongruence* c : members_indexed().congruences)
        if (c->is_live()) add_pair(c);
    if (extra) add_pair(extra);
    if (pairs.empty()) return;
    // After set_congruence_numbers a number from 1 to the count of congruences is held only by
    // segments one congruence joins: classes of numbers are then classes of segments, found over
    // the numbers without a lookup of each segment.
    const int count = int(pairs.size());
    bool numbered = true;
    for (auto const& [a, b] : pairs)
        for (gsegment* s : {a, b})
            numbered = numbered && s->congruence_number() >= 1 && s->congruence_number() <= count;
    if (numbered) {
        // Linking the greater root below the lesser keeps each class's least number at its root.
        std::vector<int> parent(std::size_t(count) + 1);
        for (int i = 0; i <= count; ++i) parent[std::size_t(i)] = i;
        auto root = [&](int i) {
            while (parent[std::size_t(i)] != i)
                i = parent[std::size_t(i)] = parent[std::size_t(parent[std::size_t(i)])];
            return i;
        };
        for (auto const& [a, b] : pairs) {
            const int ra = root(a->congruence_number()), rb = root(b->congruence_number());
            if (ra != rb) parent[std::size_t(std::max(ra, rb))] = std::min(ra, rb);
        }
        for (auto const& [a, b] : pairs) {
            a->set_congruence_number(root(a->congruence_number()));
            b->set_congruence_number(root(b->congruence_number()));
        }
        return;
    }
    // The segments, sorted by address for lookup only: the numbers decide the result.
    std::vector<gsegment*> segments;
    segments.reserve(2 * pairs.size());
    for (auto const& [a, b] : pairs) {
        segments.push_back(a);
        segments.push_back(b);
    }
    std::sort(segments.begin(), segments.end());
    segments.erase(std::unique(segments.begin(), segments.end()), segments.end());
    auto index = [&](gsegment* s) {
        return std::size_t(std::lower_bound(segments.begin(), segments.end(), s) - segments.begin());
    };
    std::vector<std::size_t> parent(segments.size());
    for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = i;
    auto root = [&](std::size_t i) {
        while (parent[i] != i) i = parent[i] = parent[parent[i]];
        return i;
    };
    for (auto const& [a, b] : pairs) {
        std::size_t ra = root(index(a)), rb = root(index(b));
        if (ra != rb) parent[std::max(ra, rb)] = std::min(ra, rb);
    }
    std::vector<int> low(segments.size(), 0);
    std::vector<bool> seen(segments.size(), false);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::size_t r = root(i);
        const int n = segments[i]->congruence_number();
        if (!seen[r] || n < low[r]) low[r] = n;
        seen[r] = true;
    }
    for (std::size_t i = 0; i < segments.size(); ++i) segments[i]->set_congruence_number(low[root(i)]);
}

int constraint_engine::highest_congruence_number() {
    int highest = 0;
    for (gsegment* s : members_indexed().segments)
        if (s->is_live()) highest = std::max(highest, s->congruence_number());
    return highest;
}

void constraint_engine::compress_congruence_numbers() {
    std::vector<gsegment*> numbered;
    int highest = 0;
    for (gsegment* s : members_indexed().segments) {
        if (!s->is_live() || s->congruence_number() <= 0) continue;
        numbered.push_back(s);
        highest = std::max(highest, s->congruence_number());
    }
    std::vector<int> renumber(std::size_t(highest) + 1, 0);
    for (gsegment* s : numbered) renumber[std::size_t(s->congruence_number())] = 1;
    int next = 0;
    for (int n = 1; n <= highest; ++n)
        if (renumber[std::size_t(n)]) renumber[std::size_t(n)] = ++next;
    for (gsegment* s : numbered) s->set_congruence_number(renumber[std::size_t(s->congruence_number())]);
}

gobject* constraint_engine::get_congruence(gsegment* a, gsegment* b) {
    gob_list_iterator it(m_members);
    while (gobject* g = it.next()) {
        if (!is_pair_congruence(g)) continue;
        auto* c = As<gcongruence>(g);
        if ((c->l0() == a && c->l1() == b) || (c->l0() == b && c->l1() == a)) return g;
    }
    return nullptr;
}

gcongruence* constraint_engine::add_congruence(gsegment* a, gsegment* b) {
    if (!a || !b) return nullptr;
    gpoint* shared = a->shared_point(b);
    gcongruence* c = shared ? static_cast<gcongruence*>(new gcongruence3(a, b, shared))
                            : static_cast<gcongruence*>(new gcongruence4(a, b));
    SCGObject hold(c);
    return add(c, true) ? c : nullptr;
}

// ---- transformations and images ----------------------------------------------------------------------

gobject* constraint_engine::find_transformed_object(gtransform* t, gobject* g) {
    if (!t || !g) return nullptr;
    if (g == t->fixed_gpoint()) return g;
    bool reflection = t->type() == kTypeReflection;
    if (reflection) {
        gobject* mirror = t->fixed_gobject();
        if (g == mirror) return g;
        if (mirror && mirror->is_line() && g->is_incident_to(mirror)) return g;
    }
    gob_list* adjacent = g->adjacent_list();
    if (!adjacent) return nullptr;
    gob_list_iterator it(*adjacent);
    while (gobject* x = it.next()) {
        if (x->type() != kTypeImage) continue;
        auto* e = As<gimage>(x);
        if (e->other_vertex(g) != t || !(e->is_source() || reflection)) continue;
        if (gimage* partner = e->partner()) return partner->other_vertex(t);
    }
    return nullptr;
}

gobject* constraint_engine::create_or_get_transformed_object(gtransform* t, gobject* g,
                                                             TransformedObjectCreationHandler* h, bool image_edges) {
    if (!t || !g) return nullptr;
    if (gobject* existing = find_transformed_object(t, g)) return existing;
    SCGObject image = g->create_transformed_object(t);
    if (!image) return nullptr;
    image->name(g->get_name().CreateTransformedName());
    image->copy_properties(g);
    if (!add(image.get(), true)) return nullptr;
    if (image_edges) add_transformation_image(t, g, image.get(), 2);
    if (h) h->Notify(SCGObject(g), image, true);
    return image.get();
}

void constraint_engine::add_transformation_image(gtransform* t, gobject* source, gobject* image, int mode) {
    if (!t || !source || !image) return;
    int weight = source->type() == kTypeCentralConic ? 0 : mode;
    SCGObject to_source(new gimage(t, source, 1, weight));
    SCGObject to_image(new gimage(t, image, 0, weight));
    add_no_display(to_source.get(), true, true);
    add_no_display(to_image.get(), true, true);
    As<gimage>(to_source.get())->set_image(As<gimage>(to_image.get()));
    As<gimage>(to_image.get())->set_image(As<gimage>(to_source.get()));
}

void constraint_engine::update_images(gtransform* t) {
    if (!t || !t->adjacent_list()) return;
    gob_list_iterator it(*t->adjacent_list());
    while (gobject* x = it.next()) {
        if (x->type() != kTypeImage || !As<gimage>(x)->is_source()) continue;
        gobject* source = As<gimage>(x)->other_vertex(t);
        if (gobject* image = find_transformed_object(t, source))
            source->update_transformed_object(image, t->get_transform(), 0, 1);
    }
}

void constraint_engine::transform_selected_objects(gtransform* t, TransformedObjectCreationHandler* h) {
    for_each_live(m_members, [&](gobject* g) {
        if (g->selected()) g->add_transformed_object(this, t, h);
    });
}

namespace {

gtransform* add_defined_transform(constraint_engine& engine, gtransform* t, gobject* definer) {
    SCGObject hold(t);
    if (!engine.add(t, true)) return nullptr;
    SCGObject definition(new gtransform_definition(t, definer));
    definition->set_dof_weight(2);
    engine.add_no_display(definition.get(), true, true);
    return t;
}

} // namespace

gtransform* constraint_engine::add_rotation(gpoint* centre, SCReal angle) {
    if (!centre) return nullptr;
    return add_defined_transform(*this, new grotation(centre->as_point(), angle), centre);
}

gtransform* constraint_engine::add_dilatation(gpoint* centre, SCReal factor) {
    if (!centre) return nullptr;
    return add_defined_transform(*this, new gdilatation(centre->as_point(), factor), centre);
}

gtransform* constraint_engine::add_reflection(gline* mirror) {
    if (!mirror) return nullptr;
    return add_defined_transform(*this, new greflection(mirror->as_line()), mirror);
}

bool constraint_engine::incident_by_reflection(gobject* p, gobject* line) {
    if (!p || !line || !line->adjacent_list()) return false;
    gob_list_iterator it(*line->adjacent_list());
    while (gobject* x = it.next()) {
        if (x->type() != kTypeImage) continue;
        auto* e = As<gimage>(x);
        gobject* t = e->first();
        if (!t || t->type() != kTypeReflection || !e->partner()) continue;
        gobject* mirror = As<gtransform>(t)->fixed_gobject();
        gobject* other = e->partner()->second();
        if (mirror && mirror->is_line() && p->is_incident_to(mirror) && other && other->is_line() &&
            p->is_incident_to(other))
            return true;
    }
    return false;
}

gobject* constraint_engine::incident_line(gobject* a, gobject* b) {
    if (!a || !b) return nullptr;
    gob_list_iterator it(m_members);
    while (gobject* g = it.next()) {
        if (!g->is_line()) continue;
        bool through_a = a->is_incident_to(g);
        bool through_b = b->is_incident_to(g);
        if ((through_a && through_b) || (through_a && incident_by_reflection(b, g)) ||
            (through_b && incident_by_reflection(a, g)))
            return g;
    }
    return nullptr;
}

// ---- lookups ---------------------------------------------------------------------------------------------

edge* constraint_engine::HaveConstraint(gobject* a, gobject* b, int code) {
    auto matches = [&](gobject* g) {
        if (!g->is_edge() || !g->is_live() || g->ce_type() != code) return false;
        return joins(As<edge>(g), a, b);
    };
    gobject* anchor = a ? a : b;
    if (anchor && anchor->adjacent_list()) {
        // Member edges sit in their ends' adjacency lists: look there first.
        // Asked on every rebuild: the first match and whether there is a second, without a list.
        edge* found = nullptr;
        bool several = false;
        gob_list_iterator it(*anchor->adjacent_list());
        while (gobject* g = it.next()) {
            if (!matches(g) || !m_members.contains(g)) continue;
            if (found) {
                several = true;
                break;
            }
            found = As<edge>(g);
        }
        if (!several) return found;
    } else if (anchor) {
        return nullptr;
    }
    // Several candidates (or an edge without ends): the first in member order.
    gob_list_iterator it(m_members);
    while (gobject* g = it.next())
        if (matches(g)) return As<edge>(g);
    return nullptr;
}

edge* constraint_engine::HaveConstraint(edge* e) {
    return e ? HaveConstraint(e->first(), e->second(), e->ce_type()) : nullptr;
}

gobject* constraint_engine::HaveDuplicateCircleOrConic(vertex* v) {
    if (!v || v->type() != kTypeCircle) return nullptr;
    auto* circle = As<gcircle>(v);
    gpoint* centre = circle->centre_point();
    if (!centre || !centre->adjacent_list()) return nullptr;
    // Every member circle is joined to its centre by a concentric edge.
    gob_list_iterator it(*centre->adjacent_list());
    while (gobject* g = it.next()) {
        if (g->type() != kTypeConcentric) continue;
        gobject* other = As<edge>(g)->other_vertex(centre);
        if (!other || other == v || other->type() != kTypeCircle || !other->is_live()) continue;
        if (As<gcircle>(other)->through_point() == circle->through_point() && m_members.contains(other)) return other;
    }
    return nullptr;
}

bool constraint_engine::HaveDistanceOrAngle() {
    gob_list_iterator it(m_members);
    while (gobject* g = it.next()) {
        if (g->type() == kTypeDistance) return true;
        if (g->type() == kTypeAngle && !As<gangle>(g)->is_exact_parallelism()) return true;
    }
    return false;
}

SCGObject constraint_engine::ReplaceEdge(edge* old, edge* replacement) {
    if (!old || !replacement) return SCGObject();
    SCGObject hold(old);
    for (gobject* end : {old->first(), old->second()})
        if (end && end->adjacent_list()) end->adjacent_list()->ReplaceObject(old, replacement);
    if (!m_members.contains(old)) return SCGObject();
    return m_members.ReplaceObject(old, replacement);
}

// ---- value changes -------------------------------------------------------------------------------------

void constraint_engine::changed_constraint_value(gobject* c, bool adding) {
    if (!c) return;
    switch (c->type()) {
    case kTypeDistance:
        if (c->numerically_fixed_distance()) {
            auto* d = As<gdistance>(c);
            perhaps_transform_geometry(d->value(), d->measured_distance(), adding, c);
        }
        break;
    case kTypeRadius:
        if (c->numerically_fixed_distance()) {
            auto* r = As<gradius>(c);
            perhaps_transform_geometry(r->value(), r->measured_radius(), adding, c);
        }
        break;
    case kTypeCoordinates: {
        auto* e = As<gcoordinates>(c);
        if (e->numerically_fixed_coordinates() && e->first())
            perhaps_translate_geometry(e->as_vector(), e->first()->as_point(), adding, c);
        break;
    }
    case kTypeLineEquation: {
        auto* e = As<gline_equation>(c);
        if (e->numerically_fixed_coordinates() && e->first()) {
            s_line wanted = e->as_line();
            s_line now = e->first()->as_line();
            perhaps_translate_geometry(-wanted.c * wanted.normal, -now.c * now.normal, adding, c);
        }
        break;
    }
    case kTypeCircleEquation: {
        auto* e = As<gcircle_equation>(c);
        if (e->numerically_fixed_coordinates() && e->first())
            perhaps_translate_geometry(e->as_circle().centre, e->first()->as_point(), adding, c);
        break;
    }
    default: break;
    }
}

gobject* constraint_engine::get_scaling_information(int& anchors, int& fixed_lengths, int anchor_limit,
                                                    int length_limit) {
    anchors = 0;
    fixed_lengths = 0;
    gobject* answer = nullptr;
    bool no_answer = false;
    bool unfixed_coordinates_seen = false;
    gob_list_iterator it(m_members);
    while (gobject* g = it.next()) {
        int t = g->type();
        if (t == kTypePoint) {
            if (As<gpoint>(g)->is_numerically_fixed_point()) {
                ++anchors;
                answer = g;
            } else if (!answer) {
                answer = g;
            }
        } else if (t == kTypeCoordinates) {
            auto* e = As<gcoordinates>(g);
            if (e->numerically_fixed_coordinates()) {
                ++anchors;
                answer = e->first();
            } else if (anchors == 0 && !unfixed_coordinates_seen) {
                answer = e->first();
                unfixed_coordinates_seen = true;
            }
        } else if (t == kTypeLineEquation) {
            if (As<gline_equation>(g)->numerically_fixed_coordinates()) ++anchors;
        } else if (t == kTypeCircleEquation) {
            auto* e = As<gcircle_equation>(g);
            if (e->numerically_fixed_coordinates()) {
                ++anchors;
                gobject* circle = e->first();
                answer = circle && circle->type() == kTypeCircle ? As<gcircle>(circle)->centre_point() : circle;
            }
        } else if (t == kTypeFunctionEquation || t == kTypeParametricEquations) {
            ++anchors;
            ++fixed_lengths;
            no_answer = true;
        } else if (fixes_length(g)) {
            ++fixed_lengths;
        }
        if (fixed_lengths > 0 && !m_fixed_length_hint && fixes_length(g)) m_fixed_length_hint = SCGObject(g);
        if (anchors > anchor_limit || fixed_lengths > length_limit) break;
    }
    return no_answer ? nullptr : answer;
}

bool constraint_engine::fixed_length_hint_holds() {
    gobject* hint = m_fixed_length_hint.get();
    if (!hint) return false;
    if (hint->is_live() && fixes_length(hint) && m_members.contains(hint)) return true;
    m_fixed_length_hint.reset();
    return false;
}

std::vector<gobject*> constraint_engine::part_joined_by(gobject* constraint) {
    return constraint ? part_of_constraint(member_array(), constraint) : std::vector<gobject*>();
}

void constraint_engine::perhaps_transform_geometry(SCReal new_value, SCReal measured, bool adding,
                                                   gobject* constraint) {
    // A member that already fixes a length rules out a rescale on adding.
    if (adding && fixed_length_hint_holds()) return;
    int anchors = 0;
    int fixed_lengths = 0;
    // Counts past those that could proceed decide nothing: the walk stops there.
    gobject* about = get_scaling_information(anchors, fixed_lengths, 1, adding ? 0 : 1);
    bool proceed = adding ? (fixed_lengths == 0 && anchors <= 1) : (fixed_lengths == 1 && anchors <= 1);
    if (!proceed) return;
    if (fabs(new_value) < least_scaling_length() || fabs(measured) < least_scaling_length()) return;
    // A value with no usable size scales nothing: its output goes instead.
    if (!is_usable_length(new_value) || !is_usable_length(measured)) return;
    SCReal ratio = fabs(new_value) * measured.inverse();
    if (!is_usable_length(ratio)) return;
    m_geometry_transformed = 1;
    // A length that is already what it is asked to be, told in its own size and, where it is far
    // shorter than the figure, in the figure's unit: a hair measured from ends many times farther
    // from the origin carries their rounding, which would otherwise scale the whole figure by it
    // at some sizes and not at others.
    const SCReal off = fabs(fabs(new_value) - fabs(measured));
    if (off < SCReal(1e-8) * fabs(measured) || off < SCReal(1e-8 * figure_unit())) return;
    // An added length sets the scale of its own part: a part that shares no object with it keeps
    // its size and place, so that its solution never depends on another part's. The part is
    // scaled about its own first point unless the figure's centre of scaling lies in it.
    std::vector<gobject*> const part = adding ? part_joined_by(constraint) : std::vector<gobject*>();
    if (!part.empty() && std::find(part.begin(), part.end(), about) == part.end()) {
        const auto point = std::find_if(part.begin(), part.end(), [](gobject* g) { return g->type() == kTypePoint; });
        about = point == part.end() ? nullptr : *point;
    }
    m_figure_transform = about ? dilate(ratio, about->as_point()) : dilate(ratio);
    // The members take measured values: the log no longer tells every change.
    stop_change_log();
    if (part.empty()) m_members.on_geometry_transformed(m_figure_transform);
    else
        for (gobject* g : part) g->on_geometry_transformed(m_figure_transform);
    notify_transform(m_figure_transform);
}
