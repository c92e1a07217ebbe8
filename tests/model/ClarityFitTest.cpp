#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "FitterColumns.h"
#include "algebra/RValueAllocation.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "model/CFConstructionBasic.h"
#include "model/CFModel.h"
#include "model/CFModelScoreParts.h"
#include "model/ModelFitter.h"
#include "numeric/random_number_generator.h"

namespace {

CEString S(const wchar_t* text) { return CEString(text); }

struct Figure {
    CFModel model{10.0, 1.0, 0.2, 1.0, 1.0, 10.0, 180};
    GeometryEngine engine;
    GeometryEngineNameBasedInterface nbi{&engine};

    // A free point placed at (x, y) once the model is inserted.
    void Free(const wchar_t* name, double x, double y) {
        model.AddPoint(S(name));
        placed.push_back({name, x, y});
    }
    void Insert() {
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
        for (const auto& p : placed) CFModel::SetCoordinates(nbi, S(p.name), p.x, p.y);
        engine.ResolveConstraints(false);
    }
    // Inserts and solves the model, then sets what the score reads: weights, centre, size and separations.
    void PrepareForScoring() {
        model.CreateNameBasedModel(nbi);
        nbi.NumericalResolveConstraints();
        model.EstablishInitialFeasibility(nbi, true, false, nullptr);
        model.CreateWeights(0.85, 1.15);
        SCReal radius(0.0);
        model.m_model_centre = model.ModelCenter(nbi, radius);
        model.m_model_size = 2.0 * radius.AsDouble();
        model.m_preferred_separation = 0.2 * model.PointBoundsRadius(nbi);
        model.m_half_separation = 0.5 * model.m_preferred_separation;
    }
    s_point At(const wchar_t* name) { return CFModel::GetCoordinates(nbi, S(name)); }
    double Pair(const wchar_t* a, const wchar_t* b, bool& feasible) {
        return model.ScorePair(nbi, S(a), S(b), feasible, model.SketchedObjects());
    }
    bool TooClose(const wchar_t* a, const wchar_t* b) {
        return model.TooClosePair(nbi, S(a), S(b), model.SketchedObjects());
    }

    struct Placed {
        const wchar_t* name;
        double x, y;
    };
    std::vector<Placed> placed;
};

// y = a * exp(b * x) + c sampled at fixed x; residuals are samples minus model.
class CurveFitter : public ModelFitter {
public:
    using Curve = double (*)(std::vector<double> const& p, double x);

    CurveFitter(Curve curve, std::vector<double> xs, std::vector<double> ys, int parameters)
        : m_curve(curve), m_xs(std::move(xs)), m_ys(std::move(ys)) {
        m_parameter_count = parameters;
        m_weights = CreateW();
    }
    SCMatrix CreateW() override {
        auto* w = new DiagonalSCMatrix(static_cast<int>(m_xs.size()));
        for (std::size_t i = 0; i < m_xs.size(); ++i) w->SetElement(static_cast<int>(i), SCReal(1.0));
        return SCMatrix(w);
    }
    void UpdateParameters(SCMatrix const& p) override {
        m_p = Values(p);
        ++m_updates;
    }
    SCMatrix GetDY(SCReal const&) override {
        std::vector<double> dy;
        for (std::size_t i = 0; i < m_xs.size(); ++i) {
            dy.push_back(m_nan_after_first && m_updates > 1 ? std::numeric_limits<double>::quiet_NaN()
                                                            : m_ys[i] - m_curve(m_p, m_xs[i]));
        }
        return Column(dy);
    }
    SCMatrix GetJ() override {
        const int n = m_parameter_count, m = static_cast<int>(m_xs.size());
        auto* j = new DenseSCMatrix(m, n);
        for (int k = 0; k < n; ++k) {
            std::vector<double> q = m_p;
            const double h = 1e-7 * std::max(1.0, std::fabs(q[k]));
            q[k] += h;
            for (int i = 0; i < m; ++i) j->SetElement(i, k, SCReal((m_curve(q, m_xs[i]) - m_curve(m_p, m_xs[i])) / h));
        }
        return SCMatrix(j);
    }

    Curve m_curve;
    std::vector<double> m_xs, m_ys, m_p;
    int m_updates = 0;
    bool m_nan_after_first = false;
};

double Line(std::vector<double> const& p, double x) { return p[0] * x + p[1]; }
double Decay(std::vector<double> const& p, double x) { return p[0] * std::exp(-p[1] * x) + p[2]; }

// A fitter whose cost is a bowl around (3, -1) in the parameters it is given.
class BowlFitter : public CurveFitter {
public:
    BowlFitter() : CurveFitter(Line, {0.0}, {0.0}, 2) {}
    SCReal Cost(SCMatrix const& p, bool) override {
        UpdateParameters(p);
        const std::vector<double> v = Values(p);
        if (m_nan_cost) return SCReal(std::numeric_limits<double>::quiet_NaN());
        return SCReal((v[0] - 3.0) * (v[0] - 3.0) + (v[1] + 1.0) * (v[1] + 1.0));
    }
    SCReal CostAndFeasibility(SCMatrix const& p, bool flag, bool&) override { return Cost(p, flag); }
    bool m_nan_cost = false;
};

// Records where the minimiser starts.
class RecordingOptimizer : public ModelFitterSDOptimizer {
public:
    using ModelFitterSDOptimizer::ModelFitterSDOptimizer;
    double Cost(const double* x) override {
        if (m_first.empty()) m_first.assign(x, x + n);
        return ModelFitterSDOptimizer::Cost(x);
    }
    std::vector<double> m_first;
};

std::int32_t FailingFit(CFModel&) { return 0; }
std::int64_t g_clock = 100;
std::int64_t FourSecondsPerReading() {
    const std::int64_t now = g_clock;
    g_clock += 4;
    return now;
}

} // namespace

TEST(ClarityScore, PenaltyShapesAndPairTerms) {
    EXPECT_NEAR(CFModel::separationPenalty(1.0, 0.2), 1.0 - std::tanh(0.4), 1e-15);
    EXPECT_NEAR(CFModel::separationPenalty(1.0, 0.2), 0.620, 5e-4);
    // A zero width is floored: coincident points still score 1, never NaN.
    EXPECT_EQ(CFModel::separationPenalty(0.0, 0.0), 1.0);
    EXPECT_EQ(CFModel::separationPenalty(0.0, 1.0), 0.0);
    EXPECT_EQ(CFModel::externalSmoother(0.5, 0.4), 0.0);

    Figure f;
    f.Free(L"A", 0.0, 0.0);
    f.Free(L"B", 0.2, 0.0);
    f.Free(L"C", 5.0, 5.0);
    f.Free(L"D", 5.0 + 5e-7, 5.0);
    f.model.AddPointWithCoordinates(S(L"K"), -3.0, 1.0);
    f.model.AddPointWithCoordinates(S(L"M"), -3.0, 1.0);
    f.Free(L"O1", 20.0, 0.0);
    f.Free(L"X1", 21.0, 0.0);
    f.Free(L"O2", 22.0, 0.0);
    f.Free(L"X2", 23.0, 0.0);
    f.model.AddCircle(S(L"c1"), S(L"O1"), S(L"X1"));
    f.model.AddCircle(S(L"c2"), S(L"O2"), S(L"X2"));
    f.Free(L"O3", 40.0, 0.0);
    f.Free(L"X3", 41.0, 0.0);
    f.Free(L"O4", 42.0, 0.0);
    f.Free(L"X4", 43.0, 0.0);
    f.model.AddCircle(S(L"c3"), S(L"O3"), S(L"X3"));
    f.model.AddCircle(S(L"c4"), S(L"O4"), S(L"X4"));
    f.model.AddTangent(S(L"c3"), S(L"c4"));
    // A point near a segment, one beside its end, and one at a segment whose ends coincide.
    f.Free(L"S1", 60.0, 0.0);
    f.Free(L"S2", 64.0, 0.0);
    f.Free(L"P1", 62.0, 0.3);
    f.Free(L"P2", 66.0, 0.3);
    f.Free(L"T1", 70.0, 0.0);
    f.Free(L"T2", 70.0, 0.0);
    f.Free(L"P3", 70.0, 0.1);
    const CEString near_segment = f.model.AddSegment(S(L"S1"), S(L"S2"));
    const CEString point_segment = f.model.AddSegment(S(L"T1"), S(L"T2"));
    f.Insert();

    const struct {
        const wchar_t *a, *b;
        double score;
        bool feasible;
    } rows[] = {
        {L"A", L"B", 1.0 - std::tanh(0.4), true},
        {L"C", L"D", 1.0 - std::tanh(1e-6), false}, // free points on top of each other
        {L"K", L"M", 1.0, true},                    // both where the program put them
        {L"c1", L"c2", 10.0 + 10.0 * (1.0 - std::tanh(10.0)), true},
        {L"c3", L"c4", 0.0, true}, // constrained tangent
        {L"c1", L"A", 0.0, true},  // point far from the circle
        {L"nothere", L"A", 0.0, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::wstring(r.a) + L"-" + r.b);
        bool feasible = true;
        EXPECT_NEAR(f.Pair(r.a, r.b, feasible), r.score, 1e-6);
        EXPECT_EQ(feasible, r.feasible);
    }
    // Against a segment the width is half the preferred separation, and only a foot between its ends counts.
    const double half = 0.5 * f.model.m_preferred_separation;
    const struct {
        const wchar_t* point;
        CEString segment;
        double score;
    } segment_rows[] = {
        {L"P1", near_segment, 1.0 - std::tanh(2.0 * 0.3 / half)},
        {L"P2", near_segment, 0.0},
        {L"P3", point_segment, 0.0},
    };
    for (const auto& r : segment_rows) {
        SCOPED_TRACE(r.point);
        bool feasible = true;
        EXPECT_NEAR(f.model.ScorePair(f.nbi, S(r.point), r.segment, feasible, f.model.SketchedObjects()), r.score,
                    1e-12);
        EXPECT_NEAR(f.model.ScorePair(f.nbi, r.segment, S(r.point), feasible, f.model.SketchedObjects()), r.score,
                    1e-12);
    }
}

TEST(ClarityScore, TooCloseUsesOnePercentOfTheExtent) {
    Figure f;
    f.Free(L"A", 0.0, 0.0);
    f.Free(L"B", 0.05, 0.0);
    f.Free(L"C", 3.0, 0.0);
    f.Free(L"O", 10.0, 0.0);
    f.Free(L"X", 11.0, 0.0);
    f.Free(L"Y", 11.005, 0.0);
    f.model.AddCircle(S(L"c1"), S(L"O"), S(L"X"));
    f.model.AddCircle(S(L"c2"), S(L"O"), S(L"Y"));
    f.model.AddPointWithCoordinates(S(L"K"), -3.0, 1.0);
    f.model.AddPointWithCoordinates(S(L"M"), -3.0, 1.0);
    f.Insert();
    f.model.m_model_size = 10.0;
    EXPECT_TRUE(f.TooClose(L"A", L"B"));
    EXPECT_FALSE(f.TooClose(L"A", L"C"));
    EXPECT_TRUE(f.TooClose(L"c1", L"c2"));
    EXPECT_FALSE(f.TooClose(L"K", L"M"));
    EXPECT_FALSE(f.TooClose(L"A", L"nothere"));
    EXPECT_TRUE(f.model.ElementsTooClose(f.nbi));
}

// The sweep over the rated elements answers as a test of every pair, for limits on both sides of
// the nearest pairs: points close in x but not in y, sketched pairs and circles nearly touching.
TEST(ClarityScore, TooCloseAnswersAsEveryPair) {
    int close = 0, apart = 0;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<std::wstring> names;
        names.reserve(64);
        auto name = [&](const std::wstring& base, int i) {
            return names.emplace_back(base + std::to_wstring(i)).c_str();
        };
        Figure f;
        seedRand(seed);
        auto draw = [] { return randEquivalent() / 32767.0; };
        for (int i = 0; i < 30; ++i) {
            const double x = 0.37 * (i % 6) + 1e-3 * draw(), y = 10.0 * draw();
            f.Free(name(L"P", i), x, y);
        }
        f.model.AddPointWithCoordinates(S(L"K"), -3.0, 1.0);
        f.model.AddPointWithCoordinates(S(L"M"), -3.0, 1.0);
        for (int i = 0; i < 4; ++i) {
            const wchar_t* centre = name(L"O", i);
            const wchar_t* through = name(L"X", i);
            f.Free(centre, 20.0 + 2.0 * i, 0.0);
            f.Free(through, 21.0 + 2.0 * i + 0.02 * draw(), 0.0);
            f.model.AddCircle(S(name(L"c", i)), S(centre), S(through));
        }
        f.Insert();
        const std::vector<CEString> rated = f.model.RatedNames();
        for (double size : {0.05, 1.0, 4.0, 30.0}) {
            SCOPED_TRACE(std::to_string(seed) + " " + std::to_string(size));
            f.model.m_model_size = size;
            bool expected = false;
            for (std::size_t i = 0; i < rated.size() && !expected; ++i) {
                for (std::size_t j = i + 1; j < rated.size() && !expected; ++j)
                    expected = f.model.TooClosePair(f.nbi, rated[i], rated[j], f.model.SketchedObjects());
            }
            EXPECT_EQ(f.model.ElementsTooClose(f.nbi), expected);
            (expected ? close : apart) += 1;
        }
    }
    EXPECT_GT(close, 0);
    EXPECT_GT(apart, 0);
}

// The outlier term measures from the coordinate-wise median, which a rotation does not keep:
// the figure has no outlier.
TEST(ClarityScore, RotatingAndMovingTheFigureKeepsItsScore) {
    auto score = [](double angle, double dx, double dy) {
        Figure f;
        const double c = std::cos(angle), s = std::sin(angle);
        auto put = [&](const wchar_t* name, double x, double y) {
            f.Free(name, c * x - s * y + dx, s * x + c * y + dy);
        };
        put(L"A", 0.0, 0.0);
        put(L"B", 4.0, 0.3);
        put(L"C", 1.0, 3.0);
        put(L"D", 1.2, 0.2);
        put(L"E", 8.0, 1.0); // beyond the extent, not an outlier
        put(L"X", 2.0, 1.0);
        f.model.AddPolygon({S(L"A"), S(L"B"), S(L"C")});
        f.model.AddCircle(S(L"k"), S(L"D"), S(L"X"));
        f.Insert();
        f.model.m_model_size = 4.0;
        f.model.m_model_centre = s_point(SCReal(dx), SCReal(dy));
        f.model.CreateWeights(1.0, 1.0);
        bool feasible = true;
        return f.model.ScoreModel(f.nbi, false, feasible);
    };
    const double base = score(0.0, 0.0, 0.0);
    EXPECT_GT(base, 0.0);
    EXPECT_NEAR(score(0.7, 3.0, -2.0), base, 1e-9);
    EXPECT_NEAR(score(-2.1, -50.0, 9.0), base, 1e-9);
}

TEST(ClarityFitter, ParameterVectorAndScaleFlags) {
    Figure f;
    f.Free(L"A", 1.0, 2.0);
    f.model.AddPointWithCoordinates(S(L"K"), 5.0, 5.0); // fixed: contributes nothing
    f.model.AddLine(S(L"l"));
    f.Free(L"B", 3.0, 4.0);
    f.model.AddAngleBisector(S(L"m"), S(L"A"), S(L"B"), S(L"K"), false);
    f.Insert();
    f.model.UpdateModel(f.nbi);
    CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
    ASSERT_EQ(fitter.m_parameter_count, 2 + 3 + 2 + 1);
    DenseSCMatrix p(fitter.m_parameter_count, 1);
    std::vector<bool> flags;
    fitter.GetParameters(p, &flags);
    EXPECT_EQ(flags, (std::vector<bool>{true, true, false, false, true, true, true}));
    EXPECT_DOUBLE_EQ(p.Element(0, 0).AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(p.Element(6, 0).AsDouble(), 4.0);
    EXPECT_EQ(p.Element(7, 0).AsDouble(), 0.0); // the bisector's entry stays at the tail

    // Write-back clamps coordinates and keeps line coefficients with a unit normal.
    fitter.SetParameters(Column({7e5, -7e5, 3.0, 4.0, 10.0, 5e5, 2.0, 0.0}));
    auto* a = dynamic_cast<CFConstructPoint*>(f.model.ConstructionFor(S(L"A")));
    auto* b = dynamic_cast<CFConstructPoint*>(f.model.ConstructionFor(S(L"B")));
    auto* l = dynamic_cast<CFConstructLine*>(f.model.ConstructionFor(S(L"l")));
    ASSERT_TRUE(a && b && l);
    EXPECT_EQ(a->m_x, 500000.0);
    EXPECT_EQ(a->m_y, -500000.0);
    EXPECT_EQ(b->m_x, 500000.0);
    EXPECT_DOUBLE_EQ(l->m_a, 0.6);
    EXPECT_DOUBLE_EQ(l->m_c, 2.0);
    // A line driven to no direction keeps its last coefficients.
    fitter.SetParameters(Column({0.0, 0.0, 1e-12, 0.0, 7.0, 1.0, 1.0, 0.0}));
    EXPECT_DOUBLE_EQ(l->m_a, 0.6);
    EXPECT_DOUBLE_EQ(l->m_c, 2.0);
}

// Every evaluation empties the engine and inserts the model again: the symbolic records of
// earlier evaluations must go with their objects, and repeated evaluations agree.
TEST(ClarityFitter, EvaluationsKeepNoRecordsOfEarlierOnes) {
    Figure f;
    f.Free(L"A", 1.0, 2.0);
    f.Free(L"B", 3.0, -1.0);
    f.Free(L"C", -2.0, 0.5);
    f.model.AddPolygon({S(L"A"), S(L"B"), S(L"C")});
    f.Insert();
    f.model.UpdateModel(f.nbi);
    CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
    ASSERT_EQ(fitter.m_parameter_count, 6);
    const SCMatrix p = Column({1.0, 2.0, 3.0, -1.0, -2.0, 0.5});
    const double first = fitter.Cost(p, true).AsDouble();
    const int records = f.engine.SymbolicModel().StoredValues().count();
    ASSERT_GT(records, 0);
    // Nor any expression node: the free points' angles of earlier evaluations go with them.
    const std::size_t nodes = NodeBlocksInUse();
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(std::isfinite(fitter.Cost(Column({1.0 + i, 2.0, 3.0, -1.0, -2.0, 0.5}), true).AsDouble()));
    EXPECT_EQ(fitter.Cost(p, true).AsDouble(), first);
    EXPECT_EQ(f.engine.SymbolicModel().StoredValues().count(), records);
    EXPECT_EQ(NodeBlocksInUse(), nodes);
    EXPECT_FALSE(f.model.m_structure_checked);
}

TEST(ClarityFitter, AdapterScalesBothWaysAndRestoresOnFailure) {
    BowlFitter fitter;
    RecordingOptimizer optimizer(&fitter, 1.0, 1e-4, 0.002, 50);
    optimizer.m_scales = {2.5, 2.5};
    const SCMatrix result = optimizer.FindOptimum(Column({5.0, -10.0}));
    EXPECT_EQ(optimizer.m_first, (std::vector<double>{2.0, -4.0}));
    EXPECT_TRUE(optimizer.m_success);
    EXPECT_NEAR(Values(result)[0], 3.0, 1e-2);
    EXPECT_NEAR(Values(result)[1], -1.0, 1e-2);
    const double x[] = {3.0, 1.0};
    EXPECT_EQ(Values(optimizer.ToParameters(x)), (std::vector<double>{7.5, 2.5}));
    // Beyond the scale list a parameter passes through unscaled.
    optimizer.m_scales = {2.5};
    EXPECT_EQ(Values(optimizer.ToParameters(x)), (std::vector<double>{7.5, 1.0}));

    BowlFitter failing;
    failing.m_nan_cost = true;
    ModelFitterSDOptimizer broken(&failing, 1.0, 1e-4, 0.002, 50);
    const SCMatrix start = Column({5.0, -10.0});
    EXPECT_EQ(Values(broken.FindOptimum(start)), Values(start));
    EXPECT_FALSE(broken.m_success);
    EXPECT_EQ(failing.m_p, Values(start));
}

TEST(ClarityFitter, CategoryWeightsRebalanceOnce) {
    BowlFitter fitter;
    ModelFitterSDOptimizer optimizer(&fitter, 1.0, 1e-4, 0.002, 5);
    optimizer.m_category_weights = {1.0, 1.0, 1.0};
    optimizer.UpdateCategoryWeights({8.0, 1.0, 1.0});
    EXPECT_DOUBLE_EQ(optimizer.m_category_weights[0], 0.9);
    EXPECT_DOUBLE_EQ(optimizer.m_category_weights[1], 1.05);
    EXPECT_TRUE(optimizer.m_rebalanced);
    optimizer.UpdateCategoryWeights({8.0, 1.0, 1.0});
    EXPECT_DOUBLE_EQ(optimizer.m_category_weights[0], 0.9);
    optimizer.UpdateCategoryWeights({5.0, 4.0, 1.0});
    EXPECT_FALSE(optimizer.m_rebalanced);
    optimizer.UpdateCategoryWeights({1.0, 1.0}); // wrong count: ignored
    EXPECT_DOUBLE_EQ(optimizer.m_category_weights[2], 1.05);
}

TEST(ClarityFitter, MarquardtSearch) {
    const std::vector<double> xs = {0.0, 1.0, 2.0, 3.0, 4.0};
    std::vector<double> exact;
    for (double x : xs) exact.push_back(2.0 * x + 1.0);
    {
        SCOPED_TRACE("exact start: ten rejections raise lambda to 1e7, the eleventh ends");
        CurveFitter fitter(Line, xs, exact, 2);
        int failure = 1;
        const SCMatrix p = fitter.DoMarquadt(Column({2.0, 1.0}), failure);
        EXPECT_EQ(Values(p), (std::vector<double>{2.0, 1.0}));
        EXPECT_EQ(failure, 0);
        EXPECT_EQ(fitter.m_final_cost.AsDouble(), 0.0);
        EXPECT_EQ(fitter.m_updates, 1 + 11 + 1);
    }
    {
        SCOPED_TRACE("a line from afar");
        CurveFitter fitter(Line, xs, exact, 2);
        int failure = 0;
        const std::vector<double> p = Values(fitter.DoMarquadt(Column({-3.0, 7.0}), failure));
        EXPECT_NEAR(p[0], 2.0, 1e-3);
        EXPECT_NEAR(p[1], 1.0, 1e-3);
    }
    {
        SCOPED_TRACE("residuals that turn NaN after the first step");
        CurveFitter fitter(Line, xs, exact, 2);
        fitter.m_nan_after_first = true;
        int failure = 0;
        const std::vector<double> p = Values(fitter.DoMarquadt(Column({-3.0, 7.0}), failure));
        EXPECT_LE(fitter.m_updates, ModelFitter::kMarquadtIterations + 2);
        EXPECT_EQ(p, (std::vector<double>{-3.0, 7.0}));
    }
    {
        SCOPED_TRACE("exponential decay");
        std::vector<double> ys;
        for (double x : xs) ys.push_back(Decay({5.0, 0.7, 1.0}, x));
        CurveFitter fitter(Decay, xs, ys, 3);
        int failure = 0;
        const std::vector<double> p = Values(fitter.DoMarquadt(Column({4.0, 0.5, 0.5}), failure));
        EXPECT_NEAR(p[0], 5.0, 0.05);
        EXPECT_NEAR(p[1], 0.7, 0.01);
    }
}

TEST(ClarityDriver, PassesSeparationAndBudget) {
    {
        SCOPED_TRACE("rated points spread 10 x 4, nothing movable: one pass");
        Figure f;
        f.model.AddPointWithCoordinates(S(L"A"), 0.0, 0.0);
        f.model.AddPointWithCoordinates(S(L"B"), 10.0, 4.0);
        f.model.AddPointWithCoordinates(S(L"C"), 3.0, 1.0);
        f.Insert();
        f.model.m_clarity_clock = FourSecondsPerReading;
        f.model.OptimizeClarity(f.nbi);
        EXPECT_EQ(f.model.m_clarity_passes, 1);
        EXPECT_DOUBLE_EQ(f.model.m_preferred_separation, 1.0);
        EXPECT_DOUBLE_EQ(f.model.m_half_separation, 0.5);
        EXPECT_EQ(f.model.GetTimeBudget(), 176);
        EXPECT_DOUBLE_EQ(f.At(L"B").x.AsDouble(), 10.0);
    }
    {
        SCOPED_TRACE("a fit that always fails: six passes");
        Figure f;
        f.model.AddPoint(S(L"A"));
        f.model.AddPoint(S(L"B"));
        f.Insert();
        f.model.m_clarity_fit = FailingFit;
        f.model.OptimizeClarity(f.nbi);
        EXPECT_EQ(f.model.m_clarity_passes, 6);
    }
}

TEST(ClarityDriver, FitDoesNotWorsenTheScoreAndRepeatsWithTheSeed) {
    auto run = [](unsigned seed, double& before, double& after) {
        seedRand(seed);
        Figure f;
        for (const wchar_t* p : {L"A", L"B", L"C", L"D"}) f.model.AddPoint(S(p));
        f.model.AddPolygon({S(L"A"), S(L"B"), S(L"C")});
        f.model.AddCircle(S(L"k"), S(L"A"), S(L"D"));
        f.model.m_max_iterations = 30;
        f.PrepareForScoring();
        bool feasible = true;
        before = f.model.ScoreModel(f.nbi, false, feasible);
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 30);
        fitter.DoFit();
        after = f.model.ScoreModel(f.nbi, false, feasible);
        return std::vector<double>{f.At(L"A").x.AsDouble(), f.At(L"B").y.AsDouble(), f.At(L"C").x.AsDouble()};
    };
    double b1 = 0, a1 = 0, b2 = 0, a2 = 0, b3 = 0, a3 = 0;
    const std::vector<double> first = run(11, b1, a1);
    EXPECT_LE(a1, b1 + 1e-12);
    EXPECT_EQ(run(11, b2, a2), first);
    EXPECT_NE(run(12, b3, a3), first);
    EXPECT_LE(a3, b3 + 1e-12);
}

// A fit of free points joined by segments writes its vectors into the engine in place: it ends
// where the fit by rebuilds ends, to the last bit of every point and of the score, with the
// engine rebuilt from the last vector, after a rebuild or two instead of one per evaluation.
// Midpoints of the points follow them in place, whether the midpoint has entries of its own or
// not. A circle or a location constraint in the figure keeps the fit to its rebuilds.
TEST(ClarityFitter, FitOfFreePointsInPlaceEndsAsTheFitByRebuilds) {
    auto name = [](int i) { return S(L"P") + CEString(std::to_wstring(i)); };
    enum Midpoints { kNone, kConstructed, kConstrained };
    struct Case {
        const char* name;
        bool triangle, circle, location;
        Midpoints midpoints; // of P0 P1 and P4 P5, with a segment from P7 to the second
        int most_rebuilds;   // of the fit in place; 0 when it rebuilds at every evaluation
    };
    // Midpoints with entries of their own are written in place once a gradient's rebuilds showed
    // those entries to move nothing: the first evaluation, the gradient's base, its test and the
    // base again, and the last vector.
    const Case cases[] = {
        {"chain", false, false, false, kNone, 2},
        {"chain with a triangle", true, false, false, kNone, 2},
        {"chain with midpoints", true, false, false, kConstructed, 2},
        {"chain with midpoint constraints", false, false, false, kConstrained, 5},
        {"chain with a circle", false, true, false, kNone, 0},
        {"chain with a location constraint", false, false, true, kNone, 0},
    };
    struct Fit {
        std::vector<double> coordinates;
        double score = 0.0;
        int result = 0, rebuilds = 0;
    };
    const int points = 9;
    auto fit = [&](const Case& c, bool in_place) {
        const bool kept = CFModelFitter::s_move_in_place;
        CFModelFitter::s_move_in_place = in_place;
        seedRand(21);
        Figure f;
        for (int i = 0; i < points; ++i) f.model.AddPoint(name(i));
        for (int i = 0; i + 1 < points; ++i) f.model.AddSegment(name(i), name(i + 1));
        if (c.triangle) f.model.AddPolygon({name(0), name(1), name(2)});
        if (c.circle) f.model.AddCircle(S(L"k"), name(0), name(points - 1));
        if (c.location) f.model.AddLocationConstraintOppositeSide(name(3), name(5), S(L"P0P1"));
        if (c.midpoints == kConstructed) {
            f.model.AddMidpoint(S(L"M0"), name(0), name(1));
            f.model.AddMidpoint(S(L"M1"), name(4), name(5));
        } else if (c.midpoints == kConstrained) {
            f.model.AddMidpointConstraint(name(0), name(1), S(L"M0"));
            f.model.AddMidpointConstraint(name(4), name(5), S(L"M1"));
        }
        if (c.midpoints != kNone) f.model.AddSegment(name(7), S(L"M1"));
        f.model.m_max_iterations = 30;
        f.PrepareForScoring();
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 30);
        Fit result;
        result.result = fitter.DoFit();
        result.rebuilds = fitter.m_rebuilds;
        for (int i = 0; i < points + (c.midpoints != kNone ? 2 : 0); ++i) {
            const s_point at =
                f.At((i < points ? L"P" + std::to_wstring(i) : L"M" + std::to_wstring(i - points)).c_str());
            result.coordinates.push_back(at.x.AsDouble());
            result.coordinates.push_back(at.y.AsDouble());
        }
        bool feasible = true;
        result.score = f.model.ScoreModel(f.nbi, false, feasible);
        CFModelFitter::s_move_in_place = kept;
        return result;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Fit by_rebuilds = fit(c, false), moved = fit(c, true);
        EXPECT_EQ(moved.result, by_rebuilds.result);
        EXPECT_EQ(moved.coordinates, by_rebuilds.coordinates);
        EXPECT_EQ(moved.score, by_rebuilds.score);
        ASSERT_GT(by_rebuilds.rebuilds, 10);
        if (c.most_rebuilds > 0) {
            EXPECT_LE(moved.rebuilds, c.most_rebuilds);
        } else {
            // Every evaluation of the line search still rebuilds; a gradient may move parts in place.
            EXPECT_GT(moved.rebuilds, 10);
        }
    }
}

// The layout's own feasibility takes a circle as inside another when its centre is; the fit
// must not take a step that leaves the circle partly outside once the start had it inside.
TEST(ClarityFitter, StepsKeepTheLocationConstraintsTheStartMet) {
    int started_inside = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        seedRand(seed);
        Figure f;
        for (const wchar_t* p : {L"O", L"R", L"O2", L"R2"}) f.model.AddPoint(S(p));
        f.model.AddCircle(S(L"c"), S(L"O"), S(L"R"));
        f.model.AddCircle(S(L"d"), S(L"O2"), S(L"R2"));
        f.model.AddLocationConstraintCircleInsideCircle(S(L"d"), S(L"c"));
        f.model.m_max_iterations = 30;
        f.PrepareForScoring();
        if (!f.model.LocationsHold(f.nbi)) continue;
        ++started_inside;
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 30);
        fitter.DoFit();
        EXPECT_TRUE(f.model.LocationsHold(f.nbi));
        EXPECT_TRUE(f.model.m_fit_kept_locations.empty());
    }
    EXPECT_GE(started_inside, 4);
}

#ifdef LUMBRA_HAVE_GSL
#include <gsl/gsl_blas.h>
#include <gsl/gsl_multifit_nlinear.h>

namespace {

double Gaussian(std::vector<double> const& p, double x) { return p[0] * std::exp(-(x - p[1]) * (x - p[1]) / p[2]); }

// Noisy points near the circle about (1, -2) with radius 3, addressed by index. The noise
// keeps chi-squared above 0.001, where the search would stop before the minimum.
s_point CirclePoint(int i) {
    const double t = 0.7 * i, noise = 0.3 * std::sin(7.0 * i);
    return s_point(SCReal(1.0 + (3.0 + noise) * std::cos(t)), SCReal(-2.0 + (3.0 + noise) * std::sin(t)));
}
double CircleGap(std::vector<double> const& p, double x) {
    const s_point q = CirclePoint(static_cast<int>(x));
    return std::hypot(q.x.AsDouble() - p[0], q.y.AsDouble() - p[1]) - p[2];
}

struct Problem {
    CurveFitter::Curve curve;
    std::vector<double> xs, ys;
};

int GslResiduals(const gsl_vector* x, void* data, gsl_vector* f) {
    const auto* problem = static_cast<const Problem*>(data);
    std::vector<double> p(x->size);
    for (std::size_t k = 0; k < p.size(); ++k) p[k] = gsl_vector_get(x, k);
    for (std::size_t i = 0; i < problem->xs.size(); ++i) {
        gsl_vector_set(f, i, problem->curve(p, problem->xs[i]) - problem->ys[i]);
    }
    return GSL_SUCCESS;
}

// The sum of squared residuals at GSL's trust-region Levenberg-Marquardt minimum.
double GslMinimum(Problem& problem, std::vector<double> const& start) {
    const std::size_t n = start.size(), m = problem.xs.size();
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = GslResiduals;
    fdf.df = nullptr;
    fdf.n = m;
    fdf.p = n;
    fdf.params = &problem;
    gsl_multifit_nlinear_parameters params = gsl_multifit_nlinear_default_parameters();
    gsl_multifit_nlinear_workspace* w = gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &params, m, n);
    gsl_vector* x0 = gsl_vector_alloc(n);
    for (std::size_t k = 0; k < n; ++k) gsl_vector_set(x0, k, start[k]);
    gsl_multifit_nlinear_init(x0, &fdf, w);
    int info = 0;
    gsl_multifit_nlinear_driver(200, 1e-12, 1e-12, 1e-12, nullptr, nullptr, &info, w);
    double chi = 0.0;
    gsl_blas_ddot(gsl_multifit_nlinear_residual(w), gsl_multifit_nlinear_residual(w), &chi);
    gsl_vector_free(x0);
    gsl_multifit_nlinear_free(w);
    return chi;
}

} // namespace

TEST(ClarityFitter, MarquardtReachesTheMinimumGslFinds) {
    std::vector<double> xs, decay, peak, ring, zeros;
    for (int i = 0; i < 12; ++i) {
        const double x = 0.5 * i, noise = 0.02 * std::sin(3.0 * i);
        xs.push_back(x);
        decay.push_back(Decay({5.0, 0.7, 1.0}, x) + noise);
        peak.push_back(Gaussian({2.0, 3.0, 1.5}, x) + noise);
        ring.push_back(static_cast<double>(i));
        zeros.push_back(0.0);
    }
    struct Case {
        const char* name;
        Problem problem;
        std::vector<double> start;
    } cases[] = {
        {"exponential decay", {Decay, xs, decay}, {4.0, 0.5, 0.5}},
        {"gaussian peak", {Gaussian, xs, peak}, {1.5, 2.5, 1.0}},
        {"circle through noisy points", {CircleGap, ring, zeros}, {0.5, -1.5, 2.0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        CurveFitter fitter(c.problem.curve, c.problem.xs, c.problem.ys, static_cast<int>(c.start.size()));
        int failure = 0;
        fitter.DoMarquadt(Column(c.start), failure);
        EXPECT_EQ(failure, 0);
        const double ours = fitter.m_final_cost.AsDouble() * fitter.m_final_cost.AsDouble();
        const double peer = GslMinimum(c.problem, c.start);
        EXPECT_NEAR(ours, peer, 1e-6 * peer) << "ours " << ours << ", GSL " << peer;
    }
}
#endif

namespace {

// The fitter's parameters as they stand.
std::vector<double> ParametersOf(CFModelFitter& fitter) {
    const int n = fitter.m_parameter_count;
    DenseSCMatrix start(n, 1);
    fitter.GetParameters(start);
    std::vector<double> values(n);
    for (int i = 0; i < n; ++i) values[i] = start.Element(i, 0).AsDouble();
    return values;
}

// Each forward cost equals, to the last bit, a whole evaluation of the base with that one entry
// moved.
void ExpectWholeEvaluations(CFModelFitter& fitter, std::vector<double> const& base, std::vector<double> const& moved,
                            std::vector<double> const& costs, double step) {
    for (std::size_t i = 0; i < base.size(); ++i) {
        std::vector<double> p = base;
        p[i] = moved[i];
        EXPECT_EQ(costs[i], fitter.Cost(Column(p), false).AsDouble()) << "entry " << i << ", step " << step;
    }
}

// Moves every entry by step * (1 + i % 3) from the base, at a small and at a large step: every
// forward cost equals a whole evaluation, and each gradient takes from least to most rebuilds.
void ExpectForwardCostsAtTwoSteps(CFModelFitter& fitter, std::vector<double> const& base, int least_rebuilds,
                                  int most_rebuilds) {
    const std::size_t n = base.size();
    std::vector<double> moved(n);
    for (double step : {1e-4, 0.7}) {
        for (std::size_t i = 0; i < n; ++i) moved[i] = base[i] + step * (1 + i % 3);
        std::vector<double> costs;
        ASSERT_TRUE(fitter.ForwardCosts(base, moved, costs));
        ASSERT_EQ(costs.size(), n);
        EXPECT_GE(fitter.m_forward_rebuilds, least_rebuilds) << "step " << step;
        EXPECT_LE(fitter.m_forward_rebuilds, most_rebuilds) << "step " << step;
        ExpectWholeEvaluations(fitter, base, moved, costs, step);
    }
}

// The score sums exactly from this many rated elements while it lives, as a large figure's does.
struct ExactFrom {
    explicit ExactFrom(std::size_t elements) : m_kept(CFModelScoreParts::s_exact_sum_elements) {
        CFModelScoreParts::s_exact_sum_elements = elements;
    }
    ~ExactFrom() { CFModelScoreParts::s_exact_sum_elements = m_kept; }
    ExactFrom(const ExactFrom&) = delete;
    ExactFrom& operator=(const ExactFrom&) = delete;
    std::size_t m_kept;
};

} // namespace

// A gradient's forward costs, taken a part of the figure at a time, equal to the last bit a
// whole evaluation of each moved vector; parts that share no object move in the same rebuild.
TEST(ClarityFitter, ForwardCostsByPartsEqualWholeEvaluations) {
    seedRand(5);
    Figure f;
    for (const wchar_t* p : {L"A", L"B", L"C", L"D", L"P", L"Q", L"R", L"E"}) f.model.AddPoint(S(p));
    f.model.AddPolygon({S(L"A"), S(L"B"), S(L"C")});
    f.model.AddCircle(S(L"k"), S(L"A"), S(L"D"));
    f.model.AddPolygon({S(L"P"), S(L"Q"), S(L"R")});
    f.model.AddAngleBisector(S(L"m"), S(L"P"), S(L"Q"), S(L"R"), false);
    f.model.AddLine(S(L"l"));
    f.PrepareForScoring();
    CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
    const int n = fitter.m_parameter_count;
    ASSERT_EQ(n, 8 * 2 + 1 + 3);
    // Four parts (the triangle with its circle, the other triangle, the free point, the line):
    // the largest has 8 entries, so 1 + 8 rebuilds instead of n.
    ExpectForwardCostsAtTwoSteps(fitter, ParametersOf(fitter), 1 + 8, 1 + 8);
}

// Points joined in a chain by segments are one piece of the figure, but a segment only follows
// its two ends: points two links apart move in the same rebuild, and a midpoint built on a
// segment keeps its ends together. The costs still equal whole evaluations to the last bit.
// A chain long enough for the score to sum its terms exactly takes the same costs by parts.
TEST(ClarityFitter, ForwardCostsOfAChainMoveAlternatePointsTogether) {
    const ExactFrom exact_from(100);
    for (const int points : {12, 70}) {
        SCOPED_TRACE(points);
        seedRand(3);
        Figure f;
        for (int i = 0; i < points; ++i) f.model.AddPoint(S(L"P") + CEString(std::to_wstring(i)));
        for (int i = 0; i + 1 < points; ++i)
            f.model.AddSegment(S(L"P") + CEString(std::to_wstring(i)), S(L"P") + CEString(std::to_wstring(i + 1)));
        f.model.AddMidpoint(S(L"M"), S(L"P0"), S(L"P1"));
        f.PrepareForScoring();
        ASSERT_EQ(CFModelScoreParts::SumsExactly(f.model.RatedNames().size()), points > 12);
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
        const int n = fitter.m_parameter_count;
        ASSERT_EQ(n, 2 * points);
        // Far fewer rebuilds than one per entry: the base and a few per colour of the chain.
        ExpectForwardCostsAtTwoSteps(fitter, ParametersOf(fitter), 1, 1 + 3 * 4);
    }
}

// Free points with nothing built on them but segments and midpoints move in place: a gradient
// takes the base rebuild alone (and the test of the midpoints' own entries where they have some),
// an entry past the coordinate limit is clamped as a rebuild clamps it, a midpoint is computed
// again from its moved end, the engine is left at the base, and every cost equals a whole
// evaluation to the last bit, in row order and summed exactly. A triangle's term reads its three
// corners, which then move together; a circle in the figure keeps every part to its rebuilds. A
// point far from the rest at the base gives the outlier term a value, which the moves of the
// others must take as a whole evaluation does, a point with its midpoint too.
TEST(ClarityFitter, ForwardCostsOfFreePointsMoveInPlace) {
    const ExactFrom exact_from(100);
    auto name = [](int i) { return S(L"P") + CEString(std::to_wstring(i)); };
    enum Midpoints { kNone, kConstructed, kConstrained };
    struct Case {
        const char* name;
        int points;
        bool triangle;       // a triangle on the first three points
        bool circle;         // a circle about the first point through the last
        bool far;            // the last point far from the rest at the base
        Midpoints midpoints; // of every other link, the last with a segment from the first point
        int rebuilds;        // of a gradient that moves every part in place; 0 when parts are rebuilt
    };
    const Case cases[] = {
        {"chain of 12, row order", 12, false, false, false, kNone, 1},
        {"chain of 70, exact sum", 70, false, false, false, kNone, 1},
        {"chain of 70 with a far point", 70, false, false, true, kNone, 1},
        {"chain with a triangle", 12, true, false, false, kNone, 1},
        {"chain with a circle", 12, false, true, false, kNone, 0},
        {"chain of 12 with midpoints", 12, true, false, false, kConstructed, 1},
        {"chain of 70 with midpoints, exact sum", 70, false, false, false, kConstructed, 1},
        {"chain of 70 with midpoints and a far point, exact sum", 70, false, false, true, kConstructed, 1},
        {"chain of 12 with midpoint constraints", 12, false, false, false, kConstrained, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedRand(11);
        Figure f;
        for (int i = 0; i < c.points; ++i) f.model.AddPoint(name(i));
        for (int i = 0; i + 1 < c.points; ++i) f.model.AddSegment(name(i), name(i + 1));
        if (c.triangle) f.model.AddPolygon({name(0), name(1), name(2)});
        if (c.circle) f.model.AddCircle(S(L"k"), name(0), name(c.points - 1));
        int midpoints = 0;
        for (int i = 0; c.midpoints != kNone && i + 1 < c.points; i += 2, ++midpoints) {
            const CEString m = S(L"M") + CEString(std::to_wstring(i));
            if (c.midpoints == kConstructed) f.model.AddMidpoint(m, name(i), name(i + 1));
            else f.model.AddMidpointConstraint(name(i), name(i + 1), m);
            if (i + 3 >= c.points) f.model.AddSegment(name(0), m);
        }
        f.PrepareForScoring();
        ASSERT_EQ(CFModelScoreParts::SumsExactly(f.model.RatedNames().size()), c.points > 12);
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
        std::vector<double> base = ParametersOf(fitter);
        const std::size_t n = base.size();
        ASSERT_EQ(n, static_cast<std::size_t>(2 * c.points + (c.midpoints == kConstrained ? 2 * midpoints : 0)));
        if (c.far) base[n - 2] += 1000.0;
        const double at_base = fitter.Cost(Column(base), false).AsDouble();
        for (double step : {1e-4, 0.7}) {
            std::vector<double> moved(n);
            for (std::size_t i = 0; i < n; ++i) moved[i] = base[i] + step * (1 + i % 3);
            moved[3] = 2e6; // beyond the coordinate limit
            std::vector<double> costs;
            ASSERT_TRUE(fitter.ForwardCosts(base, moved, costs));
            ASSERT_EQ(costs.size(), n);
            if (c.rebuilds > 0) {
                EXPECT_EQ(fitter.m_forward_rebuilds, c.rebuilds) << "step " << step;
                // The points were put back: the engine holds the base as the model does.
                bool feasible = true;
                EXPECT_EQ(f.model.ScoreModel(f.nbi, false, feasible), at_base) << "step " << step;
            } else {
                EXPECT_GT(fitter.m_forward_rebuilds, 1) << "step " << step;
            }
            ExpectWholeEvaluations(fitter, base, moved, costs, step);
        }
    }
}

// Points joined by the midpoints of neighbours: a computed midpoint's own entries move nothing
// and a midpoint only follows its ends, so the rebuilds of a gradient do not grow with the
// figure. Where the engine's solution couples the parts (the distances of the ring), the costs
// come from the plan of whole parts. Either way they equal whole evaluations to the last bit.
TEST(ClarityFitter, ForwardCostsOfMidpointsFollowTheirEnds) {
    auto name = [](const wchar_t* stem, int i) { return S(stem) + CEString(std::to_wstring(i)); };
    struct Case {
        const char* name;
        int points;
        bool ring; // each point with a point at distance 1, the midpoints closing the ring
        int most_rebuilds;
    };
    const Case cases[] = {
        {"open chain of 8", 8, false, 1 + 2 + 3 * 2},
        {"open chain of 16", 16, false, 1 + 2 + 3 * 2},
        {"ring with distances", 6, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seedRand(7);
        Figure f;
        for (int i = 0; i < c.points; ++i) f.model.AddPoint(name(L"P", i));
        const int midpoints = c.ring ? c.points : c.points - 1;
        for (int i = 0; i < midpoints; ++i) {
            f.model.AddMidpointConstraint(name(L"P", i), name(L"P", (i + 1) % c.points), name(L"M", i));
        }
        if (c.ring) {
            for (int i = 0; i < c.points; ++i) {
                f.model.AddPoint(name(L"Q", i));
                f.model.AddDistanceConstraint(name(L"P", i), name(L"Q", i), S(L"1"), CEString());
            }
        }
        f.PrepareForScoring();
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
        const int n = fitter.m_parameter_count;
        if (!c.ring) {
            ASSERT_EQ(n, 2 * (c.points + midpoints));
        }
        // The base, the test of the midpoints' own entries, the base again, and two entries of a
        // point per colour of the chain.
        ExpectForwardCostsAtTwoSteps(fitter, ParametersOf(fitter), 1, c.most_rebuilds);
    }
}

// The ring of points with their midpoints, each point with a point at distance 1 and a segment
// to it. The first length sets the figure's scale, so a move of its ends reaches every part:
// those few entries are evaluated whole and the rest still move part by part, far fewer
// rebuilds than one per entry, every cost equal to a whole evaluation to the last bit.
TEST(ClarityFitter, ForwardCostsSettleTheEntriesThatReachTheWholeFigure) {
    auto name = [](const wchar_t* stem, int i) { return S(stem) + CEString(std::to_wstring(i)); };
    seedRand(7);
    Figure f;
    f.model.SetNameBasedInterface(&f.nbi);
    int line = 0;
    auto end_line = [&]() { f.model.UpdateNewConstructions(++line, S(L"line"), CEString()); };
    const int points = 8;
    for (int i = 0; i < points; ++i) {
        f.model.AddPoint(name(L"P", i));
        end_line();
    }
    for (int i = 0; i < points; ++i) {
        f.model.AddMidpointConstraint(name(L"P", i), name(L"P", (i + 1) % points), name(L"M", i));
        end_line();
    }
    for (int i = 0; i < points; ++i) {
        f.model.AddPoint(name(L"Q", i));
        end_line();
    }
    for (int i = 0; i < points; ++i) {
        f.model.AddDistanceConstraint(name(L"P", i), name(L"Q", i), S(L"1"), CEString());
        end_line();
    }
    for (int i = 0; i < points; ++i) {
        f.model.AddSegment(name(L"P", i), name(L"Q", i));
        end_line();
    }
    ASSERT_TRUE(f.model.GetErrors().empty());
    f.PrepareForScoring();
    CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
    const int n = fitter.m_parameter_count;
    ASSERT_EQ(n, 6 * points);
    const std::vector<double> base = ParametersOf(fitter);
    std::vector<double> moved(n);
    const double length = [&] {
        const s_point p = f.At(L"P3"), q = f.At(L"Q3");
        return std::hypot(p.x.AsDouble() - q.x.AsDouble(), p.y.AsDouble() - q.y.AsDouble());
    }();
    ASSERT_NEAR(length, 1.0, 1e-9);
    for (double step : {1e-4, 0.7}) {
        for (int i = 0; i < n; ++i) moved[i] = base[i] + step * (1 + i % 3);
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            std::vector<double> costs;
            ASSERT_TRUE(fitter.ForwardCosts(base, moved, costs));
            ASSERT_EQ(costs.size(), static_cast<std::size_t>(n));
            // Once the wide entries are known: the base, the midpoints' test and the base again,
            // the four entries of a point and its partner per colour, and a few entries whole.
            if (pass == 1) {
                EXPECT_LE(fitter.m_forward_rebuilds, 3 + 2 * 4 + 8);
            }
            ExpectWholeEvaluations(fitter, base, moved, costs, step);
        }
    }
    f.model.SetNameBasedInterface(nullptr);
}

namespace {

// Copies of a square given by constraints, with a point at given distances from two corners:
// each copy is a part of the figure, and of its ten entries only those of A and B move anything.
void AddConstrainedCopies(Figure& f, int copies) {
    auto name = [](const wchar_t* stem, int i) { return S(stem) + CEString(std::to_wstring(i)); };
    f.model.SetNameBasedInterface(&f.nbi);
    int line = 0;
    auto end_line = [&]() { f.model.UpdateNewConstructions(++line, S(L"line"), CEString()); };
    for (int i = 0; i < copies; ++i) {
        const CEString a = name(L"A", i), b = name(L"B", i), c = name(L"C", i), d = name(L"D", i), e = name(L"E", i);
        for (const CEString& p : {a, b, c, d}) f.model.AddPoint(p);
        f.model.AddPolygon({a, b, c, d});
        end_line();
        f.model.AddDistanceConstraint(a, b, S(L"3"), CEString());
        end_line();
        f.model.AddCongruentConstraint(a + b, b + c);
        end_line();
        f.model.AddPerpendicularConstraint(a + b, b + c);
        end_line();
        f.model.AddPerpendicularConstraint(b + c, c + d);
        end_line();
        f.model.AddCongruentConstraint(b + c, c + d);
        end_line();
        f.model.AddPoint(e);
        end_line();
        f.model.AddDistanceConstraint(a, e, S(L"2"), CEString());
        end_line();
        f.model.AddDistanceConstraint(c, e, S(L"2.5"), CEString());
        end_line();
    }
}

} // namespace

// Copies of a square held by a distance, two congruences and two right angles, with a point at
// given distances from two corners: each copy is a part of its own, so a gradient takes as many
// rebuilds for four copies as for two (the base, the entries of the point every other one is
// placed from, and one round per entry of a copy), and every cost equals a whole evaluation to
// the last bit.
TEST(ClarityFitter, ForwardCostsOfConstrainedCopiesDoNotGrowWithTheCopies) {
    int rebuilds_of_two = -1;
    for (const int copies : {2, 4}) {
        SCOPED_TRACE(copies);
        seedRand(9);
        Figure f;
        AddConstrainedCopies(f, copies);
        ASSERT_TRUE(f.model.GetErrors().empty());
        f.PrepareForScoring();
        CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
        const int n = fitter.m_parameter_count;
        ASSERT_EQ(n, 10 * copies);
        const std::vector<double> base = ParametersOf(fitter);
        std::vector<double> moved(n);
        for (double step : {1e-4, 0.7}) {
            for (int i = 0; i < n; ++i) moved[i] = base[i] + step * (1 + i % 3);
            std::vector<double> costs;
            ASSERT_TRUE(fitter.ForwardCosts(base, moved, costs));
            ASSERT_EQ(costs.size(), static_cast<std::size_t>(n));
            EXPECT_LE(fitter.m_forward_rebuilds, 1 + 2 + 10) << "step " << step;
            if (step < 1.0) {
                if (rebuilds_of_two < 0) rebuilds_of_two = fitter.m_forward_rebuilds;
                EXPECT_EQ(fitter.m_forward_rebuilds, rebuilds_of_two);
            }
            ExpectWholeEvaluations(fitter, base, moved, costs, step);
        }
        f.model.SetNameBasedInterface(nullptr);
    }
}

// Rings of points with the midpoints of neighbours, each node carrying a point at a distance, a
// circle, a line or an angle: the ring is one piece of the figure, but a move of a ring point
// reaches only its two midpoints and what hangs on them. Points whose reaches are apart move in
// one rebuild, so a gradient takes as many rebuilds for a long ring as for a short one, and every
// cost equals a whole evaluation to the last bit, in row order and, where the long ring rates
// enough elements, summed exactly.
TEST(ClarityFitter, ForwardCostsOfRingsDoNotGrowWithTheRing) {
    const ExactFrom exact_from(60);
    static auto at = [](const wchar_t* stem, int i) { return S(stem) + CEString(std::to_wstring(i)); };
    struct Ring {
        const char* kind;
        int entries_per_node; // the ring point's, and those of what hangs on the node
        int max_rebuilds;
        bool long_ring_sums_exactly; // the long ring rates enough elements to sum them exactly
        void (*hang)(CFModel& model, int i, const std::function<void()>& end_line);
    };
    const Ring rings[] = {
        // The base; the three points the frame is taken from (the origin, the direction and the
        // first angle), evaluated whole; two rounds for each of three colours: alternate ring
        // points, and the points at a distance.
        {"point at a distance from the midpoint, with the segment to it", 4, 1 + 3 * 2 + 3 * 2, true,
         [](CFModel& m, int i, const std::function<void()>& end_line) {
             m.AddPoint(at(L"Q", i));
             end_line();
             m.AddDistanceConstraint(at(L"M", i), at(L"Q", i), S(L"1"), CEString());
             end_line();
             m.AddSegment(at(L"M", i), at(L"Q", i));
             end_line();
         }},
        // The base, the points the frame is taken from evaluated whole, and a few rounds for each
        // colour of the points whose reaches meet: no more than the 2 * 8 entries of the short
        // ring's points alone.
        {"circle about the midpoint through the ring point", 2, 2 * 8, false,
         [](CFModel& m, int i, const std::function<void()>& end_line) {
             m.AddCircle(at(L"c", i), at(L"M", i), at(L"P", i));
             end_line();
         }},
        {"circle about the midpoint with a radius", 4, 2 * 8, true,
         [](CFModel& m, int i, const std::function<void()>& end_line) {
             m.AddCircle(at(L"c", i), at(L"M", i));
             end_line();
             m.AddRadiusConstraint(at(L"c", i), S(L"1"), CEString());
             end_line();
         }},
        {"line through the midpoint and a free point", 7, 2 * 8, true,
         [](CFModel& m, int i, const std::function<void()>& end_line) {
             m.AddPoint(at(L"Q", i));
             end_line();
             m.AddLine(at(L"l", i));
             end_line();
             m.AddIncident(at(L"M", i), at(L"l", i));
             end_line();
             m.AddIncident(at(L"Q", i), at(L"l", i));
             end_line();
         }},
        {"angle at the midpoint between the ring and a free point", 4, 2 * 8, true,
         [](CFModel& m, int i, const std::function<void()>& end_line) {
             m.AddPoint(at(L"Q", i));
             end_line();
             m.AddSegment(at(L"M", i), at(L"Q", i));
             end_line();
             m.AddSegment(at(L"M", i), at(L"P", i));
             end_line();
             m.AddAngleConstraint(at(L"P", i), at(L"M", i), at(L"Q", i), S(L"1"), CEString(), CEString());
             end_line();
         }},
    };
    for (const Ring& ring : rings) {
        SCOPED_TRACE(ring.kind);
        int rebuilds_of_short = -1;
        for (const int points : {8, 20}) {
            SCOPED_TRACE(points);
            seedRand(4);
            Figure f;
            f.model.SetNameBasedInterface(&f.nbi);
            int line = 0;
            const std::function<void()> end_line = [&]() {
                f.model.UpdateNewConstructions(++line, S(L"line"), CEString());
            };
            for (int i = 0; i < points; ++i) {
                f.model.AddPoint(at(L"P", i));
                end_line();
            }
            for (int i = 0; i < points; ++i) {
                f.model.AddMidpoint(at(L"M", i), at(L"P", i), at(L"P", (i + 1) % points));
                end_line();
            }
            for (int i = 0; i < points; ++i) ring.hang(f.model, i, end_line);
            ASSERT_TRUE(f.model.GetErrors().empty());
            f.PrepareForScoring();
            ASSERT_EQ(CFModelScoreParts::SumsExactly(f.model.RatedNames().size()),
                      ring.long_ring_sums_exactly && points > 8);
            CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
            const std::vector<double> base = ParametersOf(fitter);
            ASSERT_EQ(base.size(), static_cast<std::size_t>(ring.entries_per_node * points));
            std::vector<double> moved(base.size());
            for (double step : {1e-4, 0.7}) {
                for (std::size_t i = 0; i < base.size(); ++i) moved[i] = base[i] + step * (1 + i % 3);
                std::vector<double> costs;
                ASSERT_TRUE(fitter.ForwardCosts(base, moved, costs));
                ASSERT_EQ(costs.size(), base.size());
                EXPECT_LE(fitter.m_forward_rebuilds, ring.max_rebuilds) << "step " << step;
                if (step < 1.0) {
                    if (rebuilds_of_short < 0) rebuilds_of_short = fitter.m_forward_rebuilds;
                    EXPECT_EQ(fitter.m_forward_rebuilds, rebuilds_of_short);
                }
                ExpectWholeEvaluations(fitter, base, moved, costs, step);
            }
            f.model.SetNameBasedInterface(nullptr);
        }
    }
}

// Entries a gradient found to move nothing (the corners and the point the constraints place) move
// together in one rebuild at the next gradient, each part whose elements stayed taking the unmoved
// score for them: fewer rebuilds, and every cost still equals a whole evaluation to the last bit.
// A large step, which may move them, takes them one by one again where it does.
TEST(ClarityFitter, ForwardCostsTakeTheEntriesThatMoveNothingTogether) {
    seedRand(9);
    Figure f;
    AddConstrainedCopies(f, 3);
    ASSERT_TRUE(f.model.GetErrors().empty());
    f.PrepareForScoring();
    CFModelFitter fitter(&f.model, &f.engine, &f.nbi, 5);
    const int n = fitter.m_parameter_count;
    ASSERT_EQ(n, 30);
    const std::vector<double> base = ParametersOf(fitter);
    std::vector<int> rebuilds;
    for (double step : {1e-4, 1e-4, 0.5e-4, 0.7, 1e-4}) {
        SCOPED_TRACE(step);
        std::vector<double> moved(n), costs;
        for (int i = 0; i < n; ++i) moved[i] = base[i] + step * (1 + i % 3);
        ASSERT_TRUE(fitter.ForwardCosts(base, moved, costs));
        ASSERT_EQ(costs.size(), static_cast<std::size_t>(n));
        rebuilds.push_back(fitter.m_forward_rebuilds);
        ExpectWholeEvaluations(fitter, base, moved, costs, step);
    }
    // The first gradient moves each of a part's ten entries in a rebuild of its own; the next ones
    // move the six that moved nothing in one, where they move no farther. A larger move is not
    // taken for one that moves nothing.
    EXPECT_LT(rebuilds[1], rebuilds[0]);
    EXPECT_LE(rebuilds[1], rebuilds[0] - 6 + 1);
    EXPECT_EQ(rebuilds[2], rebuilds[1]);
    EXPECT_EQ(rebuilds[3], rebuilds[0]);
    EXPECT_LE(rebuilds[4], rebuilds[0]);
    f.model.SetNameBasedInterface(nullptr);
}

// A placement read of a figure solved again since the model last read it, with a search of other
// placements between: put back, it gives that figure, each point where it stood, though the point
// at given distances from two corners has two places and the model's sketch holds the other.
TEST(ClarityFitter, APlacementTakenAfterASearchGivesBackTheFigureItWasReadOf) {
    auto dist = [](s_point p, s_point q) { return std::hypot((p.x - q.x).AsDouble(), (p.y - q.y).AsDouble()); };
    for (const unsigned seed : {3u, 9u, 17u}) {
        SCOPED_TRACE(seed);
        seedRand(seed);
        Figure f;
        AddConstrainedCopies(f, 1);
        ASSERT_TRUE(f.model.GetErrors().empty());
        f.PrepareForScoring();
        f.model.UpdateModel(f.nbi);
        // The point goes to its other place, and the square turns, the sketch left behind.
        const s_point a = f.At(L"A0"), c = f.At(L"C0"), e = f.At(L"E0");
        const double ux = (c.x - a.x).AsDouble(), uy = (c.y - a.y).AsDouble();
        const double t = ((e.x - a.x).AsDouble() * ux + (e.y - a.y).AsDouble() * uy) / (ux * ux + uy * uy);
        CFModel::SetCoordinates(f.nbi, S(L"E0"), 2 * (a.x.AsDouble() + t * ux) - e.x.AsDouble(),
                                2 * (a.y.AsDouble() + t * uy) - e.y.AsDouble());
        CFModel::SetCoordinates(f.nbi, S(L"B0"), f.At(L"B0").x.AsDouble() + 0.5, f.At(L"B0").y.AsDouble() - 0.25);
        ASSERT_EQ(f.engine.ResolveConstraints(false), 0);
        std::vector<s_point> stood;
        const wchar_t* const names[] = {L"A0", L"B0", L"C0", L"D0", L"E0"};
        for (const wchar_t* name : names) stood.push_back(f.At(name));
        ASSERT_GT(dist(stood[4], e), 0.5);
        const CFModel::Placement kept = f.model.PlacementNow(f.nbi);
        f.model.EstablishInitialFeasibility(f.nbi, true, true, nullptr);
        f.model.TakePlacement(f.nbi, kept);
        ASSERT_EQ(f.nbi.NumericalResolveConstraints(), 0);
        for (std::size_t i = 0; i < stood.size(); ++i) EXPECT_LT(dist(f.At(names[i]), stood[i]), 1e-9) << i;
        f.model.SetNameBasedInterface(nullptr);
    }
}

// A search of the placements whose figure is not kept gives back the figure it started from, each
// point where it stood: a triangle with two angles as large, whose angle reads the figure, beside
// four lengths each twice the next, which no placement meets and whose values the search reads
// anew at every placement it tries.
TEST(ClarityFitter, APlacementSearchNotKeptLeavesTheFigureAsItStood) {
    auto dist = [](s_point p, s_point q) { return std::hypot((p.x - q.x).AsDouble(), (p.y - q.y).AsDouble()); };
    const wchar_t* const names[] = {L"P", L"Q", L"R", L"A", L"B", L"C", L"D", L"E"};
    for (const unsigned seed : {3u, 9u, 13u, 17u}) {
        SCOPED_TRACE(seed);
        seedRand(seed);
        Figure f;
        f.model.SetNameBasedInterface(&f.nbi);
        int line = 0;
        auto end_line = [&]() { f.model.UpdateNewConstructions(++line, S(L"line"), CEString()); };
        for (const wchar_t* name : names) f.model.AddPoint(S(name));
        f.model.AddPolygon({S(L"P"), S(L"Q"), S(L"R")});
        end_line();
        f.model.AddDistanceConstraint(S(L"P"), S(L"Q"), S(L"2"), CEString());
        end_line();
        f.model.AddAngleConstraint(S(L"P"), S(L"Q"), S(L"R"), S(L"angle(Q,R,P)"), CEString(), CEString());
        end_line();
        f.model.AddPolygon({S(L"A"), S(L"B"), S(L"C"), S(L"D"), S(L"E")});
        end_line();
        const wchar_t* const cycle[] = {L"A", L"B", L"C", L"D", L"E", L"A", L"B"};
        for (int i = 0; i < 4; ++i) {
            f.model.AddDistanceConstraint(S(cycle[i]), S(cycle[i + 1]),
                                          S(L"2*distance(") + S(cycle[i + 1]) + S(L",") + S(cycle[i + 2]) + S(L")"),
                                          CEString());
            end_line();
        }
        ASSERT_TRUE(f.model.GetErrors().empty());
        f.model.CreateNameBasedModel(f.nbi);
        f.model.EstablishInitialFeasibility(f.nbi, true, false, nullptr);
        std::vector<s_point> stood;
        for (const wchar_t* name : names) stood.push_back(f.At(name));
        // The search runs and its figure is asked for what it never gives.
        EXPECT_FALSE(f.model.PlaceUnfittedWhere(f.nbi, []() { return false; }));
        for (std::size_t i = 0; i < stood.size(); ++i) EXPECT_LT(dist(f.At(names[i]), stood[i]), 1e-9) << i;
        f.model.SetNameBasedInterface(nullptr);
    }
}
