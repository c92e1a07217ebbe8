/*
 * Turns foci, a vertex or a point on the curve into the numbers needed to draw an ellipse,
 * hyperbola or parabola. The two-focus conics share unitFrom for their axis direction and clamp a
 * negative square to zero before taking its root. ellipseBox works on finished EllipseParams, in
 * plain doubles. Nothing is kept between calls.
 */
#include "output/ConicDrawing.h"

#include <cmath>

namespace {

// Unit vector from a to b; (1, 0) when they coincide.
s_vector unitFrom(s_point const& a, s_point const& b) {
    s_vector u = b - a;
    // The squared length is compared, so points up to 1e-6 apart count as coincident and are not
    // normalised.
    if ((u * u).AsDouble() <= 1e-12) return s_vector(SCReal(1), SCReal(0));
    u.normalise();
    return u;
}

} // namespace

EllipseParams ellipseFromFociAndPoint(s_point focus1, s_point focus2, s_point onCurve) {
    EllipseParams e;
    e.center = SCReal(0.5) * (focus1 + focus2);
    const SCReal c = (focus2 - focus1).length() * SCReal(0.5);
    // Foci (-3, 0) and (3, 0) with the point (0, 4) give distances 5 and 5, so a = 5, c = 3 and b
    // = sqrt(25 - 9) = 4.
    e.semiMajor = SCReal(0.5) * ((onCurve - focus1).length() + (onCurve - focus2).length());
    // a >= c by the triangle inequality; rounding must not make b indeterminate.
    SCReal square = e.semiMajor * e.semiMajor - c * c;
    if (square.AsDouble() < 0) square = SCReal(0);
    e.semiMinor = sqrt(square);
    const s_vector u = unitFrom(focus1, focus2);
    e.rotationDegrees = radians_to_degrees(angle(u));
    e.majorVertex = e.center + e.semiMajor * u;
    return e;
}

std::vector<s_point> hyperbolaPoints(s_point focus1, s_point focus2, s_point onCurve, int n, SCReal s, int branch) {
    std::vector<s_point> points;
    if (n < 0) return points;
    const s_point m = SCReal(0.5) * (focus1 + focus2);
    const s_vector u = unitFrom(focus1, focus2);
    const s_vector v(-u.y, u.x);
    const SCReal a = SCReal(0.5) * fabs((onCurve - focus1).length() - (onCurve - focus2).length());
    const SCReal c = (focus2 - focus1).length() * SCReal(0.5);
    SCReal square = c * c - a * a;
    if (square.AsDouble() < 0) square = SCReal(0);
    const SCReal b = sqrt(square);
    points.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
        // With n = 0 the one point is at t = -s.
        const SCReal t = n == 0 ? -s : -s + (SCReal(2) * s * SCReal(k)) * SCReal(n).inverse();
        points.push_back(m + (SCReal(branch) * a * cosh(t)) * u + (b * sinh(t)) * v);
    }
    return points;
}

std::vector<s_point> parabolaControlPoints(s_point focus, s_point vertex, SCReal s) {
    const s_vector d = focus - vertex;
    const s_vector n(-d.y, d.x);
    const SCReal s2 = s * s;
    // The middle point is where the tangents at both ends meet; weights 1/4, 1/2, 1/4 on the three
    // give back the vertex.
    return {vertex + s2 * d + (SCReal(2) * s) * n, vertex - s2 * d, vertex + s2 * d - (SCReal(2) * s) * n};
}

void ellipseBox(EllipseParams const& ellipse, double& minX, double& minY, double& maxX, double& maxY) {
    const double theta = ellipse.rotationDegrees.AsDouble() * M_PI / 180.0;
    const double a = ellipse.semiMajor.AsDouble();
    const double b = ellipse.semiMinor.AsDouble();
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // Half the width and height over a full turn of the ellipse: a = 5, b = 4 at 90 degrees give w
    // = 4, v = 5.
    const double w = std::sqrt(a * a * c * c + b * b * s * s);
    const double v = std::sqrt(a * a * s * s + b * b * c * c);
    const double cx = ellipse.center.x.AsDouble();
    const double cy = ellipse.center.y.AsDouble();
    minX = cx - w;
    maxX = cx + w;
    minY = cy - v;
    maxY = cy + v;
}
