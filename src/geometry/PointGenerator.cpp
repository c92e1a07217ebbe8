#include "geometry/PointGenerator.h"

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

s_point CFPointGenerator::GeneratePointWithSeparation(double minSeparation) {
    s_point p;
    for (int attempt = 0; attempt < kMaxSeparationAttempts; ++attempt) {
        const double y = generateRandomNumber();
        const double x = generateRandomNumber();
        p = s_point(x, y);
        if (!(Separation(p) < SCReal(minSeparation))) break;
    }
    return p;
}

s_point CFPointGenerator::GeneratePoint() {
    const double minSeparation = 0.25 / std::sqrt(m_pointList.Count() + 1.0);
    const s_point p = GeneratePointWithSeparation(minSeparation);
    m_pointList.add(new s_point(p));
    return p;
}

SCReal CFPointGenerator::GenerateParameter(SCReal lo, SCReal hi) { return lo + (hi - lo) * generateRandomNumber(); }

void CFPointGenerator::GenerateLine(SCReal& a, SCReal& b, SCReal& c) {
    a = GenerateParameter(0, 2 * std::numbers::pi);
    b = GenerateParameter(0, 2 * std::numbers::pi);
    c = GenerateParameter(-0.5, 0.5);
}
