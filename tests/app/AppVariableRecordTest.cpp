// The solver records how each free variable it makes can be read back from
// the figure; the page's initialisation lines are built from that record.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFModel.h"
#include "symgeometry/AddedVariableNotifier.h"

namespace {

// The engine is declared before nbi because members are initialised in that order and nbi takes
// its address. The model is then given the address of nbi, so a Figure should be used in place and
// not copied.
struct Figure {
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    int line = 0;
    Figure() { model.SetNameBasedInterface(&nbi); }
    // The line number is raised before use, so the first call passes 1.
    void End() { model.UpdateNewConstructions(++line, CEString(), CEString()); }
    // The name-based model has to be created in nbi before its constraints can be resolved.
    void Solve() {
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
    }
};

// The kinds of notification replayed, by name.
class Kinds : public AddedVariableNotifier {
public:
    void NotifyDistance(SCGObject const&, SCGObject const&, SymScalar const&) override { seen.insert("distance"); }
    void NotifyDistanceAlongLine(SCGObject const&, SCGObject const&, SCGObject const&, SymScalar const&) override {
        seen.insert("distance along line");
    }
    void NotifyRadius(SCGObject const&, SymScalar const&) override { seen.insert("radius"); }
    void NotifyCoordinates(SCGObject const&, SymVector const&) override { seen.insert("coordinates"); }
    void NotifyLinePointDirection(SCGObject const&, SymPoint const&, SymScalar const&, bool) override {
        seen.insert("line point direction");
    }
    void NotifyLineCDirection(SCGObject const&, SymScalar const&, SymScalar const&) override {
        seen.insert("line offset direction");
    }
    // A set, so repeated notifications of one kind count once and the tests check presence, not
    // number.
    std::set<std::string> seen;
};

// Each call builds a fresh Figure, so cases can't influence each other. The order matters: the
// construction is ended, then solved, and only then are the recorded variables replayed into the
// collector.
std::set<std::string> Replayed(std::function<void(CFModel&)> const& build) {
    Figure f;
    build(f.model);
    f.End();
    f.Solve();
    Kinds kinds;
    f.engine.GetAddedVariableNotifications(kinds);
    return kinds.seen;
}

} // namespace

TEST(AppVariableRecord, FreeLinesAndPointsOnLinesAreRecorded) {
    struct Case {
        char const* what;
        std::function<void(CFModel&)> build;
        char const* expected;
    } const cases[] = {
        {"two free lines", [](CFModel& m) { m.AddLine(CEString("l")), m.AddLine(CEString("m")); },
         "line point direction"},
        {"two free lines", [](CFModel& m) { m.AddLine(CEString("l")), m.AddLine(CEString("m")); },
         "line offset direction"},
        {"a point, then a free line", [](CFModel& m) { m.AddPoint(CEString("P")), m.AddLine(CEString("l")); },
         "line offset direction"},
        {"a point on a line away from the origin",
         [](CFModel& m) {
             // Points and line come first, because the incidences refer to them by name.
             for (char const* p : {"A", "B", "Q"}) m.AddPoint(CEString(p));
             m.AddLine(CEString("l"));
             for (char const* p : {"A", "B", "Q"}) m.AddIncident(CEString(p), CEString("l"));
         },
         "distance along line"},
    };
    for (Case const& c : cases) {
        std::set<std::string> const seen = Replayed(c.build);
        // Gathers the kinds seen for the failure message, for example "coordinates; radius; ".
        std::string all;
        for (std::string const& kind : seen) all += kind + "; ";
        // Other kinds may be replayed too; only the absence of the expected one fails.
        EXPECT_EQ(seen.count(c.expected), 1u) << c.what << ": " << c.expected << " among " << all;
    }
}
