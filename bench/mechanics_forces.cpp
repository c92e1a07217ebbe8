// The mechanics engine's caches and the virtual work of n force objects (masses,
// applied forces and springs on points that move with one coordinate q).

#include <benchmark/benchmark.h>

#include <cmath>

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "mechanics/MechanicsEngine.h"
#include "mechanics/MechanicsEnvironment.h"
#include "mechanics/MechanicsObject.h"
#include "symgeometry/SymGPoint.h"

namespace {

SCGObject MovingPoint(SymScalar const& q, int i) {
    double const q0 = q.RealValue().AsDouble();
    auto* p = new SymGPoint(nullptr,
                            s_point(SCReal(i + std::cos(q0), -std::sin(q0), 0), SCReal(std::sin(q0), std::cos(q0), 0)));
    p->SetPoint(SymPoint(SymScalar(i) + cos(q), sin(q)));
    return SCGObject(p);
}

void BM_CacheAndVirtualWork(benchmark::State& state) {
    int const n = int(state.range(0));
    GeometryEngine geometry;
    MechanicsEngine mechanics(&geometry);
    SymScalar q("q", SCReal(0.7), true);
    SCGObject anchor(new SymGPoint(nullptr, s_point(SCReal(0), SCReal(5))));
    static_cast<SymGPoint*>(anchor.get())->SetPoint(SymPoint(SymScalar(0), SymScalar(5)));
    for (int i = 0; i < n; ++i) {
        SCGObject p = MovingPoint(q, i);
        switch (i % 3) {
        case 0: mechanics.AddForceObject(new MassObject(p, SymScalar(1 + i % 4))); break;
        case 1: mechanics.AddForceObject(new AppliedForce(p, SymVector(SymScalar(1), SymScalar(i % 5), false))); break;
        default:
            mechanics.AddForceObject(new SpringDamperActuatorForceObject(
                p, anchor, new SpringDamperActuator(new Spring(SymScalar(2), SymScalar(1)), nullptr, nullptr)));
        }
    }
    MechanicsEnvironment* environment = mechanics.GetEnvironment();
    for (auto _ : state) {
        mechanics.DoCache();
        mechanics.DoNumericCache();
        double total = 0;
        for (gobject* g = mechanics.ForceObjects().head(); g; g = mechanics.ForceObjects().next()) {
            auto* force = static_cast<ForceObject*>(g);
            SymScalar work = force->VirtualWork(q, environment);
            work.RefreshRealValue();
            total += work.RealValue().AsDouble() + force->NumericVirtualWork(environment).AsDouble();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_CacheAndVirtualWork)->RangeMultiplier(10)->Range(10, 1000)->Arg(300)->Arg(30)->Complexity();

} // namespace

BENCHMARK_MAIN();
