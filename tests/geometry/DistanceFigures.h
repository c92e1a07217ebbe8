#pragma once

// Rigid figures of distance triangles, shared by the oracle test and the
// benchmark: a strip (chain) of triangles and a triangulated grid. Points
// start a little off a feasible placement; the distances are the placement's.

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "geometry/conengn.h"
#include "geometry/edgeConstraint.h"
#include "geometry/vertex.h"

#include "SlvsSketch.h"

namespace distance_figures {

struct Figure {
    std::vector<std::pair<double, double>> start;
    std::vector<std::pair<int, int>> pairs;
    std::vector<double> lengths;
};

inline void finish(Figure& f, std::vector<std::pair<double, double>> const& placed, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> noise(-0.05, 0.05);
    for (auto const& [i, j] : f.pairs)
        f.lengths.push_back(std::hypot(placed[std::size_t(i)].first - placed[std::size_t(j)].first,
                                       placed[std::size_t(i)].second - placed[std::size_t(j)].second));
    for (auto const& p : placed) f.start.emplace_back(p.first + noise(rng), p.second + noise(rng));
}

// n points zigzagging along x; each joined to the next two.
inline Figure chain(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    Figure f;
    std::vector<std::pair<double, double>> placed;
    for (int i = 0; i < n; ++i) placed.emplace_back(i + jitter(rng), (i % 2 ? 1.0 : 0.0) + jitter(rng));
    for (int i = 0; i + 1 < n; ++i) {
        f.pairs.emplace_back(i, i + 1);
        if (i + 2 < n) f.pairs.emplace_back(i, i + 2);
    }
    finish(f, placed, seed + 1);
    return f;
}

// rows x cols points, minimally rigid: the first row is a strip of triangles,
// and every later point is joined to two neighbouring points of the row below.
inline Figure grid(int rows, int cols, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> jitter(-0.2, 0.2);
    Figure f;
    std::vector<std::pair<double, double>> placed;
    auto at = [&](int r, int c) { return r * cols + c; };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) placed.emplace_back(c + jitter(rng), r + (c % 2 ? 0.5 : 0.0) + jitter(rng));
    for (int c = 1; c < cols; ++c) {
        f.pairs.emplace_back(at(0, c), at(0, c - 1));
        if (c >= 2) f.pairs.emplace_back(at(0, c), at(0, c - 2));
    }
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            f.pairs.emplace_back(at(r, c), at(r - 1, c));
            f.pairs.emplace_back(at(r, c), at(r - 1, c + 1 < cols ? c + 1 : c - 1));
        }
    finish(f, placed, seed + 1);
    return f;
}

// The figure in a constraint engine; distances join without rescaling it.
struct EngineFigure {
    constraint_engine engine;
    std::vector<SCGObject> points;

    explicit EngineFigure(Figure const& f) {
        for (auto const& [x, y] : f.start) {
            points.push_back(SCGObject(new gpoint(s_point(SCReal(x), SCReal(y)))));
            engine.add_no_display(points.back().get(), false, true);
        }
        for (std::size_t k = 0; k < f.pairs.size(); ++k) {
            SCGObject d(new gdistance(points[std::size_t(f.pairs[k].first)].get(),
                                      points[std::size_t(f.pairs[k].second)].get(), SCReal(f.lengths[k])));
            engine.add_no_display(d.get(), false, false);
        }
    }
    double x(int i) const { return points[std::size_t(i)]->as_point().x.AsDouble(); }
    double y(int i) const { return points[std::size_t(i)]->as_point().y.AsDouble(); }
};

// Largest |distance - length| over the figure's pairs.
template <class X, class Y>
double worst_miss(Figure const& f, X x, Y y) {
    double worst = 0;
    for (std::size_t k = 0; k < f.pairs.size(); ++k) {
        int i = f.pairs[k].first, j = f.pairs[k].second;
        worst = std::max(worst, std::fabs(std::hypot(x(i) - x(j), y(i) - y(j)) - f.lengths[k]));
    }
    return worst;
}

#ifdef LUMBRA_HAVE_SLVS
// The same figure for libslvs, the first point dragged so that the system is
// well constrained.
struct SlvsFigure : SlvsSketch {
    explicit SlvsFigure(Figure const& f) : SlvsSketch(f.start) {
        for (std::size_t k = 0; k < f.pairs.size(); ++k) dist(f.pairs[k].first, f.pairs[k].second, f.lengths[k]);
    }
    void solve() { SlvsSketch::solve(1, true); }
};
#endif

} // namespace distance_figures
