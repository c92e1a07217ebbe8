// One run of N conic steps, N = 10 to 300: half the conics pass through five
// points, half are given by two foci and a point. The exact run (numeric twin
// then exact value) is set against the numeric-only run of the same steps.
// Before timing, every exact conic is checked to equal its numeric one.
//
// Measured (Release, one pinned core of a loaded shared machine), CPU time:
//   exact   10: 0.67 ms, 30: 2.27 ms, 100: 11.4 ms, 300: 36.7 ms (exponent
//           1.18 over 10..300, 1.06 over 100..300);
//   numeric 10: 0.024 ms, 100: 0.25 ms, 300: 0.76 ms; exact/numeric 28 to 48.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/conobjConic.h"
#include "geometry/coregeom.h"
#include "geometry/edgeEquation.h"
#include "symgeometry/SymConstructCentralConic.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGBasicEllipse.h"
#include "symgeometry/SymGEllipse.h"
#include "symgeometry/SymGPoint.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

namespace {

// A named variable that carries its number, so a point's exact coordinates start at the same
// values as its numeric ones.
SymScalar Var(std::string const& name, double value) { return SymScalar(CEString(name.c_str()), SCReal(value), false); }

// Holds one whole figure and its list of steps. The constructor lays out the conics with their
// points and edges, Run replays the steps any number of times, and Check compares both forms of
// each conic afterwards. The model points at the engine and k at the model, so the member order
// matters; conics only borrows pointers whose objects held keeps.
struct Plan {
    constraint_engine engine;
    SymGeomModel model{nullptr, &engine};
    SymGeometryConstructor k{&model};
    std::vector<SCGObject> held;
    std::vector<std::unique_ptr<construction>> steps;
    std::vector<SymGEllipse*> conics;

    template <class T>
    T* add(T* g) {
        held.emplace_back(g);
        engine.add(g, false);
        g->set_exists_bits(true);
        return g;
    }
    // A given point: no step computes it, so it is marked constructed here and gets its numeric
    // and exact coordinates together.
    SymGPoint* point(s_point p, std::string const& name) {
        auto* g = add(new SymGPoint(&k, p));
        g->SetPoint(SymPoint(Var(name + "x", p.x.AsDouble()), Var(name + "y", p.y.AsDouble())));
        g->set_state_bit(gobject::kBitConstructed, true);
        return g;
    }
    Plan(int n, bool exact) {
        // Conics sit on a grid of 17 columns. For i = 20 the centre is (30, 7), a = 3 and b = 1.9.
        // Since a stays within 3 to 4.2 and b within 1.5 to 1.9, a is always the longer semi-axis
        // and the two foci are distinct.
        for (int i = 0; i < n; ++i) {
            double const cx = 10.0 * (i % 17), cy = 7.0 * (i / 17), phi = 0.37 * i;
            double const a = 3 + (i % 5) * 0.3, b = 1.5 + (i % 3) * 0.2;
            s_ellipse const value(s_point(SCReal(cx), SCReal(cy)),
                                  s_point(SCReal(cx + a * std::cos(phi)), SCReal(cy + a * std::sin(phi))),
                                  s_point(SCReal(cx - b * std::sin(phi)), SCReal(cy + b * std::cos(phi))),
                                  ellipse_type);
            auto* conic = add(new SymGEllipse(&k, value));
            conics.push_back(conic);
            std::string const stem = std::string("c").append(std::to_string(i)).append("p");
            // Takes the point at parameter t in the ellipse's own axes, turns it by phi and moves
            // it to the centre, so it lies on the conic up to rounding. For i = 4, j = 2 its
            // variables are c4p2x and c4p2y.
            auto on = [&](double t, int j) {
                double const x = a * std::cos(t), y = b * std::sin(t);
                s_point const p(SCReal(cx + x * std::cos(phi) - y * std::sin(phi)),
                                SCReal(cy + x * std::sin(phi) + y * std::cos(phi)));
                return add(new gon_curve(point(p, stem + std::to_string(j)), conic));
            };
            if (i % 2 == 0) {
                edge* e[5];
                // The parameters 0.1, 1.3, 2.5, 3.7 and 4.9 stay within one turn, so the five
                // points are distinct.
                for (int j = 0; j < 5; ++j) e[j] = on(1.2 * j + 0.1, j);
                if (exact)
                    steps.push_back(
                        std::make_unique<SymConstructCentralConicOncurve5>(&k, conic, e[0], e[1], e[2], e[3], e[4]));
                else
                    steps.push_back(
                        std::make_unique<construct_central_conic_oncurve5>(conic, e[0], e[1], e[2], e[3], e[4]));
            } else {
                s_point f1, f2;
                value.get_foci(f1, f2);
                edge* p = on(0.7, 0);
                // The indices 0 and 1 follow the order in which get_foci returned the foci.
                edge* g1 = add(new gconic_focus(point(f1, stem + "f1"), conic, 0));
                edge* g2 = add(new gconic_focus(point(f2, stem + "f2"), conic, 1));
                if (exact)
                    steps.push_back(std::make_unique<SymConstructCentralConicOncurveFocusFocus>(&k, conic, p, g1, g2,
                                                                                                ellipse_type));
                else
                    steps.push_back(
                        std::make_unique<construct_central_conic_oncurve_focus_focus>(conic, p, g1, g2, ellipse_type));
            }
        }
    }
    ~Plan() {
        // The steps were built from raw pointers to the held objects, so they go first. Left to
        // member destruction, held would release its objects while the engine still listed them.
        steps.clear();
        engine.clear();
    }
    void Run() {
        // Clearing first makes each repetition start without the records of the one before, so all
        // timed runs do the same work.
        model.Clear();
        model.ClearStoredValues();
        for (auto& step : steps) {
            step->prepare_construction();
            if (step->inputs_exist()) step->do_construction();
        }
    }
    // Every exact conic's coefficients, scaled alike, equal the numeric ones.
    bool Check() {
        for (SymGEllipse* c : conics) {
            SCReal p[6], q[6];
            c->ellipse().get_coefficients(p[0], p[1], p[2], p[3], p[4], p[5]);
            c->SymConic().RealEllipse().get_coefficients(q[0], q[1], q[2], q[3], q[4], q[5]);
            double sp = 0, sq = 0;
            for (int i = 0; i < 6; ++i) {
                // Coefficients are fixed only up to a common factor, so each set is divided by its
                // entry of largest magnitude, sign included: (2, -4) and (-1, 2) both become
                // (-0.5, 1).
                if (std::fabs(p[i].AsDouble()) > std::fabs(sp)) sp = p[i].AsDouble();
                if (std::fabs(q[i].AsDouble()) > std::fabs(sq)) sq = q[i].AsDouble();
            }
            for (int i = 0; i < 6; ++i)
                if (std::fabs(p[i].AsDouble() / sp - q[i].AsDouble() / sq) > 1e-9) return false;
        }
        return true;
    }
};

void BM_ConicPlanExact(benchmark::State& state) {
    int const n = int(state.range(0));
    Plan plan(n, true);
    // This untimed run gives Check its exact conics; on a mismatch the function returns before the
    // loop, so no time is reported.
    plan.Run();
    if (!plan.Check()) {
        state.SkipWithError("an exact conic differs from its numeric one");
        return;
    }
    for (auto _ : state) plan.Run();
    state.SetComplexityN(n);
}

void BM_ConicPlanNumeric(benchmark::State& state) {
    int const n = int(state.range(0));
    // Builds the same points and edges as the exact plan, so the two timings differ only through
    // the steps.
    Plan plan(n, false);
    for (auto _ : state) plan.Run();
    state.SetComplexityN(n);
}

BENCHMARK(BM_ConicPlanExact)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Complexity();
BENCHMARK(BM_ConicPlanNumeric)->Arg(10)->Arg(30)->Arg(100)->Arg(300)->Complexity();

} // namespace

BENCHMARK_MAIN();
