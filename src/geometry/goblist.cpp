/*
 * Keeps counted graph objects in a circular singly linked list: m_tail is the last link and
 * m_tail->m_next the first. Walks go through gob_list_position::step, and the list chains its
 * registered positions so that unlinking or clearing can move them off links about to be freed.
 * Changes to the entries also raise m_version and update the count table behind contains. Deletion
 * has two stages: an object in edit state kDeleted is hidden from live walks but can still be
 * brought back by undo, until do_permanent_deletions unhooks and releases it.
 */
#include "geometry/goblist.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "base/Downcast.h"
#include "base/namegen.h"
#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"

struct gob_list::lookup_table {
    // Number of entries holding each object, since one object may be added more than once. The
    // keys take no reference; the handles in the list keep the objects alive.
    std::unordered_map<gobject const*, int> counts;
};

namespace {

// Lists shorter than this answer contains by a scan; longer ones build a table.
constexpr int kLookupThreshold = 24;

// Every entry the walk reaches, held while f runs so that f may unlink it.
template <class F>
void for_each_entry(gob_list const& list, bool include_deleted, F f) {
    // If f destroys the list itself, the list's destructor clears this position's m_list and the
    // next step ends the walk.
    gob_list_iterator it(list);
    while (gobject* g = include_deleted ? it.next_including_deleted_items() : it.next()) {
        SCGObject hold(g);
        f(g);
    }
}

} // namespace

// ---- walk positions ---------------------------------------------------------------------

gob_list_position::gob_list_position(gob_list const* list) { attach(list); }

gob_list_position::gob_list_position(gob_list_position const& other) : m_current(other.m_current) {
    attach(other.m_list);
}

gob_list_position& gob_list_position::operator=(gob_list_position const& other) {
    // Detaching first would wipe other.m_list when both are the same position.
    if (this != &other) {
        detach();
        attach(other.m_list);
        m_current = other.m_current;
    }
    return *this;
}

gob_list_position::~gob_list_position() { detach(); }

void gob_list_position::attach(gob_list const* list) {
    m_list = list;
    m_current = nullptr;
    if (list) list->register_position(this);
}

void gob_list_position::detach() {
    if (m_list) m_list->unregister_position(this);
    m_list = nullptr;
    m_current = nullptr;
}

// Skipped entries become m_current too, so the next call goes on behind them. With A and C deleted
// in A B C, the first live step answers B, the second passes C and answers null.
gobject* gob_list_position::step(bool include_deleted, bool uneliminated_only) {
    if (!m_list) return nullptr;
    slink* tail = m_list->tail_link();
    while (tail) {
        // The position stays on the last entry, so further calls answer null again, yet an entry
        // appended meanwhile is found by the next call.
        if (m_current == tail) return nullptr;
        m_current = m_current ? m_current->m_next : tail->m_next;
        // The entries of a long list lie far apart: ask for the next object,
        // the handle after it and the link after that one step ahead, so that
        // a walk waits for one memory load per entry rather than three.
        slink const* next = m_current->m_next;
        // The ring closes on itself, so neither pointer is null; with a single entry both are the
        // current link.
        slink const* after = next->m_next;
        __builtin_prefetch(gob_list::object_of(next));
        __builtin_prefetch(after->m_item);
        __builtin_prefetch(after->m_next);
        gobject* g = gob_list::object_of(m_current);
        if (include_deleted) return g;
        if (!g->is_live()) continue;
        if (uneliminated_only && g->eliminated()) continue;
        return g;
    }
    m_current = nullptr;
    return nullptr;
}

// ---- gob_list: entries ----------------------------------------------------------------------

gob_list::gob_list() { m_cursor.attach(this); }

gob_list::~gob_list() {
    clear();
    // Positions may outlive the list. Cut loose here, they answer null from step and have nothing
    // to unregister from; m_cursor is among them, being destroyed after this body.
    while (m_positions) {
        gob_list_position* p = m_positions;
        m_positions = p->m_next_position;
        p->m_list = nullptr;
        p->m_current = nullptr;
        p->m_prev_position = p->m_next_position = nullptr;
    }
}

// Walk positions often live on the stack; each one unregisters in its
// destructor, which GCC's dangling-pointer analysis cannot see.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
// Const because const lists are walked too. Even a read-only walk therefore writes to the list, so
// two threads must not walk the same one without a lock.
void gob_list::register_position(gob_list_position* position) const {
    position->m_prev_position = nullptr;
    position->m_next_position = m_positions;
    if (m_positions) m_positions->m_prev_position = position;
    m_positions = position;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void gob_list::unregister_position(gob_list_position* position) const {
    if (position->m_prev_position) position->m_prev_position->m_next_position = position->m_next_position;
    else m_positions = position->m_next_position;
    if (position->m_next_position) position->m_next_position->m_prev_position = position->m_prev_position;
    position->m_prev_position = position->m_next_position = nullptr;
}

// The cast relies on add and insert_after storing a heap-allocated SCGObject in each link.
gobject* gob_list::object_of(slink const* link) { return static_cast<SCGObject*>(link->m_item)->get(); }

// Before contains has built the table there is nothing to update; the build counts whatever is
// present then.
void gob_list::index_add(gobject* g) const {
    if (m_lookup) ++m_lookup->counts[g];
}

void gob_list::index_remove(gobject* g) const {
    if (!m_lookup) return;
    auto it = m_lookup->counts.find(g);
    // An object leaves the table with its last entry: added twice, it counts 2, then 1, then is
    // erased. contains tests only for the key, so no zero count may remain.
    if (it != m_lookup->counts.end() && --it->second <= 0) m_lookup->counts.erase(it);
}

void gob_list::insert_after(slink* prev, gobject* g) {
    if (!g) return;
    // The link owns this handle; whoever unlinks the entry takes over deleting it.
    auto* handle = new SCGObject(g);
    if (!prev) SCList::Insert(handle);
    else SCList::InsertAfter(prev, handle);
    ++m_version;
    index_add(g);
}

// Needs a non-empty list and one of its own links as prev. The caller owns the answered handle and
// so decides when the reference is dropped.
SCGObject* gob_list::unlink_after(slink* prev) {
    slink* victim = prev->m_next;
    const bool was_first = (victim == m_tail->m_next);
    // In A B C, a walk on B falls back to A and steps to C next. A walk on A gets null and
    // restarts at B, because A's predecessor in the ring is the tail, which would end the walk.
    for (gob_list_position* p = m_positions; p; p = p->m_next_position)
        if (p->m_current == victim) p->m_current = was_first ? nullptr : prev;
    // A sole entry is its own predecessor, so the list becomes empty.
    if (victim == prev) {
        m_tail = nullptr;
    } else {
        prev->m_next = victim->m_next;
        if (victim == m_tail) m_tail = prev;
    }
    auto* handle = static_cast<SCGObject*>(victim->m_item);
    delete victim;
    --m_count;
    ++m_version;
    index_remove(handle->get());
    return handle;
}

void gob_list::add(gobject* g) {
    if (!g) return;
    SCList::Append(new SCGObject(g));
    ++m_version;
    index_add(g);
}

void gob_list::add_to_head(gobject* g) { insert_after(nullptr, g); }

// Takes out the first entry holding g and leaves later duplicates in place.
void gob_list::remove(gobject* g) {
    if (!m_tail) return;
    slink* prev = m_tail;
    do {
        if (object_of(prev->m_next) == g) {
            // Released last: the release may end the object that owns this list.
            delete unlink_after(prev);
            return;
        }
        prev = prev->m_next;
    } while (prev != m_tail);
}

bool gob_list::pop(SCGObject& out) {
    if (!m_tail) return false;
    SCGObject* handle = unlink_after(m_tail);
    // Copied before the handle is deleted, so the object never drops to zero references on its way
    // out.
    out = *handle;
    delete handle;
    return true;
}

void gob_list::clear() {
    // An empty table stays valid and keeps its buckets for the next filling:
    // regrowing one allocates large blocks, which glibc answers by merging
    // every small free block it holds.
    if (m_lookup) m_lookup->counts.clear();
    if (!m_tail) return;
    ++m_version;
    // The ring is detached whole before any handle is released: a release may
    // end the object that owns this list, so only locals are used after it.
    slink* tail = m_tail;
    m_tail = nullptr;
    m_count = 0;
    for (gob_list_position* p = m_positions; p; p = p->m_next_position) p->m_current = nullptr;
    slink* link = tail->m_next;
    // Cutting the ring gives the loop below a null to stop at.
    tail->m_next = nullptr;
    while (link) {
        slink* next = link->m_next;
        auto* handle = static_cast<SCGObject*>(link->m_item);
        delete link;
        delete handle;
        link = next;
    }
}

void gob_list::move_entries_to(gob_list& target) {
    if (&target == this) return;
    target.clear();
    ++m_version;
    ++target.m_version;
    // The target was just emptied, so this list receives a null tail, a zero count and a table
    // that is empty or absent. Its own table travels with the entries it counts.
    std::swap(target.m_tail, m_tail);
    std::swap(target.m_count, m_count);
    std::swap(target.m_lookup, m_lookup);
    // The links now belong to target, which may free them, so no position of this list may stay on
    // one.
    for (gob_list_position* p = m_positions; p; p = p->m_next_position) p->m_current = nullptr;
}

bool gob_list::contains(gobject* g) const {
    if (!g || !m_tail) return false;
    // A list of 23 entries is scanned, one of 24 gets a table. Once built, the table stays in use
    // even if the list shrinks, since index_add and index_remove keep it current.
    if (!m_lookup && m_count >= kLookupThreshold) {
        m_lookup = std::make_unique<lookup_table>();
        // Sized once: growing it entry by entry rehashes the whole table again and again.
        m_lookup->counts.reserve(size_t(m_count));
        slink* link = m_tail;
        do {
            link = link->m_next;
            ++m_lookup->counts[object_of(link)];
        } while (link != m_tail);
    }
    if (m_lookup) return m_lookup->counts.count(g) != 0;
    slink* link = m_tail;
    do {
        link = link->m_next;
        if (object_of(link) == g) return true;
    } while (link != m_tail);
    return false;
}

// Answers the earliest match in this list's order, deleted entries included. A long other builds
// its table at the first contains call, which makes the remaining checks cheap.
gobject* gob_list::first_common_element(gob_list& other) {
    gob_list_iterator it(*this);
    while (gobject* g = it.next_including_deleted_items())
        if (other.contains(g)) return g;
    return nullptr;
}

SCGObject gob_list::ReplaceObject(gobject* old, gobject* replacement) {
    if (!m_tail) return SCGObject();
    slink* found = nullptr;
    // The loop below stops at the tail, so the tail is tested apart. If old is held twice, once at
    // the tail, the tail entry is the one replaced.
    if (object_of(m_tail) == old) {
        found = m_tail;
    } else {
        for (slink* link = m_tail->m_next; link != m_tail; link = link->m_next)
            if (object_of(link) == old) {
                found = link;
                break;
            }
    }
    if (!found) return SCGObject();
    auto* handle = static_cast<SCGObject*>(found->m_item);
    // This copy keeps old alive while its handle is overwritten. The link itself stays, so order
    // and walk positions are unaffected.
    SCGObject previous = *handle;
    index_remove(old);
    *handle = SCGObject(replacement);
    ++m_version;
    index_add(replacement);
    return previous;
}

void gob_list::shallow_copy_to_list(gob_list& target) {
    if (&target == this) return;
    target.clear();
    // add is virtual, so a sorted target applies its own order. The objects are shared, and with
    // them their edit states.
    for_each_entry(*this, true, [&](gobject* g) { target.add(g); });
}

// Counts live entries only: with A deleted in A B C, C has index 1. A deleted or absent object
// answers -1.
int gob_list::get_object_index(gobject* g) {
    int position = 0;
    gob_list_iterator it(*this);
    while (gobject* entry = it.next()) {
        if (entry == g) return position;
        ++position;
    }
    return -1;
}

void gob_list::set_object_index(gobject* g, int position) {
    int at = 0;
    gob_list_iterator it(*this);
    while (gobject* entry = it.next_including_deleted_items()) {
        if (entry == g) {
            SCList::SwapLocations(position, at);
            ++m_version;
            return;
        }
        ++at;
    }
}

int gob_list::count_live() const {
    int live = 0;
    if (!m_tail) return 0;
    slink* link = m_tail;
    do {
        link = link->m_next;
        if (object_of(link)->is_live()) ++live;
    } while (link != m_tail);
    return live;
}

// ---- gob_list: own cursor -----------------------------------------------------------------------

gobject* gob_list::head_including_deleted_items() {
    // A null m_current makes step begin at the first entry. The head and next calls share this one
    // cursor, so a nested loop over the same list needs a gob_list_iterator.
    m_cursor.m_current = nullptr;
    return m_cursor.step(true, false);
}

gobject* gob_list::next_including_deleted_items() { return m_cursor.step(true, false); }

gobject* gob_list::head() {
    m_cursor.m_current = nullptr;
    return m_cursor.step(false, false);
}

gobject* gob_list::next() { return m_cursor.step(false, false); }

gobject* gob_list::unelim_head() {
    m_cursor.m_current = nullptr;
    return m_cursor.step(false, true);
}

gobject* gob_list::unelim_next() { return m_cursor.step(false, true); }

// ---- gob_list: bulk passes ----------------------------------------------------------------------

bool gob_list::mark_dependents_for_deletion() {
    bool any = false;
    // The |= still calls every live entry after one has answered true; a short-circuit would leave
    // later ones unmarked.
    for_each_entry(*this, false, [&](gobject* g) { any |= g->perhaps_mark_for_deletion(); });
    return any;
}

bool gob_list::mark_tentative_deletions() {
    bool any = false;
    for_each_entry(*this, false, [&](gobject* g) { any |= g->mark_tentative_deletions(); });
    return any;
}

void gob_list::unmark_used_tentative_deletions() {
    for_each_entry(*this, false, [](gobject* g) { g->unmark_used_tentative_deletions(); });
}

void gob_list::mark_constraints_for_deletion() {
    for_each_entry(*this, false, [](gobject* g) { g->on_mark_constraints_for_deletion(); });
}

void gob_list::unmark_used_constraints() {
    for_each_entry(*this, false, [](gobject* g) { g->unmark_used_constraints(); });
}

void gob_list::clean_for_deletion() {
    for_each_entry(*this, false, [](gobject* g) { g->clean_for_deletion(); });
}

void gob_list::select_dependents() {
    for_each_entry(*this, false, [](gobject* g) { g->perhaps_select(); });
}

void gob_list::set_implied_selections() {
    for_each_entry(*this, false, [](gobject* g) { g->set_implied_selections(); });
}

void gob_list::set_selected_in_consequence(int on) {
    // Only the lowest bit of on counts: 3 sets the state, 2 clears it.
    for_each_entry(*this, false,
                   [&](gobject* g) { g->set_state_bit(gobject::kBitSelectedInConsequence, (on & 1) != 0); });
}

void gob_list::select_all(unsigned on) {
    for_each_entry(*this, false, [&](gobject* g) { g->set_state_bit(gobject::kBitSelected, (on & 1u) != 0); });
}

void gob_list::unmark_all() {
    // Entries that make_tentative_deletions_permanent has already put in state kDeleted are not
    // reached by this live walk.
    for_each_entry(*this, false, [](gobject* g) {
        g->set_state_bit(gobject::kBitMarkedForDeletion, false);
        g->set_state_bit(gobject::kBitTentativelyMarked, false);
    });
}

void gob_list::clear_index_pointers() {
    for_each_entry(*this, false, [](gobject* g) { g->clear_index_pointers(); });
}

void gob_list::clear_index() {
    for_each_entry(*this, false, [](gobject* g) { g->set_index_pointer(nullptr); });
}

void gob_list::make_tentative_deletions_permanent() {
    for_each_entry(*this, false, [](gobject* g) {
        // Turning the tentative mark into a firm one first lets the next test catch both kinds.
        // The entry stays in the list, where undo can still find it.
        if (g->tentatively_marked()) g->set_state_bit(gobject::kBitMarkedForDeletion, true);
        if (g->marked_for_deletion()) g->set_edit_state(gobject::kDeleted);
    });
}

void gob_list::apply_transform(transform const& t) {
    for_each_entry(*this, false, [&](gobject* g) { g->apply_transform(t); });
}

void gob_list::on_geometry_transformed(transform const& t) {
    for_each_entry(*this, false, [&](gobject* g) { g->on_geometry_transformed(t); });
}

void gob_list::save_state_for_undo() {
    for_each_entry(*this, true, [](gobject* g) {
        g->save_state_for_undo();
        // This makes a deleted entry live again, so entries meant to go for good need
        // do_permanent_deletions first.
        g->set_edit_state(gobject::kUnchanged);
    });
}

bool gob_list::undo() {
    bool changed = false;
    for_each_entry(*this, true, [&](gobject* g) {
        // Added and deleted swap, so a second undo acts as a redo. Only these swaps are reported;
        // entries whose own undo runs do not set changed.
        switch (g->edit_state()) {
        case gobject::kDeleted:
            g->set_edit_state(gobject::kAdded);
            changed = true;
            break;
        case gobject::kAdded:
            g->set_edit_state(gobject::kDeleted);
            changed = true;
            break;
        default:
            g->undo();
            g->set_edit_state(gobject::kUnchanged);
            break;
        }
    });
    return changed;
}

bool gob_list::do_permanent_deletions(constraint_engine* engine) {
    NameGenerator* names = engine ? engine->name_generator() : nullptr;
    // One walk: each deleted entry gives back its name, lets go of what it
    // holds, and is unhooked. Cleaning touches other objects' own lists, never
    // this one, so the entries unhooked before it change nothing for it.
    // Unhooked first, released after: no object is freed while another still points at it.
    std::vector<SCGObject*> released;
    if (m_tail) {
        slink* prev = m_tail;
        // A ring has no end, so the starting count limits the walk to one look at each entry. The
        // m_tail test keeps prev from being used once the last link is freed.
        for (int remaining = m_count; remaining > 0 && m_tail; --remaining) {
            gobject* g = object_of(prev->m_next);
            if (g->edit_state() != gobject::kDeleted) {
                prev = prev->m_next;
                continue;
            }
            if (names) names->ReleaseName(g->get_name());
            g->clean_for_deletion();
            // prev stays put, as its m_next is now the following entry: with B deleted in A B C,
            // prev is A for both B and C.
            released.push_back(unlink_after(prev));
        }
    }
    for (SCGObject* handle : released) delete handle;
    return !released.empty();
}

void gob_list::Accept(gobjectVisitor& visitor) {
    for_each_entry(*this, true, [&](gobject* g) { g->Accept(visitor); });
}

void gob_list::AcceptGeneric(gobjectVisitor& visitor) {
    // Bypasses the object's own Accept, so all kinds arrive at the same visitor operation.
    for_each_entry(*this, true, [&](gobject* g) { visitor.VisitOtherObject(g); });
}

bool gob_list::has_bounding_box(s_region& box, bool selected_only) {
    bool any = false;
    s_region total;
    for_each_entry(*this, false, [&](gobject* g) {
        if (selected_only && !g->selected()) return;
        s_region one;
        if (!g->has_bounding_box(one)) return;
        // The first box is taken as it is, so the initial value of total never enters the union.
        // The caller's box is written only if some entry had one.
        if (any) total.augment(one);
        else total = one;
        any = true;
    });
    if (any) box = total;
    return any;
}

// ---- subgraph matching ----------------------------------------------------------------------------

void gob_list::zero_links() {
    // Matching treats a set link as a partner already found, so a pattern needs this before a
    // fresh search.
    for_each_entry(*this, true, [](gobject* g) { g->set_link(nullptr); });
}

edge* gob_list::most_linked_edge() {
    edge* best = nullptr;
    // Starting at -1 lets an edge with no linked vertex qualify; on a tie the earliest edge stays.
    int best_count = -1;
    for_each_entry(*this, true, [&](gobject* g) {
        if (!g->is_edge() || g->link()) return;
        edge* e = As<edge>(g);
        int linked = e->number_of_linked_vertices();
        if (linked > best_count) {
            best = e;
            best_count = linked;
        }
    });
    return best;
}

bool gob_list::contains_isomorphic_graph(gob_list& pattern) {
    // Each level of this backtracking search places one unlinked pattern edge. None left means the
    // match is complete, so a pattern without edges matches any list.
    edge* e = pattern.most_linked_edge();
    if (!e) return true;
    gob_list* search = this;
    // An end already matched to a host vertex narrows the candidates to the edges at that vertex.
    // A null list there means it has no edges, and this branch fails.
    if (e->first() && e->first()->link()) search = e->first()->link()->adjacent_list();
    else if (e->second() && e->second()->link()) search = e->second()->link()->adjacent_list();
    if (!search) return false;
    SCGObject hold(e);
    gob_list_iterator it(*search);
    while (gobject* x = it.next_including_deleted_items()) {
        if (e->eliminated()) break;
        if (!x->is_edge()) continue;
        edge* candidate = As<edge>(x);
        if (!e->similar(candidate)) continue;
        gob_list linked;
        // On success the links stay set and describe the match. The recursion advances only
        // because linking gives e a partner, which makes most_linked_edge pass over it.
        if (e->link_to_similar(candidate, linked) && contains_isomorphic_graph(pattern)) return true;
        // Reached after a refused link as well as after a dead end deeper down, so that the next
        // candidate can start from the earlier links.
        e->unlink_to_similar(candidate, linked);
    }
    return false;
}

// ---- sorted lists ---------------------------------------------------------------------------------

bool sorted_gob_list::le(gobject*, gobject*) { return false; }

void sorted_gob_list::add(gobject* g) {
    if (!g) return;
    slink* tail = tail_link();
    if (tail) {
        slink* prev = tail;
        do {
            slink* at = prev->m_next;
            if (le(g, object_of(at))) {
                // At the first entry prev is the tail, but the new entry belongs at the front, not
                // behind the last one.
                if (at == tail->m_next) add_to_head(g);
                else insert_after(prev, g);
                return;
            }
            prev = at;
        } while (prev != tail);
    }
    gob_list::add(g);
}

// A tie answers true, which stops the search at the first equal code: adding a 5 to codes 2, 5, 7
// puts it between the 2 and the old 5.
bool sorted_by_ce_type_gob_list::le(gobject* a, gobject* b) { return b->ce_type() >= a->ce_type(); }
