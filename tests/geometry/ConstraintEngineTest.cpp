#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <vector>

#include "GraphTestSupport.h"
#include "geometry/gcongruence.h"
#include "geometry/gtransform.h"

using namespace graph_test;

namespace {

class RefusingVertex : public vertex {
public:
    bool ok_to_add() override { return false; }
};

std::vector<gobject*> live_members(constraint_engine& engine) {
    std::vector<gobject*> out;
    gob_list_iterator it(engine.members());
    while (gobject* g = it.next()) out.push_back(g);
    return out;
}

TEST(ConstraintEngine, AddRefusesNullDuplicatesAndObjectsThatSayNo) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(3, 4);
    EXPECT_FALSE(engine.add(nullptr, false));
    engine.add_no_display(nullptr, false, true);
    EXPECT_TRUE(engine.add(p, false));
    EXPECT_TRUE(engine.add(q, false));
    EXPECT_TRUE(engine.add(h.keep(new gdistance(p, q, SCReal(5))), false));
    EXPECT_EQ(engine.count(), 3);

    struct Case {
        const char* name;
        gobject* object;
    };
    const Case refused[] = {
        {"same distance", h.keep(new gdistance(p, q, SCReal(7)))},
        {"same distance, ends swapped", h.keep(new gdistance(q, p, SCReal(5)))},
        {"incidence: same constraint code and ends", h.keep(new gincidence(p, q))},
        {"ok_to_add says no", h.keep(new RefusingVertex())},
    };
    for (Case const& c : refused) {
        EXPECT_FALSE(engine.add(c.object, false)) << c.name;
        EXPECT_EQ(engine.count(), 3) << c.name;
    }
    // A different constraint code between the same ends is no duplicate.
    EXPECT_TRUE(engine.add(h.keep(new gconcentric(p, q)), false));
    // add_no_display has no duplicate test.
    engine.add_no_display(h.keep(new gdistance(p, q, SCReal(5))), false, true);
    EXPECT_EQ(engine.count(), 5);
    // A deleted twin is no duplicate.
    engine.delete_object_only(engine.HaveConstraint(p, q, kCeDistance));
    EXPECT_EQ(engine.HaveConstraint(p, q, kCeDistance)->type(), kTypeDistance);
}

TEST(ConstraintEngine, LineDistancesWeighTwoAndLinesSharingAPointRefuseOne) {
    Holder h;
    constraint_engine engine;
    gline* l1 = h.line(0, 1, 0);
    gline* l2 = h.line(0, 1, -2);
    gline* l3 = h.line(1, 0, 0);
    gpoint* p = h.point(0, 0);
    for (gobject* g :
         {static_cast<gobject*>(l1), static_cast<gobject*>(l2), static_cast<gobject*>(l3), static_cast<gobject*>(p)})
        engine.add(g, false);
    auto* parallel = h.keep(new gdistance(l1, l2, SCReal(2)));
    EXPECT_EQ(parallel->dof_weight(), 2);
    EXPECT_TRUE(engine.add(parallel, false));
    l1->set_graph_degree();
    EXPECT_EQ(l1->graph_degree(), 2);

    engine.add(h.keep(new gincidence(p, l1)), false);
    engine.add(h.keep(new gincidence(p, l3)), false);
    EXPECT_EQ(l1->shares_point(l3), p);
    EXPECT_FALSE(engine.add(h.keep(new gdistance(l1, l3, SCReal(1))), false));
    EXPECT_TRUE(engine.add(h.keep(new gdistance(l2, l3, SCReal(1))), false));
}

TEST(ConstraintEngine, DeletingAPointTakesItsDependants) {
    Holder h;
    constraint_engine engine;
    gpoint* p = h.point(0, 0);
    gpoint* q = h.point(1, 0);
    gpoint* r = h.point(0, 1);
    gpoint* lonely = h.point(5, 5);
    for (gpoint* g : {p, q, r, lonely}) engine.add(g, false);
    auto* pq = h.keep(new gsegment(p, q));
    auto* pr = h.keep(new gsegment(p, r));
    auto* q_lonely = h.keep(new gsegment(q, lonely));
    engine.add(pq, false);
    engine.add(pr, false);
    engine.add(q_lonely, false);
    gcongruence* c = engine.add_congruence(pq, pr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->type(), kTypeCongruence3);
    // As long as it measures: no rescale.
    auto* rq = h.keep(new gdistance(r, q, SCReal(std::sqrt(2.0))));
    engine.add(rq, false);
    const int before = engine.count();

    engine.delete_object(p);
    // p, both segments on it, their four incidences, the congruence and its
    // three edges; r was an endpoint of a deleted segment but the distance r-q
    // still uses it, and q still has its segment to lonely.
    for (gobject* g :
         {static_cast<gobject*>(p), static_cast<gobject*>(pq), static_cast<gobject*>(pr), static_cast<gobject*>(c)})
        EXPECT_EQ(g->edit_state(), gobject::kDeleted) << g->type();
    for (gobject* g : {static_cast<gobject*>(q), static_cast<gobject*>(r), static_cast<gobject*>(rq),
                       static_cast<gobject*>(lonely), static_cast<gobject*>(q_lonely)})
        EXPECT_NE(g->edit_state(), gobject::kDeleted) << g->type();
    EXPECT_EQ(engine.count(), before - 1 - 2 - 4 - 1 - 3);
    EXPECT_TRUE(engine.members().contains(pq));
    // Deleted objects stay readable until they leave for good.
    EXPECT_EQ(pq->point1(), p);
    EXPECT_DOUBLE_EQ(pq->as_vector().x.AsDouble(), 1);

    // Deleting the last use of an endpoint deletes the endpoint too.
    engine.delete_object(q_lonely);
    EXPECT_EQ(lonely->edit_state(), gobject::kDeleted);
    EXPECT_NE(q->edit_state(), gobject::kDeleted);

    engine.totally_delete_object(rq);
    EXPECT_FALSE(engine.members().contains(pq));
    EXPECT_FALSE(engine.members().contains(rq));
    EXPECT_EQ(engine.count(), 2);
    EXPECT_EQ(engine.members().count(), 2);
}

TEST(ConstraintEngine, CongruenceNumbersMergeAndCompress) {
    Holder h;
    constraint_engine engine;
    std::vector<gpoint*> pts;
    for (int i = 0; i < 8; ++i) {
        pts.push_back(h.point(i, i * i));
        engine.add(pts.back(), false);
    }
    auto segment = [&](int a, int b) {
        auto* s = h.keep(new gsegment(pts[a], pts[b]));
        engine.add(s, false);
        return s;
    };
    gsegment* s01 = segment(0, 1);
    gsegment* s02 = segment(0, 2);
    gsegment* s34 = segment(3, 4);
    gsegment* s56 = segment(5, 6);
    gsegment* s67 = segment(6, 7);
    gsegment* loose = segment(1, 7);

    gcongruence* first = engine.add_congruence(s56, s67);
    gcongruence* second = engine.add_congruence(s01, s02);
    gcongruence* third = engine.add_congruence(s02, s34);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(second->type(), kTypeCongruence3);
    EXPECT_EQ(third->type(), kTypeCongruence4);
    EXPECT_EQ(engine.get_congruence(s34, s02), third);
    EXPECT_EQ(engine.get_congruence(s01, s34), nullptr);

    // Two congruences sharing s02: all three segments alike.
    EXPECT_EQ(s01->congruence_number(), s02->congruence_number());
    EXPECT_EQ(s02->congruence_number(), s34->congruence_number());
    EXPECT_NE(s01->congruence_number(), s56->congruence_number());
    EXPECT_EQ(s56->congruence_number(), s67->congruence_number());
    EXPECT_EQ(loose->congruence_number(), 0);
    EXPECT_EQ(second->congruence_class(), s01->congruence_number());
    std::set<int> used;
    for (gsegment* s : {s01, s02, s34, s56, s67}) used.insert(s->congruence_number());
    EXPECT_EQ(used, (std::set<int>{1, 2}));

    // Without the first congruence the remaining class is renumbered 1.
    engine.delete_object(first);
    engine.compute_congruence_classes();
    EXPECT_EQ(s01->congruence_number(), 1);
    EXPECT_EQ(s56->congruence_number(), 0);
    EXPECT_EQ(engine.highest_congruence_number(), 1);
}

// The congruence numbers of the live segments by the rule stated pass by pass: each live
// congruence in member order, extra last, numbers its segments with its place; passes lower both
// segments of every congruence to the lower number until none changes; the numbers in use close
// up from 1. Segments outside every congruence get 0.
std::map<gsegment*, int> numbers_by_rule(constraint_engine& engine, gcongruence* extra = nullptr) {
    std::map<gsegment*, int> number;
    std::set<gsegment*> live;
    std::vector<gcongruence*> order;
    for (gobject* g : live_members(engine)) {
        if (g->type() == kTypeSegment || g->type() == kTypeVector) {
            number[As<gsegment>(g)] = 0;
            live.insert(As<gsegment>(g));
        }
        if (g->type() == kTypeCongruence3 || g->type() == kTypeCongruence4) order.push_back(As<gcongruence>(g));
    }
    if (extra) order.push_back(extra);
    int place = 0;
    for (gcongruence* c : order) {
        ++place;
        number[As<gsegment>(c->l0())] = place;
        number[As<gsegment>(c->l1())] = place;
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (gcongruence* c : order) {
            int& a = number[As<gsegment>(c->l0())];
            int& b = number[As<gsegment>(c->l1())];
            const int low = std::min(a, b);
            changed = changed || a != low || b != low;
            a = b = low;
        }
    }
    // Only the live members' numbers close up.
    std::map<int, int> closed;
    for (gsegment* s : live)
        if (number[s] > 0) closed[number[s]] = 0;
    int next = 0;
    for (auto& [n, to] : closed) to = ++next;
    std::map<gsegment*, int> out;
    for (gsegment* s : live) out[s] = number[s] > 0 ? closed[number[s]] : 0;
    return out;
}

void expect_numbers_by_rule(constraint_engine& engine, gcongruence* extra = nullptr) {
    const std::map<gsegment*, int> want = numbers_by_rule(engine, extra);
    int highest = 0;
    for (auto const& [s, n] : want) {
        EXPECT_EQ(s->congruence_number(), n) << "segment " << s->get_name().AsString().c_str();
        highest = std::max(highest, n);
    }
    EXPECT_EQ(engine.highest_congruence_number(), highest);
}

gcongruence* pair_congruence(Holder& h, gsegment* a, gsegment* b) {
    if (gpoint* shared = a->shared_point(b)) return h.keep(new gcongruence3(a, b, shared));
    return h.keep(new gcongruence4(a, b));
}

// The classes follow the rule however the congruences came: added at the head or the tail of the
// member list, tried and refused or not (a trial leaves its candidate counted last), deleted and
// taken out for good. Long chains joined in scattered order need many merging passes.
TEST(ConstraintEngine, CongruenceNumbersFollowTheRuleOnScatteredChains) {
    std::mt19937 random(7);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Holder h;
        constraint_engine engine;
        std::vector<gpoint*> pts;
        for (int i = 0; i < 24; ++i) {
            pts.push_back(h.point(i, (i * 7) % 5));
            engine.add(pts.back(), false);
        }
        // Even rounds: disjoint segments, every congruence a four-point one. Odd rounds: a path,
        // whose neighbouring segments share an end.
        std::vector<gsegment*> segments;
        const int stride = round % 2 == 0 ? 2 : 1;
        for (int i = 0; i + 1 < 24; i += stride) {
            segments.push_back(h.keep(new gsegment(pts[i], pts[i + 1])));
            engine.add(segments.back(), false);
        }
        const int steps = 6 + round % 11;
        for (int k = 0; k < steps; ++k) {
            SCOPED_TRACE(k);
            int a = int(random() % segments.size()), b = int(random() % segments.size());
            if (a == b || engine.get_congruence(segments[a], segments[b])) continue;
            gcongruence* c = pair_congruence(h, segments[a], segments[b]);
            switch (random() % 5) {
            case 0: ASSERT_TRUE(engine.add(c, true)); break;
            case 1: engine.add_no_display(c, false, true); break;
            case 2:
                engine.ok_to_add(c, true);
                expect_numbers_by_rule(engine, c);
                continue;
            case 3: {
                std::vector<gobject*> congruences;
                for (gobject* g : live_members(engine))
                    if (g->type() == kTypeCongruence3 || g->type() == kTypeCongruence4) congruences.push_back(g);
                if (congruences.empty()) continue;
                gobject* victim = congruences[random() % congruences.size()];
                if (random() % 2) engine.delete_object(victim);
                else engine.totally_delete_object(victim);
                engine.compute_congruence_classes();
                break;
            }
            default: ASSERT_TRUE(engine.add_congruence(segments[a], segments[b])); break;
            }
            expect_numbers_by_rule(engine);
        }
    }
}

// A trial plans the candidate's part of the graph in member order. Islands of points, segments,
// distances and congruences are added in scattered order at either end of the member list, some
// members deleted or taken out for good, some entries repeated; the part a trial of a distance
// inside one island plans is that island's live members as a walk of the member list meets
// them, or nothing when the island is all there is.
TEST(ConstraintEngine, TrialPartIsTheCandidatesIslandInMemberOrder) {
    std::mt19937 random(11);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        Holder h;
        constraint_engine engine;
        const int islands = 1 + round % 4;
        std::vector<std::vector<gpoint*>> points(islands);
        std::map<gobject const*, int> island_of;
        // Objects wait in a pool and join the graph in a random order once their ends are in.
        std::vector<std::pair<gobject*, int>> pool;
        for (int i = 0; i < islands; ++i) {
            for (int k = 0; k < 4; ++k) {
                points[i].push_back(h.point(10 * i + k, k * k));
                pool.emplace_back(points[i].back(), i);
            }
        }
        std::vector<gobject*> added;
        auto add = [&](gobject* g, int island) {
            island_of[g] = island;
            const bool head = random() % 2;
            if (random() % 3 == 0) engine.add_no_display(g, head, true);
            else engine.add(g, head);
            added.push_back(g);
        };
        std::shuffle(pool.begin(), pool.end(), random);
        for (auto [g, i] : pool) add(g, i);
        for (int i = 0; i < islands; ++i) {
            gpoint** p = points[i].data();
            gsegment* s01 = h.keep(new gsegment(p[0], p[1]));
            gsegment* s12 = h.keep(new gsegment(p[1], p[2]));
            add(s01, i);
            add(s12, i);
            for (int k = 0; k < 3; ++k) add(h.keep(new gdistance(p[k], p[k + 1], SCReal(2 + k))), i);
            if (random() % 2) engine.add_congruence(s01, s12);
        }
        // Members the congruences added join their congruence's island.
        for (gobject* g : live_members(engine))
            if (g->is_edge() && !island_of.count(g)) {
                auto* e = As<edge>(g);
                island_of[g] = island_of.count(e->first()) ? island_of[e->first()] : island_of[e->second()];
            }
        for (gobject* g : live_members(engine))
            if ((g->type() == kTypeCongruence3 || g->type() == kTypeCongruence4) && !island_of.count(g))
                island_of[g] = island_of[As<gcongruence>(g)->l0()];
        // A loose point deleted, one taken out for good, and a repeated entry now and then.
        gpoint* loose = h.point(-1, -1);
        gpoint* gone = h.point(-2, -2);
        engine.add(loose, random() % 2);
        engine.add(gone, random() % 2);
        engine.delete_object(loose);
        engine.totally_delete_object(gone);
        if (round % 5 == 4) engine.add_no_display(points[random() % islands][random() % 4], random() % 2, true);

        for (int i = 0; i < islands; ++i) {
            SCOPED_TRACE(i);
            gdistance* candidate = h.keep(new gdistance(points[i][0], points[i][3], SCReal(3)));
            std::vector<gobject*> want;
            bool everything = true;
            gob_list_iterator it(engine.members());
            while (gobject* g = it.next_including_deleted_items()) {
                if (!g->is_live()) continue;
                ASSERT_TRUE(island_of.count(g)) << g->type();
                if (island_of[g] == i) want.push_back(g);
                else everything = false;
            }
            if (everything) want.clear();
            EXPECT_EQ(engine.trial_part(candidate), want);
        }
    }
}

TEST(ConstraintEngine, UndoTwiceRestores) {
    Holder h;
    constraint_engine engine;
    gpoint* kept = h.point(0, 0);
    gpoint* doomed = h.point(1, 0);
    engine.add(kept, false);
    engine.add(doomed, false);
    engine.undo(); // nothing saved: nothing happens
    EXPECT_EQ(engine.count(), 2);
    EXPECT_EQ(engine.undo_state(), constraint_engine::kNothingSaved);

    engine.save_state_for_undo();
    gpoint* fresh = h.point(2, 0);
    engine.add(fresh, false);
    engine.delete_object(doomed);
    kept->set_point(pt(9, 9));
    EXPECT_EQ(engine.count(), 2);

    engine.undo();
    EXPECT_EQ(engine.undo_state(), constraint_engine::kUndone);
    EXPECT_EQ(fresh->edit_state(), gobject::kDeleted);
    EXPECT_EQ(doomed->edit_state(), gobject::kAdded);
    EXPECT_DOUBLE_EQ(kept->as_point().x.AsDouble(), 0);
    EXPECT_TRUE(engine.replan());

    engine.undo();
    EXPECT_EQ(engine.undo_state(), constraint_engine::kStateSaved);
    EXPECT_EQ(fresh->edit_state(), gobject::kAdded);
    EXPECT_EQ(doomed->edit_state(), gobject::kDeleted);
    EXPECT_DOUBLE_EQ(kept->as_point().x.AsDouble(), 9);
    EXPECT_EQ(engine.count(), 2);

    engine.clear();
    EXPECT_EQ(engine.undo_state(), constraint_engine::kNothingSaved);
    EXPECT_EQ(engine.members().count(), 0);
}

struct RecordingHandler : TransformedObjectCreationHandler {
    int created = 0;
    void Notify(SCGObject, SCGObject, bool) override { ++created; }
};

TEST(ConstraintEngine, ImagesAreMadeOnceAndFollowTheirTransformation) {
    Holder h;
    constraint_engine engine;
    gpoint* centre = h.point(0, 0);
    gpoint* p = h.point(1, 0);
    p->name("P");
    engine.add(centre, false);
    engine.add(p, false);
    gtransform* rotation = engine.add_rotation(centre, SCReal(3.141592653589793 / 2));
    ASSERT_NE(rotation, nullptr);
    EXPECT_EQ(rotation->definition_object(), centre);
    EXPECT_EQ(rotation->fixed_gpoint(), centre);
    EXPECT_EQ(engine.find_transformed_object(As<gtransform>(rotation), centre), centre);

    RecordingHandler handler;
    gobject* image = engine.create_or_get_transformed_object(rotation, p, &handler, true);
    ASSERT_NE(image, nullptr);
    EXPECT_NEAR(image->as_point().y.AsDouble(), 1, 1e-12);
    EXPECT_EQ(image->get_name().AsString(), p->get_name().CreateTransformedName().AsString());
    EXPECT_TRUE(image->is_transformation_image());
    EXPECT_FALSE(p->is_transformation_image());
    EXPECT_EQ(image->get_transform(p), rotation);
    const int members = engine.members().count();
    EXPECT_EQ(engine.create_or_get_transformed_object(rotation, p, &handler, true), image);
    EXPECT_EQ(engine.members().count(), members);
    EXPECT_EQ(handler.created, 1);

    p->set_point(pt(2, 0));
    engine.update_images(rotation);
    EXPECT_NEAR(image->as_point().y.AsDouble(), 2, 1e-12);

    // Deleting the centre takes the rotation and both image edges; the image stays.
    engine.delete_object(centre);
    EXPECT_EQ(rotation->edit_state(), gobject::kDeleted);
    EXPECT_NE(image->edit_state(), gobject::kDeleted);
    EXPECT_EQ(engine.find_transformed_object(rotation, p), nullptr);
    engine.save_state_for_undo();
    EXPECT_EQ(p->adjacent_head(), nullptr);
    EXPECT_EQ(image->adjacent_head(), nullptr);
}

TEST(ConstraintEngine, FirstFixedLengthRescalesTheFigure) {
    struct Case {
        bool second_pinned;
        double q_after;
    };
    for (Case c : {Case{false, 6}, Case{true, 3}}) {
        Holder h;
        constraint_engine engine;
        gpoint* p = h.point(0, 0);
        gpoint* q = h.point(3, 0);
        engine.add(p, false);
        engine.add(q, false);
        engine.set_draggable(p, 1);
        engine.set_draggable(q, c.second_pinned ? 1 : 0);
        engine.add(h.keep(new gdistance(p, q, SCReal(6))), false);
        EXPECT_DOUBLE_EQ(q->as_point().x.AsDouble(), c.q_after);
        EXPECT_DOUBLE_EQ(p->as_point().x.AsDouble(), 0);
        // A length is fixed now: the next one changes nothing.
        gpoint* r = h.point(0, 1);
        engine.add(r, false);
        engine.add(h.keep(new gdistance(p, r, SCReal(10))), false);
        EXPECT_DOUBLE_EQ(r->as_point().y.AsDouble(), 1);
    }
}

// Every adjacency entry is an edge of its vertex that the engine still holds,
// and each object is counted at least once per list that holds it.
void expect_consistent(constraint_engine& engine) {
    std::map<gobject const*, int> holders;
    int live = 0;
    gob_list_iterator it(engine.members());
    while (gobject* g = it.next_including_deleted_items()) {
        ++holders[g];
        if (g->is_live()) ++live;
        if (!g->adjacent_list()) continue;
        gob_list_iterator adjacent(*g->adjacent_list());
        while (gobject* e = adjacent.next_including_deleted_items()) {
            ++holders[e];
            ASSERT_TRUE(e->is_edge());
            ASSERT_TRUE(engine.members().contains(e));
            edge* ed = As<edge>(e);
            ASSERT_TRUE(ed->first() == g || ed->second() == g || e->type() == kTypeImage);
            ASSERT_GT(ed->first()->m_count, 0);
        }
    }
    ASSERT_EQ(engine.count(), live);
    for (auto const& [object, count] : holders) ASSERT_GE(object->m_count, count);
}

TEST(ConstraintEngine, SeededRandomEditingStaysConsistent) {
    std::mt19937 rng(20240533);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    constraint_engine engine;
    for (int step = 0; step < 10000; ++step) {
        std::vector<gobject*> live = live_members(engine);
        std::vector<gpoint*> points;
        std::vector<gsegment*> segments;
        for (gobject* g : live) {
            if (g->type() == kTypePoint) points.push_back(As<gpoint>(g));
            if (g->type() == kTypeSegment) segments.push_back(As<gsegment>(g));
        }
        int op = pick(live.size() > 120 ? 14 : 10);
        if (op <= 2 || points.size() < 2) {
            SCGObject p(new gpoint(pt(pick(100), pick(100))));
            engine.add(p.get(), false);
        } else if (op <= 4) {
            SCGObject d(new gdistance(points[pick(points.size())], points[pick(points.size())], SCReal(pick(20) - 2)));
            int before = engine.count();
            bool added = engine.add(d.get(), pick(2) == 0);
            ASSERT_EQ(engine.count(), before + (added ? 1 : 0));
        } else if (op == 5) {
            gpoint* a = points[pick(points.size())];
            gpoint* b = points[pick(points.size())];
            if (a != b) {
                SCGObject s(new gsegment(a, b));
                engine.add(s.get(), false);
            }
        } else if (op == 6 && segments.size() >= 2) {
            gsegment* a = segments[pick(segments.size())];
            gsegment* b = segments[pick(segments.size())];
            if (a != b && !engine.get_congruence(a, b) && engine.add_congruence(a, b)) expect_numbers_by_rule(engine);
        } else if (op == 7) {
            engine.save_state_for_undo();
        } else if (op == 8) {
            engine.undo();
        } else if (!live.empty()) {
            gobject* victim = live[pick(live.size())];
            switch (pick(3)) {
            case 0: engine.delete_object(victim); break;
            case 1: engine.delete_object_only(victim); break;
            default: engine.totally_delete_object(victim); break;
            }
        }
        expect_consistent(engine);
        if (step % 50 == 0) {
            // The classes computed after any edit (undo and permanent deletions among them).
            engine.compute_congruence_classes();
            expect_numbers_by_rule(engine);
        }
        if (HasFatalFailure()) {
            ADD_FAILURE() << "at step " << step;
            return;
        }
    }
}

} // namespace
