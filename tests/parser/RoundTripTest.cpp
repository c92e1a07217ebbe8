// Random expressions printed as plain text, and the texts of their layouts,
// parse back to canonically equal expressions.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mathlayout/MathUIObject.h"
#include "parser/MathParser.h"

namespace {

std::string Narrow(CEString const& s) {
    std::string out;
    for (wchar_t c : s) out += c < 128 ? char(c) : '?';
    return out;
}

class RandomExpressions {
public:
    explicit RandomExpressions(unsigned seed) : m_random(seed) {}

    SymScalar Make(int depth) {
        if (depth == 0 || Pick(5) == 0) return Leaf();
        // Kinds whose normal form one evaluation reaches: the test compares
        // the parsed text with that form.
        switch (Pick(7)) {
        case 0: return Make(depth - 1) + Make(depth - 1);
        case 1: return Make(depth - 1) - Make(depth - 1);
        case 2: return Make(depth - 1) * Make(depth - 1);
        case 3: return pow(Make(depth - 1), SymScalar(int(Pick(4)) + 2));
        case 4: return sin(Make(depth - 1));
        case 5: return exp(Make(depth - 1));
        default: return fabs(Make(depth - 1));
        }
    }

private:
    SymScalar Leaf() {
        static wchar_t const* const names[] = {L"x", L"y", L"z1", L"\u03B1", L"w[2]"};
        if (Pick(3) == 0) return SymScalar(int(Pick(9)) + 1);
        return SymScalar(CEString(names[Pick(5)]), SCReal(0), false);
    }
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(m_random); }

    std::mt19937 m_random;
};

bool Equal(SymScalar const& a, SymScalar const& b) { return a.Compare(b, CanonicalComparison()) == 0; }

SymScalar Normal(SymScalar const& s) { return s.Clean(); }

SymScalar ParseBack(CEString const& text) {
    MathParser parser(true, false, false);
    SymExpression parsed = parser.Parse(text, true);
    EXPECT_EQ(parser.ErrorCode(), 0) << Narrow(text);
    return parsed.GetObject()->AsScalar();
}

// The value at a point of the variables; the evaluated normal form may still
// differ in shape between a tree and its reading, never in value.
double ValueAt(SymScalar s) {
    SymScalar variables[] = {SymScalar(CEString("x"), SCReal(0), false), SymScalar(CEString("y"), SCReal(0), false),
                             SymScalar(CEString("z1"), SCReal(0), false),
                             SymScalar(CEString("\u03B1"), SCReal(0), false),
                             SymScalar(CEString("w[2]"), SCReal(0), false)};
    SCReal values[] = {SCReal(0.3), SCReal(-1.7), SCReal(0.9), SCReal(1.1), SCReal(-0.4)};
    return s.EvaluateAtReals(variables, values, 5).AsDouble();
}

void ExpectReadBack(SymScalar const& original, CEString const& text) {
    SymScalar const read = ParseBack(text);
    // Reading the text of what was read gives it again.
    SymScalar const again = ParseBack(read.AsString(15));
    EXPECT_TRUE(Equal(again, read)) << Narrow(text) << ": " << Narrow(read.AsString(15)) << " then "
                                    << Narrow(again.AsString(15));
    double const want = ValueAt(original);
    double const got = ValueAt(read);
    if (std::isfinite(want)) {
        EXPECT_NEAR(got, want, 1e-9 * (1 + std::fabs(want))) << Narrow(text);
    } else if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got)) << Narrow(text);
    } else {
        EXPECT_EQ(got, want) << Narrow(text);
    }
}

TEST(RoundTrip, PlainTextAndLayoutTextParseBack) {
    RandomExpressions random(24);
    MathDisplayStyle const style;
    for (int i = 0; i < 300; ++i) {
        SymScalar original = Normal(random.Make(3));
        ExpectReadBack(original, original.AsString(15));
        SCMUIObject layout = original.AsMUIObject(style);
        ExpectReadBack(original, layout->AsString());
        SymExpression from_layout;
        EXPECT_TRUE(layout.GetSymExpression(from_layout, true, false)) << Narrow(layout->AsString());
    }
}

TEST(RoundTrip, LayoutParseBackForms) {
    // A text that does not parse leaves the output alone.
    SymExpression out(SymScalar(7));
    EXPECT_FALSE(SCMUIObject(CEString("x+")).GetSymExpression(out, true, false));
    EXPECT_EQ(out.GetObject()->AsScalar().AsString(15), L"7");
    // Unbalanced parentheses are balanced first.
    ASSERT_TRUE(SCMUIObject(CEString("(x+1")).GetSymExpression(out, false, false));
    EXPECT_EQ(out.GetObject()->AsScalar().type(), rv_sum);
    // Coordinates read as a pair.
    ASSERT_TRUE(SCMUIObject(CEString("1,2")).GetSymExpression(out, true, true));
    EXPECT_EQ(out.ExpressionType(), 2);
    // A text gives the scalar 0 as its second expression.
    SymExpression first;
    SymExpression second(SymScalar(5));
    EXPECT_TRUE(SCMUIObject(CEString("x")).GetSymExpressions(first, second, true, false));
    EXPECT_EQ(second.GetObject()->AsScalar().AsString(15), L"0");
    // A grid gives the first two rows of its first column.
    auto* grid = new MUIArray(2, 1);
    grid->Cell(0, 0) = SCMUIObject(CEString("a+1"));
    grid->Cell(1, 0) = SCMUIObject(CEString("b"));
    SCMUIObject table(grid);
    ASSERT_TRUE(table.GetSymExpressions(first, second, false, false));
    EXPECT_EQ(first.GetObject()->AsScalar().type(), rv_sum);
    EXPECT_EQ(second.GetObject()->AsScalar().AsString(15), L"b");
    SCMUIObject empty(new MUIArray(0, 0));
    EXPECT_FALSE(empty.GetSymExpressions(first, second, false, false));
}

// Reals from 1e-300 to 1e300 with either sign, alone and inside an expression: their
// plain text parses back to the same number, never to a product with e.
TEST(RoundTrip, RealsOfAnySizeParseBackToThemselves) {
    double const magnitudes[] = {1.5e-300, 2.5e-13, 1.5e-12, 1.5e-5, 0.000015, 0.1, 1, 1.5e15, 1e16, 2.5e100, 1.5e300};
    SymScalar const x(CEString("x"), SCReal(0), false);
    for (double magnitude : magnitudes)
        for (double value : {magnitude, -magnitude}) {
            SymScalar const real{SCReal(value)};
            CEString const text = real.AsString(15);
            EXPECT_EQ(text.find(L'e'), CEString::npos) << Narrow(text);
            SymScalar const read = ParseBack(text);
            // Below the zero tolerance too: the leaf is a number written or measured.
            EXPECT_NEAR(read.RealValue().AsDouble(), value, 1e-14 * std::fabs(value)) << Narrow(text);
            ExpectReadBack(real * x + SymScalar(1), (real * x + SymScalar(1)).AsString(15));
            ExpectReadBack(pow(x, real), pow(x, real).AsString(15));
        }
}

// pow(x, n) is x^n: the cam laws' templates write their powers that way.
TEST(RoundTrip, PowIsThePower) {
    struct Case {
        const char* text;
        double value;
    } const cases[] = {{"pow(2,10)", 1024}, {"pow(0.25,3)", 0.015625}, {"10*pow((1)/(2),3)", 1.25}, {"pow(9,0.5)", 3}};
    for (Case const& c : cases)
        EXPECT_NEAR(ParseBack(CEString(c.text)).RealValue().AsDouble(), c.value, 1e-12) << c.text;
    MathParser parser(true, false, false);
    parser.Parse(CEString("pow(2)"), true);
    EXPECT_NE(parser.ErrorCode(), 0) << "pow takes two arguments";
}

} // namespace
