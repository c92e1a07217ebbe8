// The function fitter: parameters as the samples allow, slope weights, the
// sine read off a sketch, and the engine's sketch fits beside octave's
// polyfit on the same samples.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../frontend/ProcessRunner.h"
#include "FitterColumns.h"
#include "algebra/RValueVariables.h"
#include "engine/GeometryEngine.h"
#include "model/FunctionFitter.h"
#include "symgeometry/SymCurveEquationEdges.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// The node's own value: a handle keeps a cached copy of its own.
double Of(SymScalar const& s) { return As<RVVariable>(s.GetRValue())->Value().AsDouble(); }

std::vector<double> Samples(double from, double to, int n, double (*f)(double)) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
        double const x = from + (to - from) * i / (n - 1);
        out.push_back(x);
        out.push_back(f(x));
    }
    return out;
}

TEST(FunctionFitter, ParametersAsTheSamplesAllowAndSlopeWeights) {
    SymScalar const x = Var("x", 0), a = Var("a", 0), b = Var("b", 0);
    double const three[] = {0, 1, 1, 3, 2, 5};
    FunctionFitter both(a * x + b, x, three, 3);
    EXPECT_EQ(both.m_parameter_count, 2);
    FunctionFitter first(a * x + b, x, three, 2);
    ASSERT_EQ(first.m_parameter_count, 1);
    SCReal value[1];
    first.DoFit(value);
    EXPECT_EQ(Of(b), 0); // not fitted
    // a*x through (0, 1) and (1, 3) with b held at 0: a = 3.
    EXPECT_NEAR(Of(a), 3, 1e-6);

    double const bends[] = {0, 0, 1, 1, 2, 1};
    FunctionFitter weighted(a * x + b, x, bends, 3);
    double const expected[] = {0.5, 1, 1};
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(weighted.m_weights->Element(i, i).AsDouble(), expected[i]);

    // One sample fits nothing.
    FunctionFitter none(a * x + b, x, three, 1);
    EXPECT_EQ(none.m_parameter_count, 0);
    EXPECT_EQ(none.DoFit(value), 0);
}

TEST(FunctionFitter, SineIsReadOffTheSketchWithoutSearch) {
    SymScalar const x = Var("x", 0), a = Var("a", 0), b = Var("b", 0), c = Var("c", 0), d = Var("d", 0);
    std::vector<double> const samples =
        Samples(0, 6 * M_PI, 2001, [](double v) { return 3 * std::sin(2 * v + 1) + 4; });
    FunctionFitter fitter(a * sin(b * x + c) + d, x, samples.data(), 2001);
    ASSERT_EQ(fitter.m_parameter_count, 4);
    SCReal values[4];
    EXPECT_EQ(fitter.DoFit(values), 0);
    EXPECT_NEAR(Of(a), 3, 0.01);
    EXPECT_NEAR(Of(b), 2, 0.01);
    EXPECT_NEAR(Of(d), 4, 0.01);
    // The phase puts a maximum where the sketch has one: 2x + 1 = pi/2.
    double const top = (M_PI / 2 - 1) / 2 + M_PI;
    double const at = Of(a) * std::sin(Of(b) * top + Of(c)) + Of(d);
    EXPECT_NEAR(at, 7, 0.01);
}

// Records every vector whose cost is asked; the cost is a given function.
class RecordingFitter : public ModelFitter {
public:
    RecordingFitter(int n, double (*cost)(SCMatrix const&)) : m_cost(cost) { m_parameter_count = n; }
    SCMatrix CreateW() override { return SCMatrix(new DenseSCMatrix(1, 1)); }
    SCMatrix GetJ() override { return SCMatrix(new DenseSCMatrix(1, m_parameter_count)); }
    SCMatrix GetDY(SCReal const&) override { return SCMatrix(new DenseSCMatrix(1, 1)); }
    void UpdateParameters(SCMatrix const&) override {}
    SCReal Cost(SCMatrix const& p, bool) override {
        std::vector<double> v;
        for (int i = 0; i < p->NRows(); ++i) v.push_back(p->Element(i, 0).AsDouble());
        asked.push_back(v);
        return SCReal(m_cost(p));
    }
    std::vector<std::vector<double>> asked;
    double (*m_cost)(SCMatrix const&);
};

TEST(FunctionFitter, AnnealingProbesStartTemperatureAndProposalCount) {
    // Cost |p0 - 2| + |p1 - 5|: the probe (1: 5) is the cheapest.
    RecordingFitter fitter(2, [](SCMatrix const& p) {
        return std::fabs(p->Element(0, 0).AsDouble() - 2) + std::fabs(p->Element(1, 0).AsDouble() - 5);
    });
    SCReal T(0.0);
    SCMatrix const start = Column({7, 7});
    SCMatrix const chosen = fitter.InitializeSimulatedAnnealing(start, T);
    std::vector<std::vector<double>> const probes = {{7, 7},   {0.2, 7}, {7, 0.2}, {5, 7}, {7, 5},
                                                     {0.5, 7}, {7, 0.5}, {2, 7},   {7, 2}, {-1, 7}};
    EXPECT_EQ(fitter.asked, probes);
    EXPECT_EQ(chosen->Element(0, 0).AsDouble(), 2);
    EXPECT_EQ(chosen->Element(1, 0).AsDouble(), 7);
    EXPECT_GT(T.AsDouble(), 0);

    // No cheaper probe keeps the start; equal costs give T = 0.
    RecordingFitter flat(3, [](SCMatrix const&) { return 1.0; });
    SCMatrix const same = flat.InitializeSimulatedAnnealing(start, T);
    EXPECT_EQ(same.Body(), start.Body());
    EXPECT_EQ(T.AsDouble(), 0);

    // A run over three parameters makes at most six proposals, and its best
    // never costs more than its start.
    RecordingFitter three(3, [](SCMatrix const& p) { return std::fabs(p->Element(0, 0).AsDouble() - 1); });
    ModelFitterAnnealStep step(&three, Column({3, 3, 3}), SCReal(1.0));
    annealer run(&step);
    run.checker = &step;
    step.m_generator = &run.generator;
    run.do_anneal();
    EXPECT_GT(step.m_attempts, 0);
    EXPECT_LE(step.m_attempts, 6);
    EXPECT_LE(step.m_best_cost.AsDouble(), 2);
    for (int i = 0; i < 3; ++i) {
        double const v = std::fabs(step.m_best->Element(i, 0).AsDouble());
        EXPECT_TRUE(v == 3 || (v >= 0.1 && v <= 10)) << v;
    }
}

constexpr char const* kOctave = "/usr/bin/octave";

// The weighted chi-squared of coefficients (highest power first) on the samples.
double WeightedChiSquared(std::vector<double> const& samples, std::vector<double> const& p) {
    int const n = static_cast<int>(samples.size() / 2);
    double chi = 0, w = 1;
    for (int k = 0; k < n; ++k) {
        if (k + 1 < n) {
            double const dx = samples[2 * k + 2] - samples[2 * k];
            double const slope = std::fabs(dx) < 1e-8 ? 1e8 : (samples[2 * k + 3] - samples[2 * k + 1]) / dx;
            w = 1 / (1 + slope * slope);
        }
        double model = 0;
        for (double c : p) model = model * samples[2 * k] + c;
        double const r = samples[2 * k + 1] - model;
        chi += w * r * r;
    }
    return chi;
}

// Exact samples: octave's polyfit gives the generating polynomial, and ours
// must be near it; the search stops once chi-squared is below 0.001, so
// not closer than a few hundredths. Noisy samples: octave solves the same
// weighted least-squares problem, and our chi-squared must reach its minimum,
// the search stopping when a step gains less than a thousandth.
TEST(FunctionFitter, EngineSketchFitsAgreeWithOctavePolyfit) {
    if (access(kOctave, X_OK) != 0) GTEST_SKIP() << "octave is not installed";
    InstallFunctionFitter();
    std::mt19937 rng(162);
    std::uniform_real_distribution<double> coefficient(-3, 3);
    std::normal_distribution<double> jitter(0, 0.3);
    std::ostringstream program;
    program << "function w = slope_weights(x, y)\n"
               "  dx = diff(x); s = diff(y) ./ dx; s(abs(dx) < 1e-8) = 1e8;\n"
               "  w = 1 ./ (1 + s .^ 2); w(!isfinite(s)) = 1; w = [w w(end)];\n"
               "end\n";
    std::vector<std::vector<double>> ours, sketches;
    int const rounds = 16;
    for (int round = 0; round < rounds; ++round) {
        int const degree = 1 + round % 2;
        bool const noisy = round >= rounds / 2;
        double const k[3] = {coefficient(rng), coefficient(rng), coefficient(rng)};
        std::vector<double> samples;
        for (int i = 0; i < 12; ++i) {
            double const x = -2 + 4.0 * i / 11;
            double const y = degree == 1 ? k[0] * x + k[1] : k[0] * x * x + k[1] * x + k[2];
            samples.push_back(x);
            samples.push_back(y + (noisy ? jitter(rng) : 0));
        }
        GeometryEngine engine;
        SymScalar const x = Var("x", 0), a = Var("a", 0.5), b = Var("b", 0.5), c = Var("c", 0.5);
        SymScalar const f = degree == 1 ? a * x + b : a * x * x + b * x + c;
        SCGObject const graph = engine.AddFunction(x, x, false);
        bool ok = false;
        SCGObject const edge = engine.AddFunctionEquationWithSketch(graph, f, x, ok, samples.data(), 12);
        ASSERT_TRUE(ok);
        // The edge's parameters are the engine's instances of a, b and c.
        auto* equation = dynamic_cast<SymFunctionEquation*>(edge.get());
        ASSERT_TRUE(equation);
        std::vector<double> fitted;
        for (int i = 0; i <= degree; ++i) fitted.push_back(Of(equation->SymbolicComponentValue(i)));
        ours.push_back(fitted);
        sketches.push_back(samples);
        char number[32];
        program << "x=[";
        for (int i = 0; i < 12; ++i) {
            std::snprintf(number, sizeof number, "%.17g ", samples[2 * i]);
            program << number;
        }
        program << "]; y=[";
        for (int i = 0; i < 12; ++i) {
            std::snprintf(number, sizeof number, "%.17g ", samples[2 * i + 1]);
            program << number;
        }
        program << "]; w = slope_weights(x, y); V = vander(x, " << degree + 1 << ");\n"
                << "p = (V .* sqrt(w')) \\ (y' .* sqrt(w')); r = y' - V * p;\n"
                << "printf('%.12f ', polyfit(x, y, " << degree << ")); printf('| %.15g\\n', sum(w' .* r .^ 2));\n";
    }
    ProcessResult result = RunProcess(kOctave, {"--no-gui", "--quiet", "--eval", program.str()}, "", false, 120);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    std::istringstream lines(result.out);
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<double> const& fitted = ours[static_cast<std::size_t>(round)];
        std::string line;
        ASSERT_TRUE(std::getline(lines, line)) << result.out;
        std::istringstream values(line);
        std::string bar;
        double minimum = -1;
        std::vector<double> theirs(fitted.size());
        for (double& t : theirs) ASSERT_TRUE(values >> t) << line;
        ASSERT_TRUE(values >> bar >> minimum) << line;
        double const chi = WeightedChiSquared(sketches[static_cast<std::size_t>(round)], fitted);
        if (round < rounds / 2) {
            for (std::size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(fitted[i], theirs[i], 5e-2) << line;
            EXPECT_LT(chi, 0.001);
        } else {
            EXPECT_GT(minimum, 0.01) << line;
            EXPECT_GE(chi, minimum * (1 - 1e-9)) << line;
            EXPECT_LE(chi, minimum * (1 + 1e-6)) << line;
        }
    }
}

} // namespace
