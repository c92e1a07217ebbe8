// Chords in circle space: the line of two planes in (x, y, r) meeting a
// cylinder or a cone of circles.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "SymConstructorTestSupport.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"

using namespace sym_constructor_test;

namespace {

SymVector3D V(int x, int y, int z) { return SymVector3D(I(x), I(y), I(z)); }

void ExpectPoint(SymVector3D const& got, double x, double y, double z, std::string const& what) {
    EXPECT_NEAR(Value(got.x), x, 1e-12) << what;
    EXPECT_NEAR(Value(got.y), y, 1e-12) << what;
    EXPECT_NEAR(Value(got.z), z, 1e-12) << what;
}

TEST(SymCircleSpaceChord, LineOfTwoPlanes) {
    Solver s;
    SymVector3D X0, D;
    int status = 1; // neither read nor written
    s.g.s_parametric_line(V(0, 0, 1), I(1), V(0, 1, 0), I(0), X0, D, status);
    EXPECT_EQ(status, 1);
    ExpectPoint(D, -1, 0, 0, "direction");
    ExpectPoint(X0, 0, 0, 1, "nearest point");
}

// Radius 1 and centre on the x axis: the planes r = 1 and y = 0.
TEST(SymCircleSpaceChord, ChordsOfTheUnitCirclesOnTheXAxis) {
    using Chord = std::function<int(SymGeometryConstructor&, SymVector3D&, SymVector3D&, int&)>;
    SymVector3D N1 = V(0, 0, 1), N2 = V(0, 1, 0);
    SymScalar h1 = I(1), h2 = I(0);
    struct Case {
        char const* what;
        Chord chord;
        double x1, x2;
    };
    std::vector<Case> cases = {
        {"cylinder about (3, 0) of radius 2",
         [&](SymGeometryConstructor& g, SymVector3D& X1, SymVector3D& X2, int& st) {
             return g.s_cylinderchord(N1, h1, N2, h2, SymVector(I(3), I(0), false), I(2), X1, X2, st, false);
         },
         1, 5},
        {"cone with apex at the origin",
         [&](SymGeometryConstructor& g, SymVector3D& X1, SymVector3D& X2, int& st) {
             return g.s_hyperboloidchord(N1, h1, N2, h2, V(0, 0, 0), I(0), X1, X2, st, false);
         },
         -1, 1},
        {"b = -1 flips the apex to (0, 0, -2)",
         [&](SymGeometryConstructor& g, SymVector3D& X1, SymVector3D& X2, int& st) {
             return g.gspecialhchord(N1, h1, N2, h2, V(0, 0, 2), I(99), -1, X1, X2, st, false);
         },
         -3, 3},
        {"b = 0: the cylinder of radius sqrt(qr^2 + k^2)",
         [&](SymGeometryConstructor& g, SymVector3D& X1, SymVector3D& X2, int& st) {
             return g.gspecialhchord(N1, h1, N2, h2, V(3, 0, 1), sqrt(I(3)), 0, X1, X2, st, false);
         },
         1, 5},
    };
    for (Case const& c : cases) {
        Solver s;
        SymVector3D X1 = V(9, 9, 9), X2 = V(9, 9, 9);
        int status = 0;
        EXPECT_EQ(c.chord(s.g, X1, X2, status), 2) << c.what;
        EXPECT_EQ(status, 0) << c.what;
        ExpectPoint(X1, c.x1, 0, 1, c.what);
        ExpectPoint(X2, c.x2, 0, 1, c.what);
        // A failure on entry writes nothing and returns 0.
        SymVector3D Y1 = V(9, 9, 9), Y2 = V(9, 9, 9);
        status = 1;
        EXPECT_EQ(c.chord(s.g, Y1, Y2, status), 0) << c.what;
        EXPECT_EQ(status, 1) << c.what;
        ExpectPoint(Y1, 9, 9, 9, c.what);
        ExpectPoint(Y2, 9, 9, 9, c.what);
    }
}

// A tangent line with single set: one root, X2 at the line's nearest point.
TEST(SymCircleSpaceChord, TouchingGivesOneRootWhenSingle) {
    Solver s;
    SymVector3D X1 = V(9, 9, 9), X2 = V(9, 9, 9);
    int status = 0;
    // Unit circles centred on y = 2 at distance 2 from the origin: x = 0.
    EXPECT_EQ(s.g.s_cylinderchord(V(0, 0, 1), I(1), V(0, 1, 0), I(2), SymVector(I(0), I(0), false), I(2), X1, X2,
                                  status, true),
              1);
    ExpectPoint(X1, 0, 2, 1, "the touching point");
    ExpectPoint(X2, 0, 2, 1, "t2 stays 0");
}

} // namespace
