// Polygon and n-gon measures against outside readers: sympy reads the n-gon's
// area, perimeter and open-stretch length with the side count a symbol, and
// Boost.Geometry measures random simple polygons.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#ifdef LUMBRA_HAVE_BOOST_GEOMETRY
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#endif

#include "../frontend/ProcessRunner.h"
#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGPolygon.h"

namespace {

// Each line: a name, our expression as Python text, the closed form. The
// expression must hold the symbol n and agree with the closed form at
// several counts and radii.
constexpr char const* kChecker = R"PY(
import sys, types
import sympy as sp
n, R = sp.symbols('n R', positive=True)
ns = types.SimpleNamespace(pi=sp.pi, sin=sp.sin, cos=sp.cos, tan=sp.tan, sqrt=sp.sqrt, pow=sp.Pow,
                           fabs=sp.Abs, atan2=sp.atan2, exp=sp.exp, log=sp.log)
failures = 0
for line in sys.stdin:
    name, text, closed = line.rstrip('\n').split('|')
    ours = sp.sympify(eval(text, {'math': ns, 'n': n, 'R': R}))
    exact = sp.sympify(closed, locals={'n': n, 'R': R})
    if n not in ours.free_symbols:
        failures += 1
        print('no symbolic count: ' + name + ' ' + text)
        continue
    for nv, rv in ((7, 2), (12, sp.Rational(1, 3)), (101, 5)):
        d = sp.N((ours - exact).subs({n: nv, R: rv}), 30)
        if abs(d) > 1e-12:
            failures += 1
            print('mismatch: ' + name + ' at ' + str((nv, rv)) + ': ' + text)
            break
print('checked' if failures == 0 else 'failed')
)PY";

// The number is refreshed before it is read, so that it follows from the current values of the
// variables in the expression.
double Value(SymScalar s) {
    s.RefreshRealValue();
    return s.RealValue().AsDouble();
}

// Python text is plain ASCII.
std::string Ascii(CEString const& text) {
    std::string out;
    for (auto c : text) out += static_cast<char>(c);
    return out;
}

} // namespace

TEST(GeometryEnginePolygonsOracle, SymbolicCountMatchesSympy) {
    // Sympy is tried out here first because the checker imports it without a fallback and would
    // otherwise fail instead of being skipped.
    if (access("/usr/bin/python3", X_OK) != 0 ||
        RunProcess("/usr/bin/python3", {"-c", "import sympy"}, "").exitStatus != 0)
        GTEST_SKIP() << "python3 with sympy is missing";
    GeometryEngine engine;
    engine.SetObjectCreationHandler(std::make_unique<SCObjectCreationHandler>());
    // R and n are named variables with the values 2 and 6. The first vertex is (R, 0) about the
    // origin, so R is the circumradius and stays a symbol in the measures.
    SymScalar zero(0), radius(CEString("R"), SCReal(2), false);
    SCGObject centre = engine.AddPoint(zero, zero, false);
    SCGObject vertex = engine.AddPoint(radius, zero, false);
    // Six vertices 0..5 exist; with the count a symbol the stretch from 5 back to 0 is open.
    bool added = false;
    SCGObject made = engine.AddNgon(centre, vertex, SymScalar(CEString("n"), SCReal(6), false), added);
    auto* ngon = dynamic_cast<SymGNgon*>(made.get());
    ASSERT_NE(ngon, nullptr);
    ASSERT_TRUE(ngon->IsIndeterminateSegment(5, 0));
    std::ostringstream cases;
    // Writes one row for the checker, which splits it at the bars into exactly three fields;
    // neither a name nor an expression may hold a bar.
    auto add = [&cases](char const* name, SymScalar e, char const* closed) {
        cases << name << '|' << Ascii(e.AsPythonString(CEString())) << '|' << closed << '\n';
    };
    // The n-gon is n triangles of area R^2*sin(2*pi/n)/2. With n = 6 and R = 2 that is about
    // 10.39.
    add("area", ngon->Area(), "n*R**2*sin(2*pi/n)/2");
    // Each side is 2*R*sin(pi/n), so n = 6 and R = 2 give 12.
    add("perimeter", ngon->Perimeter(), "n*2*R*sin(pi/n)");
    // The sides from 0-1 to 4-5 are five, which leaves n - 5 for the open stretch: one side of
    // length 2 when n = 6 and R = 2.
    add("open stretch", ngon->IndeterminateSegmentPerimeterContribution(ngon->GetPoint(5), ngon->GetPoint(0), 5, 0),
        "(n - 5)*2*R*sin(pi/n)");
    // With the centre as both points, the contribution is the n - 5 triangles between the centre
    // and the open stretch.
    add("fan", ngon->IndeterminateSegmentAreaContribution(ngon->center(), ngon->center(), 5, 0),
        "(n - 5)*R**2*sin(2*pi/n)/2");
    ProcessResult result = RunProcess("/usr/bin/python3", {"-c", kChecker}, cases.str(), false, 300);
    ASSERT_EQ(result.exitStatus, 0) << result.err;
    EXPECT_EQ(result.out, "checked\n") << result.out << cases.str();
}

TEST(GeometryEnginePolygonsOracle, RandomSimplePolygonsMatchBoostGeometry) {
#ifndef LUMBRA_HAVE_BOOST_GEOMETRY
    GTEST_SKIP() << "Boost.Geometry is missing";
#else
    namespace bg = boost::geometry;
    using BPoint = bg::model::d2::point_xy<double>;
    using BPolygon = bg::model::polygon<BPoint>;
    std::mt19937 random(90);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    GeometryEngine engine;
    for (int trial = 0; trial < 60; ++trial) {
        // Star-shaped about the origin: sorted angles and positive radii give a simple polygon.
        const int corners = 3 + int(random() % 12);
        std::vector<double> angles(size_t(corners), 0.0);
        for (double& a : angles) a = 2 * std::numbers::pi * unit(random);
        std::sort(angles.begin(), angles.end());
        const bool clockwise = trial % 2 == 1;
        // Odd trials list the corners clockwise, so the polygon's area has to come out positive
        // for both directions.
        if (clockwise) std::reverse(angles.begin(), angles.end());
        SCGObject polygon_object(new SymGPolygon(engine.SymbolicConstructor()));
        auto* polygon = As<SymGPolygon>(polygon_object.get());
        BPolygon theirs;
        // Holds a handle to each corner until the trial's measures have been taken, since the
        // polygon's list is given bare pointers.
        std::vector<SCGObject> keep;
        for (double a : angles) {
            // The radius runs from 0.5 to 10.5 and cannot be zero, so no corner falls on the
            // origin.
            const double r = 0.5 + 10 * unit(random);
            const double x = r * std::cos(a), y = r * std::sin(a);
            SymScalar sx{SCReal(x)}, sy{SCReal(y)};
            keep.push_back(engine.AddPoint(sx, sy, false));
            polygon->points().add(keep.back().get());
            bg::append(theirs.outer(), BPoint(x, y));
        }
        // Closes the ring, whose first point was not repeated at the end, and turns it to the
        // direction Boost expects. Without this the perimeter would lack the closing side.
        bg::correct(theirs);
        const double expected = std::fabs(bg::area(theirs));
        // The tolerance is relative for areas above 1 and a plain 1e-12 below, so that a very
        // small polygon is not held to less than rounding allows.
        EXPECT_NEAR(Value(polygon->Area()), expected, 1e-12 * std::max(1.0, expected)) << "trial " << trial;
        EXPECT_NEAR(Value(polygon->Perimeter()), bg::perimeter(theirs), 1e-12 * bg::perimeter(theirs))
            << "trial " << trial;
    }
#endif
}
