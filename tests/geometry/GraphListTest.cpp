/*
 * Puts graph objects through the intrusive life of a gob_list: ordering, walking, lookup, moving,
 * undo, permanent deletion and the search for one graph inside another. An entry marked deleted
 * stays stored until it is removed for good, so the raw count and walk can differ from the live
 * ones. The list remembers a walking place of its own for head and next, while each
 * gob_list_iterator has a separate one, and both must stay usable when entries vanish under them.
 * Lists also hold references to their entries, which several tests observe by letting a list be
 * the sole owner or by reading m_count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "GraphTestSupport.h"

using namespace graph_test;

namespace {

// A vertex answering a chosen constraint code.
class CodedVertex : public vertex {
public:
    explicit CodedVertex(int code) : m_code(code) {}
    int ce_type() const override { return m_code; }

private:
    int m_code;
};

// Gives the stored order, deleted entries included. The list itself remembers the place between
// the two calls, hence the non-const reference.
std::vector<gobject*> walk(gob_list& list) {
    std::vector<gobject*> out;
    for (gobject* g = list.head_including_deleted_items(); g; g = list.next_including_deleted_items()) out.push_back(g);
    return out;
}

TEST(GraphList, SortedByCeTypeNewestFirstAmongEquals) {
    Holder h;
    sorted_by_ce_type_gob_list list;
    gobject* a14 = h.keep(new CodedVertex(14));
    gobject* b11 = h.keep(new CodedVertex(11));
    gobject* c14 = h.keep(new CodedVertex(14));
    gobject* d12 = h.keep(new CodedVertex(12));
    for (gobject* g : {a14, b11, c14, d12}) list.add(g);
    // The codes go in as 14, 11, 14, 12. The later 14 is put in front of the earlier one, so c14
    // comes before a14.
    EXPECT_EQ(walk(list), (std::vector<gobject*>{b11, d12, c14, a14}));

    // The base sorted list never orders: it appends.
    sorted_gob_list plain;
    for (gobject* g : {a14, b11, c14}) plain.add(g);
    EXPECT_EQ(walk(plain), (std::vector<gobject*>{a14, b11, c14}));
}

TEST(GraphList, WalksSkipDeletedAndEliminatedEntries) {
    Holder h;
    gob_list list;
    gobject* a = h.point(0, 0);
    gobject* b = h.point(1, 0);
    gobject* c = h.point(2, 0);
    for (gobject* g : {a, b, c}) list.add(g);
    b->set_edit_state(gobject::kDeleted);
    c->set_state_bit(gobject::kBitEliminated, true);

    // b is deleted and c merely eliminated. Deleted entries drop out of the live count, the index
    // and the plain walk, which gives c index 1 instead of 2. Eliminated ones still count there
    // and are passed over by the unelim walk.
    EXPECT_EQ(list.count_live(), 2);
    EXPECT_EQ(list.get_object_index(b), -1);
    EXPECT_EQ(list.get_object_index(c), 1);
    EXPECT_EQ(list.head(), a);
    EXPECT_EQ(list.next(), c);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.unelim_head(), a);
    EXPECT_EQ(list.unelim_next(), nullptr);
    gob_list_iterator it(list);
    // Both kinds of step can be mixed on one iterator: after a, the plain step passes over the
    // deleted b.
    EXPECT_EQ(it.next_including_deleted_items(), a);
    EXPECT_EQ(it.next(), c);
    // contains asks whether the object is stored, whatever its edit state.
    EXPECT_TRUE(list.contains(b));

    // Only deleted entries left.
    a->set_edit_state(gobject::kDeleted);
    c->set_edit_state(gobject::kDeleted);
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.count_live(), 0);
    EXPECT_EQ(list.head_including_deleted_items(), a);
    SCGObject popped;
    // pop hands out the first stored entry even though it is deleted, and count still includes the
    // deleted b and c.
    EXPECT_TRUE(list.pop(popped));
    EXPECT_EQ(popped.get(), a);
    EXPECT_EQ(list.count(), 2);
}

TEST(GraphList, RemoveTakesFirstOfTwoAndWalksSurviveRemovalOfTheirEntry) {
    gob_list list;
    gobject* a = new gpoint(pt(0, 0));
    gobject* b = new gpoint(pt(1, 0));
    gobject* c = new gpoint(pt(2, 0));
    list.add(a);
    list.add(b);
    list.add(a);
    list.add(c);
    // a was entered twice and only its earlier entry goes: a, b, a, c becomes b, a, c. The
    // remaining entry keeps a alive.
    list.remove(a);
    EXPECT_EQ(walk(list), (std::vector<gobject*>{b, a, c}));

    // The list holds the only references: removing the current entry frees
    // it, and both walks carry on with the entry after it.
    gob_list_iterator it(list);
    EXPECT_EQ(list.head(), b);
    EXPECT_EQ(it.next(), b);
    EXPECT_EQ(it.next(), a);
    // At this point the list's own walk stands on b and the iterator is already on a. Removing b
    // therefore concerns the list's walk, while removing a afterwards takes the current entry from
    // under both, and both must continue with c.
    list.remove(b);
    EXPECT_EQ(list.next(), a);
    list.remove(a);
    EXPECT_EQ(it.next(), c);
    EXPECT_EQ(list.next(), c);
    list.remove(c);
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(list.next(), nullptr);
    EXPECT_EQ(list.count(), 0);
}

TEST(GraphList, IteratorOutlivingItsListAnswersNull) {
    auto list = std::make_unique<gob_list>();
    list->add(new gpoint(pt(0, 0)));
    gob_list_iterator it(*list);
    // The copy has to learn of the list's end just as the first iterator does; otherwise its next
    // step would read freed memory.
    gob_list_iterator copy = it;
    list.reset();
    EXPECT_EQ(it.next(), nullptr);
    EXPECT_EQ(copy.next(), nullptr);
}

TEST(GraphList, ContainsReplaceCopyAndIndexOnLongLists) {
    Holder h;
    gob_list list;
    std::vector<gobject*> points;
    for (int i = 0; i < 100; ++i) points.push_back(h.point(i, 0));
    for (gobject* p : points) list.add(p);
    gobject* outsider = h.point(-1, -1);
    EXPECT_TRUE(list.contains(points[50]));
    EXPECT_FALSE(list.contains(outsider));

    // The newcomer takes over index 50, and the entry it displaces is returned in an owning
    // handle. The second call below no longer finds points[50] and answers null. It adds nothing
    // either, since a single remove then leaves no outsider in the list.
    SCGObject old = list.ReplaceObject(points[50], outsider);
    EXPECT_EQ(old.get(), points[50]);
    EXPECT_FALSE(list.contains(points[50]));
    EXPECT_TRUE(list.contains(outsider));
    EXPECT_EQ(list.get_object_index(outsider), 50);
    EXPECT_EQ(list.ReplaceObject(points[50], outsider).get(), nullptr);

    list.remove(outsider);
    EXPECT_FALSE(list.contains(outsider));
    list.add_to_head(outsider);
    EXPECT_TRUE(list.contains(outsider));
    EXPECT_EQ(list.get_object_index(outsider), 0);

    // Moves the existing entry from the front to index 3.
    list.set_object_index(outsider, 3);
    EXPECT_EQ(list.get_object_index(outsider), 3);

    gob_list other;
    other.add(points[7]);
    EXPECT_EQ(list.first_common_element(other), points[7]);
    // points[7] is already in other, and equal counts show that it does not end up there twice.
    list.shallow_copy_to_list(other);
    EXPECT_EQ(other.count(), list.count());
    EXPECT_TRUE(other.contains(outsider));
    // Lookups must forget the old entries together with the walk, so both are asked again.
    list.clear();
    EXPECT_FALSE(list.contains(points[0]));
    EXPECT_EQ(list.head(), nullptr);
}

// A graph object owning a list; the list may hold the owner's last reference.
class ListOwner : public vertex {
public:
    gob_list owned;
};

TEST(GraphList, ClearAndMoveKeepWalksAndLookupsConsistent) {
    Holder h;
    std::vector<gobject*> first, second;
    for (int i = 0; i < 30; ++i) first.push_back(h.point(i, 0));
    for (int i = 0; i < 30; ++i) second.push_back(h.point(i, 1));
    gob_list list;
    for (gobject* p : first) list.add(p);
    // Looked up once before the clear, so that anything remembered about the old entries would
    // show in the later answers.
    ASSERT_TRUE(list.contains(first[29]));

    // Cleared mid-walk: the walk ends, and a refilled list answers for its
    // new entries only, short or long.
    gob_list_iterator walking(list);
    for (int i = 0; i < 5; ++i) walking.next();
    list.clear();
    EXPECT_EQ(walking.next(), nullptr);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.contains(first[0]));
    list.add(second[0]);
    EXPECT_TRUE(list.contains(second[0]));
    EXPECT_FALSE(list.contains(first[0]));
    for (int i = 1; i < 30; ++i) list.add(second[std::size_t(i)]);
    EXPECT_TRUE(list.contains(second[29]));
    EXPECT_FALSE(list.contains(first[29]));

    // Moving: the target's own entries are released, it takes the source's in
    // their order, and both lists answer lookups and walks afterwards.
    gob_list target;
    for (gobject* p : first) target.add(p);
    ASSERT_TRUE(target.contains(first[3]));
    gob_list_iterator source_walk(list);
    gob_list_iterator target_walk(target);
    source_walk.next();
    target_walk.next();
    // source_walk stands on second[0] and target_walk on first[0] when the entries move. The
    // source's walk ends because its list is now empty. The target's walk has lost its current
    // entry and goes on with the first one taken over.
    list.move_entries_to(target);
    EXPECT_EQ(source_walk.next(), nullptr);
    EXPECT_EQ(target_walk.next(), second[0]);
    EXPECT_EQ(walk(target), second);
    EXPECT_EQ(list.count(), 0);
    EXPECT_FALSE(list.contains(second[5]));
    EXPECT_FALSE(target.contains(first[3]));
    for (gobject* p : second) EXPECT_TRUE(target.contains(p));
    list.add(first[1]);
    EXPECT_TRUE(list.contains(first[1]));
    EXPECT_FALSE(target.contains(first[1]));
    // Moving a list onto itself must change nothing; releasing the target's entries first, as for
    // two different lists, would lose them all.
    target.move_entries_to(target);
    EXPECT_EQ(walk(target), second);
    // Only the holder and the target refer to the moved entries now.
    EXPECT_EQ(second[4]->m_count, 2);
    EXPECT_EQ(first[4]->m_count, 1);

    // Clearing a list whose entry is its owner's last reference ends the owner
    // halfway; the entries after it are still released.
    auto* owner = new ListOwner;
    gobject* after = new gpoint(pt(5, 5));
    // Keeps the second point alive past the clear, so that its count can still be read. A count of
    // 1 then means the list's reference is gone.
    SCGObject watch(after);
    owner->owned.add(owner);
    owner->owned.add(after);
    // Dropping the first entry destroys the owner, and with it the very list being cleared, so
    // owner must not be used after this call.
    owner->owned.clear();
    EXPECT_EQ(after->m_count, 1);
}

// A copy of the entries is current exactly while the version stays: every
// change of the entries moves it, and reading or walking leaves it.
TEST(GraphList, VersionMovesWithEveryChangeOfTheEntries) {
    Holder h;
    std::vector<gobject*> p;
    for (int i = 0; i < 30; ++i) p.push_back(h.point(i, 0));
    gob_list list;
    gob_list other;
    // p[28] and p[29] stay out, so that the two adding cases have new entries to bring in.
    for (int i = 0; i < 28; ++i) list.add(p[std::size_t(i)]);
    other.add(p[0]);
    struct Case {
        char const* what;
        std::function<void()> act;
        bool changes;
    };
    SCGObject popped;
    // The order of the cases matters. p[5] is removed, is then absent for the second removal, and
    // comes back in the place of p[6]. The move fills other, so the first clear has entries to
    // drop and the second has none.
    Case const cases[] = {
        {"contains", [&] { list.contains(p[3]); }, false},
        {"walk", [&] { walk(list); }, false},
        {"count_live", [&] { list.count_live(); }, false},
        {"index of", [&] { list.get_object_index(p[4]); }, false},
        {"add", [&] { list.add(p[28]); }, true},
        {"add to head", [&] { list.add_to_head(p[29]); }, true},
        {"remove", [&] { list.remove(p[5]); }, true},
        {"remove of an absent entry", [&] { list.remove(p[5]); }, false},
        {"pop", [&] { list.pop(popped); }, true},
        {"replace", [&] { list.ReplaceObject(p[6], p[5]); }, true},
        {"move to an index", [&] { list.set_object_index(p[7], 0); }, true},
        {"permanent deletion",
         [&] {
             p[8]->set_edit_state(gobject::kDeleted);
             list.do_permanent_deletions(nullptr);
         },
         true},
        {"move the entries", [&] { list.move_entries_to(other); }, true},
        {"clear", [&] { other.clear(); }, true},
        {"clear when empty", [&] { other.clear(); }, false},
    };
    for (Case const& c : cases) {
        // Both lists are watched, because the move touches two of them and the clears act on
        // other; a change of either version counts.
        std::uint64_t list_before = list.version(), other_before = other.version();
        c.act();
        bool moved = list.version() != list_before || other.version() != other_before;
        EXPECT_EQ(moved, c.changes) << c.what;
    }
}

TEST(GraphList, UndoTwiceRestoresEditStates) {
    Holder h;
    gob_list list;
    gobject* kept = h.point(0, 0);
    gobject* added = h.point(1, 0);
    gobject* deleted = h.point(2, 0);
    for (gobject* g : {kept, added, deleted}) list.add(g);
    // Saving begins a new undo step: the points arrive as kAdded and stand at kUnchanged
    // afterwards.
    list.save_state_for_undo();
    EXPECT_EQ(kept->edit_state(), gobject::kUnchanged);
    added->set_edit_state(gobject::kAdded);
    deleted->set_edit_state(gobject::kDeleted);

    // Undo turns each change into its opposite: an object added since the save reads kDeleted, a
    // deleted one kAdded. A second undo turns them round again and so works as a redo.
    EXPECT_TRUE(list.undo());
    EXPECT_EQ(added->edit_state(), gobject::kDeleted);
    EXPECT_EQ(deleted->edit_state(), gobject::kAdded);
    EXPECT_TRUE(list.undo());
    EXPECT_EQ(kept->edit_state(), gobject::kUnchanged);
    EXPECT_EQ(added->edit_state(), gobject::kAdded);
    EXPECT_EQ(deleted->edit_state(), gobject::kDeleted);

    list.save_state_for_undo();
    // Nothing has changed since the save, so there is nothing to take back.
    EXPECT_FALSE(list.undo());
}

TEST(GraphList, BulkMarksSelectionAndBoxes) {
    Holder h;
    gob_list list;
    gobject* a = h.point(0, 0);
    gobject* b = h.point(4, 2);
    gobject* l = h.line(0, 1, 0);
    for (gobject* g : {a, b, l}) list.add(g);

    a->set_state_bit(gobject::kBitTentativelyMarked, true);
    b->set_state_bit(gobject::kBitMarkedForDeletion, true);
    // a carries the tentative mark and b the other one. Either mark ends in kDeleted, while the
    // unmarked line keeps its state.
    list.make_tentative_deletions_permanent();
    EXPECT_EQ(a->edit_state(), gobject::kDeleted);
    EXPECT_EQ(b->edit_state(), gobject::kDeleted);
    EXPECT_EQ(l->edit_state(), gobject::kAdded);
    a->set_edit_state(gobject::kAdded);
    b->set_edit_state(gobject::kAdded);
    list.unmark_all();
    EXPECT_FALSE(a->tentatively_marked() || b->marked_for_deletion());

    s_region box;
    // The flag limits the box to selected objects, so asking with true finds no box until
    // select_all has run. The points (0, 0) and (4, 2) give the limits 4 and 2; the endless line
    // adds nothing to them.
    EXPECT_TRUE(list.has_bounding_box(box, false));
    EXPECT_DOUBLE_EQ(box.xmax.AsDouble(), 4);
    EXPECT_DOUBLE_EQ(box.ymax.AsDouble(), 2);
    EXPECT_FALSE(list.has_bounding_box(box, true));
    list.select_all(1);
    EXPECT_TRUE(a->selected() && l->selected());
    EXPECT_TRUE(list.has_bounding_box(box, true));
    list.set_selected_in_consequence(1);
    EXPECT_TRUE(b->state_bit(gobject::kBitSelectedInConsequence));
}

TEST(GraphList, PermanentDeletionsUnhookEdgesBeforeRelease) {
    // No Holder is used here: the list is the sole owner, so a permanent deletion really frees the
    // objects.
    gob_list members;
    auto* p = new gpoint(pt(0, 0));
    auto* q = new gpoint(pt(3, 4));
    auto* d = new gdistance(p, q, SCReal(5));
    for (gobject* g : {static_cast<gobject*>(p), static_cast<gobject*>(q), static_cast<gobject*>(d)}) members.add(g);
    d->add_to_adjacent_lists();
    EXPECT_EQ(p->adjacent_head(), d);

    d->set_edit_state(gobject::kDeleted);
    q->set_edit_state(gobject::kDeleted);
    // The distance has to leave p's adjacency list before it is released, or p, which survives,
    // would keep a pointer to a freed edge. A second call finds nothing marked and answers false.
    EXPECT_TRUE(members.do_permanent_deletions(nullptr));
    EXPECT_EQ(members.count(), 1);
    EXPECT_EQ(p->adjacent_head(), nullptr);
    EXPECT_FALSE(members.do_permanent_deletions(nullptr));
}

TEST(GraphList, SubgraphMatcher) {
    Holder h;
    // Host: a triangle of distances plus a pendant incidence.
    gpoint* a = h.point(0, 0);
    gpoint* b = h.point(1, 0);
    gpoint* c = h.point(0, 1);
    gline* l = h.line(1, 0, 0);
    gob_list host;
    std::vector<edge*> host_edges = {h.keep(new gdistance(a, b, SCReal(1))), h.keep(new gdistance(b, c, SCReal(1))),
                                     h.keep(new gdistance(c, a, SCReal(1))), h.keep(new gincidence(a, l))};
    for (gobject* g :
         {static_cast<gobject*>(a), static_cast<gobject*>(b), static_cast<gobject*>(c), static_cast<gobject*>(l)})
        host.add(g);
    for (edge* e : host_edges) {
        host.add(e);
        // Membership in the host and the hooks at the edge's two ends are separate, so both have
        // to be set up for each edge.
        e->add_to_adjacent_lists();
    }

    // Makes the path x-y-z, closed to a triangle on request, with an optional incidence at x. The
    // pattern lists edges only; the points are reached through their ends and kept alive by the
    // holder. Lengths of 0 still match the host's lengths of 1, so values play no part in the
    // match.
    auto pattern_of = [&](bool closed, bool with_incidence) {
        auto pattern = std::make_unique<gob_list>();
        gpoint* x = h.point(0, 0);
        gpoint* y = h.point(0, 0);
        gpoint* z = h.point(0, 0);
        pattern->add(h.keep(new gdistance(x, y, SCReal(0))));
        pattern->add(h.keep(new gdistance(y, z, SCReal(0))));
        if (closed) pattern->add(h.keep(new gdistance(z, x, SCReal(0))));
        // The far end is a point, while the host's incidence ends on a line. The triangle with an
        // incidence at one corner would otherwise fit, so the kind of the end object is what makes
        // that case fail.
        if (with_incidence) pattern->add(h.keep(new gincidence(x, h.keep(new gpoint(pt(0, 0))))));
        return pattern;
    };

    gob_list empty;
    // An empty pattern has nothing to place and counts as contained.
    EXPECT_TRUE(host.contains_isomorphic_graph(empty));
    struct Case {
        bool closed, incidence, found;
    };
    for (Case c : {Case{true, false, true}, Case{false, false, true}, Case{true, true, false}}) {
        auto pattern = pattern_of(c.closed, c.incidence);
        // Links record which pattern object is paired with which host object, so whatever an
        // earlier search left in them is cleared on both sides first.
        host.zero_links();
        pattern->zero_links();
        EXPECT_EQ(host.contains_isomorphic_graph(*pattern), c.found) << c.closed << c.incidence;
    }

    // A one-ended pattern edge only places its first end: any host edge of
    // its kind at the partner of that end will do, and none elsewhere.
    struct OneEnded {
        gpoint* x_host;
        bool incidence, found;
    };
    // b has a further distance to a, and a has the incidence with the line, so the first two cases
    // fit. b has no incidence, so the third does not.
    for (OneEnded k : {OneEnded{b, false, true}, OneEnded{a, true, true}, OneEnded{b, true, false}}) {
        gob_list one_ended;
        gpoint* x = h.point(0, 0);
        gpoint* y = h.point(0, 0);
        one_ended.add(h.keep(new gdistance(x, y, SCReal(0))));
        if (k.incidence) one_ended.add(h.keep(new gincidence(x, nullptr)));
        else one_ended.add(h.keep(new gdistance(x, nullptr, SCReal(0))));
        host.zero_links();
        one_ended.zero_links();
        // The pattern distance sits on a host distance: a-b or b-c.
        gpoint* y_host = k.x_host == a ? b : c;
        // The pairing is written in both directions, from pattern to host and back.
        for (auto [p, q] : {std::pair<gpoint*, gpoint*>{x, k.x_host}, {y, y_host}}) {
            p->set_link(q);
            q->set_link(p);
        }
        EXPECT_EQ(host.contains_isomorphic_graph(one_ended), k.found) << k.incidence;
    }

    // A deleted host edge is never matched.
    host.zero_links();
    // The deleted distances are still stored in the host and hooked to their points, so the open
    // path found earlier must now fail because of their edit state.
    host_edges[0]->set_edit_state(gobject::kDeleted);
    host_edges[1]->set_edit_state(gobject::kDeleted);
    host_edges[2]->set_edit_state(gobject::kDeleted);
    auto pattern = pattern_of(false, false);
    pattern->zero_links();
    EXPECT_FALSE(host.contains_isomorphic_graph(*pattern));
    // Unhooks the edges from their ends before the holder releases everything, so that no
    // adjacency list is left pointing at a freed edge.
    for (edge* e : host_edges) e->clean_for_deletion();
}

} // namespace
