#include "geometry/PointGenerator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/random_number_generator.h"

namespace {

SCReal point_distance(s_point const& a, s_point const& b) { return s_vector(a.x - b.x, a.y - b.y).length(); }

} // namespace

bool InsideCircleRule::IsSatisfied(s_point const& p) { return point_distance(p, m_centre) < m_radius; }

double CFPointGenerator::generateRandomNumber() { return randEquivalent() / 32767.0; }

SCReal CFPointGenerator::Separation(s_point const& p) {
    SCReal separation(1.0);
    for (s_point* q = m_pointList.head(); q; q = m_pointList.next()) {
        const SCReal d = point_distance(p, *q);
        if (d < separation) separation = d;
    }
    return separation;
}

namespace {

// Cells further out than this from the origin are not gridded; their points go to the list
// that every query compares.
constexpr double kGridReach = 1e6;
// Beyond this many cells in each direction a query compares every point instead.
constexpr int kMaxCellReach = 8;

bool CellOf(s_point const& p, double cell, std::int64_t& i, std::int64_t& j) {
    const double x = p.x.AsDouble() / cell, y = p.y.AsDouble() / cell;
    if (!(std::fabs(x) < kGridReach) || !(std::fabs(y) < kGridReach)) return false;
    i = std::int64_t(std::floor(x));
    j = std::int64_t(std::floor(y));
    return true;
}

std::uint64_t CellKey(std::int64_t i, std::int64_t j) {
    return (std::uint64_t(std::uint32_t(std::int32_t(i))) << 32) | std::uint32_t(std::int32_t(j));
}

} // namespace

void CFPointGenerator::IndexPoint(s_point const& p) {
    std::int64_t i = 0, j = 0;
    if (CellOf(p, m_cell, i, j)) m_grid[CellKey(i, j)].push_back(p);
    else m_outsideGrid.push_back(p);
    ++m_indexedCount;
}

void CFPointGenerator::RebuildIndex() {
    // The cell matches the separation asked of the next point, so a query reads the 3 x 3
    // cells around it until the count has doubled and the grid is laid out again.
    const int count = m_pointList.Count();
    m_cell = std::max(0.25 / std::sqrt(count + 1.0), 1e-9);
    m_grid.clear();
    m_outsideGrid.clear();
    m_indexedCount = 0;
    for (s_point* q = m_pointList.head(); q; q = m_pointList.next()) IndexPoint(*q);
    m_rebuildAt = std::max(2 * count, 16);
}

bool CFPointGenerator::TooClose(s_point const& p, double minSeparation) {
    // Separation is capped at 1, so anything above 1 refuses every point.
    if (SCReal(1.0) < SCReal(minSeparation)) return true;
    if (!(minSeparation > 0)) return false;
    const SCReal wanted(minSeparation);
    if (m_indexedCount != m_pointList.Count() || m_pointList.Count() >= m_rebuildAt) RebuildIndex();
    for (s_point const& q : m_outsideGrid)
        if (point_distance(p, q) < wanted) return true;
    std::int64_t i = 0, j = 0;
    const double reach = std::ceil(minSeparation / m_cell);
    if (!CellOf(p, m_cell, i, j) || !(reach <= kMaxCellReach)) return Separation(p) < wanted;
    const std::int64_t r = std::int64_t(reach);
    for (std::int64_t di = -r; di <= r; ++di)
        for (std::int64_t dj = -r; dj <= r; ++dj) {
            auto cell = m_grid.find(CellKey(i + di, j + dj));
            if (cell == m_grid.end()) continue;
            for (s_point const& q : cell->second)
                if (point_distance(p, q) < wanted) return true;
        }
    return false;
}

s_point CFPointGenerator::GeneratePointWithSeparation(double minSeparation) {
    s_point p;
    for (int attempt = 0; attempt < kMaxSeparationAttempts; ++attempt) {
        const double y = generateRandomNumber();
        const double x = generateRandomNumber();
        p = s_point(x, y);
        if (!TooClose(p, minSeparation)) break;
    }
    return p;
}

s_point CFPointGenerator::GeneratePoint() {
    const double minSeparation = 0.25 / std::sqrt(m_pointList.Count() + 1.0);
    const s_point p = GeneratePointWithSeparation(minSeparation);
    m_pointList.add(new s_point(p));
    if (m_indexedCount + 1 == m_pointList.Count()) IndexPoint(p);
    return p;
}

SCReal CFPointGenerator::GenerateParameter(SCReal lo, SCReal hi) { return lo + (hi - lo) * generateRandomNumber(); }

void CFPointGenerator::GenerateLine(SCReal& a, SCReal& b, SCReal& c) {
    a = GenerateParameter(0, 2 * std::numbers::pi);
    b = GenerateParameter(0, 2 * std::numbers::pi);
    c = GenerateParameter(-0.5, 0.5);
}
