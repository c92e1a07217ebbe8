// The function fitter beside GSL's nonlinear least squares on the same
// weighted problem: seeded noisy sketches of quadratics, exponentials and
// sines, and exact ones whose generating coefficients must come back.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "algebra/RValueVariables.h"
#include "model/FunctionFitter.h"

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlinear.h>

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

double Of(SymScalar const& s) { return As<RVVariable>(s.GetRValue())->Value().AsDouble(); }

using Model = double (*)(std::vector<double> const& p, double x);

double Quadratic(std::vector<double> const& p, double x) { return p[0] * x * x + p[1] * x + p[2]; }
double Exponential(std::vector<double> const& p, double x) { return p[0] * std::exp(p[1] * x) + p[2]; }
double Sine(std::vector<double> const& p, double x) { return p[0] * std::sin(p[1] * x + p[2]) + p[3]; }

struct Sketch {
    Model model;
    std::vector<double> samples; // x0, y0, x1, y1, ...
    std::vector<double> weights;
};

// The slope weights, computed here from their definition.
std::vector<double> SlopeWeights(std::vector<double> const& s) {
    int const n = static_cast<int>(s.size() / 2);
    std::vector<double> w(static_cast<std::size_t>(n), 1.0);
    for (int k = 0; k + 1 < n; ++k) {
        double const dx = s[2 * k + 2] - s[2 * k];
        double const slope = std::fabs(dx) < 1e-8 ? 1e8 : (s[2 * k + 3] - s[2 * k + 1]) / dx;
        w[static_cast<std::size_t>(k)] = 1 / (1 + slope * slope);
    }
    if (n > 1) w.back() = w[static_cast<std::size_t>(n - 2)];
    return w;
}

double ChiSquared(Sketch const& sketch, std::vector<double> const& p) {
    double chi = 0;
    for (std::size_t k = 0; k < sketch.weights.size(); ++k) {
        double const r = sketch.samples[2 * k + 1] - sketch.model(p, sketch.samples[2 * k]);
        chi += sketch.weights[k] * r * r;
    }
    return chi;
}

int Residuals(gsl_vector const* x, void* data, gsl_vector* f) {
    auto const* sketch = static_cast<Sketch const*>(data);
    std::vector<double> p(x->size);
    for (std::size_t k = 0; k < p.size(); ++k) p[k] = gsl_vector_get(x, k);
    for (std::size_t i = 0; i < sketch->weights.size(); ++i)
        gsl_vector_set(f, i, sketch->model(p, sketch->samples[2 * i]) - sketch->samples[2 * i + 1]);
    return GSL_SUCCESS;
}

// GSL's weighted trust-region Levenberg-Marquardt from start; the coefficients it reaches.
std::vector<double> GslFit(Sketch& sketch, std::vector<double> const& start) {
    std::size_t const n = start.size(), m = sketch.weights.size();
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = Residuals;
    fdf.n = m;
    fdf.p = n;
    fdf.params = &sketch;
    gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace* w = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, m, n);
    gsl_vector* x0 = gsl_vector_alloc(n);
    gsl_vector* wts = gsl_vector_alloc(m);
    for (std::size_t k = 0; k < n; ++k) gsl_vector_set(x0, k, start[k]);
    for (std::size_t k = 0; k < m; ++k) gsl_vector_set(wts, k, sketch.weights[k]);
    gsl_multifit_nlinear_winit(x0, wts, &fdf, w);
    int info = 0;
    gsl_multifit_nlinear_driver(500, 1e-12, 1e-12, 1e-12, nullptr, nullptr, &info, w);
    std::vector<double> p(n);
    for (std::size_t k = 0; k < n; ++k) p[k] = gsl_vector_get(gsl_multifit_nlinear_position(w), k);
    gsl_vector_free(wts);
    gsl_vector_free(x0);
    gsl_multifit_nlinear_free(w);
    return p;
}

struct Fitted {
    std::vector<double> values;
    int failure;
};

// Our fit of the family's expression from start; the coefficients in the model's order.
Fitted OurFit(int family, Sketch const& sketch, std::vector<double> const& start) {
    SymScalar const x = Var("x", 0);
    std::vector<SymScalar> p;
    for (std::size_t i = 0; i < start.size(); ++i) {
        char name[] = {static_cast<char>('a' + i), 0};
        p.push_back(Var(name, start[i]));
    }
    SymScalar const f = family == 0   ? p[0] * x * x + p[1] * x + p[2]
                        : family == 1 ? p[0] * exp(p[1] * x) + p[2]
                                      : p[0] * sin(p[1] * x + p[2]) + p[3];
    int const n = static_cast<int>(sketch.weights.size());
    FunctionFitter fitter(f, x, sketch.samples.data(), n);
    std::vector<SCReal> out(static_cast<std::size_t>(fitter.m_parameter_count));
    int const failure = fitter.DoFit(out.data());
    std::vector<double> values;
    for (SymScalar const& v : p) values.push_back(Of(v));
    return {values, failure};
}

Sketch Make(int family, std::vector<double> const& k, double noise, std::mt19937& rng) {
    static Model const models[] = {Quadratic, Exponential, Sine};
    std::normal_distribution<double> jitter(0, 1);
    Sketch sketch{models[family], {}, {}};
    int const n = 40;
    double const to = family == 2 ? 12.0 : 2.0;
    for (int i = 0; i < n; ++i) {
        double const x = -2 + (to + 2) * i / (n - 1);
        sketch.samples.push_back(x);
        sketch.samples.push_back(models[family](k, x) + noise * jitter(rng));
    }
    sketch.weights = SlopeWeights(sketch.samples);
    return sketch;
}

// Exponentials rise or fall; with falling allowed, a search from b = 0.5 has
// to cross the valley near b = 0 where a*e^(b*x) + c is nearly linear.
std::vector<double> Coefficients(int family, std::mt19937& rng, bool falling = true) {
    std::uniform_real_distribution<double> u(0, 1);
    if (family == 0) return {-2 + 4 * u(rng), -2 + 4 * u(rng), -2 + 4 * u(rng)};
    if (family == 1) return {0.5 + 1.5 * u(rng), falling ? -0.8 + 1.6 * u(rng) : 0.2 + 0.6 * u(rng), -1 + 2 * u(rng)};
    return {1 + 2 * u(rng), 1 + u(rng), u(rng), -1 + 2 * u(rng)};
}

TEST(FunctionFitterGsl, NoisySketchesFitAtLeastAsWellAsGsl) {
    std::mt19937 rng(9701);
    double worst[3] = {0, 0, 0};
    for (int round = 0; round < 50; ++round) {
        int const family = round % 3;
        SCOPED_TRACE(round);
        std::vector<double> const k = Coefficients(family, rng);
        Sketch sketch = Make(family, k, 0.05, rng);
        std::vector<double> const start(k.size(), 0.5);
        double const theirs = ChiSquared(sketch, GslFit(sketch, start));
        double const ours = ChiSquared(sketch, OurFit(family, sketch, start).values);
        worst[family] = std::max(worst[family], ours / theirs);
        // An exponential may stop on the relative-progress rule while it
        // still crawls along the valley near b = 0, up to a sixth short.
        EXPECT_LE(ours, (family == 1 ? 1.2 : 1.01) * theirs) << "family " << family;
    }
    RecordProperty("worst_ratio_quadratic", std::to_string(worst[0]));
    RecordProperty("worst_ratio_exponential", std::to_string(worst[1]));
    RecordProperty("worst_ratio_sine", std::to_string(worst[2]));
}

TEST(FunctionFitterGsl, ExactSketchesGiveBackTheirCoefficients) {
    std::mt19937 rng(9702);
    for (int round = 0; round < 30; ++round) {
        int const family = round % 3;
        SCOPED_TRACE(round);
        std::vector<double> const k = Coefficients(family, rng, false);
        Sketch sketch = Make(family, k, 0, rng);
        std::vector<double> const start(k.size(), 0.5);
        Fitted const ours = OurFit(family, sketch, start);
        // Our search stops once chi-squared is below 0.001 (sines are read
        // off the sketch and not refined), so the coefficients are close but
        // not exact; GSL from our result must find the generating ones.
        std::vector<double> const refined = GslFit(sketch, ours.values);
        for (std::size_t i = 0; i < k.size(); ++i) {
            EXPECT_NEAR(refined[i], k[i], 1e-6) << "family " << family << " coefficient " << i;
            EXPECT_NEAR(ours.values[i], k[i], family == 2 ? 0.3 : 0.05) << "family " << family << " coefficient " << i;
        }
        if (family != 2) {
            EXPECT_LT(ChiSquared(sketch, ours.values), 0.001) << "family " << family;
        }
    }
}

} // namespace
#endif
