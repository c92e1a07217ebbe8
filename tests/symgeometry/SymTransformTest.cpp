/*
 * Checks plane maps whose entries are symbolic expressions: a forward and an inverse matrix of
 * nine entries stored row by row, with a determinant and a scale kept beside them. Entries cache
 * their numbers, so the helpers either read the cache (Value) or recompute it first (Fresh). The
 * first group of tests covers the class itself: inversion, products and the images of geometry.
 * The second covers the functions that build maps, with worked coordinates and against their
 * numeric counterparts. Some builders take a model or a constructor and may then name parts of
 * their expressions; with null they must give the same map without names.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymGeometryConstructor.h"
#include "symgeometry/SymTransform.h"

namespace {

SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }
// Reads the cached number as it stands. It may be out of date if a variable has changed since the
// expression was built.
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
// Goes through the integer constructor, so that exact questions such as IsZero and IsOne can be
// asked of the results.
SymScalar Int(int value) { return SymScalar(value); }
SymPoint IntPoint(int x, int y) { return SymPoint(Int(x), Int(y)); }
SymVector IntVector(int x, int y) { return SymVector(Int(x), Int(y), false); }

// A scalar whose cached value is recomputed from its variables.
double Fresh(SymScalar x) {
    // The parameter is taken by value because refreshing modifies the scalar, while the callers
    // pass entries of const transforms.
    x.RefreshRealValue();
    return Value(x);
}

// The forward and inverse entries' values, rows 0 and 1.
void ExpectRows(SymTransform const& t, std::vector<double> const& forward, std::vector<double> const& inverse) {
    // Both vectors need six numbers: row 0 as a, b, x offset, then row 1 as c, d, y offset.
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(Fresh(t.forward_matrix[i]), forward[i], 1e-12) << "forward entry " << i;
        EXPECT_NEAR(Fresh(t.inverse_matrix[i]), inverse[i], 1e-12) << "inverse entry " << i;
    }
    // The last row of a plane map is (0, 0, 1). It is compared exactly, as constants should not
    // pick up rounding.
    for (int i = 6; i < 9; ++i) {
        EXPECT_EQ(Value(t.forward_matrix[i]), i == 8 ? 1 : 0);
        EXPECT_EQ(Value(t.inverse_matrix[i]), i == 8 ? 1 : 0);
    }
}

void ExpectPoint(SymPoint const& p, double x, double y) {
    EXPECT_NEAR(Fresh(p.x()), x, 1e-12);
    EXPECT_NEAR(Fresh(p.y()), y, 1e-12);
}

// The numeric transform entry by entry, forward and inverse.
void ExpectSameAsNumeric(SymTransform const& symbolic, transform const& numeric, char const* what) {
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) {
            // The symbolic matrix is flat and the numeric one has two indices: row 1, column 2 is
            // entry 5.
            double f = Fresh(symbolic.forward_matrix[3 * i + j]);
            double g = Fresh(symbolic.inverse_matrix[3 * i + j]);
            EXPECT_NEAR(f, numeric.matrix[i][j].AsDouble(), 1e-9) << what << " forward " << i << j;
            EXPECT_NEAR(g, numeric.inverse_matrix[i][j].AsDouble(), 1e-9) << what << " inverse " << i << j;
        }
    }
}

// Counts the entries of both matrices that are themselves named variables, so up to 18. A name
// buried inside a larger expression is not counted.
int IntermediateCount(SymTransform const& t) {
    int count = 0;
    for (int i = 0; i < 9; ++i) {
        count += t.forward_matrix[i].type() == rv_intermediate_variable;
        count += t.inverse_matrix[i].type() == rv_intermediate_variable;
    }
    return count;
}

// The member order matters: the model is given the name space's address, so names must be
// constructed before it and destroyed after it.
struct Model {
    Model() : names(new NameSpaceArray(2)), model(names.get(), nullptr) {}
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
};

// ---- the class ----

TEST(SymTransform, IdentityAndItsInverse) {
    SymTransform identity;
    EXPECT_TRUE(identity.determinant().IsOne());
    EXPECT_TRUE(identity.scale().IsOne());
    SymTransform inverse = identity.inverse();
    ExpectRows(inverse, {1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0});
    EXPECT_EQ(Fresh(inverse.det), 1);
    EXPECT_EQ(Fresh(inverse.scale_factor), 1);
    // invert exchanges the matrices and takes reciprocals.
    SymTransform d = dilate(Int(4));
    // The quarter scale moves to the forward side, the scale becomes 1 / 4 and the determinant 1 /
    // 16, all without solving for a new inverse.
    d.invert();
    ExpectRows(d, {0.25, 0, 0, 0, 0.25, 0}, {4, 0, 0, 0, 4, 0});
    EXPECT_DOUBLE_EQ(Fresh(d.scale_factor), 0.25);
    EXPECT_DOUBLE_EQ(Fresh(d.det), 1.0 / 16);
}

TEST(SymTransform, DeterminantAndScaleFromRows) {
    // a, b and c, d are the forward rows. The scale is the square root of the determinant's
    // absolute value, so -6 gives the same scale as 6 and mirroring is visible in det alone.
    struct Case {
        int a, b, c, d;
        double det;
        double scale;
        bool scale_exact_zero;
    };
    for (Case const& k : std::vector<Case>{
             {2, 0, 0, 3, 6, std::sqrt(6.0), false},
             {1, 2, 2, 4, 0, 0, true},
             {0, 1, -1, 0, 1, 1, false},
             {-2, 0, 0, 3, -6, std::sqrt(6.0), false},
         }) {
        // The inverse rows are the identity whatever the forward rows are. The determinant must
        // therefore come from the forward rows, and the constructor takes the inverse as given.
        SymTransform t(IntVector(k.a, k.b), IntVector(k.c, k.d), IntVector(0, 0), IntVector(1, 0), IntVector(0, 1),
                       IntVector(0, 0));
        EXPECT_EQ(Fresh(t.det), k.det);
        EXPECT_NEAR(Fresh(t.scale_factor), k.scale, 1e-14);
        // For the dependent rows (1, 2) and (2, 4) the scale has to be an exact zero that code can
        // test for, not just a small number.
        EXPECT_EQ(t.scale_factor.IsZero(), k.scale_exact_zero) << k.a << k.b << k.c << k.d;
    }
    // det is a.d - c.b of the forward rows; the stored values are not re-read.
    SymTransform given(IntVector(2, 0), IntVector(0, 3), IntVector(0, 0), IntVector(1, 0), IntVector(0, 1),
                       IntVector(0, 0), Int(7), Int(5));
    // The rows alone would give 6 and sqrt(6). The values passed in win, so a caller who supplies
    // them is responsible for their being right.
    EXPECT_EQ(Fresh(given.determinant()), 7);
    EXPECT_EQ(Fresh(given.scale()), 5);
}

TEST(SymTransform, ArraysKeepTheirThirdRowAndCompositionUsesIt) {
    SymScalar forward[9] = {Int(1), Int(0), Int(0), Int(0), Int(1), Int(0), Int(1), Int(2), Int(3)};
    SymScalar inverse[9] = {Int(1), Int(0), Int(0), Int(0), Int(1), Int(0), Int(0), Int(0), Int(1)};
    // The third row (1, 2, 3) is not that of a plane map. It has to survive storage and take part
    // in products instead of being replaced by (0, 0, 1).
    SymTransform projective(forward, inverse, Int(1), Int(1));
    SymScalar out[9];
    projective.getarray(out);
    EXPECT_EQ(Value(out[6]), 1);
    EXPECT_EQ(Value(out[8]), 3);
    SymTransform shifted = projective * translate(IntVector(5, 7));
    // Row 2 of the product: (1, 2, 3) times the translation matrix.
    shifted.getarray(out);
    EXPECT_EQ(Fresh(out[6]), 1);
    EXPECT_EQ(Fresh(out[7]), 2);
    EXPECT_EQ(Fresh(out[8]), 5 + 14 + 3);
    shifted.getinversearray(out);
    // The inverse of a product multiplies the inverses in reverse order. One of them is the
    // identity here, so the translation by -5 shows up unchanged.
    EXPECT_EQ(Fresh(out[2]), -5);
}

TEST(SymTransform, CompositionAppliesTheRightOperandFirst) {
    SymScalar theta = Var("theta", M_PI / 2);
    // The rotation takes (1, 0) to (0, 1) and the translation then gives (10, 1). In the other
    // order the point would end at (0, 11).
    SymTransform both = translate(IntVector(10, 0)) * rotate(theta);
    SymPoint image = both * IntPoint(1, 0);
    ExpectPoint(image, 10, 1);
    // The inverse of the product is stored: it undoes the map.
    SymTransform back = both.inverse();
    ExpectPoint(back * image, 1, 0);
    // det and scale multiply.
    SymTransform scaled = dilate(Int(3)) * dilate(Int(2));
    // Each dilatation contributes its factor squared to the determinant, 9 * 4 = 36, and its plain
    // factor to the scale, 3 * 2 = 6.
    EXPECT_EQ(Fresh(scaled.det), 36);
    EXPECT_EQ(Fresh(scaled.scale_factor), 6);
    SymTransform there_and_back = translate(IntVector(2, 3)) * translate(-IntVector(2, 3));
    ExpectRows(there_and_back, {1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0});
}

TEST(SymTransform, ImagesOfVectorsPointsLinesCircles) {
    SymTransform move = translate(IntVector(4, 5));
    // A vector is a difference of points, so the translation part must not touch it, while the
    // point with the same coordinates moves.
    SymVector v = move * IntVector(1, 2);
    EXPECT_EQ(Fresh(v.x()), 1);
    EXPECT_EQ(Fresh(v.y()), 2);
    ExpectPoint(move * IntPoint(1, 2), 5, 7);

    // A unit normal keeps its flag under a rotation, loses it under a
    // dilatation, whose scale is not 1.
    SymLine unit(SymScalar(0), SymScalar(1), SymScalar(-1), true);
    SymLine turned = rotate(Var("phi", 0.3)) * unit;
    // Representation type 1 is the flagged unit vector and type 0 the plain cartesian one. Keeping
    // the flag after a dilatation would claim length 1 for a normal that is now 1/2 long.
    EXPECT_EQ(turned.normal.representation()->type(), 1);
    SymLine grown = dilate(Int(2)) * unit;
    EXPECT_EQ(grown.normal.representation()->type(), 0);
    EXPECT_DOUBLE_EQ(Fresh(grown.normal.y()), 0.5);
    // y = 1 doubled is y = 2: normal (0, 1/2), constant -1.
    EXPECT_DOUBLE_EQ(Fresh(grown.constant), -1);
    // A polar vector's image is plain cartesian.
    SymVector polar(new SymPolarVector(Int(1), Var("alpha", 0.5)));
    EXPECT_EQ((rotate(Var("phi", 0.3)) * polar).representation()->type(), 0);

    SymScalar r = Var("r", 1.5);
    SymCircle circle(SymVector3D(Int(1), Int(2), r));
    SymCircle image = dilate(-Int(2)) * circle;
    // The scale can be negative, so the radius is built with an absolute value: |-2| * 1.5 = 3.
    EXPECT_EQ(image.radius.type(), rv_fabs);
    EXPECT_DOUBLE_EQ(Fresh(image.radius), 3);
    ExpectPoint(image.center, -2, -4);
    // F is the centre's squared length minus the squared radius. It has to follow the new centre
    // and radius: 4 + 16 - 9 = 11.
    EXPECT_DOUBLE_EQ(Fresh(image.F), 4 + 16 - 9);
    // A point reflection through the origin keeps the radius.
    SymTransform half_turn = dilate(-Int(1));
    EXPECT_EQ(Fresh(half_turn.det), 1);
    // dilate stores its factor with the sign, unlike the constructor from rows, whose scale is a
    // square root and cannot be negative.
    EXPECT_EQ(Fresh(half_turn.scale_factor), -1);
    EXPECT_DOUBLE_EQ(Fresh((half_turn * circle).radius), 1.5);
}

TEST(SymTransform, ConstructorPointerAndStaleValues) {
    SymTransform holder;
    // Serves only as a recognisable address for the comparisons below. It does not point at a real
    // constructor and must not be called through.
    SymGeometryConstructor* marker = reinterpret_cast<SymGeometryConstructor*>(&holder);
    holder.constructor = marker;
    holder = rotate(Int(0), Int(1));
    // Assignment replaces the map but leaves the target's own constructor pointer alone. A copy,
    // or an image under the map, starts with null instead.
    EXPECT_EQ(holder.constructor, marker);
    SymTransform copy(holder);
    EXPECT_EQ(copy.constructor, nullptr);
    EXPECT_EQ((holder * IntPoint(1, 1)).constructor, nullptr);
    EXPECT_EQ((holder * SymLine()).constructor, nullptr);

    SymScalar k = Var("k", 2);
    SymTransform d = dilate(k);
    // The entries were computed while k was 2. Changing the variable does not update expressions
    // built from it, so RealTransform still reports 2 until they are refreshed.
    k.SetRealValue(SCReal(5));
    // The entries' cached values are read as they are.
    EXPECT_EQ(d.RealTransform().matrix[0][0].AsDouble(), 2);
}

// ---- builders ----

TEST(SymTransformBuilders, ElementaryRowsDetAndScale) {
    SymScalar theta = Var("theta", 0.7);
    SymPoint centre(Var("px", 2), Var("py", -1));
    SymTransform turn = rotate(theta, centre);
    ExpectPoint(turn * centre, 2, -1);
    double c = std::cos(0.7), s = std::sin(0.7);
    // A turn about a centre p has the offset p - R p. With p = (2, -1) this is (2 g - s, -g - 2
    // s), and the inverse has the same form with s negated.
    double g = 1 - c;
    ExpectRows(turn, {c, -s, 2 * g - s, s, c, -g - 2 * s}, {c, s, 2 * g + s, -s, c, -g + 2 * s});
    // Has to be the constant 1 itself. An expression cos^2 + sin^2 would have the right value but
    // would not pass this exact test.
    EXPECT_TRUE(turn.det.IsOne());
    EXPECT_TRUE(turn.scale_factor.IsOne());

    SymTransform scale = scalexy(Int(2), Int(3));
    EXPECT_NEAR(Fresh(scale.scale_factor), std::sqrt(6.0), 1e-15);
    // Flattening onto the x axis has determinant 0, and the scale must again be an exact zero.
    SymTransform flat = scalexy(Int(1), Int(0));
    EXPECT_TRUE(flat.scale_factor.IsZero());

    // Maps the second direction onto the first: (0, 1) goes to (1, 0). The line version, align,
    // works the other way round and takes its first line to its second.
    SymTransform align = aligndirections(IntVector(1, 0), IntVector(0, 1));
    ExpectRows(align, {0, 1, 0, -1, 0, 0}, {0, -1, 0, 1, 0, 0});
    SymVector turned = align * IntVector(0, 1);
    EXPECT_EQ(Fresh(turned.x()), 1);
    EXPECT_EQ(Fresh(turned.y()), 0);

    // Distances from the centre (1, 1) are tripled, so (2, 1), one unit to the right of it, lands
    // three units to the right at (4, 1).
    SymTransform about = dilate(Int(3), IntPoint(1, 1));
    ExpectPoint(about * IntPoint(1, 1), 1, 1);
    ExpectPoint(about * IntPoint(2, 1), 4, 1);
    EXPECT_EQ(Fresh(about.det), 9);
    EXPECT_EQ(Fresh(about.scale_factor), 3);
}

TEST(SymTransformBuilders, ReflectionNamesTheSquaredLengthOnlyWithAModel) {
    Model m;
    SymTransform axis = reflect(SymLine(SymScalar(0), SymScalar(1), SymScalar(0), true), &m.model);
    ExpectRows(axis, {1, 0, 0, 0, -1, 0}, {1, 0, 0, 0, -1, 0});
    EXPECT_EQ(Fresh(axis.det), -1);
    // With a normal flagged as unit there is no squared length to divide by, so nothing is named
    // even though a model is present.
    EXPECT_EQ(IntermediateCount(axis), 0);
    // A normal not flagged as unit and of length not exactly 1: one name for
    // n.n shared by the entries, none without a model.
    SymLine slanted(Var("a", 3), Var("b", 4), Var("c", -5), false);
    SymTransform named = reflect(slanted, &m.model);
    SymTransform plain = reflect(slanted, nullptr);
    OrderedSymScalarSet names_before;
    int named_count = 0;
    for (int i = 0; i < 9; ++i) {
        SymScalarList ivs;
        named.forward_matrix[i].IntermediateVarListNoDups(&ivs);
        // Takes the largest number of distinct names found in one entry. Constant entries such as
        // the last row use none, so a maximum of 1 means that some entry uses the name and that
        // none needs a second.
        named_count = std::max(named_count, static_cast<int>(ivs.Count()));
        SymScalarList none;
        plain.forward_matrix[i].IntermediateVarListNoDups(&none);
        EXPECT_EQ(none.Count(), 0);
    }
    EXPECT_EQ(named_count, 1);
    // The point (1, 1) lies 3 + 4 - 5 = 2 over the line of normal length 5.
    for (SymTransform const* t : {&named, &plain}) {
        // The image is p - 2 d n / (n.n), with d = 2, n = (3, 4) and n.n = 25, which gives (0.52,
        // 0.36).
        SymPoint image = *t * IntPoint(1, 1);
        ExpectPoint(image, 1 - 2 * 2 * 3 / 25.0, 1 - 2 * 2 * 4 / 25.0);
        EXPECT_EQ(Fresh(t->det), -1);
    }
}

TEST(SymTransformBuilders, StatusRules) {
    // Neither of the two results, 0 and 1, so a builder that leaves status alone can be told from
    // one that writes it.
    int status = 7;
    SymTransform singular = createSymTransform(IntVector(1, 2), IntVector(2, 4), IntVector(0, 0), status);
    EXPECT_EQ(status, 1);
    // A singular matrix still gets an inverse side: the rows (4, -2) and (-2, 1), which are its
    // adjugate left undivided as the determinant is 0. Callers must look at status before using
    // them.
    ExpectRows(singular, {1, 2, 0, 2, 4, 0}, {4, -2, 0, -2, 1, 0});
    EXPECT_TRUE(singular.scale_factor.IsZero());
    SymTransform regular = createSymTransform(IntVector(2, 1), IntVector(1, 1), IntVector(3, 4), status);
    EXPECT_EQ(status, 0);
    ExpectPoint(regular.inverse() * (regular * IntPoint(5, -2)), 5, -2);

    // The first two points coincide, so they fix neither a turn nor a scale. The builder reports 1
    // and returns the identity.
    SymTransform same = similarity(IntPoint(1, 1), IntPoint(1, 1), IntPoint(0, 0), IntPoint(1, 0), status);
    EXPECT_EQ(status, 1);
    ExpectRows(same, {1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0});
    // Takes the first two points to the last two. A segment of length 1 along x becomes one of
    // length 2 along y, hence scale 2 and a quarter turn.
    SymTransform twice = similarity(IntPoint(0, 0), IntPoint(1, 0), IntPoint(1, 1), IntPoint(1, 3), status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(Fresh(twice.scale_factor), 2);
    ExpectPoint(twice * IntPoint(0, 0), 1, 1);
    ExpectPoint(twice * IntPoint(1, 0), 1, 3);

    status = 7;
    SymTransform axes = affine(IntPoint(1, 1), IntPoint(2, 3), IntPoint(0, 0), IntPoint(4, 4), status);
    // Unlike createSymTransform and similarity, affine does not write status on success, so the
    // caller has to set it to 0 beforehand.
    EXPECT_EQ(status, 7);
    // The axes are scaled separately: x from a span of 1 to 4 and y from a span of 2 to 4.
    ExpectPoint(axes * IntPoint(1, 1), 0, 0);
    ExpectPoint(axes * IntPoint(2, 3), 4, 4);
    // Both source points have x = 1, so the x scale would divide by zero. The result is status 1
    // and the identity.
    SymTransform vertical = affine(IntPoint(1, 1), IntPoint(1, 3), IntPoint(0, 0), IntPoint(4, 4), status);
    EXPECT_EQ(status, 1);
    ExpectRows(vertical, {1, 0, 0, 0, 1, 0}, {1, 0, 0, 0, 1, 0});
}

TEST(SymTransformBuilders, AlignWithYAxis) {
    Model m;
    SymLine x5(SymScalar(1), SymScalar(0), SymScalar(-5), false);
    // Runs the same line with and without a model; the values must not depend on it. The cast
    // gives the two list elements one type.
    for (SymGeomModel* model : {&m.model, static_cast<SymGeomModel*>(nullptr)}) {
        SymTransform t = align_with_y_axis(x5, model);
        ExpectRows(t, {1, 0, -5, 0, 1, 0}, {1, 0, 5, 0, 1, 0});
        SymLine image = t * x5;
        EXPECT_NEAR(Fresh(image.constant), 0, 1e-15);
        EXPECT_NEAR(Fresh(image.normal.x()), 1, 1e-15);
    }
    // A slanted line lands on x = 0 with its normal along +x.
    SymLine slanted(Var("a", -3), Var("b", 4), Var("c", 7), false);
    SymTransform t = align_with_y_axis(slanted, &m.model);
    SymLine image = t * slanted;
    EXPECT_NEAR(Fresh(image.normal.y()), 0, 1e-12);
    // The normal's sign matters: a half turn would also place the line on x = 0, but with the
    // normal along -x.
    EXPECT_GT(Fresh(image.normal.x()), 0);
    EXPECT_NEAR(Fresh(image.constant), 0, 1e-12);
    EXPECT_GT(IntermediateCount(t), 0);
    EXPECT_EQ(IntermediateCount(align_with_y_axis(slanted, nullptr)), 0);
}

TEST(SymTransformBuilders, AgreeWithTheNumericKernel) {
    std::mt19937 random(43);
    std::uniform_real_distribution<double> draw(-4, 4);
    // Draws a new value at every call, so two variables with the same name in different rounds are
    // independent.
    auto var = [&](char const* name) { return Var(name, draw(random)); };
    auto point = [&](char const* x, char const* y) { return SymPoint(var(x), var(y)); };
    for (int round = 0; round < 20; ++round) {
        SymPoint p1 = point("p1x", "p1y"), p2 = point("p2x", "p2y"), p3 = point("p3x", "p3y"), p4 = point("p4x", "p4y");
        s_point q1 = p1.RealPoint(), q2 = p2.RealPoint(), q3 = p3.RealPoint(), q4 = p4.RealPoint();
        SymScalar theta = var("theta");
        SymScalar k = var("k");
        int status = 0, failed = 0;
        ExpectSameAsNumeric(createSymTransform(p1, p2, p3, status), createtransform(q1, q2, q3, failed),
                            "createtransform");
        EXPECT_EQ(status, failed);
        ExpectSameAsNumeric(similarity(p1, p2, p3, p4, status), similarity(q1, q2, q3, q4, failed), "similarity");
        // affine writes its status only on failure, so both are reset here to keep a result from
        // an earlier call from lingering.
        status = failed = 0;
        ExpectSameAsNumeric(affine(p1, p2, p3, p4, status), affine(q1, q2, q3, q4, failed), "affine");
        ExpectSameAsNumeric(alignpointpairs(p1, p2, p3, p4, nullptr), alignpointpairs(q1, q2, q3, q4),
                            "alignpointpairs");
        ExpectSameAsNumeric(rotate(theta, p1), rotate(theta.RealValue(), q1), "rotation");
        ExpectSameAsNumeric(dilate(k, p2), dilate(k.RealValue(), q2), "dilatation");
        ExpectSameAsNumeric(translate(p3), translate(q3), "translation");
        SymLine line(var("a"), var("b"), var("c"), false);
        // The symbolic reflection takes the line's raw coefficients and divides by the squared
        // normal itself, while the numeric one is handed a normalised line.
        ExpectSameAsNumeric(reflect(line, nullptr), reflect(line.NormalisedRealLine()), "reflection");

        // Images under a composed map.
        SymTransform t = translate(p4) * (rotate(theta, p1) * dilate(k, p2));
        // The numeric map is taken from the composed symbolic one, so what follows tests the
        // images of geometry and not the composition.
        transform n = t.RealTransform();
        s_point pi = n * q3;
        SymPoint sp = t * p3;
        EXPECT_NEAR(Fresh(sp.x()), pi.x.AsDouble(), 1e-9);
        EXPECT_NEAR(Fresh(sp.y()), pi.y.AsDouble(), 1e-9);
        s_line li = n * line.NormalisedRealLine();
        // The image's symbolic normal is in general not of length 1, so it is normalised before
        // the coefficients can be compared with the numeric line.
        s_line sl = (t * line).NormalisedRealLine();
        EXPECT_NEAR(sl.normal.x.AsDouble(), li.normal.x.AsDouble(), 1e-9);
        EXPECT_NEAR(sl.normal.y.AsDouble(), li.normal.y.AsDouble(), 1e-9);
        EXPECT_NEAR(sl.c.AsDouble(), li.c.AsDouble(), 1e-9);
        // The radius is fixed at 1.5 instead of drawn, as the range of the draw includes negative
        // numbers.
        SymCircle circle(SymVector3D(var("cx"), var("cy"), SymScalar(SCReal(1.5))));
        s_circle ci = n * circle.RealCircle();
        SymCircle sc = t * circle;
        EXPECT_NEAR(Fresh(sc.radius), ci.radius.AsDouble(), 1e-9);
        EXPECT_NEAR(Fresh(sc.center.x()), ci.centre.x.AsDouble(), 1e-9);
    }
}

TEST(SymTransformBuilders, ModelNamesTransformEntries) {
    Model m;
    SymTransform t = rotate(Var("theta", 0.4), IntPoint(1, 2));
    // The call below renames entries in place, so it works on a copy and t keeps the original
    // expressions for comparison.
    SymTransform named(t);
    m.model.CreateIntermediateTransform(named);
    int count = 0;
    for (int i = 0; i < 9; ++i) {
        // Exact zeros and ones stay as they are, since naming them would hide from later steps
        // that they are constants.
        bool plain = t.forward_matrix[i].IsZero() || t.forward_matrix[i].IsOne();
        EXPECT_EQ(named.forward_matrix[i].type() == rv_intermediate_variable, !plain) << i;
        count += !plain;
        EXPECT_NEAR(Value(named.inverse_matrix[i]), Value(t.inverse_matrix[i]), 1e-15);
    }
    // The four rotation entries and the two offsets are named. The last row 0, 0, 1 is not.
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(named.det.IsOne());
}

TEST(SymTransformBuilders, AlignmentsThroughCrossings) {
    Model m;
    SymGeometryConstructor named(&m.model);
    std::mt19937 random(4343);
    std::uniform_real_distribution<double> draw(-3, 3);
    // Unit normals, so that the rotation parts are exact.
    auto line = [&](char const* a, char const* b, char const* c) {
        double phi = draw(random);
        return SymLine(Var(a, std::cos(phi)), Var(b, std::sin(phi)), Var(c, draw(random)), true);
    };
    for (int round = 0; round < 10; ++round) {
        SymLine l1 = line("a1", "b1", "c1"), l2 = line("a2", "b2", "c2"), l3 = line("a3", "b3", "c3"),
                l4 = line("a4", "b4", "c4");
        s_line n1 = l1.NormalisedRealLine(), n2 = l2.NormalisedRealLine(), n3 = l3.NormalisedRealLine(),
               n4 = l4.NormalisedRealLine();
        ExpectSameAsNumeric(align(l1, l2, &named), align(n1, n2), "align");
        ExpectSameAsNumeric(align(l1, l2, nullptr), align(n1, n2), "align without constructor");
        // Without a constructor there is nothing to create names with, so the entries must remain
        // plain expressions, though their values are the same.
        EXPECT_EQ(IntermediateCount(align(l1, l2, nullptr)), 0);
        ExpectSameAsNumeric(alignlinepairs(l1, l2, l3, l4, &named), alignlinepairs(n1, n2, n3, n4), "alignlinepairs");
        ExpectSameAsNumeric(alignlinepairs(l1, l2, l3, l4, nullptr), alignlinepairs(n1, n2, n3, n4),
                            "alignlinepairs without constructor");
        SymPoint p = SymPoint(Var("px", draw(random)), Var("py", draw(random)));
        SymPoint q = SymPoint(Var("qx", draw(random)), Var("qy", draw(random)));
        ExpectSameAsNumeric(alignpointandline(p, l1, q, l2, nullptr),
                            alignpointandline(p.RealPoint(), n1, q.RealPoint(), n2), "alignpointandline");
    }
    // L1 and L2 parallel and distinct: align(L1, L3), though L3 and L4 cross.
    SymLine horizontal(SymScalar(0), SymScalar(1), SymScalar(-1), true);
    SymLine parallel(SymScalar(0), SymScalar(1), SymScalar(-3), true);
    SymLine slanted(Var("a", 0.6), Var("b", 0.8), Var("c", 2), true);
    SymLine vertical(SymScalar(1), SymScalar(0), SymScalar(0), true);
    // The first pair is y = 1 and y = 3, which have no crossing to start from. The result must
    // equal aligning the first line with the third alone; the fourth line is ignored.
    SymTransform fallback = alignlinepairs(horizontal, parallel, slanted, vertical, &named);
    SymTransform direct = align(horizontal, slanted, &named);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(Fresh(fallback.forward_matrix[i]), Fresh(direct.forward_matrix[i]), 1e-12) << i;
        EXPECT_NEAR(Fresh(fallback.inverse_matrix[i]), Fresh(direct.inverse_matrix[i]), 1e-12) << i;
    }
    // The crossing stays fixed and the first line lands on the second.
    SymTransform turn = align(horizontal, slanted, nullptr);
    SymLine image = turn * horizontal;
    // The image has to match the slanted line in all three coefficients, not just up to a factor,
    // so the direction of the normal is carried over as well.
    EXPECT_NEAR(Fresh(image.normal.x()), 0.6, 1e-12);
    EXPECT_NEAR(Fresh(image.normal.y()), 0.8, 1e-12);
    EXPECT_NEAR(Fresh(image.constant), 2, 1e-12);
}

} // namespace
