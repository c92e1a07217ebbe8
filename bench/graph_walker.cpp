// The adaptive graph walker beside a fixed-step sampler on tan x, 1/x and
// sin(1/x). Each curve is traced by the walker; its worst distance from a
// dense sampling of the true curve, in pixels, is the error to reach. The
// fixed sampler then takes the fewest evenly spaced samples whose polyline
// reaches the same error (found once, by bisection), and both are timed.
// Counters: evaluations of each, their ratio and the pixel errors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Graph.h"

namespace {

struct Piece {
    double x1, y1, x2, y2, t1, t2;
};

class Fn : public SCFunction {
public:
    Fn(std::function<double(double)> f, long* count) : m_f(std::move(f)), m_count(count) {}
    SCReal operator()(SCReal x) override {
        ++*m_count;
        const double v = m_f(x.AsDouble());
        if (!std::isfinite(v)) return SCReal(nt_indeterminate);
        return SCReal(v);
    }
    using SCFunction::operator();
    std::unique_ptr<SCFunction> clone() const override { return std::make_unique<Fn>(m_f, m_count); }

private:
    std::function<double(double)> m_f;
    long* m_count;
};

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
    std::vector<Piece> pieces;

private:
    s_region m_rect;
    double m_pixel;
};

struct Curve {
    char const* name;
    std::function<double(double)> f;
    double left, right, half; // view [left, right] x [-half, half]
};

const Curve kCurves[] = {
    {"tan", [](double x) { return std::tan(x); }, -5, 5, 5},
    {"reciprocal", [](double x) { return 1 / x; }, -5, 5, 5},
    {"sin_of_reciprocal", [](double x) { return std::sin(1 / x); }, 0.1, 1, 1.5},
};
constexpr int kPixels = 1000;

double Distance(Piece const& p, double x, double y) {
    const double dx = p.x2 - p.x1, dy = p.y2 - p.y1, ll = dx * dx + dy * dy;
    double s = ll > 0 ? ((x - p.x1) * dx + (y - p.y1) * dy) / ll : 0;
    s = std::clamp(s, 0.0, 1.0);
    return std::hypot(x - (p.x1 + s * dx), y - (p.y1 + s * dy));
}

// The worst distance in pixels of 200000 points of the curve inside the view
// from the pieces around their parameter, leaving out points within one
// pixel of a gap or of the view's border.
double PixelError(Curve const& c, std::vector<Piece> pieces) {
    const double pixel = (c.right - c.left) / kPixels;
    std::sort(pieces.begin(), pieces.end(), [](Piece const& a, Piece const& b) { return a.t1 < b.t1; });
    std::vector<double> ends{c.left, c.right};
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        if (pieces[i + 1].t1 > pieces[i].t2 + 1e-12) {
            ends.push_back(pieces[i].t2);
            ends.push_back(pieces[i + 1].t1);
        }
    std::sort(ends.begin(), ends.end());
    double worst = 0;
    const int n = 200000;
    for (int i = 0; i <= n; ++i) {
        const double x = c.left + (c.right - c.left) * i / n, y = c.f(x);
        if (!std::isfinite(y) || std::fabs(y) > c.half - 1.5 * pixel || x < c.left + pixel || x > c.right - pixel)
            continue;
        auto e = std::lower_bound(ends.begin(), ends.end(), x);
        if ((e != ends.end() && *e - x <= pixel) || (e != ends.begin() && x - *(e - 1) <= pixel)) continue;
        auto k = std::upper_bound(pieces.begin(), pieces.end(), x, [](double v, Piece const& p) { return v < p.t1; });
        double d = INFINITY;
        for (auto j = k - (k - pieces.begin() >= 2 ? 2 : k - pieces.begin()); j != pieces.end() && j <= k; ++j)
            d = std::min(d, Distance(*j, x, y));
        worst = std::max(worst, d / pixel);
    }
    return worst;
}

std::vector<Piece> Walk(Curve const& c, long& evaluations) {
    evaluations = 0;
    SimpleGraph graph(std::make_unique<Fn>(c.f, &evaluations));
    Recorder target(c.left, -c.half, c.right, c.half, (c.right - c.left) / kPixels);
    graph.DrawGraph(target);
    return target.pieces;
}

// Evenly spaced samples joined where both ends are defined.
std::vector<Piece> Fixed(Curve const& c, long samples) {
    std::vector<Piece> pieces;
    const double h = (c.right - c.left) / double(samples - 1);
    double x0 = c.left, y0 = c.f(x0);
    for (long i = 1; i < samples; ++i) {
        const double x1 = c.left + h * double(i), y1 = c.f(x1);
        if (std::isfinite(y0) && std::isfinite(y1)) pieces.push_back({x0, y0, x1, y1, x0, x1});
        x0 = x1;
        y0 = y1;
    }
    return pieces;
}

struct Comparison {
    long walker_evaluations = 0;
    long fixed_samples = 0;
    double walker_error = 0, fixed_error = 0;
};

Comparison const& Compare(int index) {
    static Comparison results[3];
    static bool done[3] = {false, false, false};
    Comparison& r = results[index];
    if (done[index]) return r;
    Curve const& c = kCurves[index];
    r.walker_error = PixelError(c, Walk(c, r.walker_evaluations));
    long low = 16, high = 1 << 24;
    while (low < high) {
        const long mid = low + (high - low) / 2;
        if (PixelError(c, Fixed(c, mid)) <= r.walker_error) high = mid;
        else low = mid + 1;
    }
    r.fixed_samples = low;
    r.fixed_error = PixelError(c, Fixed(c, low));
    done[index] = true;
    return r;
}

void Report(benchmark::State& state, Comparison const& r) {
    state.counters["walker_evaluations"] = double(r.walker_evaluations);
    state.counters["fixed_evaluations"] = double(r.fixed_samples);
    state.counters["fixed_over_walker"] = double(r.fixed_samples) / double(r.walker_evaluations);
    state.counters["walker_pixel_error"] = r.walker_error;
    state.counters["fixed_pixel_error"] = r.fixed_error;
}

void BM_GraphWalker(benchmark::State& state) {
    const int index = int(state.range(0));
    Comparison const& r = Compare(index);
    state.SetLabel(kCurves[index].name);
    for (auto _ : state) {
        long evaluations = 0;
        benchmark::DoNotOptimize(Walk(kCurves[index], evaluations));
    }
    Report(state, r);
}

void BM_FixedStepSampler(benchmark::State& state) {
    const int index = int(state.range(0));
    Comparison const& r = Compare(index);
    state.SetLabel(kCurves[index].name);
    for (auto _ : state) benchmark::DoNotOptimize(Fixed(kCurves[index], r.fixed_samples));
    Report(state, r);
}

} // namespace

BENCHMARK(BM_GraphWalker)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FixedStepSampler)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
