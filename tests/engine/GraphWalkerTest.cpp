// Curve graphs and the adaptive walker: steps, domain narrowing, gaps at
// poles and domain ends, clipping, the evaluation budget and the target of
// the name-based interface.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Graph.h"

namespace {

SCReal Undefined() { return SCReal(nt_indeterminate); }

// A function given as a lambda on doubles; NaN becomes undefined.
class Fn : public SCFunction {
public:
    explicit Fn(std::function<double(double)> f) : m_f(std::move(f)) {}
    SCReal operator()(SCReal x) override {
        const double v = m_f(x.AsDouble());
        if (std::isnan(v)) return Undefined();
        if (std::isinf(v)) return SCReal(v > 0 ? nt_plus_infinity : nt_minus_infinity);
        return SCReal(v);
    }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<Fn>(m_f); }

private:
    std::function<double(double)> m_f;
};

std::unique_ptr<SCFunction> F(std::function<double(double)> f) { return std::make_unique<Fn>(std::move(f)); }

struct Piece {
    double x1, y1, x2, y2, t1, t2;
};

// Records the pieces; the rectangle and pixel are fixed at construction.
class Recorder : public GraphDrawTarget {
public:
    Recorder(double left, double bottom, double right, double top, double pixel)
        : m_rect(SCReal(left), SCReal(bottom), SCReal(right), SCReal(top)), m_pixel(pixel) {}
    void DrawLine(s_point const& a, s_point const& b, SCReal const& ta, SCReal const& tb) override {
        pieces.push_back(
            {a.x.AsDouble(), a.y.AsDouble(), b.x.AsDouble(), b.y.AsDouble(), ta.AsDouble(), tb.AsDouble()});
    }
    SCReal PixelWidth() override { return SCReal(m_pixel); }
    s_region WorldRect() override { return m_rect; }
    bool Inside(double x, double y) const {
        const double e = 1e-9;
        return x >= m_rect.xmin.AsDouble() - e && x <= m_rect.xmax.AsDouble() + e && y >= m_rect.ymin.AsDouble() - e &&
               y <= m_rect.ymax.AsDouble() + e;
    }
    std::vector<Piece> pieces;

private:
    s_region m_rect;
    double m_pixel;
};

} // namespace

TEST(GraphWalker, StraightLineSettlesAtItsGreatestDoubling) {
    SimpleGraph line(F([](double x) { return 2 * x + 1; }));
    Recorder target(-5, -20, 5, 20, 0.01);
    line.DrawGraph(target);
    EXPECT_NEAR(line.Step().AsDouble(), 0.04, 1e-12);
    ASSERT_GT(target.pieces.size(), 10u);
    // After the first few doublings every piece is 0.32 long in x.
    for (size_t i = 3; i + 2 < target.pieces.size(); ++i)
        EXPECT_NEAR(target.pieces[i].t2 - target.pieces[i].t1, 0.32, 1e-9) << i;
    EXPECT_NEAR(target.pieces.front().t1, -5, 1e-12);
    EXPECT_NEAR(target.pieces.back().t2, 5, 1e-12);
    for (const Piece& p : target.pieces) {
        EXPECT_NEAR(p.y1, 2 * p.x1 + 1, 1e-9);
        EXPECT_NEAR(p.y2, 2 * p.x2 + 1, 1e-9);
        EXPECT_NEAR(p.x1, p.t1, 1e-12);
    }
}

TEST(GraphWalker, PolesAndDomainEndsLeaveGaps) {
    // 1/x across 0: no piece joins the branches, both sides report the pole.
    SimpleGraph hyperbola(F([](double x) { return 1 / x; }));
    Recorder wide(-5.01, -1000, 4.99, 1000, 0.01);
    hyperbola.DrawGraph(wide);
    int at_pole = 0;
    for (const Piece& p : wide.pieces) {
        EXPECT_FALSE(p.t1 < 0 && p.t2 > 0) << p.t1 << " " << p.t2;
        EXPECT_FALSE(p.x1 < 0 && p.x2 > 0);
        if (std::fabs(p.t1) < 0.006 || std::fabs(p.t2) < 0.006) ++at_pole;
        EXPECT_TRUE(wide.Inside(p.x1, p.y1) && wide.Inside(p.x2, p.y2));
    }
    EXPECT_GE(at_pole, 2);

    // sqrt is narrowed to [0, 5] before sampling, to within 0.005.
    SimpleGraph root(F([](double x) { return std::sqrt(x); }));
    Recorder view(-5, -3, 5, 3, 0.01);
    root.DrawGraph(view);
    EXPECT_NEAR(root.Domain().Low().AsDouble(), 0, 0.005);
    EXPECT_NEAR(root.Domain().High().AsDouble(), 5, 1e-12);
    ASSERT_FALSE(view.pieces.empty());
    EXPECT_NEAR(view.pieces.back().t2, 5, 1e-12);

    // A parametric curve whose domain ends inside the interval: a piece up to the end, none beyond.
    ParametricGraph half(F([](double t) { return t; }), F([](double t) { return t < 0.3 ? 0.5 : NAN; }),
                         SWInterval(SCReal(0.0), SCReal(1.0)));
    Recorder unit(-1, -1, 2, 2, 0.001);
    half.DrawGraph(unit);
    ASSERT_FALSE(unit.pieces.empty());
    double last = 0;
    for (const Piece& p : unit.pieces) last = std::max(last, p.t2);
    EXPECT_NEAR(last, 0.3, 0.01);
}

TEST(GraphWalker, ParametricStepsAndTargetsWithoutPixels) {
    ParametricGraph circle(F([](double t) { return std::cos(6.283185307179586 * t); }),
                           F([](double t) { return std::sin(6.283185307179586 * t); }),
                           SWInterval(SCReal(0.0), SCReal(1.0)));
    Recorder target(-2, -2, 2, 2, 0.004);
    circle.DrawGraph(target);
    EXPECT_NEAR(circle.Step().AsDouble(), 0.004, 1e-12);
    EXPECT_EQ(circle.Flags(), (1u << 0) | (1u << 4));
    GraphWalker walker(&circle, circle.ParameterDomain(), SCReal(0.004), SCReal(0.002), target);
    EXPECT_NEAR(walker.m_minimum_step.AsDouble(), 0.0004, 1e-15);
    EXPECT_NEAR(walker.m_maximum_step.AsDouble(), 0.02, 1e-15);
    // The pieces join up into a closed polyline on the circle.
    ASSERT_GT(target.pieces.size(), 20u);
    for (size_t i = 1; i < target.pieces.size(); ++i) {
        EXPECT_NEAR(target.pieces[i].x1, target.pieces[i - 1].x2, 1e-12);
        EXPECT_NEAR(std::hypot(target.pieces[i].x1, target.pieces[i].y1), 1, 1e-9);
    }
    EXPECT_NEAR(target.pieces.back().t2, 1, 1e-12);

    // Pixels of no width, or bounds that are not finite, draw nothing.
    for (double pixel : {0.0, 1e-9, double(NAN), double(INFINITY)}) {
        Recorder none(-2, -2, 2, 2, pixel);
        circle.DrawGraph(none);
        EXPECT_TRUE(none.pieces.empty()) << pixel;
    }
    ParametricGraph endless(F([](double t) { return t; }), F([](double t) { return t; }),
                            SWInterval(SCReal(0.0), SCReal(nt_plus_infinity)));
    endless.DrawGraph(target);
    EXPECT_EQ(endless.Evaluations(), 0);

    // The copy keeps its own pixel width.
    SimpleGraph copy(F([](double x) { return x; }));
    EXPECT_EQ(copy.PixelWidthValue().AsDouble(), 0);
    SimpleGraph drawn(F([](double x) { return x; }));
    drawn.DrawGraph(target);
    copy.CopyAttributes(&drawn);
    EXPECT_EQ(copy.Step().AsDouble(), drawn.Step().AsDouble());
    EXPECT_EQ(copy.Domain().Low().AsDouble(), -2);
    EXPECT_EQ(copy.PixelWidthValue().AsDouble(), 0);
}

TEST(GraphWalker, WideViewsEndWithinTheEvaluationBudget) {
    // 1e8 units at a pixel of 1e-7 would take 1e15 steps of a pixel.
    SimpleGraph wild(F([](double x) { return std::sin(x); }));
    Recorder huge(-5e7, -2, 5e7, 2, 1e-7);
    wild.DrawGraph(huge);
    EXPECT_LE(wild.Evaluations(), Graph::kMaxEvaluations + 10);
    EXPECT_GT(wild.Evaluations(), 1000);
    EXPECT_FALSE(huge.pieces.empty());
}

TEST(GraphWalker, InterfaceTargetPassesPiecesAndItsRectangle) {
    static std::vector<Piece> seen;
    seen.clear();
    NBICurveDrawTarget target(
        [](double x1, double y1, double x2, double y2, double t1, double t2) {
            seen.push_back({x1, y1, x2, y2, t1, t2});
        },
        -2, -1, 4, 2, 0.25);
    const s_region rect = target.WorldRect();
    EXPECT_EQ(rect.xmin.AsDouble(), -2);
    EXPECT_EQ(rect.ymin.AsDouble(), -1);
    EXPECT_EQ(rect.xmax.AsDouble(), 2);
    EXPECT_EQ(rect.ymax.AsDouble(), 1);
    EXPECT_EQ(target.PixelWidth().AsDouble(), 0.25);
    target.DrawLine(s_point(SCReal(1.0), SCReal(2.0)), s_point(SCReal(3.0), SCReal(4.0)), SCReal(5.0), SCReal(6.0));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(std::vector<double>({seen[0].x1, seen[0].y1, seen[0].x2, seen[0].y2, seen[0].t1, seen[0].t2}),
              std::vector<double>({1, 2, 3, 4, 5, 6}));
}
