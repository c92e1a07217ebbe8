/*
 * Checks symbolic plane vectors whose components are expression nodes that also carry a cached
 * number. Vectors are built from named variables with starting values, and results are judged in
 * two ways: by form, through canonical comparison, printed text or node identity, and by number,
 * through the cached double. Much of the checking concerns which representation a result has: type
 * 0 is plain cartesian, 1 is cartesian flagged as unit length, 2 is polar. The tests go from the
 * representations through arithmetic to the expression services, where a point must stay a point
 * and a vector a vector. Nodes can be shared between vectors, so writing a number into one vector
 * may be seen through another handle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "algebra/simplify.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// Each call creates a new node, so two variables with the same name and value are still different
// instances.
SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// Lossy on purpose of comparison with ASCII literals: each character from 0x80 up becomes '?', so
// texts that differ only in such characters look equal.
std::string Utf8(CEString const& text) {
    std::string out;
    for (wchar_t c : text) out += static_cast<char>(c < 0x80 ? c : '?');
    return out;
}

std::string Text(SymScalar const& x) { return Utf8(x.AsString(15)); }
std::string Text(SymVector const& v) { return Utf8(v.AsString(15)); }
double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
// Compares the structure of the expressions in canonical order, not their cached numbers; use
// Value for a numeric check.
bool Same(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }
// Gives the representation type (0, 1 or 2), which is separate from ExpressionType, where 2 means
// vector and 5 means point.
int Kind(SymVector const& v) { return v.representation()->type(); }

SymVector Polar(SymScalar const& r, SymScalar const& theta) { return SymVector(new SymPolarVector(r, theta)); }

TEST(SymVectorRepresentations, LengthsAnglesAndNormalisationPerClass) {
    // The flag claims unit length for (3,4), whose real length is 5. Getting one back, and
    // components that normalise leaves alone, shows that the flag decides and the components are
    // not measured.
    SymVector unit(SymScalar(3), SymScalar(4), true);
    EXPECT_TRUE(unit.representation()->length().IsOne());
    EXPECT_TRUE(unit.representation()->length_squared().IsOne());
    unit.representation()->normalise();
    EXPECT_EQ(Text(unit), "(3,4)");

    SymVector cartesian(SymScalar(3), SymScalar(4), false);
    EXPECT_DOUBLE_EQ(Value(cartesian.representation()->length()), 5.0);
    EXPECT_TRUE(
        Same(cartesian.representation()->length_squared(), SymScalar(3) * SymScalar(3) + SymScalar(4) * SymScalar(4)));
    EXPECT_DOUBLE_EQ(Value(cartesian.representation()->angle()), std::atan2(4.0, 3.0));

    SymScalar r = Var("r", 2.0);
    SymScalar theta = Var("theta", M_PI / 3);
    SymVector polar = Polar(r, theta);
    EXPECT_NEAR(Value(polar.x()), 1.0, 1e-15);
    EXPECT_NEAR(Value(polar.y()), std::sqrt(3.0), 1e-15);
    // Comparing GetRValue checks that the very same node comes back, which is stricter than an
    // equal expression.
    EXPECT_EQ(polar.representation()->length().GetRValue(), r.GetRValue());
    EXPECT_TRUE(Same(polar.representation()->length_squared(), pow(r, SymScalar(2))));
    EXPECT_EQ(polar.representation()->angle().GetRValue(), theta.GetRValue());
    // Normalising a polar vector only sets its length to one; the angle node is kept.
    polar.representation()->normalise();
    EXPECT_TRUE(polar.representation()->length().IsOne());
    EXPECT_EQ(polar.representation()->angle().GetRValue(), theta.GetRValue());

    SymScalar parts[2];
    // The starting -1 is no valid form, so the check below proves that the call wrote it. Form 1
    // fills parts with x and y, form 2 with length and angle.
    int form = -1;
    SymVector(Var("a", 0.6), Var("b", 0.8), true).representation()->GetBasicGeomObj(parts, form);
    EXPECT_EQ(form, 1);
    EXPECT_EQ(Text(parts[0]), "a");
    Polar(r, theta).representation()->GetBasicGeomObj(parts, form);
    EXPECT_EQ(form, 2);
    EXPECT_EQ(parts[0].GetRValue(), r.GetRValue());
    EXPECT_EQ(parts[1].GetRValue(), theta.GetRValue());
}

TEST(SymVectorRepresentations, QuarterTurnsNegationAndRotation) {
    SymScalar theta = Var("theta", 1.0);
    SymVector polar = Polar(SymScalar(1), theta);
    // A polar quarter turn adds pi/2 to the angle and stays polar, with no cartesian detour.
    SymVector turned = polar.representation()->perpendicular();
    ASSERT_EQ(Kind(turned), 2);
    EXPECT_TRUE(Same(turned.representation()->angle(), theta + SymPi() / SymScalar(2)));
    // Four quarter turns add up; the angle is never reduced.
    SymVector spun = polar;
    for (int i = 0; i < 4; ++i) spun = spun.representation()->perpendicular();
    EXPECT_NEAR(Value(spun.representation()->angle()), 1.0 + 2 * M_PI, 1e-12);

    // Negation adds pi up to the double nearest pi and subtracts it above.
    struct Case {
        double angle;
        double expected;
    };
    // The last case sits exactly on the boundary and still adds, giving 2 pi; 4.0 lies above it
    // and gives about 0.858.
    for (Case c : {Case{1.0, 1.0 + M_PI}, Case{4.0, 4.0 - M_PI}, Case{3.141592653589793, 2 * 3.141592653589793}}) {
        SymVector v = Polar(Var("r", 1.0), Var("phi", c.angle));
        SymVector n = -v;
        ASSERT_EQ(Kind(n), 2) << c.angle;
        EXPECT_NEAR(Value(n.representation()->angle()), c.expected, 1e-12) << c.angle;
    }

    SymVector unit(Var("c", 0.6), Var("s", 0.8), true);
    // Negation and the quarter turn drop the unit flag, although neither changes the length.
    EXPECT_EQ(Kind(-unit), 0);
    EXPECT_EQ(Kind(unit.representation()->perpendicular()), 0);
    // Rotation works in place and keeps the unit flag. With cos = 0 and sin = 1, (0.6, 0.8)
    // becomes (-0.8, 0.6).
    unit.representation()->rotate(Var("t", M_PI / 2));
    EXPECT_EQ(Kind(unit), 1);
    EXPECT_NEAR(Value(unit.x()), -0.8, 1e-12);
    EXPECT_NEAR(Value(unit.y()), 0.6, 1e-12);
}

TEST(SymVectorRepresentations, NumericValuesPushedIntoTheComponents) {
    SymScalar r = Var("r", 5.0);
    SymScalar theta = Var("theta", 0.3);
    SymVector polar = Polar(r, theta);
    // The cartesian numbers are converted to length and angle: (0, -1) gives length 1 and angle 3
    // pi/2, not the -pi/2 that atan2 returns.
    polar.setrealxy(SCReal(0.0), SCReal(-1.0));
    EXPECT_DOUBLE_EQ(Value(polar.representation()->length()), 1.0);
    EXPECT_DOUBLE_EQ(r->AsSCReal().AsDouble(), 1.0); // the shared variable node takes it too
    EXPECT_NEAR(Value(polar.representation()->angle()), 1.5 * M_PI, 1e-15);
    // Only the length is checked, since a zero vector has no definite direction.
    polar.setrealxy(SCReal(0.0), SCReal(0.0));
    EXPECT_EQ(Value(polar.representation()->length()), 0.0);

    SymScalar x = Var("x", 1.0);
    SymVector cartesian(x, Var("y", 1.0), false);
    cartesian.setrealxy(SCReal(-2.5), SCReal(7.0));
    EXPECT_EQ(Value(cartesian.x()), -2.5);
    // The number was written into the shared node, so the separate handle x sees -2.5 as well.
    EXPECT_EQ(x->AsSCReal().AsDouble(), -2.5);
    EXPECT_EQ(Value(cartesian.y()), 7.0);
}

TEST(SymVectorOperations, ComponentsAndTheRepresentationOfResults) {
    SymVector v(Var("a", 1.0), Var("b", 2.0), false);
    EXPECT_EQ(Text(v.component(0)), "a");
    EXPECT_EQ(Text(v.component(1)), "b");
    // An index other than 0 or 1 yields a zero scalar instead of an error.
    EXPECT_TRUE(v.component(2).IsZero());
    EXPECT_TRUE(v.component(-1).IsZero());

    SymScalar k = Var("k", 3.0);
    SymVector left = k * v;
    SymVector right = v * k;
    EXPECT_TRUE(Same(left.x(), k * v.x()));
    EXPECT_TRUE(Same(right.x(), k * v.x()));
    EXPECT_TRUE(Same(right.y(), k * v.y()));
    SymVector scaled = v;
    scaled *= k;
    EXPECT_TRUE(Same(scaled.x(), v.x() * k));

    SymVector unit(Var("c", 0.6), Var("s", 0.8), true);
    SymVector polar = Polar(Var("r", 2.0), Var("t", 0.5));
    // Each compound operation starts from its own copy of polar. Were the copies to share a
    // representation, the changes would pile up and the values checked below would be wrong.
    SymVector grown = polar;
    grown += unit;
    SymVector shrunk = polar;
    shrunk -= unit;
    SymVector moved = polar;
    moved.Offset(unit);
    SymVector reset = polar;
    reset.setxy(SymScalar(1), SymScalar(2));
    SymVector multiplied = polar;
    multiplied *= k;
    struct Case {
        char const* name;
        SymVector result;
    };
    // Every operand here is unit or polar, yet each result must be plain cartesian: a sum or
    // multiple of unit vectors need not have length one, and the polar targets are rewritten as x
    // and y.
    Case cases[] = {{"sum", unit + unit},
                    {"difference", unit - unit},
                    {"left multiple", k * unit},
                    {"quotient", unit / k},
                    {"+=", grown},
                    {"-=", shrunk},
                    {"Offset", moved},
                    {"setxy", reset},
                    {"*=", multiplied}};
    for (Case const& c : cases) EXPECT_EQ(Kind(c.result), 0) << c.name;
    EXPECT_NEAR(Value(grown.x()), 2 * std::cos(0.5) + 0.6, 1e-12);
    EXPECT_NEAR(Value(moved.y()), 2 * std::sin(0.5) + 0.8, 1e-12);

    // A copy starts without a constructor; assignment keeps the target's.
    SymGeometryConstructor* marker = reinterpret_cast<SymGeometryConstructor*>(&cases[0]);
    v.constructor = marker;
    SymVector copy(v);
    EXPECT_EQ(copy.constructor, nullptr);
    // v carries the marker at this point, so a null result shows that assignment does not take the
    // source's constructor.
    copy = v;
    EXPECT_EQ(copy.constructor, nullptr);
    // Self-assignment must leave both the constructor and the components intact.
    SymVector& self = v;
    v = self;
    EXPECT_EQ(v.constructor, marker);
    EXPECT_EQ(Text(v), "(a,b)");
}

TEST(SymVectorOperations, DotAndCrossProducts) {
    SymScalar r1 = Var("r1", 2.0), t1 = Var("t1", 0.25), r2 = Var("r2", 3.0), t2 = Var("t2", 1.0);
    SymVector p = Polar(r1, t1);
    SymVector q = Polar(r2, t2);
    // Two polar vectors multiply through lengths and the angle difference. The difference is
    // second minus first; swapping it would leave the cosine alone but flip the sign of the cross
    // product.
    EXPECT_TRUE(Same(p * q, (r1 * r2) * cos(t2 - t1)));
    EXPECT_TRUE(Same(p ^ q, (r1 * r2) * sin(t2 - t1)));

    SymVector c(Var("x", 1.0), Var("y", -1.0), false);
    // When one operand is cartesian, the products are formed from the x and y components of both.
    EXPECT_TRUE(Same(p * c, p.x() * c.x() + p.y() * c.y()));
    EXPECT_TRUE(Same(c ^ p, c.x() * p.y() - c.y() * p.x()));
    EXPECT_NEAR(Value(p * c), 2 * std::cos(0.25) - 2 * std::sin(0.25), 1e-12);
}

TEST(SymVectorOperations, NumericChoicesAndNormalisation) {
    // Unlike the quarter turn of the representation, this one also normalises: (3,4) becomes
    // (-4/5, 3/5).
    SymVector perpendicular = SymVector(SymScalar(3), SymScalar(4), false).perpendicular();
    EXPECT_EQ(Kind(perpendicular), 0);
    EXPECT_NEAR(Value(perpendicular.x()), -0.8, 1e-15);
    EXPECT_NEAR(Value(perpendicular.y()), 0.6, 1e-15);
    EXPECT_EQ(Kind(SymVector(Var("c", 0.6), Var("s", 0.8), true).perpendicular()), 0);

    SymScalar theta = Var("theta", 0.5);
    SymVector polar_perpendicular = Polar(SymScalar(2), theta).perpendicular();
    ASSERT_EQ(Kind(polar_perpendicular), 2);
    // The length 2 is replaced by one here, while the angle gains pi/2.
    EXPECT_TRUE(polar_perpendicular.representation()->length().IsOne());
    EXPECT_TRUE(Same(polar_perpendicular.representation()->angle(), theta + SymPi() / SymScalar(2)));

    // Dividing (6, 8) by its length 10 gives (0.6, 0.8), stored without the unit flag. A vector
    // already flagged as unit is returned unchanged, as (3,4) shows below.
    SymVector normal = SymVector(Var("a", 6.0), Var("b", 8.0), false).normalvector();
    EXPECT_EQ(Kind(normal), 0);
    EXPECT_NEAR(Value(normal.x()), 0.6, 1e-15);
    SymVector unit(SymScalar(3), SymScalar(4), true);
    EXPECT_EQ(Text(unit.normalvector()), "(3,4)");
    EXPECT_EQ(Kind(unit.normalvector()), 1);

    // The components are compared by magnitude: a signed minimum of (1, -1) would be index 1. On a
    // tie both functions choose index 0.
    SymVector tie(SymScalar(1), SymScalar(-1), false);
    EXPECT_EQ(tie.mincomponent(), 0);
    EXPECT_EQ(tie.maxcomponent(), 0);
    EXPECT_EQ(SymVector(SymScalar(3), SymScalar(1), false).mincomponent(), 1);
    EXPECT_EQ(SymVector(SymScalar(1), SymScalar(3), false).maxcomponent(), 1);

    struct Case {
        int x, y;
        bool takes_x;
    };
    // The cached numbers pick the component, but the result is the symbolic absolute value of that
    // component. For (1, -3) it is fabs(y); the tie (2, -2) takes x.
    for (Case c : {Case{-2, 1, true}, Case{1, -3, false}, Case{2, -2, true}}) {
        SymVector v(SymScalar(c.x), SymScalar(c.y), false);
        SymScalar expected = fabs(c.takes_x ? v.x() : v.y());
        EXPECT_TRUE(Same(v.infinitynorm(), expected)) << c.x << "," << c.y;
    }
}

TEST(SymVectorOperations, EqualityComparesCachedValuesExactly) {
    // Equality ignores representation and symbolic form, so a polar vector equals a cartesian one
    // holding the same two doubles.
    SymVector polar = Polar(SymScalar(SCReal(2.0)), SymScalar(SCReal(0.0)));
    SymVector same(SymScalar(SCReal(Value(polar.x()))), SymScalar(SCReal(Value(polar.y()))), false);
    EXPECT_TRUE(polar == same);
    // nextafter gives the next larger double, the smallest possible difference, which proves that
    // no tolerance is applied.
    double above = std::nextafter(Value(polar.x()), 10.0);
    SymVector off(SymScalar(SCReal(above)), SymScalar(SCReal(Value(polar.y()))), false);
    EXPECT_FALSE(polar == off);
    // NaN is unequal to itself, so a vector with one such component does not even equal itself.
    SymVector nan(SymScalar(SCReal(nt_indeterminate)), SymScalar(0), false);
    EXPECT_FALSE(nan == nan);
}

TEST(SymVectorExpressions, KindsOfTheDerivedExpressions) {
    SymScalar a = Var("a", 2.0);
    SymPoint point(a + SymScalar(1), SymScalar(2) * SymScalar(3));
    EXPECT_EQ(point.ExpressionType(), 5);
    // Copying a point into a SymVector loses the point kind: 5 becomes 2.
    EXPECT_EQ(SymVector(point).ExpressionType(), 2);

    SymExpression evaluated = point.EvaluateAsExpression();
    ASSERT_EQ(evaluated.ExpressionType(), 5);
    SymScalar evaluated_x = As<SymVector>(evaluated.GetObject())->x();
    EXPECT_TRUE(Same(evaluated_x, (a + SymScalar(1))->Evaluate()));
    EXPECT_EQ(Utf8(evaluated.AsString(15)), "(" + Text(evaluated_x) + ",6)");

    // Changing a does not update the sum built on it. RealExpression therefore still reads 2 + 1 =
    // 3, while DoEvaluationsNumeric recomputes 4 + 1 = 5 and returns plain numbers.
    a.SetRealValue(SCReal(4.0));
    SymExpression stale = point.RealExpression();
    SymExpression fresh = point.DoEvaluationsNumeric();
    ASSERT_EQ(stale.ExpressionType(), 2);
    ASSERT_EQ(fresh.ExpressionType(), 2);
    auto* stale_vector = As<SymVector>(stale.GetObject());
    auto* fresh_vector = As<SymVector>(fresh.GetObject());
    EXPECT_EQ(Value(stale_vector->x()), 3.0);
    EXPECT_EQ(Value(fresh_vector->x()), 5.0);
    EXPECT_EQ(Value(fresh_vector->y()), 6.0);
    EXPECT_TRUE(fresh_vector->x()->IsNumeric());

    s_point numeric = point.RealPoint();
    EXPECT_EQ(numeric.x.AsDouble(), 5.0);

    // A polar vector evaluates to a polar vector; its copy keeps the class.
    SymExpression polar = Polar(SymScalar(2) * SymScalar(3), Var("t", 0.1)).EvaluateAsExpression();
    ASSERT_EQ(polar.ExpressionType(), 2);
    auto* polar_vector = As<SymVector>(polar.GetObject());
    EXPECT_EQ(Kind(*polar_vector), 2);
    EXPECT_EQ(Text(polar_vector->representation()->length()), "6");

    // A scalar node that is a vector still answers the zero vector when asked.
    SymVector zero = SymScalar(5).AsVector();
    EXPECT_TRUE(zero.x().IsZero());
}

} // namespace

namespace {

// An operation still waiting to be carried out: DoEvaluation replaces the node by twice its
// operand. It inherits the implicit equation type, which the substitution test searches for to see
// whether any pending node is left.
class PendingDouble : public ImplicitEquationRValue {
public:
    using ImplicitEquationRValue::ImplicitEquationRValue;
    SymScalar DoEvaluation() override { return First() * SymScalar(2); }
};

// A two-component node, as the vector node of the expression language is.
class PairNode : public EqualRValue {
public:
    using EqualRValue::EqualRValue;
    bool IsVector() const override { return true; }
    // Both components are handed over together through setxy, so the receiving vector ends up
    // plain cartesian.
    void MakeVector(SymVector& vector) const override { vector.setxy(First(), Second()); }
};

// The expected value for one component: it is simplified alone as a scalar and unwrapped, so the
// vector's result can be compared with it.
SymScalar SimplifiedScalar(SymScalar x, MathSimplifyProfile profile, SimplifyPhase phase) {
    return x.Simplify(profile, phase).GetObject()->AsScalar();
}

TEST(SymVectorServices, SimplifyAndTrigConversionGiveCartesianValuesOfTheSameKind) {
    SymScalar r = Var("r", 2.0);
    SymScalar t = Var("t", 0.5);
    MathSimplifyProfile profile = DEFAULT_UNSUBSTITUTE_MATH_PROFILE;
    struct Case {
        char const* name;
        // Held by pointer to the base so that the point keeps its dynamic type; storing it by
        // value would slice it to a vector.
        std::unique_ptr<SymVector> value;
        // The expected ExpressionType, not the representation type.
        int kind;
    };
    std::vector<Case> cases;
    cases.push_back({"polar vector", std::make_unique<SymVector>(new SymPolarVector(r + r, t)), 2});
    cases.push_back({"unit point", std::make_unique<SymPoint>(SymVector(r - r + t, t * t, true)), 5});
    for (Case& c : cases) {
        SymExpression simplified = c.value->Simplify(profile, simplify_all_phases);
        auto* v = As<SymVector>(simplified.GetObject());
        EXPECT_EQ(v->ExpressionType(), c.kind) << c.name;
        // The result is cartesian and unflagged even for polar or unit input, while its expression
        // type is preserved.
        EXPECT_EQ(Kind(*v), 0) << c.name;
        EXPECT_TRUE(Same(v->x(), SimplifiedScalar(c.value->x(), profile, simplify_all_phases))) << c.name;
        EXPECT_TRUE(Same(v->y(), SimplifiedScalar(c.value->y(), profile, simplify_all_phases))) << c.name;

        SymExpression degrees = c.value->ConvertTrigsToDegrees();
        auto* d = As<SymVector>(degrees.GetObject());
        EXPECT_EQ(d->ExpressionType(), c.kind) << c.name;
        EXPECT_EQ(Kind(*d), 0) << c.name;
        EXPECT_TRUE(Same(d->x(), c.value->x().RadianTrigsToDegreeTrigs())) << c.name;
        // Degrees are converted back to radians; the round trip is compared by number within 1e-12
        // because the conversion factors round.
        SymExpression radians = d->ConvertTrigsToRadians();
        EXPECT_EQ(radians.ExpressionType(), c.kind) << c.name;
        EXPECT_NEAR(Value(As<SymVector>(radians.GetObject())->y()), Value(c.value->y()), 1e-12) << c.name;
    }

    // The Taylor profile works in phase 1 only: other phases give a copy.
    MathSimplifyProfile taylor = profile;
    taylor.taylorApproximation = true;
    SymVector polar(new SymPolarVector(r + r, t));
    // The copy holds the unsimplified x and y, but it is still cartesian although the source is
    // polar.
    SymExpression kept = polar.Simplify(taylor, simplify_phase_2);
    auto* k = As<SymVector>(kept.GetObject());
    EXPECT_EQ(Kind(*k), 0);
    EXPECT_TRUE(Same(k->x(), polar.x()));
    EXPECT_TRUE(Same(k->y(), polar.y()));

    // A scalar whose node is vector-valued simplifies to a vector.
    SymScalar pair(new PairNode(r + r, t * SymScalar(1)));
    SymExpression from_scalar = pair.Simplify(profile, simplify_all_phases);
    ASSERT_EQ(from_scalar.ExpressionType(), 2);
    auto* fv = As<SymVector>(from_scalar.GetObject());
    EXPECT_TRUE(Same(fv->x(), SimplifiedScalar(r + r, profile, simplify_all_phases)));
    EXPECT_TRUE(Same(fv->y(), SimplifiedScalar(t * SymScalar(1), profile, simplify_all_phases)));
}

TEST(SymVectorServices, SubstitutionPendingOperationsAndVariableInstances) {
    SymScalar x = Var("x", 1.0);
    SymScalar y = Var("y", 2.0);
    SymScalar three = SymScalar(3);
    SymPoint p(x * y, x);
    // With x = 3 and y = 2 the product x*y becomes 6. The substitution builds a new point: p
    // itself still contains x.
    SymExpression at = p.EvaluateAsExpressionAt(x, three, false);
    ASSERT_EQ(at.ExpressionType(), 5);
    auto* q = As<SymVector>(at.GetObject());
    EXPECT_DOUBLE_EQ(Value(q->x()), 6.0);
    EXPECT_FALSE(q->x().Contains(x));
    EXPECT_TRUE(p.x().Contains(x));

    SymVector polar(new SymPolarVector(x * SymScalar(2), y));
    SymExpression polar_at = polar.EvaluateAsExpressionAt(x, three, false);
    // Substituting into a polar vector acts on its length and angle, so the result stays polar,
    // unlike simplification.
    EXPECT_EQ(Kind(*As<SymVector>(polar_at.GetObject())), 2);

    SymScalar pending(new PendingDouble(x));
    // The pending node sits inside a sum, so the evaluation must descend into the component to
    // reach it. The unit flag survives.
    SymVector v(pending + y, SymScalar(1), true);
    SymExpression done = v.DoEvaluations();
    ASSERT_EQ(done.ExpressionType(), 2);
    auto* w = As<SymVector>(done.GetObject());
    EXPECT_EQ(Kind(*w), 1);
    EXPECT_FALSE(w->x().Contains(rv_implicit_equation)) << Text(*w);

    SymScalar other_x = Var("x", 1.0);
    SymVector u(other_x + y, other_x, false);
    // Confirms that the two variables start as different nodes; otherwise the check after the call
    // would prove nothing.
    ASSERT_NE(u.y().GetRValue(), x.GetRValue());
    // Occurrences of the equal variable are replaced by the given node, both where it is a whole
    // component and where it lies inside a sum.
    u.UseVariableInstance(x);
    EXPECT_EQ(u.y().GetRValue(), x.GetRValue());
    EXPECT_TRUE(u.x().Contains(x));
}

} // namespace
