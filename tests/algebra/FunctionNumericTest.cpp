#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "RValueTestSupport.h"
#include "algebra/SymFunction.h"

using namespace rvtest;

namespace {

constexpr double kPi = 3.141592653589793;

// A variable moving along x(t) = x0 + v t + a t^2 / 2, so that its value
// carries the time derivatives v and a.
SymScalar Moving(char const* name, double x0, double v, double a) {
    return SymScalar(CEString(name), SCReal(SCPrimitiveReal(x0), SCPrimitiveReal(v), SCPrimitiveReal(a)), false);
}

double Along(double x0, double v, double a, double t) { return x0 + v * t + a * t * t / 2; }

struct UnaryCase {
    char const* label;
    std::function<RValue*(SymScalar const&)> make;
    std::function<double(double)> reference;
    std::vector<double> points;
};

std::vector<UnaryCase> const& UnaryCases() {
    auto in_degrees = [](double d) { return d * kPi / 180; };
    static std::vector<UnaryCase> const cases = {
        {"sin",
         [](SymScalar const& a) { return new SinRValue(a); },
         [](double x) { return std::sin(x); },
         {-2.0, 0.3, 1.7}},
        {"cos",
         [](SymScalar const& a) { return new CosRValue(a); },
         [](double x) { return std::cos(x); },
         {-2.0, 0.3, 1.7}},
        {"tan",
         [](SymScalar const& a) { return new TanRValue(a); },
         [](double x) { return std::tan(x); },
         {-1.0, 0.3, 1.2}},
        {"sin in degrees",
         [](SymScalar const& a) { return new SinRValue(a, true); },
         [=](double x) { return std::sin(in_degrees(x)); },
         {-100.0, 30.0, 250.0}},
        {"cos in degrees",
         [](SymScalar const& a) { return new CosRValue(a, true); },
         [=](double x) { return std::cos(in_degrees(x)); },
         {-100.0, 30.0, 250.0}},
        {"tan in degrees",
         [](SymScalar const& a) { return new TanRValue(a, true); },
         [=](double x) { return std::tan(in_degrees(x)); },
         {-60.0, 10.0, 70.0}},
        {"asin",
         [](SymScalar const& a) { return new ASinRValue(a); },
         [](double x) { return std::asin(x); },
         {-0.7, 0.1, 0.6}},
        {"acos",
         [](SymScalar const& a) { return new ACosRValue(a); },
         [](double x) { return std::acos(x); },
         {-0.7, 0.1, 0.6}},
        {"atan",
         [](SymScalar const& a) { return new ATanRValue(a); },
         [](double x) { return std::atan(x); },
         {-3.0, 0.1, 2.5}},
        {"sinh",
         [](SymScalar const& a) { return new SinhRValue(a); },
         [](double x) { return std::sinh(x); },
         {-2.0, 0.1, 1.5}},
        {"cosh",
         [](SymScalar const& a) { return new CoshRValue(a); },
         [](double x) { return std::cosh(x); },
         {-2.0, 0.1, 1.5}},
        {"tanh",
         [](SymScalar const& a) { return new TanhRValue(a); },
         [](double x) { return std::tanh(x); },
         {-2.0, 0.1, 1.5}},
        {"asinh",
         [](SymScalar const& a) { return new ASinhRValue(a); },
         [](double x) { return std::asinh(x); },
         {-2.0, 0.1, 1.5}},
        {"acosh",
         [](SymScalar const& a) { return new ACoshRValue(a); },
         [](double x) { return std::acosh(x); },
         {1.3, 2.0, 5.0}},
        {"atanh",
         [](SymScalar const& a) { return new ATanhRValue(a); },
         [](double x) { return std::atanh(x); },
         {-0.6, 0.1, 0.5}},
        {"log",
         [](SymScalar const& a) { return new LogRValue(a); },
         [](double x) { return std::log(x); },
         {0.4, 1.0, 7.0}},
        {"exp",
         [](SymScalar const& a) { return new ExpRValue(a); },
         [](double x) { return std::exp(x); },
         {-2.0, 0.0, 1.5}},
        {"sqrt",
         [](SymScalar const& a) { return new SqrtRValue(a); },
         [](double x) { return std::sqrt(x); },
         {0.3, 2.0, 9.0}},
        {"abs",
         [](SymScalar const& a) { return new FabsRValue(a); },
         [](double x) { return std::fabs(x); },
         {-2.5, 0.7}},
        {"degtorad",
         [](SymScalar const& a) { return new DegreeToRadianRValue(a); },
         [=](double x) { return in_degrees(x); },
         {-45.0, 180.0}},
        {"signum",
         [](SymScalar const& a) { return new SignumRValue(a); },
         [](double x) { return x < 0 ? -1.0 : 1.0; },
         {-0.5, 0.5}},
        {"floor",
         [](SymScalar const& a) { return new FloorRValue(a); },
         [](double x) { return std::floor(x); },
         {-2.5, 0.4, 3.7}},
        {"ceil",
         [](SymScalar const& a) { return new CeilRValue(a); },
         [](double x) { return std::ceil(x); },
         {-2.5, 0.4, 3.7}},
        {"simplify", [](SymScalar const& a) { return new SimplifyRValue(a); }, [](double x) { return x; }, {-2.5, 3.7}},
    };
    return cases;
}

// Value, first and second time derivative against central differences of
// the C library function along the path of the argument.
TEST(FunctionNumeric, ValueAndTimeDerivativesMatchFiniteDifferences) {
    double const v = 0.7, a = -0.3, h = 1e-4;
    for (UnaryCase const& c : UnaryCases()) {
        for (double x0 : c.points) {
            SCOPED_TRACE(std::string(c.label) + " at " + std::to_string(x0));
            SymScalar node(c.make(Moving("x", x0, v, a)));
            SCReal value = node.RealValue();
            double f0 = c.reference(x0);
            double fp = c.reference(Along(x0, v, a, h));
            double fm = c.reference(Along(x0, v, a, -h));
            double scale = std::fabs(f0) + 1;
            ASSERT_EQ(value.Kind(), nt_finite);
            EXPECT_NEAR(value.AsDouble(), f0, 1e-12 * scale);
            EXPECT_NEAR(value.FirstDerivative().Value(), (fp - fm) / (2 * h), 1e-6 * scale);
            EXPECT_NEAR(value.SecondDerivative().Value(), (fp - 2 * f0 + fm) / (h * h), 1e-4 * scale);
            // The node's own numeric evaluation agrees with the handle's cache.
            EXPECT_EQ(node->AsSCReal().AsDouble(), value.AsDouble());
        }
    }
}

TEST(FunctionNumeric, TwoArgumentArctangentInEveryQuadrant) {
    double const h = 1e-4;
    struct Point {
        double y, x;
    };
    for (Point p : {Point{1.0, 2.0}, Point{1.5, -0.5}, Point{-0.8, -2.0}, Point{-1.0, 0.3}}) {
        SCOPED_TRACE(std::to_string(p.y) + ", " + std::to_string(p.x));
        SymScalar node(new ATan2RValue(Moving("y", p.y, 0.4, 0.2), Moving("x", p.x, -0.6, 0.5)));
        auto f = [&](double t) { return std::atan2(Along(p.y, 0.4, 0.2, t), Along(p.x, -0.6, 0.5, t)); };
        SCReal value = node.RealValue();
        EXPECT_NEAR(value.AsDouble(), f(0), 1e-12);
        EXPECT_NEAR(value.FirstDerivative().Value(), (f(h) - f(-h)) / (2 * h), 1e-6);
        EXPECT_NEAR(value.SecondDerivative().Value(), (f(h) - 2 * f(0) + f(-h)) / (h * h), 1e-4);
    }
}

TEST(FunctionNumeric, SpecialValues) {
    // 90 degrees is pi/2 to the last bit, so the sine is exactly 1.
    SymScalar sine(new SinRValue(Moving("d", 90.0, 2.0, 0.0), true));
    EXPECT_EQ(sine.RealValue().AsDouble(), 1.0);
    SymScalar to_radians(new DegreeToRadianRValue(Moving("d", 180.0, 3.0, 0.0)));
    EXPECT_EQ(to_radians.RealValue().AsDouble(), kPi);
    EXPECT_NEAR(to_radians.RealValue().FirstDerivative().Value(), 3.0 * kPi / 180, 1e-15);
    // The sign of zero is 1, with no derivatives.
    SymScalar sign_zero(new SignumRValue(Moving("z", 0.0, 1.0, 1.0)));
    EXPECT_EQ(sign_zero.RealValue().AsDouble(), 1.0);
    EXPECT_EQ(sign_zero.RealValue().FirstDerivative().Value(), 0.0);
    // An undefined argument has no sign; minus infinity is negative.
    EXPECT_EQ(SymScalar(new SignumRValue(SymScalar(new RVIndeterminate))).RealValue().Kind(), nt_indeterminate);
    EXPECT_EQ(SymScalar(new SignumRValue(Infinity(-1))).RealValue().AsDouble(), -1.0);
    // gcd of whole numbers is their greatest common divisor, as exactly; of others 1.
    SymScalar gcd(new GCDRValue(Int(4), Int(6)));
    EXPECT_EQ(gcd.RealValue().AsDouble(), 2.0);
    EXPECT_EQ(SymScalar(new GCDRValue(Int(-8), Int(12))).RealValue().AsDouble(), 4.0);
    EXPECT_EQ(SymScalar(new GCDRValue(Real(2.5), Int(5))).RealValue().AsDouble(), 1.0);
    // Out of domain: log(0) is minus infinity, log(-1) and sqrt(-1) indeterminate.
    EXPECT_EQ(SymScalar(new LogRValue(Real(0.0))).RealValue().Kind(), nt_minus_infinity);
    EXPECT_EQ(SymScalar(new LogRValue(Real(-1.0))).RealValue().Kind(), nt_indeterminate);
    EXPECT_EQ(SymScalar(new SqrtRValue(Real(-1.0))).RealValue().Kind(), nt_indeterminate);
}

TEST(FunctionNumeric, SignQueries) {
    SymScalar x = Var("x", -3.0); // no sign determined
    EXPECT_EQ(SymScalar(new ExpRValue(x))->Sign(), rv_sign_positive);
    EXPECT_EQ(SymScalar(new CoshRValue(x))->Sign(), rv_sign_positive);
    EXPECT_EQ(SymScalar(new FabsRValue(x))->Sign(), rv_sign_positive);
    EXPECT_EQ(SymScalar(new SinhRValue(x))->Sign(), rv_sign_unknown);
    EXPECT_EQ(SymScalar(new SinhRValue(Int(-2)))->Sign(), rv_sign_negative);
    EXPECT_TRUE(SymScalar(new DegreeToRadianRValue(Int(5)))->IsPositive());
    EXPECT_FALSE(SymScalar(new DegreeToRadianRValue(x))->IsPositive());
    EXPECT_EQ(SymScalar(new LogRValue(x))->Sign(), rv_sign_unknown);
    // The sine is positive for an argument known to lie strictly between 0 and pi.
    SymScalar angle = Var("t", 1.0);
    angle->SetSignCode(rv_sign_angle_0_pi);
    EXPECT_TRUE(SymScalar(new SinRValue(angle))->IsPositive());
    EXPECT_FALSE(SymScalar(new SinRValue(x))->IsPositive());
}

TEST(FunctionNumeric, RebuildKeepsKindAndDegreeFlag) {
    SymScalar x = Var("x", 1.0), y = Var("y", 2.0);
    SymScalar cosine(new CosRValue(x, true));
    SymScalar rebuilt(As<UnaryRValue>(cosine.GetRValue())->CreateSameType(y));
    ASSERT_EQ(rebuilt.type(), rv_cos);
    EXPECT_TRUE(As<CosRValue>(rebuilt.GetRValue())->InDegrees());
    EXPECT_TRUE(SameTree(rebuilt->First(), y));
    SymScalar exponential(new ExpRValue(x));
    EXPECT_EQ(SymScalar(As<UnaryRValue>(exponential.GetRValue())->CreateSameType(y)).type(), rv_exp);
    // Stored and read back, a degree-mode tangent stays in degrees.
    SymScalar tangent(new TanRValue(x, true));
    PRefCountObject buffer = tangent.Serialize();
    SymScalar read;
    read.FromSerialization(As<SCBufObject>(buffer.GetObject())->m_data);
    ASSERT_EQ(read.type(), rv_tan);
    EXPECT_TRUE(As<TanRValue>(read.GetRValue())->InDegrees());
}

} // namespace

// A function whose body names each of a chain of shared subexpressions twice is evaluated
// walking each once: walked anew at each use, fifty links take 2^50 walks. The body is
// x (x + 1)^50.
TEST(FunctionNumeric, SharedSubexpressionsOfABodyAreWalkedOnce) {
    SymScalar x = Var("x", 0.0);
    SymScalar link = x;
    for (int k = 0; k < 50; ++k) {
        SymScalar shared(new RVIntermediateVariable(CEString(("i" + std::to_string(k)).c_str()), link));
        link = shared * x + shared;
    }
    SymFunctionBody body(link, x);
    EXPECT_EQ(body.EvaluateAtReal(SCReal(1.0)).AsDouble(), std::ldexp(1.0, 50));
    EXPECT_DOUBLE_EQ(body.EvaluateAtReal(SCReal(2.0)).AsDouble(), 2 * std::pow(3.0, 50));
}
