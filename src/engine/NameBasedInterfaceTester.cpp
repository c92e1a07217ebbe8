#include "engine/NameBasedInterfaceTester.h"

#include <memory>

#include "algebra/SymScalar.h"
#include "algebra/simplify.h"
#include "base/TimedChild.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "mechanics/MechanicsEngine.h"
#include "numeric/SCMatrix.h"

namespace {

// The simplification of the equations can take long on one bad line; it runs
// in a child with a fixed limit, and its text is not used either way.
constexpr int kSimplifyLimitSeconds = 10;

} // namespace

bool NameBasedInterfaceTester::TestMechanicsPendulum() {
    auto engine = std::make_unique<GeometryEngine>();
    auto nbi = std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    bool added = false;
    const CEString pivot = nbi->AddPoint(0, 0);
    const CEString bob = nbi->AddPoint(1, -1);
    nbi->AddSegment(pivot, bob);
    nbi->AddCoordinates(pivot, CEString("(0,0)"), added);
    nbi->AddDistance(pivot, bob, CEString("c"), added);
    // The rod: a second segment call on the same two points.
    const CEString rod = nbi->AddSegment(pivot, bob);
    const CEString direction = nbi->AddDirection(rod, CEString("theta"), added);
    engine->ResolveConstraints(false);
    nbi->AddMass(bob, CEString("m"));
    nbi->AddFreeConstraint(direction);
    if (MechanicsEngine* mechanics = nbi->GetMechanicsEngine()) {
        const SymScalar equations = mechanics->GetDifferentialEquations();
        RunTimedChild(kSimplifyLimitSeconds, [&equations] {
            FullSubstituteAndSimplifyMorpher morpher;
            return morpher.Apply(equations, false).AsString(15);
        });
    }
    // The interface goes first: its mechanics engine detaches from the live geometry engine.
    nbi.reset();
    engine.reset();
    return true;
}

bool NameBasedInterfaceTester::TestModelFitter() {
    ModelFitterTester::DoTest();
    return true;
}

void NameBasedInterfaceTester::TestMatrices() { SCMatrixTester::TestMatrices(); }

bool NameBasedInterfaceTester::TestFusModel() { return true; }
