#include "engine/NameBasedInterfaceTester.h"

#include <memory>

#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"

bool NameBasedInterfaceTester::TestMechanicsPendulum() {
    auto engine = std::make_unique<GeometryEngine>();
    auto nbi = std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    const CEString pivot = nbi->AddPoint(0, 0);
    const CEString bob = nbi->AddPoint(1, -1);
    nbi->AddSegment(pivot, bob);
    // The rod: a second segment call on the same two points.
    nbi->AddSegment(pivot, bob);
    engine->ResolveConstraints(false);
    // The interface goes first: its mechanics engine detaches from the live geometry engine.
    nbi.reset();
    engine.reset();
    return true;
}
