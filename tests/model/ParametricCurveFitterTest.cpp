// The parametric curve fitter: its arc-length walk, its derivatives and a
// fit of a circle to a sketched arc.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "algebra/RValueVariables.h"
#include "model/ParametricCurveFitter.h"
#include "numeric/interpolate.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

double Of(SymScalar const& s) { return As<RVVariable>(s.GetRValue())->Value().AsDouble(); }

// A speed given by a plain function, counting its evaluations.
class Speed : public SCFunction {
public:
    explicit Speed(double (*v)(double)) : m_v(v) {}
    SCReal operator()(SCReal t) override {
        ++calls;
        return SCReal(m_v(t.AsDouble()));
    }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<Speed>(*this); }
    double (*m_v)(double);
    int calls = 0;
};

int IndexOf(ParametricCurveFitter const& fitter, SymScalar const& p) {
    for (std::size_t i = 0; i < fitter.Parameters().size(); ++i)
        if (fitter.Parameters()[i].GetRValue() == p.GetRValue()) return static_cast<int>(i);
    return -1;
}

TEST(ParametricCurveFitter, ArcLengthWalk) {
    // Speed 2: arc length s is reached at t = t0 + s / 2.
    Speed two([](double) { return 2.0; });
    auto map = ParametricCurveFitter::GetT(two, 1.0, 0.0, 10.0);
    ASSERT_TRUE(map);
    EXPECT_LE(map->Count(), ParametricCurveFitter::kMaxPairs);
    EXPECT_GT(map->X(map->Count() - 1).AsDouble(), 10.0);
    for (double s : {0.0, 2.5, 7.0, 10.0}) EXPECT_NEAR((*map)(SCReal(s)).AsDouble(), 1.0 + s / 2, 1e-9) << s;

    // A speed rising tenfold along the walk: the steps shrink to stay in
    // range, and the map follows t(s) = sqrt(2 s) + ... of v = 1 + t.
    Speed rising([](double t) { return 1.0 + t; });
    map = ParametricCurveFitter::GetT(rising, 0.0, 0.0, 40.0);
    ASSERT_TRUE(map);
    EXPECT_LE(map->Count(), ParametricCurveFitter::kMaxPairs);
    for (double s : {1.0, 12.0, 40.0}) {
        double const t = (*map)(SCReal(s)).AsDouble();
        EXPECT_NEAR(t + t * t / 2, s, 0.02 * s) << s;
    }

    // Simpson's rule is exact for a cubic speed and hands back v(t + h).
    Speed cubic([](double t) { return t * t * t; });
    double end = 0;
    EXPECT_NEAR(ParametricCurveFitter::Simpson(cubic, 1.0, 1.0, 2.0, end), (81.0 - 1.0) / 4, 1e-12);
    EXPECT_EQ(end, 27.0);
}

TEST(ParametricCurveFitter, WalkEndsOnBadSpeedsAndBadRanges) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        char const* what;
        double (*v)(double);
        double first, last;
    } const cases[] = {
        {"NaN after t = 1", [](double t) { return t > 1 ? std::numeric_limits<double>::quiet_NaN() : 1.0; }, 0, 10},
        {"NaN from the start", [](double) { return std::numeric_limits<double>::quiet_NaN(); }, 0, 10},
        {"infinite speed", [](double t) { return t > 0.5 ? HUGE_VAL : 1.0; }, 0, 10},
        {"standing still", [](double) { return 0.0; }, 0, 10},
        {"empty range", [](double) { return 1.0; }, 3, 3},
        {"reversed range", [](double) { return 1.0; }, 3, 1},
        {"range not a number", [](double) { return 1.0; }, 0, nan},
    };
    for (Case const& c : cases) {
        Speed speed(c.v);
        // Each walk ends, without a map; it never evaluates more than a
        // bounded number of speeds (three per try, five tries per pair).
        EXPECT_FALSE(ParametricCurveFitter::GetT(speed, 0.0, c.first, c.last)) << c.what;
        EXPECT_LE(speed.calls, 1 + 2 * 5 * ParametricCurveFitter::kMaxPairs) << c.what;
    }
}

TEST(ParametricCurveFitter, ParametersAndDerivatives) {
    SymScalar t = Var("t", 0);
    SymScalar const a = Var("a", 2), b = Var("b", 0.5);
    double const samples[] = {0, 0, 0, 0.5, 1, 1, 1, 2, 2};
    ParametricCurveFitter fitter(a * cos(t), b * sin(t), t, samples, 3);
    // a, b and the offset; identity weights over 2n residuals.
    ASSERT_EQ(fitter.m_parameter_count, 3);
    EXPECT_EQ(fitter.m_weights->NRows(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(fitter.m_weights->Element(i, i).AsDouble(), 1.0);
    int const ia = IndexOf(fitter, a), ib = IndexOf(fitter, b), i0 = IndexOf(fitter, fitter.Offset());
    ASSERT_TRUE(ia >= 0 && ib >= 0 && i0 >= 0);
    // Without a map, sample i is read at t = s_i, with the offset at 0.
    SCMatrix const J = fitter.GetJ();
    SCMatrix const dy = fitter.GetDY(SCReal(0.0));
    for (int i = 0; i < 3; ++i) {
        double const s = samples[3 * i];
        EXPECT_NEAR(J->Element(2 * i, ia).AsDouble(), std::cos(s), 1e-12);
        EXPECT_NEAR(J->Element(2 * i + 1, ib).AsDouble(), std::sin(s), 1e-12);
        EXPECT_NEAR(J->Element(2 * i, ib).AsDouble(), 0, 1e-12);
        // d/dt0 of a cos(t - t0) is a sin(t - t0).
        EXPECT_NEAR(J->Element(2 * i, i0).AsDouble(), 2 * std::sin(s), 1e-12);
        EXPECT_NEAR(J->Element(2 * i + 1, i0).AsDouble(), -0.5 * std::cos(s), 1e-12);
        EXPECT_NEAR(dy->Element(2 * i, 0).AsDouble(), samples[3 * i + 1] - 2 * std::cos(s), 1e-12);
        EXPECT_NEAR(dy->Element(2 * i + 1, 0).AsDouble(), samples[3 * i + 2] - 0.5 * std::sin(s), 1e-12);
    }

    // One sample (two residuals) fits only the first parameter.
    ParametricCurveFitter one(a * cos(t), b * sin(t), t, samples, 1);
    EXPECT_EQ(one.m_parameter_count, 1);
    // No samples fit nothing and move nothing.
    ParametricCurveFitter none(a * cos(t), b * sin(t), t, nullptr, 0);
    EXPECT_EQ(none.m_parameter_count, 0);
    SCReal t0(9.0), t_end(9.0);
    EXPECT_EQ(none.DoFit(t0, t_end), 0);
    EXPECT_EQ(Of(a), 2);
    EXPECT_EQ(t0.AsDouble(), 0);
}

TEST(ParametricCurveFitter, FitsACircleToASketchedArc) {
    // Three quarters of the circle about (1, -1) of radius 2, sketched with
    // its arc length as the sketch parameter. The map from sketch to curve
    // parameter does not depend on the centre, so the search finds it.
    std::vector<double> samples;
    int const n = 40;
    for (int i = 0; i < n; ++i) {
        double const s = 3 * M_PI * i / (n - 1), angle = s / 2;
        samples.insert(samples.end(), {s, 1 + 2 * std::cos(angle), -1 + 2 * std::sin(angle)});
    }
    SymScalar t = Var("t", 0);
    SymScalar const cx = Var("cx", 0.5), cy = Var("cy", -0.5);
    ParametricCurveFitter fitter(cx + 2 * cos(t), cy + 2 * sin(t), t, samples.data(), n);
    ASSERT_EQ(fitter.m_parameter_count, 3);
    SCReal t0(0.0), t_end(0.0);
    EXPECT_EQ(fitter.DoFit(t0, t_end), 0);
    // The search stops once chi-squared is below 0.001.
    EXPECT_NEAR(Of(cx), 1, 2e-3);
    EXPECT_NEAR(Of(cy), -1, 2e-3);
    EXPECT_LT(fitter.m_final_cost.AsDouble(), std::sqrt(0.001));
    ASSERT_TRUE(fitter.Map());
    EXPECT_EQ(t0.AsDouble(), Of(fitter.Offset()));
    // The fitted curve runs over three quarters of a turn from t0.
    EXPECT_NEAR(t_end.AsDouble() - t0.AsDouble(), 1.5 * M_PI, 0.02);
}

} // namespace
