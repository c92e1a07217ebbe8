// The constraint graph cannot see the symbolic model's class; the engine
// installs the calls through which every run of the graph restarts the model.

#include "engine/GeometryEngineSymbolicModelHooks.h"

#include "geometry/conengn.h"
#include "symgeometry/SymGeomModel.h"

namespace {

class EngineSymbolicModelHooks : public SymbolicModelHooks {
public:
    void ClearAddedVariables(SymGeomModel& model) override { model.ClearAddedVariables(); }
    // A run drops what earlier runs stored (distances, angles found between objects),
    // whose numbers are those of the earlier figure, and takes the frame afresh: its free
    // points are placed from its own first free point, not from one an earlier run placed
    // (an object that may have left the figure since). The names stay: a page is written
    // from several runs and shares their variables.
    void Clear(SymGeomModel& model) override {
        model.ClearStoredValues();
        model.ClearFrame();
    }
    // The placement of free points stays what the program chose ("arbitrarypoints"):
    // a run does not force the polar placement back.
    void ClaimDirection(SymGeomModel&) override {}
    std::vector<std::int64_t> RunTally(SymGeomModel& model) override { return model.RunTally(); }
    void DrawAsRun(SymGeomModel& model, std::vector<std::int64_t> const& drawn) override { model.DrawAsRun(drawn); }
};

EngineSymbolicModelHooks theEngineHooks;

} // namespace

void InstallSymbolicModelHooks() {
    if (!SymbolicModelHooks::Installed()) SymbolicModelHooks::Install(&theEngineHooks);
}

void ClearSymbolicModel(SymGeomModel& model) {
    bool const polar = model.m_polar_arbitrary_points;
    model.Clear();
    model.m_polar_arbitrary_points = polar;
}
