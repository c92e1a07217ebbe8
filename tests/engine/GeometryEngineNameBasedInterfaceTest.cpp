// The name-based interface: naming rules, renaming, queries, relations,
// expressions, notifications, properties and the order of destruction.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "algebra/RValueKinds.h"
#include "algebra/SymExpression.h"
#include "algebra/SymFunction.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymScalar.h"
#include "algebra/simplify.h"
#include "base/SCFile.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "geometry/geometry_type.h"
#include "mathlayout/MathDisplayStyle.h"
#include "mechanics/MechanicsEngine.h"
#include "symgeometry/SymCoregeom.h"

namespace {

// An engine with its interface, destroyed interface first as a run does.
struct Figure {
    // Members are initialised in declaration order, so the engine must stay declared above the
    // interface, whose initialiser takes a raw pointer to it.
    std::unique_ptr<GeometryEngine> engine = std::make_unique<GeometryEngine>();
    std::unique_ptr<GeometryEngineNameBasedInterface> nbi =
        std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    // The interface goes while the engine it points to is still alive. Swapping the two resets
    // would leave the interface's destructor with a dangling pointer.
    ~Figure() {
        nbi.reset();
        engine.reset();
    }
    // Asks the engine's own lookup rather than ObjectExists, which also answers true for names
    // that no object holds.
    bool Finds(CEString const& name) const { return static_cast<bool>(engine->LookupObject(name)); }
};

CEString S(char const* text) { return CEString(text); }

// The match is strict: the text must be longer than the prefix, so a bare "L" fails for the prefix
// "L" while "L1" passes. The empty name that a refused call returns therefore fails too.
bool StartsWith(CEString const& text, char const* prefix) {
    CEString const p(prefix);
    return text.size() > p.size() && text.compare(0, p.size(), p) == 0;
}

// Collects what a callback reports; the callbacks are plain functions.
std::vector<std::wstring> g_names;
// Runs parallel to g_names by index only while every recorder in use pushes to both. RecordOther
// pushes a name and no numbers, so after a run that used it the indices may no longer match.
std::vector<std::vector<double>> g_numbers;

// The name is appended to a std::wstring, so it must not be null; an unnamed point has to arrive
// as an empty text and is then recorded as a bare "P:".
void RecordPoint(wchar_t const* name, double x, double y, bool) {
    g_names.emplace_back(std::wstring(L"P:") + name);
    g_numbers.push_back({x, y});
}
void RecordLine(wchar_t const* name, double a, double b, double c, bool) {
    g_names.emplace_back(std::wstring(L"L:") + name);
    g_numbers.push_back({a, b, c});
}
void RecordOther(wchar_t const* name, bool) { g_names.emplace_back(std::wstring(L"O:") + name); }
// Stores the name without a kind prefix, so a variable can be searched for by its plain name and
// its index used in g_numbers.
void RecordVariable(wchar_t const* name, double value, double low, double high, bool) {
    g_names.emplace_back(name);
    g_numbers.push_back({value, low, high});
}

// Both vectors are globals shared by the tests in this process. They are cleared together, before
// a recording so that counts start at zero and to keep the indices aligned.
void ClearRecords() {
    g_names.clear();
    g_numbers.clear();
}

} // namespace

TEST(NameBasedInterface, SegmentsAndVectorsAreNamedAfterTheirPoints) {
    Figure f;
    EXPECT_EQ(f.nbi->AddPoint(0, 0), S("A"));
    EXPECT_EQ(f.nbi->AddPoint(3, 4), S("B"));
    // The end points are given as B, A and the name still comes out as AB: a segment has no
    // direction, so its two point names are sorted before they are joined.
    EXPECT_EQ(f.nbi->AddSegment(S("B"), S("A")), S("AB"));
    SCGObject first = f.engine->LookupObject(S("AB"));
    // A second segment between the same points takes the name.
    EXPECT_EQ(f.nbi->AddSegment(S("A"), S("B")), S("AB"));
    // The same text now leads to a different object. Code that keeps a name across a second
    // AddSegment reaches the newer segment.
    SCGObject second = f.engine->LookupObject(S("AB"));
    EXPECT_NE(first.get(), second.get());

    // A point called AB: the shorter name, a prefix of the other, comes first.
    EXPECT_EQ(f.nbi->AddPoint(1, 1), S("C"));
    // The rename succeeds although a segment already holds AB, and from here on AB means the
    // point. Sorting then puts "A" before "AB", which joins to "AAB" in the next check.
    ASSERT_TRUE(f.nbi->SetName(S("C"), S("AB")));
    EXPECT_EQ(f.nbi->AddSegment(S("AB"), S("A")), S("AAB"));

    // Vectors keep the order given; their provisional small letter is given back.
    Figure plain;
    // A fresh figure restarts the letters at A and B and has no segment, so both vector names are
    // free to be taken.
    plain.nbi->AddPoint(0, 0);
    plain.nbi->AddPoint(3, 4);
    ASSERT_NE(plain.engine->ObjectNameGenerator().SubGenerator(gnt_vector), nullptr);
    EXPECT_EQ(plain.nbi->AddVector(S("B"), S("A")), S("BA"));
    EXPECT_EQ(plain.nbi->AddVector(S("A"), S("B")), S("AB"));
    // Two vectors have been made and the generator still offers r, so neither of them kept it.
    EXPECT_EQ(plain.engine->ObjectNameGenerator().NewName(gnt_vector).AsString(), S("r"));
    // A vector never takes the name of the segment between the same points: the segment stays
    // reachable, and the vector keeps its provisional letter for the caller to rename.
    Figure clash;
    clash.nbi->AddPoint(0, 0);
    clash.nbi->AddPoint(3, 4);
    ASSERT_EQ(clash.nbi->AddSegment(S("A"), S("B")), S("AB"));
    SCGObject const segment = clash.engine->LookupObject(S("AB"));
    // BA does not collide with the segment's AB, so this vector gets its point name. The next one,
    // from A to B, would collide and has to fall back.
    EXPECT_EQ(clash.nbi->AddVector(S("B"), S("A")), S("BA"));
    CEString const vector = clash.nbi->AddVector(S("A"), S("B"));
    EXPECT_NE(vector, S("AB"));
    // The fallback name is registered like any other: it must lead to the vector, while AB must
    // still lead to the very segment that was looked up before.
    ASSERT_TRUE(clash.Finds(vector));
    EXPECT_EQ(clash.engine->LookupObject(vector)->type(), kTypeVector);
    EXPECT_EQ(clash.engine->LookupObject(S("AB")).get(), segment.get());

    // The segments gave their provisional line numbers back.
    Figure empty;
    // Compares with the first line of an untouched figure instead of a fixed text. Three segments
    // were made in f, so the names agree only if those segments used up no line number.
    EXPECT_EQ(f.nbi->AddLine(0, 1, 0), empty.nbi->AddLine(0, 1, 0));
    bool added = true;
    EXPECT_TRUE(StartsWith(f.nbi->AddCircle(S("A"), S("B"), &added), "C"));
    EXPECT_TRUE(added);
}

TEST(NameBasedInterface, UnregisteredNamesCreateNothing) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    f.nbi->AddLine(0, 1, 0);
    // Baseline for the refused calls below. A call that built its constraint first and noticed the
    // missing name afterwards would raise this count.
    int const members = f.engine->ConstraintEngine().members().count();
    bool added = true;
    EXPECT_EQ(f.nbi->AddSegment(S("A"), S("Q")), S(""));
    EXPECT_EQ(f.nbi->AddVector(S("Q"), S("A")), S(""));
    EXPECT_EQ(f.nbi->AddCircle(S("Q"), S("A"), &added), S(""));
    // The flag was set to true beforehand, so false proves that the refused call wrote it. It is
    // reset to true before each later call for the same reason.
    EXPECT_FALSE(added);
    added = true;
    EXPECT_EQ(f.nbi->AddIncidence(S("A"), S("nothing"), added), S(""));
    EXPECT_FALSE(added);
    added = true;
    // Here the first name is good and the second is empty; an empty name is refused just like an
    // unknown one.
    EXPECT_EQ(f.nbi->AddParallelConstraint(S("L1"), S(""), added), S(""));
    EXPECT_FALSE(added);
    EXPECT_EQ(f.engine->ConstraintEngine().members().count(), members);
    EXPECT_FALSE(f.nbi->SetName(S("Q"), S("R")));
    // True even though nothing is called Q, as the failed rename just above shows. A true answer
    // here is no proof that a name can be looked up.
    EXPECT_TRUE(f.nbi->ObjectExists(S("Q")));
    EXPECT_FALSE(f.nbi->IsIncident(S("Q"), S("L1")));
    // A property for an unregistered name is dropped, not kept for an object that might take the
    // name later; the colour map stays empty.
    f.nbi->SetProperty(S("Q"), S("lineColor"), S("0x102030"));
    EXPECT_EQ(f.nbi->ColorMap().Count(), 0);
    double m[6];
    EXPECT_FALSE(f.nbi->GetConicTransform(S("Q"), m));
    // A is registered but is a point, so an existing name alone is not enough for a conic
    // transform. The array is never read, because both calls answer false.
    EXPECT_FALSE(f.nbi->GetConicTransform(S("A"), m));
}

TEST(NameBasedInterface, RenamingKeepsTheOldAutomaticNameTaken) {
    Figure f;
    EXPECT_EQ(f.nbi->AddPoint(0, 0), S("A"));
    EXPECT_TRUE(f.nbi->SetName(S("A"), S("P")));
    EXPECT_TRUE(f.Finds(S("P")));
    // The old name stops leading to the point at once, yet the generator does not offer it again:
    // the next point becomes B. A reused A could be mistaken for the renamed point.
    EXPECT_FALSE(f.Finds(S("A")));
    CEString const next = f.nbi->AddPoint(1, 0);
    EXPECT_NE(next, S("A"));
    EXPECT_EQ(next, S("B"));
}

TEST(NameBasedInterface, RelationsTakeIncreasingConstraintNames) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    f.nbi->AddPoint(1, 0);
    CEString const line = f.nbi->AddLine(0, 1, 0);
    CEString const other = f.nbi->AddLine(1, 0, 0);
    bool added = false;
    CEString const first = f.nbi->AddIncidence(S("A"), line, added);
    EXPECT_TRUE(StartsWith(first, "OB"));
    EXPECT_TRUE(added);
    // The point has to come first in this question. AddIncidence, in contrast, accepts the pair in
    // either order, so callers must order the names themselves before asking.
    EXPECT_TRUE(f.nbi->IsIncident(S("A"), line));
    // A line first is never incident, whatever joins it.
    EXPECT_FALSE(f.nbi->IsIncident(line, S("A")));

    // The same pair again, and two points, make nothing.
    added = true;
    EXPECT_EQ(f.nbi->AddIncidence(S("A"), line, added), S(""));
    EXPECT_FALSE(added);
    added = true;
    // The swapped pair counts as the same incidence, so it is refused as a duplicate as well and
    // gives an empty name with the flag cleared.
    EXPECT_EQ(f.nbi->AddIncidence(line, S("A"), added), S(""));
    EXPECT_FALSE(added);
    added = true;
    EXPECT_EQ(f.nbi->AddIncidence(S("A"), S("B"), added), S(""));
    EXPECT_FALSE(added);

    // Line first makes the same incidence as point first.
    CEString const second = f.nbi->AddIncidence(other, S("B"), added);
    EXPECT_TRUE(added);
    EXPECT_TRUE(f.nbi->IsIncident(S("B"), other));
    ASSERT_TRUE(StartsWith(second, "OB"));
    // Skips the two letters "OB" and compares the rest as numbers. A text comparison would go
    // wrong as soon as the digits grow, since "OB10" sorts before "OB9".
    EXPECT_LT(std::stoi(std::wstring(first.substr(2))), std::stoi(std::wstring(second.substr(2))));

    CEString const perpendicular = f.nbi->AddPerpendicularConstraint(line, other, added);
    EXPECT_TRUE(StartsWith(perpendicular, "OB"));
    EXPECT_NE(perpendicular, second);
}

TEST(NameBasedInterface, ExistenceOutputNamesAndConstraintNames) {
    Figure f;
    EXPECT_TRUE(f.nbi->ObjectExists(S("nothing")));
    f.nbi->AddPoint(0, 0);
    EXPECT_TRUE(f.nbi->ObjectExists(S("A")));

    CEString const z = f.nbi->NewOutputName();
    EXPECT_FALSE(z.empty());
    CEString const wanted = S("speed");
    // The wished name is passed by pointer and granted while it is free. Granting it also reserves
    // it, which the repeated wish below shows.
    EXPECT_EQ(f.nbi->NewOutputName(&wanted), S("speed"));
    // Taken now: the same wish gives another name.
    CEString const again = f.nbi->NewOutputName(&wanted);
    EXPECT_NE(again, S("speed"));
    EXPECT_FALSE(again.empty());
    CEString const last = f.nbi->NewOutputName();
    EXPECT_NE(last, z);
    // Releasing puts the name back, and the next request without a wish returns exactly that one.
    // Without the release it would give a different name, as last differed from z.
    f.nbi->ReleaseOutputName(&last);
    EXPECT_EQ(f.nbi->NewOutputName(), last);

    CEString const angle = f.nbi->GetConstraintName(1);
    EXPECT_FALSE(angle.empty());
    // Asking twice gives the same text, so this query uses nothing up, unlike NewOutputName, where
    // each call reserves a name.
    EXPECT_EQ(f.nbi->GetConstraintName(1), angle);
    // This kind is named by a pair, written as one text of the form "(first,second)".
    CEString const pair = f.nbi->GetConstraintName(4);
    EXPECT_EQ(pair.front(), L'(');
    EXPECT_NE(pair.find(L','), CEString::npos);
    EXPECT_EQ(pair.back(), L')');
    // The sum, 32, is a kind without a name; the answer is an empty text rather than a failure.
    EXPECT_EQ(f.nbi->GetConstraintName(27 + 5), S(""));
    CEString names[9];
    f.nbi->GetConstraintNames(6, names);
    EXPECT_FALSE(names[0].empty());
    EXPECT_FALSE(names[2].empty());

    EXPECT_EQ(f.nbi->NumericalResolveConstraints(), 0);
}

TEST(NameBasedInterface, ParsingAnswersAndLeavesOutputsOnFailure) {
    Figure f;
    SymScalar scalar(7);
    // The text is well formed but is a pair, so the scalar parser refuses it and leaves the 7 in
    // place. A refusal by kind keeps the output just as a syntax error does.
    EXPECT_FALSE(f.nbi->ParseScalar(S("(1, 2)"), scalar));
    EXPECT_EQ(scalar.RealValue().AsDouble(), 7);
    SymExpression expression;
    EXPECT_TRUE(f.nbi->ParseExpression(S("(1, 2)"), expression, true));
    EXPECT_EQ(expression.ExpressionType() == 2 || expression.ExpressionType() == 5, true);

    // Texts that do not parse change nothing and throw nothing.
    for (char const* bad : {"", "1+", "((", "sin(", "*", "1,,2", "\x01", "distance(A,", "=", "1/"}) {
        SCOPED_TRACE(bad);
        // Each output in this loop starts with a recognisable value, such as 7, 5, 11, 12 or
        // "kept". A parser that wrote a partial result before failing would overwrite it and be
        // noticed.
        SymScalar s(7);
        EXPECT_FALSE(f.nbi->ParseScalar(S(bad), s));
        EXPECT_EQ(s.RealValue().AsDouble(), 7);
        SymExpression e(SymScalar(5));
        EXPECT_FALSE(f.nbi->ParseExpression(S(bad), e, true));
        EXPECT_EQ(e.ExpressionType(), 1);
        EXPECT_EQ(e.AsString(15), S("5"));
        SymVector v(SymScalar(1), SymScalar(2), false);
        EXPECT_FALSE(f.nbi->ParseVector(S(bad), v));
        EXPECT_EQ(v.x().RealValue().AsDouble(), 1);
        double first = 11, second = 12;
        bool is_vector = true;
        EXPECT_FALSE(f.nbi->ParseAndReturnRealValue(S(bad), first, second, is_vector));
        EXPECT_EQ(first, 11);
        EXPECT_EQ(second, 12);
        EXPECT_TRUE(is_vector);
        CEString tex = S("kept");
        EXPECT_FALSE(f.nbi->ParseAndReturnRealValueAsTex(S(bad), tex));
        EXPECT_EQ(tex, S("kept"));
        CEString out = S("kept");
        EXPECT_FALSE(f.nbi->ParseSimplifyAndReturnTex(S(bad), out, false));
        EXPECT_EQ(out, S("kept"));
        SCBuf buffer;
        EXPECT_FALSE(f.nbi->ParseAndEvaluateGeometry(S(bad), buffer));
        // A failed evaluation must leave the buffer unallocated, so callers can take a null
        // m_buffer as "no result".
        EXPECT_FALSE(buffer.m_buffer);
    }

    SymVector v(SymScalar(0), SymScalar(0), false);
    EXPECT_TRUE(f.nbi->ParseVector(S("(3, 4)"), v));
    EXPECT_EQ(v.y().RealValue().AsDouble(), 4);
    // The reverse of the earlier refusal: a lone number is not widened to a vector.
    EXPECT_FALSE(f.nbi->ParseVector(S("3"), v));
}

TEST(NameBasedInterface, RealValuesOfScalarsAndPoints) {
    Figure f;
    // The 99 marks the second output. A scalar result must leave it alone, so callers have to look
    // at is_vector before they read second.
    double first = 0, second = 99;
    bool is_vector = true;
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValue(S("1/4 + 2"), first, second, is_vector));
    EXPECT_FALSE(is_vector);
    EXPECT_DOUBLE_EQ(first, 2.25);
    EXPECT_EQ(second, 99);
    // Components are evaluated, not just copied: 2*3 arrives as 6. Now is_vector is true and the
    // 99 is overwritten.
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValue(S("(1, 2*3)"), first, second, is_vector));
    EXPECT_TRUE(is_vector);
    EXPECT_DOUBLE_EQ(first, 1);
    EXPECT_DOUBLE_EQ(second, 6);

    CEString tex;
    // 0/0 parses, so the call succeeds and reports the problem in the text. One indeterminate
    // component, as in the pair below, turns the whole answer into that single word.
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValueAsTex(S("0/0"), tex));
    EXPECT_EQ(tex, S("indeterminate"));
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValueAsTex(S("(1, 0/0)"), tex));
    EXPECT_EQ(tex, S("indeterminate"));
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValueAsTex(S("3/2"), tex));
    EXPECT_NE(tex, S("indeterminate"));
    // The digit 1 is in neither 3 nor 2, so finding it shows that the value was written as the
    // decimal 1.5 and not as the fraction.
    EXPECT_NE(tex.find(L'1'), CEString::npos);

    // Degree mode: sin(90) is one.
    f.nbi->SetDegreeMode(true);
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValue(S("sin(90)"), first, second, is_vector));
    EXPECT_NEAR(first, 1.0, 1e-12);
    // The mode persists in the interface between parses, so it has to be switched back. The same
    // text then means 90 radians, about 0.894 instead of 1.
    f.nbi->SetDegreeMode(false);
    EXPECT_TRUE(f.nbi->ParseAndReturnRealValue(S("sin(90)"), first, second, is_vector));
    EXPECT_NEAR(first, std::sin(90.0), 1e-12);
}

TEST(NameBasedInterface, StripExtraEqualKeepsOnlyANestedLeftSide) {
    Figure f;
    // The parser makes no nested equation; build (a = b) = c directly.
    SymScalar a(S("a"), SCReal(1), false), b(S("b"), SCReal(2), false), c(S("c"), SCReal(3), false);
    SymScalar inner(std::make_unique<EqualRValue>(a, b));
    // The outer equation has the whole equation a = b as its left side. Stripping keeps that left
    // side and drops "= c".
    SymExpression nested(SymScalar(std::make_unique<EqualRValue>(inner, c)));
    SymExpression plain, vector;
    ASSERT_TRUE(f.nbi->ParseExpression(S("a = b"), plain, false));
    ASSERT_TRUE(f.nbi->ParseExpression(S("(1, 2)"), vector, false));
    EXPECT_EQ(GeometryEngineNameBasedInterface::StripExtraEqual(nested).AsString(15), S("a=b"));
    // In a plain a = b the left side is a scalar and not an equation, so nothing is removed;
    // taking the left side unconditionally would return just a. Vectors and the empty expression
    // pass through unchanged too.
    EXPECT_EQ(GeometryEngineNameBasedInterface::StripExtraEqual(plain).AsString(15), plain.AsString(15));
    EXPECT_EQ(GeometryEngineNameBasedInterface::StripExtraEqual(vector).AsString(15), vector.AsString(15));
    EXPECT_TRUE(GeometryEngineNameBasedInterface::StripExtraEqual(SymExpression()).IsEmpty());
}

TEST(NameBasedInterface, SimplifyAndTheFormatNames) {
    Figure f;
    CEString out = S("kept");
    MathDisplayStyle style;
    SymExpression x;
    ASSERT_TRUE(f.nbi->ParseExpression(S("x"), x, false));
    // Format names match exactly: "TEX" fails on case and "tex " on the trailing space, and a
    // refused name leaves the output text untouched.
    EXPECT_FALSE(GeometryEngineNameBasedInterface::ReturnAs(x, out, S("TEX"), 3, style));
    EXPECT_EQ(out, S("kept"));
    EXPECT_FALSE(GeometryEngineNameBasedInterface::ReturnAs(x, out, S("tex "), 3, style));
    EXPECT_TRUE(GeometryEngineNameBasedInterface::ReturnAs(x, out, S("tex"), 3, style));
    EXPECT_EQ(out, S("x"));
    // Walks the published list itself, so a name added to kFormatNames without a matching branch
    // in ReturnAs fails here.
    for (wchar_t const* name : GeometryEngineNameBasedInterface::kFormatNames) {
        SCOPED_TRACE(testing::Message() << name);
        CEString text;
        EXPECT_TRUE(GeometryEngineNameBasedInterface::ReturnAs(x, text, CEString(name), 3, style));
        EXPECT_FALSE(text.empty());
    }

    // The identifier prefix is the FNV-1a hash of the plain text.
    CEString const svg = GeometryEngineNameBasedInterface::MathSVG(x, style);
    // The hash depends on the expression alone, so equal input gives identical SVG while y gets
    // another prefix. That keeps identifiers of different formulas apart when they share a page.
    // The leading m also matters: the hex digits may begin with a number, which an XML name may
    // not.
    EXPECT_NE(svg.find(S("mfd0c5087_")), CEString::npos);
    EXPECT_EQ(GeometryEngineNameBasedInterface::MathSVG(x, style), svg);
    SymExpression y;
    ASSERT_TRUE(f.nbi->ParseExpression(S("y"), y, false));
    EXPECT_EQ(GeometryEngineNameBasedInterface::MathSVG(y, style).find(S("mfd0c5087_")), CEString::npos);

    // Simplification; the unknown format still answers the parse.
    out = S("kept");
    // Unlike ReturnAs, which answers false for an unknown format, this call answers whether the
    // text parsed. A true result with an unchanged output is therefore possible, and callers
    // cannot use the answer to validate the format name.
    EXPECT_TRUE(
        f.nbi->ParseSimplifyAndReturnAs(S("x + x"), out, S("nonsense"), 3, DEFAULT_SUBSTITUTE_MATH_PROFILE, style));
    EXPECT_EQ(out, S("kept"));
    EXPECT_TRUE(
        f.nbi->ParseSimplifyAndReturnAs(S("x + x"), out, S("string"), 3, DEFAULT_SUBSTITUTE_MATH_PROFILE, style));
    // Checks the form and not the exact spelling: x + x must have been merged into a product with
    // 2, so no plus sign is left.
    EXPECT_EQ(out.find(L'+'), CEString::npos);
    EXPECT_NE(out.find(L'2'), CEString::npos);
    EXPECT_TRUE(f.nbi->ParseSimplifyAndReturnTex(S("2*x - x"), out, true));
    EXPECT_EQ(out, S("x"));

    // Degree mode: the result speaks degrees, the input is left in radians.
    f.nbi->SetDegreeMode(true);
    SymExpression in, result;
    ASSERT_TRUE(f.nbi->ParseExpression(S("sin(x)"), in, false));
    CEString const before = in.AsString(15);
    f.nbi->Simplify(in, result, DEFAULT_SUBSTITUTE_MATH_PROFILE);
    // Simplify works on its first argument in place. In degree mode the caller's expression is
    // changed by the call, so the text has to be taken beforehand, and only the result may be
    // shown as degrees.
    EXPECT_NE(in.AsString(15), before);
    EXPECT_EQ(result.AsString(15), before);
}

TEST(NameBasedInterface, EvaluatedGeometryIsSerialised) {
    Figure f;
    SCBuf buffer;
    ASSERT_TRUE(f.nbi->ParseAndEvaluateGeometry(S("2 + 3"), buffer));
    // The pointer is checked with ASSERT because the next lines dereference it; EXPECT would carry
    // on into a null access.
    ASSERT_NE(buffer.Buffer(), nullptr);
    SymExpression back;
    ASSERT_TRUE(back.FromSerialization(buffer.Buffer()->m_data, buffer.Buffer()->m_size));
    // The bytes hold the evaluated 5 and not the sum that was typed, and they can be read back
    // without the engine.
    EXPECT_EQ(back.AsString(15), S("5"));
}

TEST(NameBasedInterface, ColoursAndVisibility) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    ObjectPropertyCallback* callback = f.nbi->PropertyCallback();
    ASSERT_NE(callback, nullptr);
    int r = -1, g = -1, b = -1;
    // With nothing set, an object has no colour of its own but is visible, so the two queries have
    // opposite defaults.
    EXPECT_FALSE(callback->GetColor(S("A"), r, g, b));
    EXPECT_TRUE(callback->GetVisible(S("A")));

    struct ColourCase {
        char const* text;
        bool found;
        int r, g, b;
    };
    // The colour is read from the last six characters, so any lead such as "0x", "#" or "rgb" is
    // ignored. Shorter texts and texts without a leading hex digit there fail. Reading stops at
    // the first character that is not hex: "xx12zz34" ends in "12zz34", which yields 0x12, and
    // that small number falls wholly into blue.
    ColourCase const cases[] = {
        {"0x102030", true, 16, 32, 48}, {"#ff8000", true, 255, 128, 0}, {"rgbff8000", true, 255, 128, 0},
        {"abc", false, -1, -1, -1},     {"zzzzzz", false, -1, -1, -1},  {"12345", false, -1, -1, -1},
        {"xx12zz34", true, 0, 0, 0x12}, {"0x00000A", true, 0, 0, 10},
    };
    for (ColourCase const& c : cases) {
        SCOPED_TRACE(c.text);
        f.nbi->SetProperty(S("A"), S("lineColor"), S(c.text));
        // Resetting to -1 shows that a failed query writes none of the three. The failing cases
        // follow good colours on the same object, so an unreadable text also does not leave the
        // previous colour in force.
        r = g = b = -1;
        EXPECT_EQ(callback->GetColor(S("A"), r, g, b), c.found);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
    }
    // One colour per object: the point key overwrites the line key.
    f.nbi->SetProperty(S("A"), S("lineColor"), S("0x010203"));
    f.nbi->SetProperty(S("A"), S("pointColor"), S("0x040506"));
    EXPECT_EQ(f.nbi->ColorMap().GetProperty(S("A")), S("0x040506"));
    EXPECT_EQ(f.nbi->ColorMap().Count(), 1);
    // An unknown key is ignored, so the stored colour text stays as it was.
    f.nbi->SetProperty(S("A"), S("colour"), S("0x070809"));
    EXPECT_EQ(f.nbi->ColorMap().GetProperty(S("A")), S("0x040506"));

    // Hiding takes the exact lower-case text "false". Other spellings, "no", "0" and the empty
    // text all leave the object visible.
    for (char const* text : {"False", "no", "0", ""}) {
        f.nbi->SetProperty(S("A"), S("visible"), S(text));
        EXPECT_TRUE(callback->GetVisible(S("A"))) << text;
    }
    f.nbi->SetProperty(S("A"), S("visible"), S("false"));
    EXPECT_FALSE(callback->GetVisible(S("A")));
}

TEST(NameBasedInterface, OrphanSweepRunsOnceInTwentyOneCalls) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    f.nbi->AddPoint(1, 0);
    // A map of its own, not the one inside the interface, so renaming a point below does not touch
    // its keys.
    NBIObjectPropertyMap map;
    EXPECT_EQ(map.OrphanCountdown(), 20);
    // A new entry counts down; replacing a text does not.
    map.AddProperty(S("A"), S("kept"));
    map.AddProperty(S("B"), S("orphan soon"));
    EXPECT_TRUE(map.AddProperty(S("B"), S("orphan")));
    EXPECT_EQ(map.OrphanCountdown(), 18);
    // The countdown stands at 18 after two new entries. Eighteen calls bring it to 0, and the
    // nineteenth finds it at 0, sweeps and sets it back to 20.
    for (int call = 0; call < 19; ++call) map.PerhapsRemoveOrphans(f.engine.get());
    // The sweep on the 19th call found no orphan and restarted the countdown.
    ASSERT_EQ(map.OrphanCountdown(), 20);
    EXPECT_EQ(map.Count(), 2);

    // The entry for B becomes an orphan, since no object answers to that name any more.
    ASSERT_TRUE(f.nbi->SetName(S("B"), S("Q")));
    // Starting from 20, twenty calls only count down and the entry survives them; the twenty-first
    // sweeps. Orphans can therefore be present for a while, and Count may include them.
    for (int call = 1; call <= 21; ++call) {
        map.PerhapsRemoveOrphans(f.engine.get());
        EXPECT_EQ(map.Count(), call < 21 ? 2 : 1) << call;
    }
    EXPECT_EQ(map.GetProperty(S("B")), S(""));
    EXPECT_EQ(map.GetProperty(S("A")), S("kept"));
    // Drop reports whether there was something to remove, so repeating it is harmless and answers
    // false.
    EXPECT_TRUE(map.Drop(S("A")));
    EXPECT_FALSE(map.Drop(S("A")));
}

TEST(NameBasedInterface, NotificationsReportPointsLinesAndNamedObjects) {
    Figure f;
    f.nbi->AddPoint(1, 2);
    f.nbi->AddPoint(4, 6);
    CEString const line = f.nbi->AddLine(0, 1, -3);
    f.nbi->AddCircle(S("A"), S("B"));
    // Unnamed: a point is reported, a circle is not.
    SymScalar x{SCReal(5)}, y{SCReal(5)};
    // The last argument false leaves the object without a name. It exists in the engine and can be
    // used through its handle, as the circle below does.
    SCGObject unnamed_point = f.engine->AddPoint(x, y, false);
    SCGObject unnamed_circle = f.engine->AddCircle(f.engine->LookupObject(S("A")), unnamed_point, false);
    ClearRecords();
    f.nbi->NotifyPointsAndLines(RecordPoint, RecordLine, RecordOther);
    int points = 0, lines = 0, others = 0;
    for (std::wstring const& n : g_names) {
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        if (n.rfind(L"P:", 0) == 0) ++points;
        if (n.rfind(L"L:", 0) == 0) ++lines;
        if (n.rfind(L"O:", 0) == 0) ++others;
    }
    // The three points are A, B and the unnamed one; the single other object is the named circle,
    // because the unnamed circle is passed over.
    EXPECT_EQ(points, 3);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(others, 1);
    EXPECT_NE(std::find(g_names.begin(), g_names.end(), std::wstring(L"P:")), g_names.end());
    EXPECT_NE(std::find(g_names.begin(), g_names.end(), std::wstring(L"L:") + std::wstring(line)), g_names.end());
    ClearRecords();
}

TEST(NameBasedInterface, NotifyVariablesDerivesMissingRanges) {
    Figure f;
    VariableEngine& variables = f.engine->GetVariableEngine();
    SCGObject handle;
    variables.AddExpression(SymScalar(S("p"), SCReal(3), false), handle, false);
    variables.AddExpression(SymScalar(S("q"), SCReal(-3), false), handle, false);
    ClearRecords();
    f.nbi->NotifyVariables(RecordVariable);
    struct Expected {
        wchar_t const* name;
        double value, low, high;
    };
    // A variable without a range gets half and twice its value: 3 gives 1.5 to 6. For -3 the
    // doubled value is the smaller one, so the bounds swap to -6 and -1.5 and low stays below
    // high.
    Expected const expected[] = {{L"p", 3, 1.5, 6}, {L"q", -3, -6, -1.5}};
    for (Expected const& e : expected) {
        auto found = std::find(g_names.begin(), g_names.end(), std::wstring(e.name));
        ASSERT_NE(found, g_names.end()) << e.name;
        // Using the name's index is valid here because RecordVariable, the sole recorder in this
        // run, pushes to both vectors.
        std::vector<double> const& numbers = g_numbers[found - g_names.begin()];
        EXPECT_EQ(numbers[0], e.value);
        EXPECT_EQ(numbers[1], e.low);
        EXPECT_EQ(numbers[2], e.high);
    }
    ClearRecords();
}

TEST(NameBasedInterface, SmallCallbacksAcceptNullTexts) {
    // These calls have no result to compare; what counts is that each returns with null texts. The
    // last use passes one of them to RemoveObject as a real callback.
    NullObjectNotificationCallBack(nullptr);
    TestObjectNotificationCallBack(nullptr);
    TestObjectExistenceCallBack(nullptr, true);
    TestPointCallBack(nullptr, 1, 2, true);
    TestLineCallBack(L"L1", 1, 2, 3, false);
    TestVariableCallBack(nullptr, 1, 2, 3, true);
    TestFunctionValueCallBack(nullptr, nullptr);
    TestTransformCallBack(L"OB1", nullptr, true);
    TestFunctionCallBack(1, 2, 3, 4, 5, 6);
    Figure f;
    f.nbi->AddPoint(0, 0);
    f.nbi->RemoveObject(S("A"), NullObjectNotificationCallBack, true);
    SUCCEED();
}

TEST(NameBasedInterface, DestroyingTheInterfaceDetachesTheMechanics) {
    // Built by hand instead of with Figure, because the interface has to be destroyed while the
    // engine lives on and is still used.
    auto engine = std::make_unique<GeometryEngine>();
    auto nbi = std::make_unique<GeometryEngineNameBasedInterface>(engine.get());
    ASSERT_NE(engine->GetMechanicsEngine(), nullptr);
    EXPECT_EQ(engine->GetMechanicsEngine(), nbi->GetMechanicsEngine());
    // The engine returns its handler through a more general type, so the cast also checks that the
    // mechanics version is installed. It must refer to the same mechanics that the interface
    // holds.
    auto* handler = dynamic_cast<MechanicsEngineRegenerateVariablesHandler*>(engine->RegenerateVariablesHandler());
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->Mechanics(), nbi->GetMechanicsEngine());
    nbi->AddPoint(0, 0);
    nbi->AddPoint(1, 1);
    nbi->AddSegment(S("A"), S("B"));
    // Both pointers inside the engine must be cleared by this. If either stayed, the OnChanged and
    // ResolveConstraints calls below could reach mechanics that are gone.
    nbi.reset();
    EXPECT_EQ(engine->GetMechanicsEngine(), nullptr);
    EXPECT_EQ(engine->RegenerateVariablesHandler(), nullptr);
    // The engine goes on working without its mechanics.
    engine->OnChanged();
    EXPECT_EQ(engine->ResolveConstraints(false), 0);
    engine.reset();
}

TEST(NameBasedInterface, ConstructionsNameOnlyTheNewObject) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    f.nbi->AddPoint(2, 4);
    CEString const line = f.nbi->AddLine(0, 1, 0);
    EXPECT_EQ(f.nbi->AddMidpoint(S("A"), S("B")), S("C"));
    SCGObject c = f.engine->LookupObject(S("C"));
    ASSERT_TRUE(c);
    // Coordinates are read after a resolve, since the midpoint is held by a constraint. Between
    // (0, 0) and (2, 4) it must land on (1, 2), within the tolerance of a numerical solution.
    f.engine->ResolveConstraints(false);
    EXPECT_NEAR(c->as_point().x.AsDouble(), 1, 1e-9);
    EXPECT_NEAR(c->as_point().y.AsDouble(), 2, 1e-9);

    CEString const bisector = f.nbi->AddPerpendicularBisector(S("A"), S("B"));
    EXPECT_TRUE(StartsWith(bisector, "L"));
    EXPECT_NE(bisector, line);

    // Only the new line is named; its two constraints stay unnamed.
    std::size_t const named_before = f.engine->LookupMap().Count();
    CEString const perpendicular = f.nbi->AddPerpendicularLineThroughPoint(line, S("B"));
    EXPECT_TRUE(StartsWith(perpendicular, "L"));
    EXPECT_EQ(f.engine->LookupMap().Count(), named_before + 1);
    EXPECT_TRUE(StartsWith(f.nbi->AddParallelLineThroughPoint(line, S("B")), "L"));
    EXPECT_TRUE(StartsWith(f.nbi->AddAngleBisector(line, perpendicular, 1), "L"));

    bool added = false;
    EXPECT_TRUE(StartsWith(f.nbi->AddMidpointConstraint(S("A"), S("B"), S("C")), "OB"));
    EXPECT_TRUE(StartsWith(f.nbi->AddPerpendicularBisectorConstraint(S("A"), S("B"), bisector), "OB"));
    EXPECT_TRUE(StartsWith(f.nbi->AddAngleBisectorConstraint(line, perpendicular, bisector, 1, -1), "OB"));
    // The left side runs first, so added is already set when the right side reads it. Either a
    // named constraint or a refusal is accepted.
    EXPECT_TRUE(StartsWith(f.nbi->AddConcentricConstraint(S("A"), S("B"), added), "OB") || !added);

    struct Unregistered {
        char const* what;
        CEString name;
    };
    // Every call here contains the unregistered Z, in varying positions. The calls run while the
    // array is being built, so the loop below only compares the collected names.
    Unregistered const unregistered[] = {
        {"midpoint", f.nbi->AddMidpoint(S("A"), S("Z"))},
        {"bisector", f.nbi->AddPerpendicularBisector(S("Z"), S("A"))},
        {"perpendicular", f.nbi->AddPerpendicularLineThroughPoint(S("Z"), S("A"))},
        {"parallel", f.nbi->AddParallelLineThroughPoint(line, S("Z"))},
        {"angle bisector", f.nbi->AddAngleBisector(line, S("Z"), -1)},
        {"midpoint constraint", f.nbi->AddMidpointConstraint(S("A"), S("B"), S("Z"))},
        {"bisector constraint", f.nbi->AddPerpendicularBisectorConstraint(S("A"), S("Z"), bisector)},
        {"angle bisector constraint", f.nbi->AddAngleBisectorConstraint(S("Z"), line, bisector, 1, 1)},
        {"tangent constraint", f.nbi->AddCurveTangentConstraint(S("Z"), S("A"), line)},
    };
    for (Unregistered const& u : unregistered) EXPECT_EQ(u.name, S("")) << u.what;
}

TEST(NameBasedInterface, QuestionsBeforeAdding) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    f.nbi->AddPoint(3, 0);
    f.nbi->AddPoint(1, 1);
    CEString const line = f.nbi->AddLine(0, 1, 0);
    CEString const other = f.nbi->AddLine(1, 0, -1);
    CEString const circle = f.nbi->AddCircle(S("A"), S("B"));
    EXPECT_TRUE(f.nbi->OkToAddDistance(S("A"), S("B")));
    EXPECT_TRUE(f.nbi->OkToAddAngle(line, other));
    // The lines are y = 0 and x = 1, which are perpendicular as drawn. The answer concerns what
    // may still be imposed, not where the lines lie now.
    EXPECT_TRUE(f.nbi->OkToAddParallel(line, other));
    EXPECT_TRUE(f.nbi->OkToAddPointProportionAlongSegment(S("A"), S("C"), S("B")));
    // The point may not be one of the end points.
    EXPECT_FALSE(f.nbi->OkToAddPointProportionAlongSegment(S("A"), S("A"), S("B")));
    EXPECT_FALSE(f.nbi->OkToAddPointProportionAlongSegment(S("A"), S("B"), S("B")));
    EXPECT_TRUE(f.nbi->OkToAddPointProportionAlongCurve(S("C"), circle));
    EXPECT_TRUE(f.nbi->OkToAddIncidenceOrTangency(S("C"), line));
    EXPECT_TRUE(f.nbi->OkToAddVectorDifference(S("A"), S("C")));
    EXPECT_TRUE(f.nbi->OkToAddSlopeOrDirection(line));
    EXPECT_TRUE(f.nbi->OkToAddRadius(circle));
    EXPECT_TRUE(f.nbi->OkToAddCoordinates(S("C")));
    bool added = false;
    f.nbi->AddParallelConstraint(line, other, added);
    // The same question turns false once the constraint exists, so an answer holds only until the
    // next addition.
    EXPECT_FALSE(f.nbi->OkToAddParallel(line, other));
    // Two segments with a shared end may be made equal once.
    CEString const ab = f.nbi->AddSegment(S("A"), S("B"));
    CEString const ac = f.nbi->AddSegment(S("A"), S("C"));
    EXPECT_TRUE(f.nbi->OkToAddCongruence(ab, ac));
    EXPECT_TRUE(StartsWith(f.nbi->AddCongruence(ab, ac), "OB"));
    EXPECT_EQ(f.nbi->AddCongruence(ab, S("Z")), S(""));

    CEString const z = S("Z");
    // Z occurs in each question, on its own or beside a good name, and every answer must be false
    // instead of an error.
    bool const answers[] = {
        f.nbi->OkToAddDistance(S("A"), z),
        f.nbi->OkToAddAngle(z, line),
        f.nbi->OkToAddParallel(line, z),
        f.nbi->OkToAddPointProportionAlongSegment(z, S("C"), S("B")),
        f.nbi->OkToAddPointProportionAlongCurve(z, circle),
        f.nbi->OkToAddIncidenceOrTangency(S("C"), z),
        f.nbi->OkToAddVectorDifference(z, S("A")),
        f.nbi->OkToAddCongruence(z, z),
        f.nbi->OkToAddSlopeOrDirection(z),
        f.nbi->OkToAddRadius(z),
        f.nbi->OkToAddCoordinates(z),
        f.nbi->OkToAddEquation(z),
    };
    for (bool answer : answers) EXPECT_FALSE(answer);
}

TEST(NameBasedInterface, AxesAreLinesHeldByTheirEquations) {
    Figure f;
    EXPECT_EQ(f.nbi->AddAxis(0), S("XAXIS"));
    EXPECT_EQ(f.nbi->AddAxis(1), S("YAXIS"));
    // Any index tried here other than 0 gives the vertical axis; an out-of-range 7 is not refused.
    // Asking again returns the same name.
    EXPECT_EQ(f.nbi->AddAxis(7), S("YAXIS"));
    SCGObject y = f.engine->LookupObject(S("YAXIS"));
    ASSERT_TRUE(y);
    f.engine->ResolveConstraints(false);
    s_line const l = y->as_line();
    // x = 0: the normal along x, no constant.
    EXPECT_NEAR(std::fabs(l.normal.x.AsDouble()), 1, 1e-9);
    EXPECT_NEAR(l.normal.y.AsDouble(), 0, 1e-9);
    EXPECT_NEAR(l.c.AsDouble(), 0, 1e-9);
    s_line const x = f.engine->LookupObject(S("XAXIS"))->as_line();
    EXPECT_NEAR(x.normal.x.AsDouble(), 0, 1e-9);
    EXPECT_NEAR(x.c.AsDouble(), 0, 1e-9);
}

// Gravity and time belong to every run: once the engine has rebuilt its
// variables they are in its table, mechanics or not; the incline is a
// constant and never is.
TEST(NameBasedInterface, EnvironmentVariablesInAFigureWithoutMechanics) {
    Figure f;
    f.nbi->AddPoint(0, 0);
    // The variable table is filled when the engine rebuilds it, so this has to come before the
    // notification.
    f.engine->OnChanged();
    f.engine->ResolveConstraints(false);
    ClearRecords();
    f.nbi->NotifyVariables(RecordVariable);
    // Copied first, because ClearRecords empties the shared vector before the checks run.
    std::vector<std::wstring> const names = g_names;
    ClearRecords();
    EXPECT_NE(std::find(names.begin(), names.end(), std::wstring(L"g")), names.end());
    // The name is the single Greek letter tau, given by its code point so that the check does not
    // depend on the source file's encoding.
    EXPECT_NE(std::find(names.begin(), names.end(), std::wstring(1, wchar_t(0x03C4))), names.end());
    // The exact count also excludes the incline, without having to search for it by name.
    EXPECT_EQ(names.size(), 2u);
}

namespace {

std::vector<std::pair<std::wstring, std::wstring>> g_functions;
void RecordFunction(wchar_t const* name, wchar_t const* definition) { g_functions.emplace_back(name, definition); }

} // namespace

TEST(NameBasedInterface, NotifyFunctionsWritesBodiesWithTheirParametersValued) {
    Figure f;
    SymScalar x(S("x"), SCReal(0), false), a(S("a"), SCReal(2), false);
    // With a = 2 this is 2x + 1. The same body is registered twice below, once under the name f
    // and once as a bare body in x; the two constructors take x and the body in opposite order.
    SymScalar body = a * x + SymScalar(1);
    SymFunctionLookupMap& functions = f.engine->GetVariableEngine().function_map();
    functions.Register(SymFunction(new SymGenericFunction(SCName(S("f")), x, body)));
    functions.Register(SymFunction(new SymFunctionBody(body, x)));
    g_functions.clear();
    f.nbi->NotifyFunctions(RecordFunction);
    ASSERT_EQ(g_functions.size(), 2u);
    bool generic = false, explicit_body = false;
    for (auto const& [name, definition] : g_functions) {
        // The order of the notifications is not assumed. The entry called f is the generic
        // function, and whatever else arrives is taken as the bare body.
        if (name == L"f") {
            generic = true;
            EXPECT_FALSE(definition.empty());
        } else {
            explicit_body = true;
            // The free variable a is written as its value; x stays.
            EXPECT_EQ(definition.find(L'a'), std::wstring::npos) << definition;
            EXPECT_NE(definition.find(L'x'), std::wstring::npos) << definition;
            EXPECT_NE(definition.find(L'2'), std::wstring::npos) << definition;
        }
    }
    EXPECT_TRUE(generic);
    EXPECT_TRUE(explicit_body);
    g_functions.clear();
}
