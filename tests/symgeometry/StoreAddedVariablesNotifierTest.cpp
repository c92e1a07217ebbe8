// The model's store of added variables: records in arrival order, replay
// through the receiver's filter, and repeatable replays.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SymObjectTestSupport.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "geometry/vertex.h"
#include "symgeometry/StoreAddedVariablesNotifier.h"
#include "symgeometry/SymEquationEdges.h"
#include "symgeometry/SymVectorEdges.h"

namespace {

using namespace sym_object_test;

// Names and numbers print in ASCII.
std::string Ascii(CEString const& text) { return std::string(text.begin(), text.end()); }

// Writes one line per call; wants only values without the variable "no".
class LoggingNotifier : public AddedVariableNotifier {
public:
    // Clearing this makes WantNotified refuse everything, so a log written after that shows which
    // records are replayed without asking the filter.
    bool want_all = true;
    std::vector<std::string> log;

    // The test is on the value and not on the name: whatever is worth -1 is refused, which is why
    // the tests give the variable "no" the value -1.
    bool WantNotified(SymScalar const& v) override { return want_all && Val(v) != -1; }
    // std::to_string prints six decimals, so a distance of 5 is logged as "5.000000" and the
    // expected strings must be spelled that way.
    void NotifyDistance(SCGObject const& a, SCGObject const& b, SymScalar const& d) override {
        log.push_back("distance " + Name(a) + Name(b) + " " + std::to_string(Val(d)));
    }
    void NotifyDistanceAlongLine(SCGObject const& a, SCGObject const& b, SCGObject const& l,
                                 SymScalar const& d) override {
        log.push_back("along " + Name(a) + Name(b) + Name(l) + " " + std::to_string(Val(d)));
    }
    void NotifyAngle(SCGObject const& a, SCGObject const& b, SymScalar const& v) override {
        log.push_back("angle " + Name(a) + Name(b) + " " + std::to_string(Val(v)));
    }
    void NotifyRadius(SCGObject const& c, SymScalar const& r) override {
        log.push_back("radius " + Name(c) + " " + std::to_string(Val(r)));
    }
    void NotifyPointProportionAlongCurve(SCGObject const& p, SCGObject const& c, SymScalar const& t) override {
        log.push_back("along-curve " + Name(p) + Name(c) + " " + std::to_string(Val(t)));
    }
    // The point is left out of the logged line, so comparing logs checks the line, the value and
    // the flag only.
    void NotifyLinePointDirection(SCGObject const& l, SymPoint const&, SymScalar const& d, bool flag) override {
        log.push_back("line-point " + Name(l) + " " + std::to_string(Val(d)) + (flag ? " on" : " off"));
    }
    void NotifyLineCDirection(SCGObject const& l, SymScalar const& c, SymScalar const& d) override {
        log.push_back("line-c " + Name(l) + " " + std::to_string(Val(c)) + " " + std::to_string(Val(d)));
    }
    void NotifyCoordinates(SCGObject const& p, SymVector const& v) override {
        log.push_back("coordinates " + Name(p) + " " + std::to_string(Val(v.x())) + " " + std::to_string(Val(v.y())));
    }
    void NotifyEquation(SCGObject const& l, SymScalar const& e) override {
        log.push_back("equation " + Name(l) + " " + Ascii(e.AsString(0)));
    }

    // Plain pointers for comparison, not ownership; the fixture's handles must outlive their use
    // here. The position decides the letter: index 0 prints as A, index 3 as D.
    std::vector<gobject*> names;
    std::string Name(SCGObject const& g) const {
        // Looks the object up by identity, not by geometry, so a replay that passed an equal copy
        // of a point would print "?" and fail the comparison.
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == g.get()) return std::string(1, char('A' + i));
        return "?";
    }
};

// Holds the geometry that all the tests notify about. It must stay alive while a store filled from
// it, or a receiver naming its objects, is in use.
struct StoreFixture {
    std::vector<SCGObject> held;
    SCGObject p, q, l, c;
    StoreFixture() {
        gpoint* pp = new gpoint(s_point(SCReal(0), SCReal(0)));
        // (3, 4) lies 5 from the origin, which agrees with the value 5 that fill gives the
        // variable "d".
        gpoint* qq = new gpoint(s_point(SCReal(3), SCReal(4)));
        p = SCGObject(pp);
        q = SCGObject(qq);
        l = SCGObject(new gline(s_line(SCReal(0), SCReal(1), SCReal(0))));
        c = SCGObject(new gcircle(pp, qq));
    }
    // Makes seven calls, each of a different kind. Coordinates and equations are left to their own
    // test, so a count of 7 after fill means one record per call.
    void fill(StoreAddedVariablesNotifier& s) {
        s.NotifyDistance(p, q, Var("d", 5));
        s.NotifyRadius(c, Var("r", 2));
        // Worth -1, so LoggingNotifier refuses it on replay; the store still counts it.
        s.NotifyAngle(q, p, Var("no", -1));
        s.NotifyLinePointDirection(l, SymPoint(Num(1), Num(2)), Num(0.5), true);
        s.NotifyDistanceAlongLine(p, q, l, Var("s", 1.5));
        s.NotifyPointProportionAlongCurve(p, l, Var("t", 0.25));
        // The -1 here does not hide the record from LoggingNotifier, because line-direction
        // records are replayed without the value filter.
        s.NotifyLineCDirection(l, Num(3), Num(-1));
    }
};

TEST(StoreAddedVariablesNotifier, ReplaysInOrderThroughTheFilter) {
    StoreFixture f;
    StoreAddedVariablesNotifier store;
    LoggingNotifier empty_receiver;
    // Replaying a store that has never been filled must make no calls at all.
    store.Notify(empty_receiver);
    EXPECT_TRUE(empty_receiver.log.empty());

    f.fill(store);
    // The count is 7 although only six lines are expected below: filtering happens on replay, and
    // the refused angle stays in the store.
    EXPECT_EQ(store.RecordCount(), 7);
    LoggingNotifier r;
    // The order fixes the letters in the expected lines: p is A, q is B, l is C and the circle is
    // D.
    r.names = {f.p.get(), f.q.get(), f.l.get(), f.c.get()};
    store.Notify(r);
    std::vector<std::string> expected = {"distance AB 5.000000",     "radius D 2.000000",
                                         "line-point C 0.500000 on", "along ABC 1.500000",
                                         "along-curve AC 0.250000",  "line-c C 3.000000 -1.000000"};
    EXPECT_EQ(r.log, expected);
    // Replaying again gives the same calls.
    store.Notify(r);
    // An assertion that stops the test, because the next line steps expected.size() entries into
    // the log and would run past the end of a shorter one.
    ASSERT_EQ(r.log.size(), 2 * expected.size());
    EXPECT_EQ(std::vector<std::string>(r.log.begin() + long(expected.size()), r.log.end()), expected);

    // A receiver that wants nothing still gets the line-direction records.
    LoggingNotifier none;
    none.want_all = false;
    none.names = r.names;
    store.Notify(none);
    EXPECT_EQ(none.log, (std::vector<std::string>{"line-point C 0.500000 on", "line-c C 3.000000 -1.000000"}));

    // After Clear the same store must behave like the fresh one at the start of the test.
    store.Clear();
    LoggingNotifier after;
    store.Notify(after);
    EXPECT_TRUE(after.log.empty());
}

TEST(StoreAddedVariablesNotifier, RecordsAreEdgesOfTheirKinds) {
    StoreFixture f;
    StoreAddedVariablesNotifier store;
    f.fill(store);
    // Overrides two of the notifications and leaves WantNotified to the base class, so the two
    // values arriving also show that the base filter lets them through. They come in the order of
    // fill, distance first.
    struct Seen : AddedVariableNotifier {
        std::vector<SymScalar> values;
        void NotifyDistance(SCGObject const&, SCGObject const&, SymScalar const& d) override { values.push_back(d); }
        void NotifyRadius(SCGObject const&, SymScalar const& r) override { values.push_back(r); }
    } seen;
    store.Notify(seen);
    ASSERT_EQ(seen.values.size(), 2u);
    // The stored variable is the notified one, not a copy with a new name.
    EXPECT_EQ(seen.values[0].type(), Var("d", 5).type());
    EXPECT_EQ(Val(seen.values[0]), 5);
    EXPECT_EQ(Val(seen.values[1]), 2);
}

TEST(StoreAddedVariablesNotifier, CoordinatesAndLineEquations) {
    StoreFixture f;
    SCGObject line(new TestSymLine(kTypeLine, s_line(SCReal(0), SCReal(2), SCReal(-4))));
    // The symbolic line is 0x + m*y - 4 = 0 with m worth 2, the same line as the numeric (0, 2,
    // -4) given to the constructor.
    As<TestSymLine>(line.get())->SetLine(SymLine(Num(0), Var("m", 2), Num(-4), false));
    SCGObject bare_line(new gline(s_line(SCReal(1), SCReal(0), SCReal(0))));
    StoreAddedVariablesNotifier store;
    // x not wanted, y wanted: replayed once.
    store.NotifyCoordinates(f.p, SymVector(Var("no", -1), Var("y", 4), false));
    // Neither component is wanted, so nothing is replayed for q, yet the call adds a record and is
    // part of the count of 3 below.
    store.NotifyCoordinates(f.q, SymVector(Var("no", -1), Var("no", -1), false));
    // A simple intermediate variable is stored substituted.
    SymScalar psi(new RVIntermediateVariable(CEString("psi"), Var("w", 3)));
    // psi stands for w, so the replayed equation must read "w" and not "psi".
    store.NotifyEquation(line, psi);
    // Not a line, or a line without a symbolic value: nothing is recorded.
    store.NotifyEquation(f.c, Var("w", 3));
    store.NotifyEquation(bare_line, Var("w", 3));
    // Two coordinate records and one equation; the circle and the bare line added none.
    EXPECT_EQ(store.RecordCount(), 3);

    LoggingNotifier r;
    r.names = {f.p.get(), f.q.get(), line.get()};
    store.Notify(r);
    // The second replay checks that replaying a coordinate record does not change what the next
    // replay sends.
    store.Notify(r);
    // One wanted component is enough to send the whole vector, so the refused x appears as
    // -1.000000 beside y. The line is third in names, hence C.
    std::vector<std::string> const once = {"coordinates A -1.000000 4.000000", "equation C w"};
    EXPECT_EQ(r.log, (std::vector<std::string>{once[0], once[1], once[0], once[1]}));

    // The equation record is a line equation edge on the line, with the
    // symbolic line copied and the numeric one at unit normal.
    gobject* record = store.Records().head();
    // Records() is walked by a cursor that head() resets, so two calls of next() reach the third
    // record, the equation. The intermediate results are not needed.
    record = store.Records().next();
    record = store.Records().next();
    // Must stop the test on null, since the following lines read through the pointer.
    ASSERT_NE(record, nullptr);
    ASSERT_EQ(record->type(), kTypeLineEquation);
    auto* e = As<SymLineEquation>(record);
    EXPECT_EQ(e->first(), line.get());
    EXPECT_FALSE(e->IsAxis());
    // Component 1, the coefficient of y, is still the variable m and has not been replaced by its
    // value 2.
    EXPECT_EQ(e->SymbolicComponentValue(1).AsString(0), CEString("m"));
    // The numeric line is divided by the length of its normal: (0, 2, -4) / 2 gives (0, 1, -2).
    EXPECT_EQ(e->as_line().normal.y.AsDouble(), 1);
    EXPECT_EQ(e->as_line().c.AsDouble(), -2);
}

} // namespace
