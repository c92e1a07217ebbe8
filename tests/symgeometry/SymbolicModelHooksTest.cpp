/*
 * Checks which SymbolicModelHooks calls a constraint_engine makes for its symbolic model, and in
 * what order. RecordingHooks logs the calls and the model they name, and Installed keeps it
 * registered for the length of the test. One engine is then run without a model, with replanning,
 * without it, and through do_constructions(false), each run expecting a shorter list than the one
 * before once a model is set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Records which call reached which model, in order.
class RecordingHooks : public SymbolicModelHooks {
public:
    void ClearAddedVariables(SymGeomModel& model) override { record("added", model); }
    void Clear(SymGeomModel& model) override { record("clear", model); }
    void ClaimDirection(SymGeomModel& model) override { record("direction", model); }

    std::vector<std::string> calls;
    SymGeomModel* last = nullptr;

private:
    void record(char const* what, SymGeomModel& model) {
        calls.push_back(what);
        last = &model;
    }
};

// Installs the hooks for one test and removes them again.
struct Installed {
    explicit Installed(SymbolicModelHooks* hooks) { SymbolicModelHooks::Install(hooks); }
    // Passing null unregisters the hooks. The test declares its hooks before this guard, so they
    // are still alive when this runs.
    ~Installed() { SymbolicModelHooks::Install(nullptr); }
};

TEST(SymbolicModelHooks, EngineClearsTheModelAroundPlanningAndRuns) {
    RecordingHooks hooks;
    Installed installed(&hooks);
    constraint_engine engine;
    SCGObject a(new gpoint(s_point(SCReal(0), SCReal(0))));
    SCGObject b(new gpoint(s_point(SCReal(3), SCReal(0))));
    SCGObject d(new gdistance(a.get(), b.get(), SCReal(2)));
    engine.add(a.get(), false);
    engine.add(b.get(), false);
    engine.add(d.get(), false);

    // Without a model nothing is called.
    engine.set_replan(true);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_TRUE(hooks.calls.empty());

    SymGeomModel model(nullptr, nullptr);
    engine.set_symbolic_model(&model);
    // The request lasts for one run: the next resolve_constraints() call does not repeat it and no
    // longer logs "added".
    engine.set_replan(true);
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"added", "clear", "direction"}));
    EXPECT_EQ(hooks.last, &model);
    // A run without replanning clears and claims; a run that keeps the model only claims.
    hooks.calls.clear();
    ASSERT_EQ(engine.resolve_constraints(), 0);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"clear", "direction"}));
    hooks.calls.clear();
    engine.do_constructions(false);
    EXPECT_EQ(hooks.calls, (std::vector<std::string>{"direction"}));
    // The model is declared after the engine and so is destroyed first; detaching it keeps the
    // engine from holding a dangling pointer.
    engine.set_symbolic_model(nullptr);
}

} // namespace
