// The expression parser: the worked examples of the language, its errors and
// the kinds of node each construct gives.

#include <gtest/gtest.h>

#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "parser/MathParser.h"

namespace {

std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? char(c) : '?';
    return out;
}

struct Parsed {
    SymExpression expression;
    int code;
};

Parsed ParseWith(MathParser& parser, CEString const& text, bool evaluate = false) {
    SymExpression e = parser.Parse(text, evaluate);
    return {e, parser.ErrorCode()};
}

Parsed ParseText(char const* text, bool evaluate = false) {
    MathParser parser(true, true, true);
    return ParseWith(parser, CEString(text), evaluate);
}

SymScalar ScalarOf(Parsed const& p) { return p.expression.GetObject()->AsScalar(); }

bool SameTree(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

TEST(MathParser, WrittenFormsGiveTheSameTreeAsTheirExplicitForms) {
    struct Case {
        char const* text;
        char const* explicit_form;
    } const cases[] = {
        {"2x", "2*x"},
        {"2 x", "2*x"},
        {"2x^2", "2*(x^2)"},
        {"-2x", "(-2)*x"},
        {"2^3x", "(2^3)*x"},
        {"(a)(b)", "a*b"},
        {"(a) b", "a*b"},
        {"(a)2", "a*2"},
        {"2(x+1)", "2*(x+1)"},
        {"2\u03C0r", "2*\u03C0*r"},
        {"\u03B1\u03B2", "\u03B1*\u03B2"},
        {"\u03B11", "\u03B1*1"},
        {"1e5", "100000.0"},
        {"1.5e3", "1500.0"},
        {"3e-05+x", "0.00003+x"},
        {"2ex", "2*ex"},
        // A ")" before a keyword would gain a "*": the explicit forms avoid it.
        {"a<b<=c", "a<b and b<=c"},
        {"x = y or b = c and c > d", "x = y or (b = c and c > d)"},
        {"alpha", "\u03B1"},
        {"Omega+1", "\u03A9+1"},
        {"x^y^z", "x^(y^z)"},
        {"-x^2", "-(x^2)"},
        {"a*-b", "a*(-b)"},
        {"a-b-c", "(a-b)-c"},
        {"a/b/c", "(a/b)/c"},
        {"a-b+c-d", "((a-b)+c)-d"},
        {"a/b*c/d", "((a/b)*c)/d"},
        {"ln(x)", "log(x)"},
        {"cos(x, y)", "cos(x)"},
        {"arctan(x, y, z)", "arctan(x, y)"},
        {"gcd(a)", "gcd(a, 0)"},
        {"diff(f)", "diff(f, 0)"},
        {"integrate(f, x, 0)", "integrate(f, x)"},
        {"sin\uF005(x)", "arcsin(x)"},
        {"\u221A(x+1)", "sqrt(x+1)"},
        {"\uF008(x^2, x)", "diff(x^2, x)"},
        {"a\u2212b\u00B7c", "a-b*c"},
        {"a\u2264b", "a<=b"},
        {"b\u2265a", "b>=a"},
        {"\uF03F", "exp(1)"},
        {"phase(7)", "7-(\u03C0*2)*floor(7/(\u03C0*2))"},
        {"f (x)", "f(x)"},
        {"((a<b))", "a<b"},
        {"({1, 2})", "{1, 2}"},
        {"x[(n)]", "x[n]"},
    };
    for (auto const& c : cases) {
        Parsed written = ParseText(c.text);
        Parsed expected = ParseText(c.explicit_form);
        ASSERT_EQ(written.code, 0) << c.text;
        ASSERT_EQ(expected.code, 0) << c.explicit_form;
        EXPECT_TRUE(SameTree(ScalarOf(written), ScalarOf(expected)))
            << c.text << " gave " << Narrow(ScalarOf(written).AsString(15)) << ", expected "
            << Narrow(ScalarOf(expected).AsString(15));
    }
}

TEST(MathParser, ChainsBuildTheTreesOfTheOperators) {
    SymScalar const a(CEString("a"), SCReal(0), false);
    SymScalar const b(CEString("b"), SCReal(0), false);
    SymScalar const c(CEString("c"), SCReal(0), false);
    SymScalar const d(CEString("d"), SCReal(0), false);
    struct Case {
        char const* text;
        SymScalar built;
        // Sums and products are built exactly as the operators build them;
        // differences and quotients are compared once evaluated.
        bool exact;
    } const cases[] = {
        {"a+b+c+d", ((a + b) + c) + d, true},
        {"(a+b)+(c+d)", (a + b) + (c + d), true},
        {"a+(b+c)+d", (a + (b + c)) + d, true},
        {"a*b*c*d", ((a * b) * c) * d, true},
        {"a*(b*c)*d", (a * (b * c)) * d, true},
        {"0+a+0", (SymScalar(0) + a) + SymScalar(0), true},
        {"1*a*1", (SymScalar(1) * a) * SymScalar(1), true},
        {"a-b-c-d", ((a - b) - c) - d, false},
        {"a-b+c-a", ((a - b) + c) - a, false},
        {"a/b/c*d", ((a / b) / c) * d, false},
        {"a*b/a/b", ((a * b) / a) / b, false},
        {"a-0-b", (a - SymScalar(0)) - b, false},
    };
    for (auto const& c : cases) {
        SymScalar parsed = ScalarOf(ParseText(c.text));
        if (c.exact) {
            EXPECT_TRUE(SameTree(parsed, c.built)) << c.text << " gave " << Narrow(parsed.AsString(15));
        } else {
            EXPECT_TRUE(SameTree(parsed.Clean(), c.built.Clean())) << c.text << " gave " << Narrow(parsed.AsString(15));
        }
    }
}

TEST(MathParser, FailuresGiveTheirCodeAndAnErrorNode) {
    struct Case {
        char const* text;
        int code;
    } const cases[] = {
        {"x 2", 16},
        {"sin 2x", 16},
        {"sin'(x)", 13},
        {"f()", 13},
        {"f'()", 13},
        {"f'", 16},
        {"x^-1", 16},
        {"(a,b)+c", 16},
        {"((a,b))", 16},
        {"(a<b, c)", 16},
        {"taylor(f,x)", 13},
        // A number before a keyword gains a "*".
        {"x < 1 and y > 2", 16},
        {"x = y and z = 1 or w = v", 16},
        {"(x < 1) or (y > 2)", 16},
        {".", 5},
        {"!", 5},
        {"x\r", 5},
        {"\U0001D6FC", 5},
        {"", 16},
        {"x;", 16},
        {"x[1+1]", 16},
        {"x[f(1)]", 16},
        {"a=b=c", 16},
        {"not not x=1", 16},
        {"not a<b<c", 16},
        {"x and a<b<c", 16},
        {"{1}+2", 16},
        {"1+(a<b)", 16},
        {"x=(a<b)", 16},
        {"sin\uF005()", 16},
        {"(1,2,3)", 13},
        {"integrate(f)", 13},
        {"integrate(f,x,0,1,2)", 13},
        {"sum(k, k=1)", 13},
        {"piecewise({-x, x<0})", 13},
        {"piecewise({x<0, 1}, {0, otherwise})", 13},
        {"piecewise({1, x}, {0, otherwise})", 13},
        {"piecewise({1, 2, 3}, {0, otherwise})", 13},
        {"interpolate(x, t)", 13},
        {"interpolate({0, 0, 1}, t)", 13},
        {"interpolate({0, 0}, t)", 13},
        {"interpolate({0, 0, 1, 2})", 13},
        {"distance(A, 3)", 13},
        {"distance(A)", 13},
        {"area(A, B)", 13},
        {"centroid(T)", 13},
        {"Ix(T)", 13},
        {"Ix(A, B)", 13},
        {"vector(1)", 13},
        {"angle(A)", 13},
        // The token after a production is read before its action runs.
        {"f()!", 5},
        {"f() x", 13},
    };
    for (auto const& c : cases) {
        Parsed p = ParseText(c.text);
        EXPECT_EQ(p.code, c.code) << c.text;
        ASSERT_EQ(p.expression.ExpressionType(), 1) << c.text;
        SymScalar s = ScalarOf(p);
        ASSERT_EQ(s.type(), rv_error) << c.text;
        EXPECT_EQ(As<RVError>(s.GetRValue())->Code(), c.code) << c.text;
    }
}

TEST(MathParser, EachParseStartsAfresh) {
    MathParser parser(true, false, false);
    EXPECT_EQ(ParseWith(parser, CEString("f()")).code, 13);
    CEString const failure_text = parser.ErrorText();
    EXPECT_FALSE(failure_text.empty());
    Parsed ok = ParseWith(parser, CEString("x+1"));
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ScalarOf(ok).type(), rv_sum);
}

TEST(MathParser, ConstructsGiveTheirNodeKinds) {
    struct Case {
        char const* text;
        int kind;
    } const cases[] = {
        {"0", rv_integer},
        {"12", rv_integer},
        {"0.5", rv_real},
        {"007", rv_real},
        {"00", rv_real},
        {".5", rv_real},
        {"12.", rv_real},
        {"pi", rv_pi},
        {"Pi", rv_pi},
        {"\u03C0", rv_pi},
        {"e", rv_variable},
        {"alpha1", rv_variable},
        {"And", rv_variable},
        {"andy", rv_variable},
        {"order", rv_variable},
        {"\uF03F", rv_exp},
        {"{}", rv_list},
        {"{1, x < 2}", rv_list},
        {"x = 1", rv_equal},
        {"a = b AND b = c", rv_logical_and},
        {"NOT a = b", rv_logical_not},
        {"x = y OR y = 1", rv_logical_or},
        {"a > b", rv_inequality},
        {"f(2) = 3", rv_equal},
        {"f(x) = x^2", rv_function_definition},
        {"f'(x)", rv_function_application},
        {"f(x, y)", rv_function_application},
        {"expand(x)", rv_expand},
        {"simplify(x)", rv_simplify},
        {"implicitize(x, y, t)", rv_implicitize},
        {"solve(x^2 = 4, x)", rv_solve},
        {"integrate(f, x)", rv_indefinite_integral},
        {"integrate(f, x, 0, 1)", rv_integral},
        {"sum(k^2, k = 1, n)", rv_unevaluated_sum},
        {"piecewise({-x, x < 0}, {x, otherwise})", rv_piecewise},
        {"interpolate({0, 0, 1, 2}, t)", rv_interpolation_function},
        {"floor(x)+ceil(x)", rv_sum},
        {"distance(A, B)", rv_distance},
        {"slope(L)", rv_unary_slope},
        {"gradient(A, B)", rv_binary_slope},
        {"direction(L)", rv_unary_direction},
        {"direction(A, B)", rv_binary_direction},
        {"angle(L, M)", rv_binary_angle},
        {"angle(A, B, C)", rv_ternary_angle},
        {"length(s)", rv_length},
        {"radius(c)", rv_radius},
        {"area(T)", rv_area},
        {"area(A, B, C)", rv_area},
        {"perimeter(A, B)", rv_perimeter},
        {"coordinates(P)", rv_coordinates},
        {"coefficients(L)", rv_coefficients},
        {"parametricequations(C)", rv_parametric_equations},
        {"equation(C)", rv_implicit_equation},
        {"vector(1, x+1)", rv_cartesian_vector},
        {"centroid(A, B)", rv_centroid},
        {"Ixy(A, B, C)", rv_moment},
        {"velocity(P)", rv_velocity},
        {"angularvelocity(B)", rv_angular_velocity},
        {"acceleration(P)", rv_acceleration},
        {"angularacceleration(B)", rv_angular_acceleration},
        {"reactionforce(P)", rv_reaction_force},
        {"resultantacceleration(P)", rv_resultant_acceleration},
    };
    for (auto const& c : cases) {
        Parsed p = ParseText(c.text);
        ASSERT_EQ(p.code, 0) << c.text;
        EXPECT_EQ(ScalarOf(p).type(), c.kind) << c.text;
    }
}

TEST(MathParser, NameTableFollowsTheFlags) {
    // Without the geometry names "distance" is a user function, or unknown.
    MathParser plain(true, false, false);
    Parsed user = ParseWith(plain, CEString("distance(A, B)"));
    ASSERT_EQ(user.code, 0);
    ASSERT_EQ(ScalarOf(user).type(), rv_function_application);
    EXPECT_EQ(As<FunctionApplication>(ScalarOf(user).GetRValue())->Function()->Name().AsString(), L"distance");
    MathParser closed(false, false, false);
    EXPECT_EQ(ParseWith(closed, CEString("distance(A, B)")).code, 13);
    EXPECT_EQ(ParseWith(closed, CEString("f(x)")).code, 13);
    EXPECT_EQ(ParseWith(closed, CEString("f'(x)")).code, 13);
    // Mechanics names need the geometry names too.
    MathParser mechanics_only(false, false, true);
    EXPECT_EQ(ParseWith(mechanics_only, CEString("velocity(P)")).code, 13);
    MathParser geometry(false, true, false);
    EXPECT_EQ(ParseWith(geometry, CEString("velocity(P)")).code, 13);
    EXPECT_EQ(ParseWith(geometry, CEString("area(T)")).code, 0);
}

TEST(MathParser, DerivedFunctionsApplyTheDerivativeOfTheUserFunction) {
    struct Case {
        char const* text;
        int primes;
    } const cases[] = {{"f'(x)", 1}, {"f''(x)", 2}, {"f'(x, y)", 1}, {"g'''(t)", 3}};
    for (auto const& c : cases) {
        Parsed p = ParseText(c.text);
        ASSERT_EQ(p.code, 0) << c.text;
        SymScalar s = ScalarOf(p);
        ASSERT_EQ(s.type(), rv_function_application) << c.text;
        auto* application = As<FunctionApplication>(s.GetRValue());
        EXPECT_EQ(application->First().type(), rv_variable) << c.text;
        SymFunction f = application->Function();
        for (int i = 0; i < c.primes; ++i) {
            ASSERT_EQ(f.type(), sym_function_derivative) << c.text;
            f = As<SymDerivativeFunction>(f.Get())->Of();
        }
        EXPECT_EQ(f.type(), sym_function_generic) << c.text;
    }
    // The argument is the first one written.
    SymScalar s = ScalarOf(ParseText("f'(x, y)"));
    EXPECT_EQ(s->First().AsString(15), L"x");
}

TEST(MathParser, UserFunctionDefinitionSetsTheBody) {
    MathParser parser(true, false, false);
    Parsed p = ParseWith(parser, CEString("f(x) = x^2"));
    ASSERT_EQ(p.code, 0);
    SymScalar definition = ScalarOf(p);
    ASSERT_EQ(definition.type(), rv_function_definition);
    SymScalar left = definition->First();
    ASSERT_EQ(left.type(), rv_function_application);
    SymFunction f = As<FunctionApplication>(left.GetRValue())->Function();
    ASSERT_EQ(f.type(), sym_function_generic);
    // The body is x^2 in x: f(3) is 9.
    EXPECT_DOUBLE_EQ(f->EvaluateAtReal(SCReal(3)).AsDouble(), 9.0);
    EXPECT_TRUE(As<SymGenericFunction>(f.Get())->SketchIsSet());
    // A new user function without a definition has only its provisional sketch.
    SymScalar plain = ScalarOf(ParseWith(parser, CEString("g(x)")));
    SymFunction g = As<FunctionApplication>(plain.GetRValue())->Function();
    EXPECT_FALSE(As<SymGenericFunction>(g.Get())->SketchIsSet());
}

TEST(MathParser, SubscriptsAndListsKeepTheirParts) {
    SymScalar x1 = ScalarOf(ParseText("x[1]"));
    ASSERT_EQ(x1.type(), rv_variable);
    EXPECT_EQ(x1.AsString(15), L"x[1]");
    EXPECT_EQ(ScalarOf(ParseText("alpha[n]")).AsString(15), L"\u03B1[n]");

    SymScalar list = ScalarOf(ParseText("{1, x < 2, {y = 1}}"));
    ASSERT_EQ(list.type(), rv_list);
    ASSERT_EQ(list->Length(), 3);
    EXPECT_EQ(list->First().type(), rv_integer);
    EXPECT_EQ(list->Second().type(), rv_inequality);
    EXPECT_EQ(list->Third().type(), rv_list);
    EXPECT_EQ(list->Third()->First().type(), rv_equal);
    EXPECT_EQ(ScalarOf(ParseText("{}"))->Length(), 0);

    SymScalar sum = ScalarOf(ParseText("sum(k^2, k = 1, n)"));
    EXPECT_TRUE(SameTree(sum->First(), ScalarOf(ParseText("k^2"))));
    EXPECT_EQ(sum->Second().AsString(15), L"k");
    EXPECT_EQ(sum->Third().AsString(15), L"1");
    EXPECT_EQ(sum->Fourth().AsString(15), L"n");

    SymScalar chain = ScalarOf(ParseText("a < b <= c"));
    ASSERT_EQ(chain.type(), rv_logical_and);
    // The middle expression is the same node in both comparisons.
    EXPECT_EQ(chain->First()->Second().GetRValue(), chain->Second()->First().GetRValue());
    EXPECT_EQ(As<InequalityRValue>(chain->First().GetRValue())->Relation(), 0);
    EXPECT_EQ(As<InequalityRValue>(chain->Second().GetRValue())->Relation(), 1);
}

TEST(MathParser, NotBindsToOneRelation) {
    SymScalar s = ScalarOf(ParseText("not x = a or y < b"));
    ASSERT_EQ(s.type(), rv_logical_or);
    ASSERT_EQ(s->First().type(), rv_logical_not);
    EXPECT_EQ(s->First()->First().type(), rv_equal);
    EXPECT_EQ(s->Second().type(), rv_inequality);
}

TEST(MathParser, TupleIsATwoDimensionalVector) {
    Parsed p = ParseText("(1, x+2)");
    ASSERT_EQ(p.code, 0);
    EXPECT_EQ(p.expression.ExpressionType(), 2);
}

TEST(MathParser, PiecewiseAndInterpolationCarryTheirData) {
    SymScalar piecewise = ScalarOf(ParseText("piecewise({-x, x < 0}, 5, {x, otherwise}, {7})"));
    ASSERT_EQ(piecewise.type(), rv_piecewise);
    ASSERT_EQ(piecewise->Length(), 2);
    EXPECT_EQ(piecewise->First().type(), rv_piece);
    EXPECT_EQ(piecewise->Second().type(), rv_otherwise);

    SymScalar interpolation = ScalarOf(ParseText("interpolate({0, 0, 1, 2}, t)"));
    ASSERT_EQ(interpolation.type(), rv_interpolation_function);
    SymFunction f = As<FunctionApplication>(interpolation.GetRValue())->Function();
    EXPECT_DOUBLE_EQ(f->EvaluateAtReal(SCReal(0.5)).AsDouble(), 1.0);
    EXPECT_DOUBLE_EQ(f->EvaluateAtReal(SCReal(1)).AsDouble(), 2.0);
    EXPECT_EQ(f->EvaluateAtReal(SCReal(3)).Value().Kind(), nt_indeterminate);
    EXPECT_EQ(interpolation.AsString(15), L"interpolate({0,0,1,2},t)");
}

TEST(MathParser, EvaluateGivesTheNormalForm) {
    SymScalar raw = ScalarOf(ParseText("x+x", false));
    EXPECT_EQ(raw.type(), rv_sum);
    SymScalar evaluated = ScalarOf(ParseText("x+x", true));
    SymScalar x(CEString("x"), SCReal(0), false);
    SymScalar twice = (SymScalar(2) * x).Clean();
    EXPECT_TRUE(SameTree(evaluated, twice)) << Narrow(evaluated.AsString(15));
}

} // namespace
