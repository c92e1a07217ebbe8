// Selection, fixing, deletion with dependents, axis incidences and
// visibility marks, on small figures made through the engine's adders.

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "EngineTestFigure.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "geometry/goblist.h"

namespace {

// Records every object a deletion reports.
struct Recorder : SCGObjectNotificationHandler {
    // Addresses are compared and never followed. A test that still holds a handle to a removed
    // object can look it up here, because the held object keeps its address from being reused by a
    // later one.
    std::vector<gobject*> heard;
    // Repeated reports are kept as separate entries, so a check on the size of the list also
    // catches an object reported twice.
    void Notify(SCGObject object) override { heard.push_back(object.get()); }
    bool Heard(SCGObject const& g) const {
        for (gobject* h : heard)
            if (h == g.get()) return true;
        return false;
    }
};

// Asks the constraint graph itself. A handle held by a test stays non-null after a removal, so
// testing the handle would say nothing about membership.
bool IsMember(GeometryEngine& engine, SCGObject const& g) {
    return engine.ConstraintEngine().members().contains(g.get());
}

TEST(GeometryEngineSelect, RemovingAPointTakesItsSegmentAndBothNames) {
    GeometryEngine engine;
    SymScalar x0{SCReal(0)}, y0{SCReal(0)}, x1{SCReal(3)}, y1{SCReal(0)}, x2{SCReal(0)}, y2{SCReal(4)};
    SCGObject a = engine.AddPoint(x0, y0, true);
    SCGObject b = engine.AddPoint(x1, y1, true);
    SCGObject c = engine.AddPoint(x2, y2, true);
    SCGObject ab = engine.AddSegment(a, b, true);
    bool ok = false;
    SCGObject d = engine.AddDistance(a, c, Number(4), ok);
    // An end point that nothing else uses would go with its segment.
    engine.AddDistance(b, c, Number(5), ok);
    // The names are taken before the removal, since the lookups afterwards need them to show that
    // the engine no longer finds the objects.
    CEString const a_name = a->get_name().AsString(), ab_name = ab->get_name().AsString();
    CEString const b_name = b->get_name().AsString();
    ASSERT_TRUE(engine.LookupObject(a_name));
    ASSERT_TRUE(engine.LookupObject(ab_name));
    // Further names go with their objects, and stay with the objects that stay.
    ASSERT_TRUE(engine.AddName(ab, SCName(CEString("side"))));
    ASSERT_TRUE(engine.AddName(b, SCName(CEString("end"))));
    // The name "side" already belongs to the segment, so giving it to a second object is refused.
    EXPECT_FALSE(engine.AddName(a, SCName(CEString("side"))));

    Recorder recorder;
    // Both the segment a-b and the distance a-c rest on a, so they go with it and are reported
    // too. The point b is spared because its distance to c still uses it.
    engine.RemoveObject(a, &recorder, false);
    EXPECT_TRUE(recorder.Heard(a));
    EXPECT_TRUE(recorder.Heard(ab));
    EXPECT_TRUE(recorder.Heard(d));
    EXPECT_FALSE(recorder.Heard(b));
    EXPECT_FALSE(engine.LookupObject(a_name));
    EXPECT_FALSE(engine.LookupObject(ab_name));
    EXPECT_TRUE(engine.LookupObject(b_name));
    EXPECT_FALSE(engine.LookupObject(CEString("side")));
    EXPECT_EQ(engine.LookupObject(CEString("end")), b);
    EXPECT_FALSE(IsMember(engine, a));
    EXPECT_FALSE(IsMember(engine, ab));
    EXPECT_TRUE(IsMember(engine, b));
    EXPECT_TRUE(IsMember(engine, c));
    // Stale until the next resolve, which rebuilds the variable engine.
    EXPECT_TRUE(engine.RegenerateVariables());
    EXPECT_EQ(engine.ResolveConstraints(false), 0);
    EXPECT_FALSE(engine.RegenerateVariables());

    // Again, and with a null handle or handler: nothing changes.
    int const members = engine.ConstraintEngine().members().count();
    // A fresh recorder is needed here: the first one already holds a, and would hide whether the
    // repeated removal reports it again.
    Recorder again;
    engine.RemoveObject(a, &again, true);
    engine.RemoveObject(SCGObject(), &again, true);
    // Without a handler the removal still takes place, it just has nobody to tell. This is why the
    // empty recorder and the smaller member count below hold together.
    engine.RemoveObject(c, nullptr, false);
    EXPECT_TRUE(again.heard.empty());
    // c went with its distance to b; b stays.
    EXPECT_EQ(engine.ConstraintEngine().members().count(), members - 2);
    EXPECT_FALSE(IsMember(engine, c));
    EXPECT_TRUE(IsMember(engine, b));
}

// Removing several constraints at once leaves the engine as removing each in turn does: the same
// members, the same objects reported, and the figure free to move where they held it.
TEST(GeometryEngineSelect, RemovingSeveralAtOnceIsRemovingEachInTurn) {
    EngineTestFigure each, together;
    // Puts the same three constraints on either figure and returns them in a fixed order that the
    // indices below rely on: 0 holds q at (3, 0), 1 holds r at (0, 4), 2 is the distance of 4
    // between p and r.
    auto fix = [](EngineTestFigure& f) {
        bool ok = false;
        SymScalar qx{SCReal(3)}, qy{SCReal(0)}, rx{SCReal(0)}, ry{SCReal(4)};
        std::vector<SCGObject> added{f.engine.AddCoordinates(f.q, qx, qy, ok), f.engine.AddCoordinates(f.r, rx, ry, ok),
                                     f.engine.AddDistance(f.p, f.r, Number(4), ok)};
        EXPECT_EQ(f.engine.ResolveConstraints(false), 0);
        return added;
    };
    std::vector<SCGObject> const one = fix(each), all = fix(together);
    int const before = each.Members();
    ASSERT_EQ(together.Members(), before);

    Recorder heard_each, heard_together;
    for (SCGObject const& g : one) each.engine.RemoveObject(g, &heard_each, false);
    // A null handle and an object already gone are passed over.
    together.engine.RemoveObject(all[2], &heard_together, false);
    // Only entries 0 and 1 are still there to remove, as entry 2 went in the call before. The
    // recorder is shared by both calls, so it ends with 1 + 2 = 3 reports; a second report of
    // entry 2 would make it 4.
    together.engine.RemoveObjects({all[0], SCGObject(), all[1], all[2]}, &heard_together);

    // Exactly three members fewer means that the constraints went alone: the points they were
    // attached to stay in the figure.
    EXPECT_EQ(each.Members(), before - 3);
    EXPECT_EQ(together.Members(), before - 3);
    ASSERT_EQ(heard_each.heard.size(), 3u);
    ASSERT_EQ(heard_together.heard.size(), 3u);
    for (size_t k = 0; k < one.size(); ++k) {
        EXPECT_FALSE(IsMember(each.engine, one[k])) << k;
        EXPECT_FALSE(IsMember(together.engine, all[k])) << k;
        EXPECT_TRUE(heard_together.Heard(all[k])) << k;
    }
    EXPECT_TRUE(together.engine.RegenerateVariables());
    EXPECT_EQ(each.engine.ResolveConstraints(false), 0);
    EXPECT_EQ(together.engine.ResolveConstraints(false), 0);
    // Free again: the point held at (3, 0) drags elsewhere in both.
    for (EngineTestFigure* f : {&each, &together}) {
        EXPECT_TRUE(f->engine.OkToAddCoordinates(f->q, true));
        EXPECT_TRUE(f->engine.OkToAddCoordinates(f->r, true));
    }
}

TEST(GeometryEngineSelect, SelectionCountsAndRemoval) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    bool ok = false;
    SCGObject distance = engine.AddDistance(figure.q, figure.r, Number(5), ok);
    EXPECT_EQ(engine.CountSelection(), 0);
    engine.SelectObject(figure.segment);
    engine.SelectObject(distance);
    // A null handle is ignored, so three calls leave two objects selected.
    engine.SelectObject(SCGObject());
    EXPECT_EQ(engine.CountSelection(), 2);
    // The distance counts as selected but not as a geometry object, which leaves the segment as
    // the one counted here.
    EXPECT_EQ(engine.CountGeometryObjectsSelected(), 1);
    engine.ClearSelection();
    EXPECT_EQ(engine.CountSelection(), 0);

    engine.SelectObject(figure.r);
    Recorder recorder;
    // Selecting r alone is enough to take the second circle and the distance q-r, which depend on
    // it. The first circle does not, and stays.
    EXPECT_TRUE(engine.RemoveSelectedObjects(&recorder, true));
    EXPECT_TRUE(recorder.Heard(figure.r));
    EXPECT_TRUE(recorder.Heard(figure.other_circle));
    EXPECT_TRUE(recorder.Heard(distance));
    EXPECT_FALSE(recorder.Heard(figure.circle));
    EXPECT_FALSE(IsMember(engine, figure.other_circle));
    // The first removal used up the selection, so there is nothing left to remove and the answer
    // is false.
    EXPECT_FALSE(engine.RemoveSelectedObjects(&recorder, false));
}

TEST(GeometryEngineSelect, FunctionalsReachTheSelectedMembers) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SymScalar k(CEString("k"), SCReal(2), true);
    bool ok = false;
    SCGObject d = engine.AddDistance(figure.p, figure.r, k, ok);
    ASSERT_TRUE(ok);
    OrderedSymScalarSet none;
    // The figure already holds a distance measured by k, but nothing is selected, so the set must
    // stay empty. This shows that the walk is limited to the selection.
    engine.VariablesFromSelection(none);
    EXPECT_EQ(none.Count(), 0);
    engine.SelectObject(d);
    OrderedSymScalarSet some;
    engine.VariablesFromSelection(some);
    EXPECT_EQ(some.Count(), 1);
}

TEST(GeometryEngineSelect, FixingAndUnfixing) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    // The bit starts out clear, so if it were set after the unfixing, one of the two engine calls
    // would have set it.
    figure.line->set_state_bit(gobject::kBitTemporarilyFixed, false);
    engine.FixObject(figure.line);
    EXPECT_TRUE(figure.line->pinned());
    engine.UnfixObject(figure.line);
    EXPECT_FALSE(figure.line->pinned());
    EXPECT_FALSE(figure.line->temporarily_fixed());
    engine.FixPoint(figure.q, Number(1), Number(2));
    EXPECT_TRUE(figure.q->pinned());
    EXPECT_FALSE(figure.q->temporarily_fixed());
    // Unfixing treats a point differently from the line above: the pin is released, but the point
    // is left temporarily fixed, although fixing it had left that bit clear.
    engine.UnfixObject(figure.q);
    EXPECT_FALSE(figure.q->pinned());
    EXPECT_TRUE(figure.q->temporarily_fixed());

    // The bit is set by hand, so that unfixing the radius is checked without relying on the
    // engine's way of fixing it.
    figure.circle->set_state_bit(gobject::kBitRadiusFixed, true);
    engine.UnfixRadius(figure.circle);
    EXPECT_FALSE(figure.circle->state_bit(gobject::kBitRadiusFixed));
    int const members = figure.Members();
    // Fixing a radius adds a constraint to the graph, hence one more member. It concerns the
    // circle alone, so the query below passes null for the second object.
    engine.FixRadius(figure.circle, Number(3), 0);
    EXPECT_EQ(figure.Members(), members + 1);
    EXPECT_TRUE(engine.ConstraintEngine().HaveConstraint(figure.circle.get(), nullptr, kCeRadius));
}

TEST(GeometryEngineSelect, AxisIncidencesAreTheOnlyOnesRemoved) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    SymScalar a{SCReal(0)}, b{SCReal(1)}, c{SCReal(0)};
    SCGObject axis = engine.AddLine(a, b, c, false);
    bool ok = false;
    SymScalar y_zero(CEString("Y"), SCReal(0), false);
    // This line is given the equation Y, and other_line gets none here. The point q is then tied
    // to both, so one removal must tell the two incidences apart.
    engine.AddLineEquation(axis, y_zero, ok, true);
    ASSERT_TRUE(ok);
    SCGObject on_axis = engine.AddIncidence(figure.q, axis, ok);
    ASSERT_TRUE(ok);
    SCGObject on_line = engine.AddIncidence(figure.q, figure.other_line, ok);
    ASSERT_TRUE(ok);

    // No axis incidence: nothing removed, but the selection is cleared.
    engine.SelectObject(figure.segment);
    Recorder none;
    EXPECT_FALSE(engine.RemoveAxisIncidences(figure.r, &none));
    EXPECT_TRUE(none.heard.empty());
    EXPECT_EQ(engine.CountSelection(), 0);

    Recorder recorder;
    EXPECT_TRUE(engine.RemoveAxisIncidences(figure.q, &recorder));
    EXPECT_TRUE(recorder.Heard(on_axis));
    EXPECT_FALSE(recorder.Heard(on_line));
    EXPECT_FALSE(IsMember(engine, on_axis));
    EXPECT_TRUE(IsMember(engine, on_line));
    // Only the tie is removed; the axis it led to remains a member.
    EXPECT_TRUE(IsMember(engine, axis));
}

// Selected live members, counted by walking every entry of the member list.
int SelectedEntries(GeometryEngine& engine) {
    // Counts independently of CountSelection, so that the two can check each other. The walk also
    // passes deleted entries, which is why each one is tested for being live before its selection
    // counts.
    int n = 0;
    gob_list_iterator it(engine.ConstraintEngine().members());
    while (gobject* g = it.next_including_deleted_items()) n += g->is_live() && g->selected() ? 1 : 0;
    return n;
}

// Mixed sequences of selections, removals, trials, axis ties and
// coordinates: after every axis removal nothing is selected, however the
// selection came about, as with a clear of the whole graph each time.
TEST(GeometryEngineSelect, AxisRemovalLeavesNothingSelectedAfterAnySequence) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        // A Mersenne Twister gives the same numbers for a seed on every platform, so the seed in
        // the trace is enough to repeat a failing sequence.
        std::mt19937 random(seed);
        EngineTestFigure figure;
        GeometryEngine& engine = figure.engine;
        SymScalar a{SCReal(0)}, b{SCReal(1)}, c{SCReal(0)};
        SCGObject axis = engine.AddLine(a, b, c, false);
        bool ok = false;
        engine.AddLineEquation(axis, SymScalar(CEString("Y"), SCReal(0), false), ok, true);
        ASSERT_TRUE(ok);
        std::vector<SCGObject> points{figure.p, figure.q, figure.r};
        // Collects the members anew on each call, because the steps add and remove some. The pick
        // may be a constraint as well as a point. The remainder needs a list that is not empty,
        // which the starting figure ensures.
        auto any_member = [&]() {
            std::vector<gobject*> live;
            gob_list_iterator it(engine.ConstraintEngine().members());
            while (gobject* g = it.next()) live.push_back(g);
            return SCGObject(live[random() % live.size()]);
        };
        int removals = 0;
        for (int step = 0; step < 60; ++step) {
            SCGObject point = points[random() % points.size()];
            // Of eight equally likely draws, two select a member and 7 falls to the default and
            // does nothing. A new point is placed by the step number: step 13 gives (13, 3).
            switch (random() % 8) {
            case 0: points.push_back(figure.Point(double(step), double(step % 5))); break;
            case 1:
            case 2: engine.SelectObject(any_member()); break;
            case 3: engine.ClearSelection(); break;
            case 4: engine.AddIncidence(point, axis, ok); break;
            case 5: engine.OkToAddCoordinates(point, true); break;
            // The braces give the flag its own scope; without them the jump to the default label
            // would cross its initialisation, which C++ does not allow.
            case 6: {
                bool added = false;
                engine.AddCoordinates(point, Number(step), Number(0), added);
                break;
            }
            default: break;
            }
            // About half of the steps skip the removal, so selections from several steps can pile
            // up before one has to clear them.
            if (random() % 2 == 0) continue;
            Recorder ignore;
            // The point is drawn at random and may have no tie to the axis. The answer is
            // therefore not checked: the selection must be cleared either way.
            engine.RemoveAxisIncidences(points[random() % points.size()], &ignore);
            ++removals;
            ASSERT_EQ(SelectedEntries(engine), 0) << "step " << step;
            ASSERT_EQ(engine.CountSelection(), 0);
        }
        // With 60 steps about 30 removals are expected. The bound guards against a sequence that
        // passes because it hardly tested anything.
        EXPECT_GT(removals, 10);
    }
}

TEST(GeometryEngineSelect, DetachRemovesOnlyTheJoiningEdges) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    bool ok = false;
    SCGObject joining = engine.AddDistance(figure.q, figure.r, Number(5), ok);
    SCGObject other = engine.AddDistance(figure.p, figure.r, Number(4), ok);
    Recorder recorder;
    // The points are given in the opposite order to the one the distance was made with, so the
    // joining edge must be found whichever end comes first. The other distance shares only r and
    // stays.
    engine.DetachObjects(figure.r, figure.q, &recorder);
    EXPECT_TRUE(recorder.Heard(joining));
    EXPECT_FALSE(recorder.Heard(other));
    EXPECT_TRUE(IsMember(engine, figure.q));
    EXPECT_TRUE(IsMember(engine, figure.r));
}

TEST(GeometryEngineSelect, VisibilityMarksTheVariablesForRebuilding) {
    EngineTestFigure figure;
    GeometryEngine& engine = figure.engine;
    // Solving first clears the marks, so those seen afterwards come from the visibility call. The
    // second solve below does the same for clearing the visibility.
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    ASSERT_FALSE(engine.RegenerateVariables());
    SymScalar shown(CEString("s"), SCReal(1), true);
    engine.SetVisibility(figure.q, shown);
    EXPECT_TRUE(engine.RegenerateVariables());
    EXPECT_TRUE(engine.VariablesStale());
    ASSERT_EQ(engine.ResolveConstraints(false), 0);
    engine.ClearVisibility(figure.q);
    EXPECT_TRUE(engine.RegenerateVariables());
    EXPECT_TRUE(engine.VariablesStale());
}

// The name-based interface reports the removed names to its callback.
std::set<std::wstring>* g_names = nullptr;
// The callback receives only the name, so the set is reached through the global pointer, which
// must be set before any removal that may report. The text is copied, so the name need not outlive
// the call.
void CollectName(wchar_t const* name) { g_names->insert(name); }

TEST(GeometryEngineSelect, NameBasedRemovalReportsNames) {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi(&engine);
    SymScalar x0{SCReal(0)}, y0{SCReal(0)}, x1{SCReal(3)}, y1{SCReal(0)};
    SCGObject a = engine.AddPoint(x0, y0, true);
    SCGObject b = engine.AddPoint(x1, y1, true);
    SCGObject ab = engine.AddSegment(a, b, true);
    SymScalar x2{SCReal(0)}, y2{SCReal(4)};
    SCGObject c = engine.AddPoint(x2, y2, true);
    std::set<std::wstring> names;
    g_names = &names;
    // An unknown name is passed over without a report.
    nbi.RemoveObject(CEString("no such name"), CollectName, false);
    EXPECT_TRUE(names.empty());
    nbi.SelectObject(b->get_name().AsString());
    EXPECT_EQ(engine.CountSelection(), 1);
    nbi.ClearSelection();
    EXPECT_EQ(engine.CountSelection(), 0);
    CEString const a_name = a->get_name().AsString();
    nbi.RemoveObject(a_name, CollectName, true);
    EXPECT_EQ(names.count(std::wstring(a_name.c_str())), 1u);
    // The handle keeps the removed segment alive, and its name can still be read from it.
    EXPECT_EQ(names.count(std::wstring(ab->get_name().AsString().c_str())), 1u);
    nbi.SelectObject(c->get_name().AsString());
    EXPECT_TRUE(nbi.RemoveSelectedObjects(CollectName, false));
    EXPECT_EQ(names.count(std::wstring(c->get_name().AsString().c_str())), 1u);
    // The set is local to this test, so the pointer is reset before it can dangle.
    g_names = nullptr;
}

} // namespace
