#pragma once

// Conics as the drawings take them: an ellipse or hyperbola from its two foci
// and a point on it, a parabola from its focus and vertex. Plain values, no
// state; the SVG, DXF writers and the drawing extent share them.

#include <vector>

#include "geometry/coregeom.h"

// An ellipse from its foci and a point on it.
struct EllipseParams {
    s_point center;         // midpoint of the foci
    s_point majorVertex;    // end of the major axis on the second focus's side
    SCReal semiMajor;       // a
    SCReal semiMinor;       // b
    SCReal rotationDegrees; // direction from the first focus to the second, in [0, 360)
};

// Coincident foci give the circle of radius a about the focus, rotation 0.
EllipseParams ellipseFromFociAndPoint(s_point focus1, s_point focus2, s_point onCurve);

// n + 1 points of one branch (+1 about the second focus, -1 about the first),
// for the hyperbolic parameter running from -s to s; none when n is negative.
std::vector<s_point> hyperbolaPoints(s_point focus1, s_point focus2, s_point onCurve, int n, SCReal s, int branch);

// Start, control point and end of the quadratic Bezier of the parabola arc
// from parameter s to -s, the parabola being vertex + t^2 D + 2 t N with
// D = focus - vertex and N its quarter turn anticlockwise.
std::vector<s_point> parabolaControlPoints(s_point focus, s_point vertex, SCReal s);

// The axis-aligned box (x min, y min, x max, y max) of the rotated ellipse.
void ellipseBox(EllipseParams const& ellipse, double& minX, double& minY, double& maxX, double& maxY);
