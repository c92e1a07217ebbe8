/*
 * Checks how hyperbolic, inverse hyperbolic, inverse trigonometric and atan2 nodes print in each
 * target language. Where a target has no such function, the expected text is the printed form of
 * the node's own rewriting (InTermsOfExp, InTermsOfLog or InTermsOfATan) in brackets. The
 * rewritten trees are also evaluated and compared with the original value, so a form that prints
 * as expected but is mathematically wrong still fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RValueTestSupport.h"
#include "algebra/SymScalarFunctionalBase.h"

using namespace rvtest;

namespace {

// In these tests style 0 prints names such as Math.Sinh, while style 1 falls back on the rewritten
// forms.
VBStyle VB() { return static_cast<VBStyle>(0); }
VBStyle VBA() { return static_cast<VBStyle>(1); }

bool Contains(std::string const& text, char const* part) { return text.find(part) != std::string::npos; }

// Whether some node of the expression has the kind.
bool HasKind(SymScalar const& expression, int kind) {
    struct Search : SymScalarFunctional {
        int kind = 0;
        bool found = false;
        // Children come before the node itself, and the walk always covers the whole tree, since a
        // match does not stop it.
        void ApplyRecursive(SymScalar& handle) override {
            handle->ApplyFunctionalToChildren(this);
            Apply(handle);
        }
        void Apply(SymScalar& handle) override { found = found || handle.type() == kind; }
    } search;
    search.kind = kind;
    // ApplyRecursive takes a non-const handle, so the search runs on a copy of the caller's.
    SymScalar copy = expression;
    search.ApplyRecursive(copy);
    return search.found;
}

// Targets without the hyperbolic functions get their exponential form in
// brackets; the others the function by name.
TEST(HyperbolicPrint, ForwardFunctions) {
    SymScalar x = Var("x", 0.5);
    struct Case {
        char const* label;
        SymScalar node;
        char const* vb_name;
    } const cases[] = {
        {"sinh", sinh(x), "Math.Sinh(x)"}, {"cosh", cosh(x), "Math.Cosh(x)"}, {"tanh", tanh(x), "Math.Tanh(x)"}};
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        // The first letter of the label picks the class for the cast, so labels and nodes in the
        // table must stay in step.
        SymScalar rewritten = c.label[0] == 's'   ? As<SinhRValue>(c.node.GetRValue())->InTermsOfExp()
                              : c.label[0] == 'c' ? As<CoshRValue>(c.node.GetRValue())->InTermsOfExp()
                                                  : As<TanhRValue>(c.node.GetRValue())->InTermsOfExp();
        // The rewriting must not contain the function it replaces, or a target without that
        // function still could not express it.
        EXPECT_FALSE(HasKind(rewritten, c.node.type()));
        EXPECT_EQ(Utf8(c.node->AsJavaString(false)), "(" + Utf8(rewritten->AsJavaString(false)) + ")");
        EXPECT_EQ(Utf8(c.node->AsVBString(VBA())), "(" + Utf8(rewritten->AsVBString(VBA())) + ")");
        EXPECT_EQ(Utf8(c.node->AsVBString(VB())), c.vb_name);
        EXPECT_EQ(Utf8(c.node->AsCString()), std::string(c.label) + "(x)");
        EXPECT_EQ(Utf8(c.node->AsCSharpString()), std::string(c.vb_name));
        // The rewritten form has the same value.
        rewritten.RefreshRealValue();
        EXPECT_NEAR(rewritten.RealValue().AsDouble(), c.node.RealValue().AsDouble(), 1e-14);
    }
}

TEST(HyperbolicPrint, InverseFunctionsThroughLogarithms) {
    // acosh is real only from 1 upwards and atanh only between -1 and 1, so one value cannot serve
    // all three.
    SymScalar x = Var("x", 0.5), big = Var("b", 1.5);
    struct Case {
        char const* label;
        SymScalar node;
        SymScalar rewritten;
    } const cases[] = {
        {"arcsinh", asinh(x), As<ASinhRValue>(asinh(x).GetRValue())->InTermsOfLog()},
        {"arccosh", acosh(big), As<ACoshRValue>(acosh(big).GetRValue())->InTermsOfLog()},
        {"arctanh", atanh(x), As<ATanhRValue>(atanh(x).GetRValue())->InTermsOfLog()},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.label);
        for (std::string text :
             {Utf8(c.node->AsCString()), Utf8(c.node->AsCSharpString()), Utf8(c.node->AsJavaString(false)),
              Utf8(c.node->AsVBString(VB())), Utf8(c.node->AsVBString(VBA()))}) {
            EXPECT_EQ(text.front(), '(');
            // Leaving out the first letter matches both "log(" and "Log(", whichever the target
            // uses.
            EXPECT_TRUE(Contains(text, "og(")) << text;
            // Skipping three characters drops "arc": "arcsinh" leaves "sinh", which must not turn
            // up in the logarithmic form.
            EXPECT_FALSE(Contains(text, c.label + 3)) << text;
        }
        // Index 3 is the letter after "arc", and it is 'c' only for arccosh, the one case built on
        // b.
        EXPECT_EQ(Utf8(c.node.AsString(15)), std::string(c.label) + (c.label[3] == 'c' ? "(b)" : "(x)"));
        // The table is const, so the refresh needs a handle of its own.
        SymScalar value = c.rewritten;
        value.RefreshRealValue();
        EXPECT_NEAR(value.RealValue().AsDouble(), c.node.RealValue().AsDouble(), 1e-14);
    }
}

TEST(HyperbolicPrint, ArcsineAndArccosineInVBA) {
    SymScalar x = Var("x", 0.3);
    for (SymScalar node : {asin(x), acos(x)}) {
        SymScalar rewritten = node.type() == rv_asin ? As<ASinRValue>(node.GetRValue())->InTermsOfATan()
                                                     : As<ACosRValue>(node.GetRValue())->InTermsOfATan();
        EXPECT_FALSE(HasKind(rewritten, node.type()));
        EXPECT_EQ(Utf8(node->AsVBString(VBA())), "(" + Utf8(rewritten->AsVBString(VBA())) + ")");
    }
    EXPECT_EQ(Utf8(asin(x)->AsVBString(VB())), "Math.Asin(x)");
    EXPECT_EQ(Utf8(acos(x)->AsVBString(VB())), "Math.Acos(x)");
    SymScalar through_atan = As<ACosRValue>(acos(x).GetRValue())->InTermsOfATan();
    through_atan.RefreshRealValue();
    // Compared with the standard library and not with the node's own value, which gives an
    // independent check of the rewriting.
    EXPECT_NEAR(through_atan.RealValue().AsDouble(), std::acos(0.3), 1e-14);
}

TEST(ATan2Print, EveryNotation) {
    // The first argument is y. Both values are positive, so the quotient form printed by some
    // notations still describes the same angle.
    SymScalar node = atan2(Var("y", 1.0), Var("x", 2.0));
    EXPECT_EQ(Utf8(node.AsString(15)), "arctan((y)/(x))");
    EXPECT_EQ(Utf8(node->AsCString()), "atan2(y,x)");
    EXPECT_EQ(Utf8(node->AsCSharpString()), "Math.Atan2(y,x)");
    EXPECT_EQ(Utf8(node->AsJavaString(false)), "Math.atan2(y,x)");
    // This style gets the one-argument quotient form, which cannot tell opposite quadrants apart:
    // (1, 2) and (-1, -2) give the same quotient.
    EXPECT_EQ(Utf8(node->AsVBString(VB())), "atn((y)/(x))");
    EXPECT_EQ(Utf8(node->AsMapleString(false)), "arctan(y,x)");
    // Maxima has the two-argument form, which keeps the quadrant.
    EXPECT_EQ(Utf8(node->AsMaximaString(false)), "atan2(y,x)");
    // Mathematica's two-argument ArcTan takes x first.
    EXPECT_EQ(Utf8(node->AsMathematicaString(false)), "ArcTan[x, y]");
    // Content MathML's arctan takes one argument: atan2 goes by quadrant.
    EXPECT_EQ(Utf8(node.AsMathML(nullptr)).find("<piecewise><piece><apply><arctan/>"), 0u);
}

} // namespace
