/*
 * Checks the symbolic lines, three-component vectors and circles as plain values, then the free
 * functions distance, between and angle that work on them. Small helpers build expressions from
 * names and numbers, and each test compares either the numeric value of a result or the shape of
 * its expression: node types, shared nodes and printed text. Equations in X and Y are tested by
 * substituting numbers for both. Many cases use zero normals or NaN, where a non-finite number is
 * expected and not an exception. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }
SymScalar Num(double value) { return SymScalar(SCReal(value)); }
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
// Compares the expressions themselves under the canonical ordering, which is stricter than
// comparing their current numbers: two different variables with equal values are not the same.
bool Same(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

// Characters of 0x80 and above come out as "?", so exact comparison of the text is meaningful for
// ASCII output.
std::string Utf8(CEString const& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

std::string Text(SymScalar const& x) { return Utf8(x.AsString(15)); }

SymPoint Point(double x, double y) { return SymPoint(Num(x), Num(y)); }
// Builds the coordinates from integers, while Point builds them from doubles.
SymPoint IntPoint(int x, int y) { return SymPoint(SymScalar(x), SymScalar(y)); }

// The circle's centre and radius travel as one three-component vector, in the order x, y, r.
SymCircle Circle(double x, double y, double r) { return SymCircle(SymVector3D(Num(x), Num(y), Num(r))); }

SymVector Polar(SymScalar const& r, SymScalar const& theta) { return SymVector(new SymPolarVector(r, theta)); }

// The value of an expression in X and Y at the given numbers.
double AtXY(SymScalar e, double x, double y) {
    // The names must match those used in the equations. The starting value 0 is irrelevant, since
    // both variables are replaced before the result is read.
    SymScalar X = Var("X", 0);
    SymScalar Y = Var("Y", 0);
    SymScalar vx = Num(x);
    SymScalar vy = Num(y);
    SymScalar at = e.EvaluateAt(X, vx, false);
    at = at.EvaluateAt(Y, vy, false);
    // The refresh has to follow both substitutions, so that the value read reflects the final
    // expression.
    at.RefreshRealValue();
    return Value(at);
}

// ---- lines ----

TEST(SymLine, ConstructorsGiveTheirNormalAndConstant) {
    SymLine fallback;
    EXPECT_TRUE(fallback.normal.x().IsOne());
    EXPECT_TRUE(fallback.normal.y().IsZero());
    EXPECT_TRUE(fallback.constant.IsZero());
    // The type numbers seen in these tests are 0 for a plain pair of components, 1 for a normal
    // built with the unit flag and 2 for a polar one.
    EXPECT_EQ(fallback.normal.representation()->type(), 0);

    SymLine unit(SymScalar(3), SymScalar(4), SymScalar(-10), true);
    EXPECT_EQ(unit.normal.representation()->type(), 1);

    // Through a point: n . p + c = 0 at p.
    SymScalar a = Var("a", 1.5);
    SymScalar b = Var("b", -0.5);
    SymLine through(SymVector(a, b, false), SymPoint(Var("px", 2.0), Var("py", 3.0)));
    // With normal (1.5, -0.5) and point (2, 3) the dot product is 3 - 1.5 = 1.5, so the constant
    // is -1.5.
    EXPECT_NEAR(Value(through.constant), -(1.5 * 2.0 - 0.5 * 3.0), 1e-15);

    SymLine from3d(SymVector3D(a, b, Var("c", 7.0)));
    // Pointer equality shows that the line shares the node of the variable a and has not rebuilt
    // it.
    EXPECT_EQ(from3d.normal.x().GetRValue(), a.GetRValue());
    EXPECT_EQ(from3d.constant.RealValue().AsDouble(), 7.0);

    // A polar normal is cloned with its kind.
    SymLine polar(Polar(SymScalar(1), Var("t", 0.3)), Var("c", 2.0));
    EXPECT_EQ(polar.normal.representation()->type(), 2);

    // Copies start without a constructor.
    through.constructor = reinterpret_cast<SymGeometryConstructor*>(&through);
    // The constructor pointer above is just a non-null mark to compare against. Copying a line
    // resets it to null, whereas copying a SymVector3D keeps it.
    SymLine copy(through);
    EXPECT_EQ(copy.constructor, nullptr);
}

TEST(SymLine, NormaliseNearestPointAndNegation) {
    SymLine line(SymScalar(3), SymScalar(4), SymScalar(-10), false);
    // The nearest point is -c n / |n|², here 10 * (3, 4) / 25 = (1.2, 1.6), so the normal need not
    // have unit length.
    SymPoint nearest = line.point_nearest_origin();
    EXPECT_NEAR(Value(nearest.x()), 1.2, 1e-15);
    EXPECT_NEAR(Value(nearest.y()), 1.6, 1e-15);

    // Divides all three coefficients by the length 5, which turns the constant -10 into -2. The
    // normal ends up as a plain pair, without the unit kind.
    line.normalise();
    EXPECT_NEAR(Value(line.normal.x()), 0.6, 1e-15);
    EXPECT_NEAR(Value(line.normal.y()), 0.8, 1e-15);
    EXPECT_NEAR(Value(line.constant), -2.0, 1e-15);
    EXPECT_EQ(line.normal.representation()->type(), 0);

    // Exactly unit: untouched trees.
    SymLine unit(Var("a", 0.6), Var("b", 0.8), Var("c", 1.0), true);
    // The node's address is kept because equal numbers alone would not show whether normalise had
    // replaced the expression by an equivalent one.
    RValue* constant_before = unit.constant.GetRValue();
    unit.normalise();
    EXPECT_EQ(unit.constant.GetRValue(), constant_before);

    // A zero normal carries non-finite numbers, no throw.
    SymLine zero(SymScalar(0), Var("z", 0.0), SymScalar(5), false);
    zero.normalise();
    EXPECT_FALSE(zero.constant.RealValue().IsFinite());

    // The source normal is of the unit kind, but its negation is a plain pair. Numerically,
    // negating twice must return the same line, and negating once must flip the sign of the
    // constant.
    SymLine negated = -unit;
    EXPECT_EQ(negated.normal.representation()->type(), 0);
    SymLine twice = -negated;
    s_line a = unit.NormalisedRealLine();
    s_line b = twice.NormalisedRealLine();
    EXPECT_DOUBLE_EQ(a.normal.x.AsDouble(), b.normal.x.AsDouble());
    EXPECT_DOUBLE_EQ(a.normal.y.AsDouble(), b.normal.y.AsDouble());
    EXPECT_DOUBLE_EQ(a.c.AsDouble(), b.c.AsDouble());
    EXPECT_DOUBLE_EQ(negated.NormalisedRealLine().c.AsDouble(), -a.c.AsDouble());
}

TEST(SymLine, RealLinesInAndOut) {
    SymLine line(Var("a", 3), Var("b", 4), Var("c", 10), false);
    // The length of (3, 4) is 5, so the constant 10 becomes 2. The symbolic coefficients are not
    // changed by this: the constant's node is read again just below.
    s_line numeric = line.NormalisedRealLine();
    EXPECT_NEAR(numeric.normal.x.AsDouble(), 0.6, 1e-15);
    EXPECT_NEAR(numeric.normal.y.AsDouble(), 0.8, 1e-15);
    EXPECT_NEAR(numeric.c.AsDouble(), 2.0, 1e-15);

    RValue* node = line.constant.GetRValue();
    // The numbers go into the existing variables, which is why the constant's node must be the
    // same afterwards. The normal (-5, 12) has length 13, so the constant reads back as 26 / 13 =
    // 2.
    line.SetRealLine(s_line(SCReal(-5), SCReal(12), SCReal(26)));
    EXPECT_EQ(line.constant.GetRValue(), node);
    numeric = line.NormalisedRealLine();
    EXPECT_NEAR(numeric.normal.x.AsDouble(), -5.0 / 13, 1e-15);
    EXPECT_NEAR(numeric.c.AsDouble(), 2.0, 1e-15);

    // A polar normal takes the numbers through its representation.
    SymLine polar(Polar(Var("m", 1), Var("t", 0)), Var("k", 0));
    // The components (0, -2) can't be stored as such in a length and an angle. Read back and
    // normalised they give (0, -1), and the constant 4 becomes 2.
    polar.SetRealLine(s_line(SCReal(0), SCReal(-2), SCReal(4)));
    numeric = polar.NormalisedRealLine();
    EXPECT_NEAR(numeric.normal.y.AsDouble(), -1.0, 1e-15);
    EXPECT_NEAR(numeric.c.AsDouble(), 2.0, 1e-15);

    // A zero normal: non-finite numbers instead of a failure.
    SymLine zero(Var("a", 0), Var("b", 0), Var("c", 1), false);
    EXPECT_FALSE(zero.NormalisedRealLine().c.IsFinite());
    double nan = std::numeric_limits<double>::quiet_NaN();
    // A NaN in the input is carried through to the result, so callers have to test for finite
    // values themselves.
    zero.SetRealLine(s_line(SCReal(nan), SCReal(1), SCReal(2)));
    EXPECT_FALSE(zero.NormalisedRealLine().normal.x.IsFinite());
}

TEST(SymLine, ParametricEquations) {
    SymScalar t = Var("t", 2.0);
    SymScalar x, y;
    // The default line is x = 0 with normal (1, 0). The direction (b, -a) is (0, -1), so y is -t
    // and x stays exactly zero.
    SymLine().parametric_equations(t, x, y);
    EXPECT_TRUE(x.IsZero());
    EXPECT_TRUE(Same(y, -t));

    SymLine line(SymScalar(3), SymScalar(4), SymScalar(-10), false);
    // Starts from the nearest point (1.2, 1.6) and moves t = 2 times along (4, -3), reaching (9.2,
    // -4.4). The direction is not normalised, so t is not a length here.
    line.parametric_equations(t, x, y);
    EXPECT_NEAR(Value(x), 1.2 + 2.0 * 4, 1e-14);
    EXPECT_NEAR(Value(y), 1.6 - 2.0 * 3, 1e-14);
}

TEST(SymLine, EquationForms) {
    SymScalar a = Var("a", 2.0);
    SymScalar c = Var("c", 3.0);
    // The style is a plain int so that the table can include 7, a value that falls through to the
    // slope form.
    struct Case {
        char const* what;
        SymLine line;
        int style;
        int node;         // type of the result
        std::string text; // plain text, empty to skip
    };
    // The slope form divides by b, and the rows cover how b can behave. An exact zero folds to the
    // vertical equation, and an exact 1 or an ordinary 4 gives a plain equality. A variable worth
    // 1e-9, or p - q with equal values, is near zero now but could change, so the result is a
    // conditional that keeps both forms.
    std::vector<Case> cases = {
        {"default homogeneous", SymLine(), HomogeneousLineEquation, rv_equal, "X=0"},
        {"default slope folds to vertical", SymLine(), SlopeInterceptLineEquation, rv_equal, "X=0"},
        {"style 7 is the slope form", SymLine(), 7, rv_equal, "X=0"},
        {"b exactly one", SymLine(a, SymScalar(1), c, false), SlopeInterceptLineEquation, rv_equal, ""},
        {"nearly vertical", SymLine(a, Var("b", 1e-9), c, false), SlopeInterceptLineEquation, rv_if_zero, ""},
        {"numerically zero b", SymLine(a, Var("p", 1.0) - Var("q", 1.0), c, false), SlopeInterceptLineEquation,
         rv_if_zero, ""},
        {"general", SymLine(a, Var("b", 4.0), c, false), SlopeInterceptLineEquation, rv_equal, ""},
    };
    for (Case& k : cases) {
        SCOPED_TRACE(k.what);
        SymScalar e = k.line.equation_as_symscalar(k.style);
        EXPECT_EQ(e.type(), k.node);
        if (!k.text.empty()) {
            EXPECT_EQ(Utf8(k.line.equation_as_string(k.style, 15)), k.text);
        }
    }

    // The homogeneous form: whole equation, left side a X + b Y + c.
    SymLine general(a, Var("b", 4.0), c, false);
    SymScalar homogeneous = general.homogeneous_equation_as_symscalar();
    // The cast is unchecked and relies on the homogeneous form being an equality node, the type
    // that the table above expects of it.
    auto* equation = static_cast<EqualRValue*>(homogeneous.GetRValue());
    EXPECT_TRUE(equation->Second().IsZero());
    EXPECT_EQ(Value(homogeneous), 0.0);
    // At (1.5, -2) the left side is 3 - 8 + 3 = -2. The point is off the line on purpose, so that
    // all three terms contribute to a nonzero value.
    EXPECT_NEAR(AtXY(equation->First(), 1.5, -2.0), 2.0 * 1.5 + 4.0 * -2.0 + 3.0, 1e-14);

    // The slope form: Y on the left, the right side on the line.
    SymScalar slope = general.slope_intercept_equation_as_symscalar();
    EXPECT_EQ(Text(slope->First()), "Y");
    // With a = 2, b = 4 and c = 3, the right side at X = 1.5 is -(3 + 3) / 4 = -1.5.
    EXPECT_NEAR(AtXY(slope->Second(), 1.5, 0), -(2.0 * 1.5 + 3.0) / 4.0, 1e-14);

    // b exactly 1 needs no division.
    SymScalar unit_b = SymLine(a, SymScalar(1), c, false).slope_intercept_equation_as_symscalar();
    EXPECT_FALSE(unit_b->Second().Contains(rv_divide));
    EXPECT_NEAR(AtXY(unit_b->Second(), 1.5, 0), -(2.0 * 1.5 + 3.0), 1e-14);

    // Nearly vertical: both forms kept, the text is the slope form's.
    SymLine steep(a, Var("b", 1e-9), c, false);
    SymScalar conditional = steep.slope_intercept_equation_as_symscalar();
    // In the conditional node the second part is the vertical equation, solved for X, and the
    // third is the slope equation, solved for Y. Code that walks the node depends on this order.
    EXPECT_EQ(Text(conditional->Second()->First()), "X");
    EXPECT_EQ(Text(conditional->Third()->First()), "Y");
    EXPECT_EQ(Utf8(steep.slope_intercept_equation(15)), Text(conditional->Third()));
    EXPECT_NE(Utf8(steep.slope_intercept_equation(15)).find("Y="), std::string::npos);
}

// ---- vectors of three components ----

TEST(SymVector3D, ComponentsLengthsAndPerpendiculars) {
    SymVector3D v(Var("x", 1), Var("y", -1), Var("z", 2));
    // An index outside 0 to 2 gives zero and does not fail.
    EXPECT_TRUE(v.component(3).IsZero());
    EXPECT_TRUE(v.component(-1).IsZero());
    EXPECT_EQ(v.component(2).GetRValue(), v.z.GetRValue());

    struct Pick {
        double x, y, z;
        int min, max;
    };
    // Components are ranked by absolute value, and the first one wins a tie. In (1, -1, 2) the
    // smallest is index 0, not 1, and in (1, -3, 3) the largest is index 1, not 2.
    for (Pick p : {Pick{1, -1, 2, 0, 2}, Pick{2, -1, 1, 1, 0}, Pick{1, -3, 3, 0, 1}}) {
        SymVector3D w(Num(p.x), Num(p.y), Num(p.z));
        EXPECT_EQ(w.mincomponent(), p.min) << p.x << " " << p.y << " " << p.z;
        EXPECT_EQ(w.maxcomponent(), p.max) << p.x << " " << p.y << " " << p.z;
    }
    EXPECT_DOUBLE_EQ(Value(SymVector3D(Num(1), Num(-3), Num(2)).infinitynorm()), 3.0);

    SymVector3D zero;
    EXPECT_TRUE(zero.length().IsZero());
    // A zero vector has no direction, so normalise and perpendicular both give back zeros and
    // don't divide by the length.
    zero.normalise();
    EXPECT_TRUE(zero.x.IsZero() && zero.y.IsZero() && zero.z.IsZero());
    SymVector3D zero_perp = zero.perpendicular();
    EXPECT_TRUE(zero_perp.x.IsZero() && zero_perp.y.IsZero() && zero_perp.z.IsZero());

    // A length of 1e-7 already counts as zero, so normalise leaves the vector as it was and does
    // not scale it up to length 1.
    SymVector3D tiny(Var("a", 1e-7), Num(0), Num(0));
    EXPECT_TRUE(tiny.length().IsZero());
    tiny.normalise();
    EXPECT_EQ(Value(tiny.x), 1e-7);

    SymVector3D w(SymScalar(3), SymScalar(4), SymScalar(0));
    EXPECT_DOUBLE_EQ(Value(w.length()), 5.0);
    w.normalise();
    EXPECT_NEAR(Value(w.x), 0.6, 1e-15);
    EXPECT_NEAR(Value(w.y), 0.8, 1e-15);
    EXPECT_TRUE(w.z.IsZero());

    // The result has unit length whatever the input's length: (0, 0, 5) gives (0, -1, 0). The
    // general case below checks just the two properties that matter, a zero dot product and length
    // 1.
    SymVector3D p = SymVector3D(SymScalar(0), SymScalar(0), SymScalar(5)).perpendicular();
    EXPECT_NEAR(Value(p.x), 0, 1e-15);
    EXPECT_NEAR(Value(p.y), -1, 1e-15);
    EXPECT_NEAR(Value(p.z), 0, 1e-15);
    SymVector3D q = v.perpendicular();
    EXPECT_NEAR(Value(q * v), 0, 1e-14);
    EXPECT_NEAR(Value(q.length()), 1, 1e-14);
}

TEST(SymVector3D, Arithmetic) {
    SymVector3D a(Var("a1", 1), Var("a2", 2), Var("a3", 3));
    SymVector3D b(Var("b1", -4), Var("b2", 5), Var("b3", 0.5));
    SymScalar k = Var("k", 2);
    // The operator ^ is the cross product, here (-14, -12.5, 13), and * between two vectors is the
    // dot product, here 7.5. In C++ ^ binds more loosely than + and *, so mixed expressions need
    // brackets.
    SymVector3D cross = a ^ b;
    EXPECT_DOUBLE_EQ(Value(cross.x), 2 * 0.5 - 3 * 5);
    EXPECT_DOUBLE_EQ(Value(cross.y), 3 * -4 - 1 * 0.5);
    EXPECT_DOUBLE_EQ(Value(cross.z), 1 * 5 - 2 * -4);
    EXPECT_DOUBLE_EQ(Value(a * b), -4 + 10 + 1.5);
    // Scaling from the left or the right must give the same canonical expression, not just the
    // same number.
    EXPECT_TRUE(Same((a * k).y, (k * a).y));
    EXPECT_TRUE(Same((a * k).y, k * a.y));
    SymVector3D d = a - b;
    EXPECT_DOUBLE_EQ(Value(d.z), 2.5);
    EXPECT_DOUBLE_EQ(Value((-a).x), -1);
    SymVector3D s = a;
    SymScalar z_before;
    // The compound operators return 1, not a reference to the vector, so they can't be chained
    // like the built-in ones.
    EXPECT_EQ(s += b, 1);
    EXPECT_DOUBLE_EQ(Value(s.y), 7);
    EXPECT_EQ(s -= b, 1);
    EXPECT_DOUBLE_EQ(Value(s.y), 2);
    // Saved before the multiplication overwrites s.z, since the check needs the old expression to
    // build the expected product.
    z_before = s.z;
    EXPECT_EQ(s *= k, 1);
    EXPECT_TRUE(Same(s.z, z_before * k));
    // The constructor pointer travels with copies, not with results.
    a.constructor = reinterpret_cast<SymGeometryConstructor*>(&a);
    SymVector3D copy(a);
    EXPECT_EQ(copy.constructor, a.constructor);
    EXPECT_EQ((-a).constructor, nullptr);
    EXPECT_EQ((a + b).constructor, nullptr);
}

// ---- circles ----

TEST(SymCircle, TwoDescriptions) {
    // The second description is x² + y² + Dx + Ey + F = 0 with D = -2x0, E = -2y0 and F = x0² +
    // y0² - r². For centre (1, 2) and radius 3, F is 1 + 4 - 9 = -4.
    SymCircle c(SymVector3D(SymScalar(1), SymScalar(2), SymScalar(3)));
    EXPECT_DOUBLE_EQ(Value(c.D), -2);
    EXPECT_DOUBLE_EQ(Value(c.E), -4);
    EXPECT_DOUBLE_EQ(Value(c.F), -4);
    EXPECT_EQ(c.constructor, nullptr);

    SymCircle d;
    EXPECT_TRUE(d.D.IsZero() && d.E.IsZero() && d.F.IsZero());
    // The way back: the centre is (-D/2, -E/2) = (1, 2), and the radius is the root of 1 + 4 + 4,
    // which is 3. Setting the coefficients must update centre and radius together.
    d.setcoefficients(SymScalar(-2), SymScalar(-4), SymScalar(-4));
    EXPECT_DOUBLE_EQ(Value(d.center.x()), 1);
    EXPECT_DOUBLE_EQ(Value(d.center.y()), 2);
    EXPECT_DOUBLE_EQ(Value(d.radius), 3);

    // Coefficients of no real circle: the root of a negative, no failure.
    SymCircle imaginary;
    imaginary.setcoefficients(SymScalar(0), SymScalar(0), SymScalar(4));
    // The squared radius would be -4. The check accepts any number that can't be a real radius,
    // whether non-finite or negative.
    EXPECT_FALSE(imaginary.radius.RealValue().IsFinite() && Value(imaginary.radius) >= 0);

    SymCircle unit(SymVector3D(SymScalar(0), SymScalar(0), SymScalar(1)));
    // Comparing text shows that the terms with zero coefficients have vanished: the unit circle
    // prints as the bare sum of squares minus one.
    EXPECT_EQ(Text(unit.equation_as_symscalar()),
              Text(Var("X", 1) * Var("X", 1) + Var("Y", 1) * Var("Y", 1) + SymScalar(-1)));
    SymScalar general = Circle(1, 2, 3).equation_as_symscalar();
    // The point (4, 2) is 3 away from the centre (1, 2), so it satisfies the equation. At the
    // origin just F is left, which is -4.
    EXPECT_NEAR(AtXY(general, 4, 2), 0, 1e-14);
    EXPECT_NEAR(AtXY(general, 0, 0), -4, 1e-14);
}

TEST(SymCircle, ParametricAndRealValues) {
    SymCircle c = Circle(1, 2, 3);
    SymScalar x, y;
    // The parameter is an angle in radians measured from the positive x direction: 0 gives (1 + 3,
    // 2), and pi/2 gives (1, 2 + 3).
    c.parametric_equations(SymScalar(0), x, y);
    EXPECT_NEAR(Value(x), 4, 1e-15);
    EXPECT_NEAR(Value(y), 2, 1e-15);
    c.parametric_equations(SymPi() / SymScalar(2), x, y);
    EXPECT_NEAR(Value(x), 1, 1e-15);
    EXPECT_NEAR(Value(y), 5, 1e-15);

    SymCircle v(SymVector3D(Var("x", 0), Var("y", 0), Var("r", 1)));
    // As with SetRealLine, new numbers must go into the existing expressions. F keeps its node but
    // changes value, from -1 for the unit circle to -4.
    RValue* f_node = v.F.GetRValue();
    v.SetRealCircle(s_circle(s_point(SCReal(1), SCReal(2)), SCReal(3)));
    EXPECT_EQ(v.F.GetRValue(), f_node);
    EXPECT_DOUBLE_EQ(Value(v.D), -2);
    EXPECT_DOUBLE_EQ(Value(v.E), -4);
    EXPECT_DOUBLE_EQ(Value(v.F), -4);
    s_circle back = v.RealCircle();
    EXPECT_DOUBLE_EQ(back.centre.x.AsDouble(), 1);
    EXPECT_DOUBLE_EQ(back.centre.y.AsDouble(), 2);
    EXPECT_DOUBLE_EQ(back.radius.AsDouble(), 3);
}

// ---- distances and angles ----

TEST(SymDistance, PointsLinesAndCircles) {
    SymLine l(SymScalar(3), SymScalar(4), SymScalar(-10), false);
    SymLine first(SymScalar(1), SymScalar(0), SymScalar(-1), false);
    SymLine second(SymScalar(1), SymScalar(0), SymScalar(-4), false);
    SymLine second_flipped(SymScalar(-1), SymScalar(0), SymScalar(4), false);
    SymLine axis(SymScalar(0), SymScalar(1), SymScalar(0), false);
    // Distances to lines are signed by the normal: the origin gives -10 / 5 = -2. For a line and a
    // circle the result is the distance to the centre less the radius, so 1 - 2 = -1 means that
    // they cross. A point and a circle give the size of that difference, so an inside point is
    // positive too. Nested circles give the gap, 5 - 1 - 1 = 3, and overlapping ones are negative,
    // 3 - 4 = -1.
    struct Case {
        char const* what;
        SymScalar value;
        double expected;
    };
    std::vector<Case> cases = {
        {"origin to line", distance(IntPoint(0, 0), l), -2},
        {"(4,4) to line", distance(IntPoint(4, 4), l), 3.6},
        {"point to point", distance(Point(1, 1), Point(4, 5)), 5},
        {"parallel lines", distance(first, second), -3},
        {"parallel lines swapped", distance(second, first), 3},
        {"opposite normals", distance(first, second_flipped), 5},
        {"line below circle", distance(axis, Circle(0, 5, 2)), 3},
        {"line above circle", distance(axis, Circle(0, -5, 2)), 3},
        {"line cuts circle", distance(axis, Circle(0, 1, 2)), -1},
        {"point outside circle", distance(Point(0, 0), Circle(3, 4, 2)), 3},
        {"point inside circle", distance(Point(3, 5), Circle(3, 4, 2)), 1},
        {"circles apart", distance(Circle(0, 0, 1), Circle(5, 0, 2)), 2},
        {"second inside first", distance(Circle(0, 0, 5), Circle(1, 0, 1)), 3},
        {"first inside second", distance(Circle(1, 0, 1), Circle(0, 0, 5)), 3},
        {"circles overlap", distance(Circle(0, 0, 2), Circle(3, 0, 2)), -1},
        {"circles touch", distance(Circle(0, 0, 1), Circle(3, 0, 2)), 0},
        {"equal circles", distance(Circle(1, 1, 2), Circle(1, 1, 2)), 0},
    };
    for (Case const& k : cases) EXPECT_NEAR(Value(k.value), k.expected, 1e-14) << k.what;

    // The parallel-line distance leaves its operands alone.
    EXPECT_TRUE(first.constant.IsZero() == false && Value(first.constant) == -1);
    // A zero normal: non-finite, no failure.
    SymLine zero(Var("a", 0), Var("b", 0), SymScalar(1), false);
    EXPECT_FALSE(distance(Point(1, 1), zero).RealValue().IsFinite());
    // This pins the absence of an exception and nothing about the number returned.
    EXPECT_NO_THROW(distance(zero, Circle(0, 0, 1)));
}

TEST(SymDistance, Between) {
    // The end points count as between. The pair with 1e-7 and 1e-5 brackets the tolerance for a
    // point slightly off the segment: the first is accepted and the second is refused.
    EXPECT_TRUE(between(Point(1, 0), Point(0, 0), Point(2, 0)));
    EXPECT_FALSE(between(Point(3, 0), Point(0, 0), Point(2, 0)));
    EXPECT_TRUE(between(Point(0, 0), Point(0, 0), Point(2, 0)));
    EXPECT_TRUE(between(Point(1, 1e-7), Point(0, 0), Point(2, 0)));
    EXPECT_FALSE(between(Point(1, 1e-5), Point(0, 0), Point(2, 0)));
    double nan = std::numeric_limits<double>::quiet_NaN();
    // With a NaN coordinate the answer must be false, so a point that can't be evaluated never
    // counts as lying on the segment.
    EXPECT_FALSE(between(Point(nan, 0), Point(0, 0), Point(2, 0)));
}

TEST(SymAngle, VectorsLinesAndVertices) {
    double pi = std::numbers::pi;
    SymVector east(SymScalar(1), SymScalar(0), false);
    SymVector north(SymScalar(0), SymScalar(1), false);
    // The wrapping differs by representation. Plain vectors give the bare difference, so north to
    // east is -pi/2. Polar vectors add a turn to a negative difference: 0.2 - 0.5 becomes about
    // 5.98. The direction of a single vector or line normal lies from 0 up to a full turn, so (0,
    // -1) gives 3pi/2.
    struct Case {
        char const* what;
        SymScalar value;
        double expected;
    };
    std::vector<Case> cases = {
        {"right angle at vertex", angle(Point(1, 0), Point(0, 0), Point(0, 1)), pi / 2},
        {"east to north", angle(east, north), pi / 2},
        {"north to east, no wrap", angle(north, east), -pi / 2},
        {"polar 0.5 to 0.2", angle(Polar(SymScalar(1), Num(0.5)), Polar(SymScalar(1), Num(0.2))), 0.2 - 0.5 + 2 * pi},
        {"polar 0.2 to 0.5", angle(Polar(SymScalar(1), Num(0.2)), Polar(SymScalar(1), Num(0.5))), 0.3},
        {"direction of (0,-1)", angle(SymVector(SymScalar(0), SymScalar(-1), false)), 1.5 * pi},
        {"direction of (-1,0)", angle(SymVector(SymScalar(-1), SymScalar(0), false)), pi},
        {"line normal", angle(SymLine(SymScalar(0), SymScalar(-2), SymScalar(1), false)), 1.5 * pi},
        {"two lines",
         angle(SymLine(SymScalar(1), SymScalar(0), SymScalar(0), false),
               SymLine(SymScalar(0), SymScalar(3), SymScalar(1), false)),
         pi / 2},
    };
    for (Case const& k : cases) EXPECT_NEAR(Value(k.value), k.expected, 1e-14) << k.what;

    // The node types matter as well as the values. Opposite rays give the exact constant pi, and
    // rays in the same direction give an exact zero, as does an arm that coincides with the
    // vertex. The general case stays an arc cosine, even for a right angle.
    EXPECT_EQ(angle(IntPoint(1, 0), IntPoint(0, 0), IntPoint(-1, 0)).type(), rv_pi);
    EXPECT_TRUE(angle(IntPoint(1, 0), IntPoint(0, 0), IntPoint(2, 0)).IsZero());
    EXPECT_TRUE(angle(IntPoint(0, 0), IntPoint(0, 0), IntPoint(2, 0)).IsZero());
    EXPECT_EQ(angle(Point(1, 0), Point(0, 0), Point(0, 1)).type(), rv_acos);
    double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NO_THROW(angle(Point(nan, 0), Point(0, 0), Point(0, 1)));
}

} // namespace
