// The value record of basic objects: writers, readers in each form, the
// images under a transformation and the copy rules.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "SymObjectTestSupport.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymTransform.h"

namespace {

using namespace sym_object_test;

// The representation keeps the length and angle as given, so tests can tell it from a Cartesian
// vector with the same x and y.
SymVector Polar(double r, double theta) { return SymVector(new SymPolarVector(Num(r), Num(theta))); }
// The caller must pass components of length 1; the callers here use (0, 1).
SymVector Unit(double x, double y) { return SymVector(new SymUnitVector(Num(x), Num(y))); }

TEST(SymBasicGeomObj, WritersAndReadersKeepTheForm) {
    // One case of the table: a writer to run on a fresh object, and what the readers must answer
    // afterwards.
    struct Row {
        char const* what;
        std::function<void(SymBasicGeomObj&)> write;
        // Expected m_type and m_form after the write. They are separate because a writer may
        // change the kind and leave the form alone.
        int kind, form;
        // AsPoint's cached coordinates.
        double px, py;
        // The representation AsVector rebuilds and its stored components.
        int vector_type;
        // The raw components in the representation's own terms: length and angle for type 2, x and
        // y for types 0 and 1.
        double v0, v1;
    };
    // Captured by reference in the lambdas below, so it has to be declared before the table and
    // live as long as it.
    double const theta = 0.7;
    // For a line with normal n and constant c the expected point is -c*n/|n|^2. With (3, 4) and -5
    // that is 5*(3, 4)/25 = (0.6, 0.8); with (0, 1) and -3 it is (0, 3).
    Row const rows[] = {
        {"line (3,4),-5 reads back its point nearest the origin",
         [](SymBasicGeomObj& o) { o.SetLine(SymLine(Num(3), Num(4), Num(-5), false)); }, 8, 0, 0.6, 0.8, 0, 3, 4},
        {"a vector whose constant is still 0 answers the origin",
         [](SymBasicGeomObj& o) { o.SetVector(SymVector(Num(3), Num(4), false)); }, 15, 0, 0, 0, 0, 3, 4},
        {"a polar normal keeps form 2", [&](SymBasicGeomObj& o) { o.SetLine(SymLine(Polar(1, theta), Num(-2))); }, 8, 2,
         2 * std::cos(theta), 2 * std::sin(theta), 2, 1, theta},
        {"a unit normal stays flagged", [](SymBasicGeomObj& o) { o.SetLine(SymLine(Unit(0, 1), Num(-3))); }, 8, 1, 0, 3,
         1, 0, 1},
        {"SetPoint after SetLine keeps the form and reads Cartesian",
         [&](SymBasicGeomObj& o) {
             // Leaves form 2 and constant -2 behind. SetPoint then changes the kind and the
             // coordinates but not the form, so AsVector rebuilds a type 2 vector whose stored
             // pair is 5 and 6, while AsPoint reads the same pair as x and y.
             o.SetLine(SymLine(Polar(1, theta), Num(-2)));
             o.SetPoint(SymPoint(Num(5), Num(6)));
         },
         7, 2, 5, 6, 2, 5, 6},
        {"a polar point is stored by its coordinates",
         [](SymBasicGeomObj& o) { o.SetPoint(SymPoint(Polar(2, std::numbers::pi / 2))); }, 7, 0, 0, 2, 0, 0, 2},
    };
    for (Row const& r : rows) {
        SCOPED_TRACE(r.what);
        // Starts as a line in every row, so the point and vector rows also show that the writer
        // sets the kind itself.
        SymBasicGeomObj o(nullptr, 8);
        r.write(o);
        EXPECT_EQ(o.m_type, r.kind);
        EXPECT_EQ(o.m_form, r.form);
        SymPoint p = o.AsPoint();
        EXPECT_NEAR(Val(p.x()), r.px, 1e-12);
        EXPECT_NEAR(Val(p.y()), r.py, 1e-12);
        SymVector v = o.AsVector();
        EXPECT_EQ(v.representation()->type(), r.vector_type);
        SymScalar stored[2];
        int form = -1;
        // Reads the stored pair directly. Going through x() and y() would turn a polar vector into
        // Cartesian numbers and hide a lost form.
        v.representation()->GetBasicGeomObj(stored, form);
        EXPECT_NEAR(Val(stored[0]), r.v0, 1e-12);
        EXPECT_NEAR(Val(stored[1]), r.v1, 1e-12);
        // A point has no constant, so the writer must clear the third value. The row that calls
        // SetLine first would otherwise still hold -2 there.
        if (r.kind == 7) {
            EXPECT_TRUE(o.m_value[2].IsZero());
        }
    }
}

TEST(SymBasicGeomObj, LineReadsBackItsNormalAndConstant) {
    SymBasicGeomObj o(nullptr, 8);
    // A polar normal with angle 0.3 is used so that the angle can be read back directly, without
    // passing through sine and cosine.
    o.SetLine(SymLine(Polar(1, 0.3), Num(-2)));
    SymLine l = o.AsLine();
    // Type 2 is checked before the angle is read, as it shows that AsLine rebuilt the polar
    // representation.
    EXPECT_EQ(l.normal.representation()->type(), 2);
    EXPECT_NEAR(Val(l.normal.representation()->angle()), 0.3, 1e-15);
    EXPECT_NEAR(Val(l.constant), -2, 1e-15);
}

TEST(SymBasicGeomObj, CircleMeasuresAndCoefficients) {
    SymBasicGeomObj o(nullptr, 6);
    // Only the centre and radius are filled in; D, E and F are expected later from AsCircle, which
    // has to derive them.
    SymCircle c;
    c.center = SymPoint(Num(1), Num(-2));
    c.radius = Num(3);
    o.SetCircle(c);
    EXPECT_EQ(o.m_type, 6);
    EXPECT_NEAR(Val(o.Area()), 9 * std::numbers::pi, 1e-12);
    EXPECT_NEAR(Val(o.Circumference()), 6 * std::numbers::pi, 1e-12);
    SymCircle back = o.AsCircle();
    // x^2 + y^2 - 2x + 4y - 4 = 0.
    EXPECT_NEAR(Val(back.D), -2, 1e-12);
    // D = -2*1 = -2, E = -2*(-2) = 4 and F = 1 + 4 - 9 = -4, from the centre (1, -2) and the
    // radius 3.
    EXPECT_NEAR(Val(back.E), 4, 1e-12);
    EXPECT_NEAR(Val(back.F), -4, 1e-12);
    // Moves the centre alone: the kind stays 6, and the zero tolerance below requires the radius
    // to be exactly 3 still.
    o.SetCenter(SymPoint(Num(7), Num(8)));
    EXPECT_EQ(o.m_type, 6);
    EXPECT_NEAR(Val(o.Radius()), 3, 0);
    EXPECT_TRUE(o.Verify(s_circle(s_point(SCReal(7), SCReal(8)), SCReal(3))));
    // Bounds the tolerance of Verify from above: an error of 0.001 in the radius, or of 0.01 in
    // the centre on the next line, must already be rejected.
    EXPECT_FALSE(o.Verify(s_circle(s_point(SCReal(7), SCReal(8)), SCReal(3.001))));
    EXPECT_FALSE(o.Verify(s_circle(s_point(SCReal(7.01), SCReal(8)), SCReal(3))));
}

TEST(SymBasicGeomObj, VerifyLineComparesTheNormalisedLine) {
    SymBasicGeomObj o(nullptr, 8);
    o.SetLine(SymLine(Num(3), Num(4), Num(-5), false));
    // Dividing (3, 4, -5) by the normal's length 5 gives (0.6, 0.8, -1), which is what is
    // compared; the raw coefficients differ from the numeric line's.
    EXPECT_TRUE(o.Verify(s_line(SCReal(0.6), SCReal(0.8), SCReal(-1))));
    // The same direction with the constant's sign turned is a parallel line on the other side of
    // the origin, so direction alone is not enough.
    EXPECT_FALSE(o.Verify(s_line(SCReal(0.6), SCReal(0.8), SCReal(1))));
    EXPECT_FALSE(o.Verify(s_line(SCReal(0.8), SCReal(0.6), SCReal(-1))));
    // A zero normal: only the direction test decides.
    SymBasicGeomObj zero(nullptr, 8);
    // The constants 0 and 9 differ, yet the answer is true: with a zero normal the constant is not
    // compared.
    EXPECT_TRUE(zero.Verify(s_line(SCReal(0), SCReal(0), SCReal(9))));
}

TEST(SymBasicGeomObj, EqualityByKindAndCachedValues) {
    SymBasicGeomObj a(nullptr, 7), b(nullptr, 7);
    a.SetPoint(SymPoint(Num(1), Num(2)));
    b.SetPoint(SymPoint(Num(1), Num(2)));
    EXPECT_TRUE(a == b);
    // A difference in one coordinate is enough to make two points unequal.
    b.SetPoint(SymPoint(Num(1), Num(2.5)));
    EXPECT_FALSE(a == b);
    a.SetLine(SymLine(Num(1), Num(2), Num(3), false));
    // The normals agree and only the constants differ, so this shows that the third value takes
    // part in comparing lines.
    b.SetLine(SymLine(Num(1), Num(2), Num(4), false));
    EXPECT_FALSE(a == b);
    b.SetLine(SymLine(Num(1), Num(2), Num(3), false));
    EXPECT_TRUE(a == b);
    // Now a is a line and b a point, and objects of different kinds are never expected to be
    // equal.
    b.SetPoint(SymPoint(Num(1), Num(2)));
    EXPECT_FALSE(a == b);
    SymBasicGeomObj u(nullptr, 16), w(nullptr, 16);
    // Both are fresh and hold the same zeros, but kind 16 does not compare equal even then.
    EXPECT_FALSE(u == w);
}

// A dilatation by -2 gives the circle a positive radius, the numeric one's.
TEST(SymBasicGeomObj, CircleUnderNegativeDilatationKeepsPositiveRadius) {
    SymBasicGeomObj o(nullptr, 6);
    SymCircle c;
    c.center = SymPoint(Num(3), Num(1));
    c.radius = Num(1.5);
    o.SetCircle(c);
    // The centre goes to (1, 1) - 2*((3, 1) - (1, 1)) = (-3, 1) and the radius to |-2| * 1.5 = 3.
    // Multiplying the radius by the signed factor would give -3.
    o.ApplyMapping(DilatationMap(1, 1, -2));
    s_circle numeric =
        dilate(SCReal(-2), s_point(SCReal(1), SCReal(1))) * s_circle(s_point(SCReal(3), SCReal(1)), SCReal(1.5));
    EXPECT_NEAR(Val(o.Radius()), 3, 1e-12);
    EXPECT_NEAR(Val(o.Radius()), numeric.radius.AsDouble(), 1e-12);
    EXPECT_NEAR(Val(o.m_value[0]), numeric.centre.x.AsDouble(), 1e-12);
    EXPECT_NEAR(Val(o.m_value[1]), numeric.centre.y.AsDouble(), 1e-12);
    EXPECT_EQ(o.m_form, 1);
}

TEST(SymBasicGeomObj, MappingByKind) {
    DilatationMap twice(0, 0, 2);
    // The vector object is created with kind 8 on purpose of no lasting effect: SetVector below
    // makes it kind 15 before it is mapped.
    SymBasicGeomObj point(nullptr, 7), line(nullptr, 8), vector(nullptr, 8), other(nullptr, 16);
    point.SetPoint(SymPoint(Num(1), Num(2)));
    line.SetLine(SymLine(Num(0), Num(1), Num(-1), false));
    vector.SetVector(SymVector(Num(1), Num(-1), false));
    other.SetVector3D(SymVector3D(Num(1), Num(2), Num(3)));
    for (SymBasicGeomObj* o : {&point, &line, &vector, &other}) o->ApplyMapping(twice);
    EXPECT_NEAR(Val(point.m_value[0]), 2, 1e-15);
    EXPECT_NEAR(Val(point.m_value[1]), 4, 1e-15);
    // y = 1 becomes y = 2.
    EXPECT_NEAR(Val(line.AsPoint().y()), 2, 1e-15);
    // The vector (1, -1) is doubled to (2, -2). The dilatation is centred on the origin, so a
    // point at the same coordinates would land there too.
    EXPECT_NEAR(Val(vector.m_value[0]), 2, 1e-15);
    EXPECT_NEAR(Val(vector.m_value[1]), -2, 1e-15);
    // Kind 16 has no image under the map, so the third component stays exactly 3 rather than
    // becoming 6.
    EXPECT_NEAR(Val(other.m_value[2]), 3, 0);
}

TEST(SymBasicGeomObj, UpdateMappedObjectWritesTheImageIntoTheTarget) {
    DilatationMap twice(0, 0, 2);
    // The targets start as points, so their turning into lines shows that the kind is written
    // along with the values.
    SymBasicGeomObj source(nullptr, 8), plain(nullptr, 7), flipped(nullptr, 7);
    source.SetLine(SymLine(Num(1), Num(0), Num(-3), false));
    // The third argument chooses the map (0) or its inverse (1), and the fourth is the
    // orientation. The line x = 3 becomes x = 6, stored as (1, 0, -6).
    source.UpdateMappedObject(&plain, twice, 0, 1);
    // Orientation -1 negates normal and constant together, giving (-1, 0, 6): the same set of
    // points with the opposite normal.
    source.UpdateMappedObject(&flipped, twice, 0, -1);
    EXPECT_NEAR(Val(source.m_value[2]), -3, 0) << "the source is unchanged";
    EXPECT_EQ(plain.m_type, 8);
    EXPECT_EQ(flipped.m_type, 8);
    SymLine a = plain.AsLine(), b = flipped.AsLine();
    EXPECT_NEAR(Val(a.normal.x()), 1, 1e-15);
    EXPECT_NEAR(Val(a.constant), -6, 1e-15);
    EXPECT_NEAR(Val(b.normal.x()), -1, 1e-15);
    EXPECT_NEAR(Val(b.normal.y()), 0, 1e-15);
    EXPECT_NEAR(Val(b.constant), 6, 1e-15);

    SymBasicGeomObj point(nullptr, 7), image(nullptr, 8);
    point.SetPoint(SymPoint(Num(3), Num(1)));
    // With the inverse chosen, doubling becomes halving, so (3, 1) goes to (1.5, 0.5).
    point.UpdateMappedObject(&image, twice, 1, 1);
    EXPECT_EQ(image.m_type, 7);
    EXPECT_NEAR(Val(image.m_value[0]), 1.5, 1e-15);
    EXPECT_NEAR(Val(image.m_value[1]), 0.5, 1e-15);

    SymBasicGeomObj circle(nullptr, 6), circle_image(nullptr, 7);
    circle.SetCircle(SymCircle(SymVector3D(Num(1), Num(0), Num(2))));
    // The radius 2 becomes |-3| * 2 = 6; as with ApplyMapping, the sign of the factor must not
    // reach it.
    circle.UpdateMappedObject(&circle_image, DilatationMap(0, 0, -3), 0, 1);
    EXPECT_EQ(circle_image.m_type, 6);
    EXPECT_NEAR(Val(circle_image.Radius()), 6, 1e-15);

    SymBasicGeomObj untouched(nullptr, 16), target(nullptr, 7);
    target.SetPoint(SymPoint(Num(9), Num(9)));
    // A source of kind 16 writes nothing, so the target keeps the 9 it was given.
    untouched.UpdateMappedObject(&target, twice, 0, 1);
    EXPECT_NEAR(Val(target.SymBasicGeomObj::m_value[0]), 9, 0);
}

TEST(SymBasicGeomObj, CopiesDoNotCarryTheVisibility) {
    TestSymPoint original(7, s_point(SCReal(1), SCReal(2)));
    original.SetPoint(SymPoint(Num(1), Num(2)));
    SymScalar hidden = Num(0);
    original.SetVisibility(hidden);
    // Stops the test if the original is not hidden, since the checks on its copies would then
    // prove nothing.
    ASSERT_FALSE(original.IsVisible());

    // Copies only the base part of the test point. The values come along, but the copy starts
    // visible and with no visibility control of its own.
    SymBasicGeomObj copy(original);
    EXPECT_TRUE(copy.CVIsVisible());
    EXPECT_FALSE(copy.VisibilityControlled());
    EXPECT_NEAR(Val(copy.m_value[1]), 2, 0);
    // The new copy can still be hidden by itself, so the copy rule drops the source's setting
    // without disabling the feature.
    copy.CVSetVisibility(Num(0));
    EXPECT_FALSE(copy.CVIsVisible());

    // Assignment and CopyData copy the value only.
    TestSymPoint target(7, s_point(SCReal(0), SCReal(0)));
    // The source is hidden and the target visible; the target must take the coordinates and stay
    // visible.
    target.CopyData(original);
    EXPECT_TRUE(target.IsVisible());
    EXPECT_NEAR(Val(target.SymBasicGeomObj::m_value[0]), 1, 0);
    // The target keeps its own visibility whatever the source's.
    target.SetVisibility(hidden);
    // The cast selects the base class assignment. The temporary is itself visible, by the copy
    // rule above, so this also shows that assigning a visible value does not reveal a hidden
    // target.
    static_cast<SymBasicGeomObj&>(target) = SymBasicGeomObj(original);
    EXPECT_FALSE(target.IsVisible());
    EXPECT_NEAR(Val(target.SymBasicGeomObj::m_value[1]), 2, 0);
}

// The fourth value (a point's parameter on a curve) goes with the others in
// copies and assignments, and a source without one clears the target's.
TEST(SymBasicGeomObj, CurveParameterTravelsWithTheValue) {
    SymBasicGeomObj on_curve(nullptr, SymBasicGeomObj::kTypePoint), plain(nullptr, SymBasicGeomObj::kTypePoint);
    SymBasicGeomObj const& read_only = plain;
    // Read through a const reference to an object whose fourth value was never set, which must
    // answer 0.
    EXPECT_TRUE(read_only.m_value[3].IsZero());
    on_curve.m_value[3] = Num(0.25);

    SymBasicGeomObj copy(on_curve);
    // Changing the copy must leave the source at 0.25, so the two may not share storage for the
    // fourth value.
    copy.m_value[3] = Num(0.5);
    EXPECT_NEAR(Val(on_curve.m_value[3]), 0.25, 0);
    copy.CopyData(on_curve);
    EXPECT_NEAR(Val(copy.m_value[3]), 0.25, 0);
    // The copy holds 0.25 at this point. Both the zero test and the cached value are checked
    // afterwards, because the two can differ, as the next test shows.
    copy.CopyData(plain);
    EXPECT_TRUE(copy.m_value[3].IsZero());
    EXPECT_NEAR(Val(copy.m_value[3]), 0, 0);
    plain.CopyData(on_curve);
    EXPECT_NEAR(Val(plain.m_value[3]), 0.25, 0);
}

// A fresh object's four values and its visibility start as the shared leaf 0: a
// cached value set on one of them moves none of the others.
TEST(SymBasicGeomObj, FreshValuesStartAtZeroAndMoveApart) {
    for (int kind : {SymBasicGeomObj::kTypePoint, SymBasicGeomObj::kTypeLine, SymBasicGeomObj::kTypeCircle}) {
        SymBasicGeomObj o(nullptr, kind);
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(o.m_value[i].IsZero()) << "kind " << kind << " value " << i;
        // Gives the four values 1.5, 2.5, 3.5 and 4.5. All are set before any is read, so if two
        // shared a cached value the later write would show up in the earlier one.
        for (int i = 0; i < 4; ++i) o.m_value[i].SetRealValueOnDrag(SCReal(i + 1.5));
        // The visibility takes a number used by none of the four values, so a link between it and
        // them would be noticed in either direction.
        o.CVSetQuantityRealValue(SCReal(7));
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(Val(o.m_value[i]), i + 1.5, 0) << "kind " << kind << " value " << i;
            // IsZero answers for the expression and not for the cached number, so it stays true
            // although the cached value is now i + 1.5.
            EXPECT_TRUE(o.m_value[i].IsZero()) << "the leaf itself stays 0";
        }
        EXPECT_NEAR(Val(o.Visibility()), 7, 0);
        // A writer replaces one value and leaves the rest.
        o.SetCenter(SymPoint(Num(3), Num(4)));
        EXPECT_NEAR(Val(o.m_value[0]), 3, 0);
        // SetCenter writes the first two values only; the third and fourth still show 2 + 1.5 and
        // 3 + 1.5 from the loop above.
        EXPECT_NEAR(Val(o.m_value[2]), 3.5, 0);
        EXPECT_NEAR(Val(o.m_value[3]), 4.5, 0);
    }
}

TEST(SymBasicGeomObj, SymEvaluateGivesThePointOnTheAxis) {
    SymBasicGeomObj o;
    // On a default object the parameter becomes x, so 2.5 gives (2.5, 0), and y must be zero as an
    // expression, not merely close to it.
    SymPoint p = o.SymEvaluate(Num(2.5));
    EXPECT_NEAR(Val(p.x()), 2.5, 0);
    EXPECT_TRUE(p.y().IsZero());
}

} // namespace

// Exact rotations, dilatations and reflections move each kind of value as the
// numeric kernel moves it; the inverse image gives the original back.
TEST(SymBasicGeomObj, ExactTransformsMoveValuesAsTheKernelDoes) {
    using namespace std::numbers;
    s_line mirror(SCReal(3), SCReal(-4), SCReal(2));
    // Gives the numeric reflection a unit normal, (0.6, -0.8) with constant 0.4. The symbolic one
    // is built from the unscaled (3, -4, 2), which is the same line.
    mirror.normalise();
    // Pairs a symbolic transform with the numeric one built from the same data, so that the kernel
    // supplies the expected images.
    struct Case {
        char const* name;
        SymTransform exact;
        transform numeric;
    } const cases[] = {
        {"rotation", rotate(Num(pi / 5), SymPoint(Num(1), Num(-2))),
         rotate(SCReal(pi / 5), s_point(SCReal(1), SCReal(-2)))},
        {"negative dilatation", dilate(Num(-2), SymPoint(Num(0.5), Num(3))),
         dilate(SCReal(-2), s_point(SCReal(0.5), SCReal(3)))},
        {"reflection", reflect(SymLine(Num(3), Num(-4), Num(2), false), nullptr), reflect(mirror)},
    };
    s_point const p(SCReal(2), SCReal(-1));
    s_line l(SCReal(1), SCReal(2), SCReal(-3));
    // Makes the numbers comparable with NormalisedRealLine later, where the line brought back is
    // checked against l component by component.
    l.normalise();
    s_circle const c(s_point(SCReal(-1), SCReal(4)), SCReal(1.5));
    s_vector const v(SCReal(2), SCReal(5));
    for (Case const& k : cases) {
        SCOPED_TRACE(k.name);
        SymBasicGeomObj point(nullptr, 7), line(nullptr, 8), circle(nullptr, 6), vector(nullptr, 15);
        point.SetPoint(SymPoint(Num(2), Num(-1)));
        line.SetLine(SymLine(Num(l.normal.x.AsDouble()), Num(l.normal.y.AsDouble()), Num(l.c.AsDouble()), false));
        SymCircle sc;
        sc.center = SymPoint(Num(-1), Num(4));
        sc.radius = Num(1.5);
        circle.SetCircle(sc);
        vector.SetVector(SymVector(Num(2), Num(5), false));
        // Replaces each object by its own image, so from here on the originals exist only as the
        // numeric p, l, c and v.
        for (SymBasicGeomObj* o : {&point, &line, &circle, &vector}) o->ApplySymTransform(k.exact);

        // For the dilatation by -2 about (0.5, 3), the point (2, -1) goes to (0.5 - 2*1.5, 3 -
        // 2*(-4)) = (-2.5, 11). The reflection sends it to (-0.88, 2.84).
        s_point const ip = k.numeric * p;
        EXPECT_NEAR(Val(point.m_value[0]), ip.x.AsDouble(), 1e-12);
        EXPECT_NEAR(Val(point.m_value[1]), ip.y.AsDouble(), 1e-12);
        s_line il = k.numeric * l;
        // An image need not have a unit normal, so both sides are normalised before their
        // coefficients are compared.
        il.normalise();
        s_line const sl = line.AsLine().NormalisedRealLine();
        // The same line: equal unit normals and constants up to a common sign.
        double const sign = (sl.normal.x * il.normal.x + sl.normal.y * il.normal.y).AsDouble() < 0 ? -1 : 1;
        // Two unit normals of the same line have a dot product of 1 or -1. Its sign is applied to
        // the constant as well, so a line that is shifted, and not merely negated, still fails.
        EXPECT_NEAR(sl.normal.x.AsDouble(), sign * il.normal.x.AsDouble(), 1e-12);
        EXPECT_NEAR(sl.normal.y.AsDouble(), sign * il.normal.y.AsDouble(), 1e-12);
        EXPECT_NEAR(sl.c.AsDouble(), sign * il.c.AsDouble(), 1e-12);
        s_circle const ic = k.numeric * c;
        EXPECT_NEAR(Val(circle.m_value[0]), ic.centre.x.AsDouble(), 1e-12);
        EXPECT_NEAR(Val(circle.m_value[1]), ic.centre.y.AsDouble(), 1e-12);
        // No sign is allowed for here: the dilatation by -2 must give 3 and not -3.
        EXPECT_NEAR(Val(circle.Radius()), ic.radius.AsDouble(), 1e-12);
        s_vector const iv = k.numeric * v;
        EXPECT_NEAR(Val(vector.m_value[0]), iv.x.AsDouble(), 1e-12);
        EXPECT_NEAR(Val(vector.m_value[1]), iv.y.AsDouble(), 1e-12);

        // Back through the inverse, into fresh targets; the images stay.
        SymBasicGeomObj back_point(nullptr, 7), back_line(nullptr, 8);
        // The 1 before the orientation selects the inverse, so the image is carried back to (2,
        // -1).
        point.UpdateTransformedObject(&back_point, k.exact, 1, 1);
        line.UpdateTransformedObject(&back_line, k.exact, 1, -1);
        EXPECT_NEAR(Val(back_point.m_value[0]), 2, 1e-12);
        EXPECT_NEAR(Val(back_point.m_value[1]), -1, 1e-12);
        // The source of the inverse mapping must still hold the image and not the point it was
        // mapped back to.
        EXPECT_NEAR(Val(point.m_value[0]), ip.x.AsDouble(), 1e-12);
        // Unlike the forward comparison, no common sign is factored out here, because the sign is
        // what the orientation argument is meant to change.
        s_line const bl = back_line.AsLine().NormalisedRealLine();
        // Orientation -1 negates the line.
        EXPECT_NEAR(bl.normal.x.AsDouble(), -l.normal.x.AsDouble(), 1e-12);
        EXPECT_NEAR(bl.normal.y.AsDouble(), -l.normal.y.AsDouble(), 1e-12);
        // The constant is negated with the normal; leaving it at l.c would describe the parallel
        // line on the other side of the origin.
        EXPECT_NEAR(bl.c.AsDouble(), -l.c.AsDouble(), 1e-12);
    }
}
