// Symbolic conics over model variables, n per iteration: the point form from
// the coefficients (set_points), the foci from the equation (get_foci) and
// the coefficients from the point form (ComputeSymQuadraticForm), beside
// GiNaC building the same closed forms and evaluating them at the same
// numbers (our scalars carry their values as they are built).

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

#ifdef LUMBRA_HAVE_GINAC
#include <ginac/ginac.h>
#endif

namespace {

// Per conic the six coefficients of a turned, moved ellipse.
struct Seeds {
    explicit Seeds(int n) {
        std::mt19937 engine(42);
        std::uniform_real_distribution<double> unit(0, 1);
        for (int i = 0; i < n; ++i) {
            double a = 1 + 3 * unit(engine), b = 0.5 + 0.4 * a * unit(engine), t = 6.28 * unit(engine);
            double h = 10 * unit(engine) - 5, k = 10 * unit(engine) - 5;
            s_point o{SCReal(h), SCReal(k)};
            s_vector u{SCReal(std::cos(t)), SCReal(std::sin(t))}, v{-u.y, u.x};
            s_ellipse e(o, s_point(o + SCReal(a) * u), s_point(o + SCReal(b) * v), ellipse_type);
            SCReal c[6];
            e.get_coefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
            for (auto const& x : c) values.push_back(x.AsDouble());
        }
    }
    std::vector<double> values;
};

void BM_LumbraConics(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    NameSpaceArray names(1);
    SymGeomModel model(&names, nullptr);
    SymGeometryConstructor solver(&model);
    for (auto _ : state) {
        state.PauseTiming();
        model.SetChanged(true);
        model.Clear();
        state.ResumeTiming();
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            double const* v = &seeds.values[6 * i];
            SymScalar c[6];
            for (int j = 0; j < 6; ++j) c[j] = model.CreateParameter(SCReal(v[j]));
            SymEllipse e(&solver, c[0], c[1], c[2], c[3], c[4], c[5]);
            SymPoint f1 = e.origin, f2 = e.origin;
            e.get_foci(f1, f2);
            SymQuadraticForm form(&solver);
            SymEllipse by_points(&solver, e.origin, e.axis_point, e.size_parameter, e.type);
            by_points.ComputeSymQuadraticForm(form);
            sum +=
                f1.x().RealValue().AsDouble() + f2.y().RealValue().AsDouble() + form.entry(2, 2).RealValue().AsDouble();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LumbraConics)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000);

#ifdef LUMBRA_HAVE_GINAC
void BM_GinacConics(benchmark::State& state) {
    using GiNaC::ex;
    int n = static_cast<int>(state.range(0));
    Seeds seeds(n);
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            GiNaC::symbol A("A"), B("B"), C("C"), D("D"), E("E"), F("F");
            double const* v = &seeds.values[6 * i];
            GiNaC::exmap at;
            at[A] = v[0];
            at[B] = v[1];
            at[C] = v[2];
            at[D] = v[3];
            at[E] = v[4];
            at[F] = v[5];
            // The point form: centre, principal direction, squared semi-axes.
            ex delta = A * B - C * C;
            ex x0 = (C * E - B * D) / delta, y0 = (C * D - A * E) / delta;
            ex R = GiNaC::sqrt((A - B) * (A - B) + 4 * C * C);
            ex tau = (A - B + R) / (2 * C);
            ex norm = GiNaC::sqrt(tau * tau + 1);
            ex ux = tau / norm, uy = 1 / norm;
            ex f0 = F + D * x0 + E * y0;
            ex s1 = -f0 / ((A + B + R) / 2), s2 = -f0 / ((A + B - R) / 2);
            ex px = x0 + GiNaC::sqrt(s1) * ux, py = y0 + GiNaC::sqrt(s1) * uy;
            // The foci from the cofactors.
            ex Delta = A * E * E + B * D * D + C * C * F - A * B * F - 2 * C * D * E;
            ex Dc = C * E - B * D, Ec = C * D - A * E, Fc = delta;
            ex hx = GiNaC::sqrt(Delta * (R + B - A) / 2), hy = GiNaC::sqrt(Delta * (R - B + A) / 2);
            ex fx = (Dc + hx) / Fc, fy = (Ec - hy) / Fc;
            // The coefficients from the point form: N^T M N of the unit circle.
            ex a = GiNaC::sqrt((px - x0) * (px - x0) + (py - y0) * (py - y0));
            ex b = GiNaC::sqrt(s2);
            ex c = (px - x0) / a, s = (py - y0) / a;
            // The inverse of the affine map (a c, -b s, x0; a s, b c, y0) in closed form, as
            // ours writes it, rather than a symbolic matrix inversion ours never does.
            ex ix = -(c * x0 + s * y0) / a, iy = (s * x0 - c * y0) / b;
            GiNaC::matrix inverse = {{c / a, s / a, ix}, {-s / b, c / b, iy}, {0, 0, 1}};
            GiNaC::matrix unit = {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}};
            GiNaC::matrix form = inverse.transpose().mul(unit).mul(inverse);
            for (ex const& e : {fx, fy, form(2, 2)})
                sum += GiNaC::ex_to<GiNaC::numeric>(GiNaC::evalf(e.subs(at))).to_double();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GinacConics)->Arg(10)->Arg(100)->Arg(1000);
#endif

} // namespace
BENCHMARK_MAIN();
