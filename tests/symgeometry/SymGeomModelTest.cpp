/*
 * Checks the symbolic model as a maker of named quantities: the stem and subscript a new variable
 * gets, the value and flags it carries, and what survives Clear, Hold and the replacement of a
 * generator or notifier. Each test builds its own model over a name space array, mostly through
 * ModelFixture, and compares names as plain text made by Name and Sub. The name counters move on
 * as names are drawn, so the order of calls inside a test decides the subscripts it expects.
 * Reordering or adding a Create call can therefore break later checks in the same test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/namegen.h"
#include "geometry/coregeom.h"
#include "symgeometry/AddedVariableNotifier.h"
#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// Keeps ASCII characters and writes the others as a decimal code in angle brackets, so phi
// (0x03C6) becomes <966>. Expected and actual names both pass through here, which keeps them
// comparable and readable in failure output.
std::string Utf8(CEString const& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else out += "<" + std::to_string(static_cast<unsigned>(c)) + ">";
    }
    return out;
}

// The printed name of a variable or of an intermediate variable.
std::string Name(SymScalar const& x) {
    // The cast relies on the type test just before it.
    if (x.type() == rv_intermediate_variable)
        return Utf8(static_cast<RVIntermediateVariable*>(x.GetRValue())->NameVariable().AsString(15));
    return Utf8(x.AsString(15));
}

// The text of stem with the subscript.
std::string Sub(CEString const& stem, char const* subscript) {
    // Built through SCName, so the tests do not depend on how a subscript is spelled out in text.
    return Utf8(SCName(stem, CEString(subscript)).AsString());
}
CEString const kPhi(std::wstring{0x03C6});
CEString const kTheta(std::wstring{0x03B8});
CEString const kPsi(std::wstring{0x03C8});

double Value(SymScalar const& x) { return x.RealValue().AsDouble(); }
SymScalar Var(char const* name, double value) { return SymScalar(CEString(name), SCReal(value), false); }

// A name space of user names the generators must skip.
class UserNames : public NameSpace {
public:
    // Names are compared in their Utf8 form, so entries of the set must be made the same way, as
    // Sub does.
    bool HasName(SCName const& name) override { return taken.count(Utf8(name.AsString())) != 0; }
    std::set<std::string> taken;
};

struct ModelFixture {
    ModelFixture() : names(new NameSpaceArray(2)), model(names.get(), nullptr) {}
    // Declared before the model, so it is built first and destroyed last. The model is given a raw
    // pointer to it, and swapping the two members would pass on a pointer not yet set.
    std::unique_ptr<NameSpaceArray> names;
    SymGeomModel model;
};

TEST(SymGeomModel, GeneratorsNameEachKind) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    struct Case {
        char const* what;
        SymScalar made;
        std::string name;
    };
    // A braced list is evaluated from left to right, which fixes the subscripts. Kinds that share
    // a stem share a counter: the distance takes d with subscript 0 and the later intermediate
    // distance takes 1.
    std::vector<Case> cases = {
        {"parameter", m.CreateParameter(SCReal(0.5)), Sub(kPhi, "0")},
        {"intermediate parameter shares the phi counter", m.CreateIntermediateParameter(SymScalar(2), 0),
         Sub(kPhi, "1")},
        {"distance", m.CreateDistance(SCReal(2)), Sub(CEString("d"), "0")},
        {"radius", m.CreateRadius(SCReal(2)), Sub(CEString("r"), "0")},
        {"angle", m.CreateAngle(SCReal(1)), Sub(kTheta, "0")},
        {"psi", m.CreatePersistentIntermediateParameter(Var("w", 3), 0), Sub(kPsi, "0")},
        {"second distance", m.CreateIntermediateDistance(Var("w", 3), 1), Sub(CEString("d"), "1")},
        {"second radius", m.CreateIntermediateRadius(Var("w", 3), 0), Sub(CEString("r"), "1")},
        {"second angle", m.CreateIntermediateAngle(Var("w", 3), 0), Sub(kTheta, "1")},
    };
    for (Case const& k : cases) EXPECT_EQ(Name(k.made), k.name) << k.what;

    // Values and flags.
    EXPECT_EQ(Value(cases[0].made), 0.5);
    // The indexes here follow the list above: 0 is the parameter, 2 the distance and 3 the radius.
    // Moving a case means changing them.
    EXPECT_TRUE(static_cast<RVVariable*>(cases[0].made.GetRValue())->ModelParameter());
    EXPECT_EQ(cases[3].made->SignCode(), 1);
    EXPECT_EQ(cases[2].made->SignCode(), 0);

    // Dummy integrands: x, xi, then x with subscript 0.
    std::vector<std::string> dummies;
    for (int i = 0; i < 3; ++i) dummies.push_back(Name(m.CreateDummyIntegrand(SCReal(0))));
    EXPECT_EQ(dummies[0], "x");
    // This is the letter xi as Utf8 writes it.
    EXPECT_EQ(dummies[1], "<958>");
    EXPECT_EQ(dummies[2], Sub(CEString("x"), "0"));

    // Codes outside 0 to 8.
    EXPECT_EQ(m.GetNameGenerator(9), nullptr);
    EXPECT_EQ(m.GetNameGenerator(-1), nullptr);
    auto spare = std::make_unique<SubscriptNameGenerator>(nullptr, CEString("q"));
    // An unknown code is ignored and the model does not take the generator, so the test keeps
    // ownership and passes a plain pointer. With a valid code the model takes it over, hence the
    // release below.
    m.SetNameGenerator(9, spare.get());
    for (int code = 0; code <= 8; ++code) EXPECT_NE(m.GetNameGenerator(code), spare.get());
    m.SetNameGenerator(symnamegen_d, spare.release());
    // The new generator brings its own counter, so numbering starts at 0 although two distances
    // were already named.
    EXPECT_EQ(Name(m.CreateDistance(SCReal(1))), Sub(CEString("q"), "0"));
}

TEST(SymGeomModel, UserNamesAreSkipped) {
    auto names = std::make_unique<NameSpaceArray>(1);
    auto* user = new UserNames;
    user->taken.insert(Sub(CEString("u"), "0"));
    ASSERT_TRUE(names->AddNameSpace(user));
    SymGeomModel m(names.get(), nullptr);
    SymPoint p = m.CreatePoint(s_point(SCReal(1), SCReal(2)));
    // The two coordinates have separate counters. With the first u name taken by the user, x moves
    // on to subscript 1 while y keeps 0, so the subscripts of one point need not agree.
    EXPECT_EQ(Name(p.x()), Sub(CEString("u"), "1"));
    EXPECT_EQ(Name(p.y()), Sub(CEString("v"), "0"));
    EXPECT_EQ(Value(p.x()), 1);
    EXPECT_EQ(Value(p.y()), 2);
}

TEST(SymGeomModel, IntermediateVariables) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    SymScalar zero(0), one(1);
    // The constants 0 and 1 come back as the very same node, without a wrapper and without using
    // up a name. Other numbers, such as the 2 below, are wrapped.
    EXPECT_EQ(m.CreateIntermediateParameter(zero, 0).GetRValue(), zero.GetRValue());
    EXPECT_EQ(m.CreateIntermediateParameter(one, 0).GetRValue(), one.GetRValue());
    // Nothing drawn so far: the next phi name has subscript 0.
    SymScalar x = Var("x", 2), y = Var("y", 3);
    struct Case {
        SymScalar e;
        int stickiness;
    };
    for (Case k : {Case{SymScalar(2), 0}, Case{SymScalar(SCReal(3.0000001)), 1}, Case{x, 0}, Case{x * y, 99}}) {
        SymScalar iv = m.CreateIntermediateParameter(k.e, k.stickiness);
        ASSERT_EQ(iv.type(), rv_intermediate_variable);
        auto* node = static_cast<RVIntermediateVariable*>(iv.GetRValue());
        // The definition is shared with the caller's expression: the same node, not an equal copy.
        EXPECT_EQ(node->Definition().GetRValue(), k.e.GetRValue());
        EXPECT_EQ(node->Stickiness(), k.stickiness);
        EXPECT_EQ(Value(iv), Value(k.e));
        EXPECT_FALSE(static_cast<RVVariable*>(node->NameVariable().GetRValue())->ModelParameter());
    }
    // Index is the next subscript to be given out: the four cases used 0 to 3.
    EXPECT_EQ(static_cast<SubscriptNameGenerator*>(m.GetNameGenerator(symnamegen_phi))->Index(), 4);
    // Naming intermediate parameters does not mark the model as changed, and Clear does nothing on
    // an unchanged model.
    EXPECT_FALSE(m.Changed());

    SymVector w(SymScalar(0), x * y, false);
    // The vector is rewritten in place. A zero component stays a plain zero, while the other is
    // replaced by a variable of the same value, 2 * 3 = 6.
    m.CreateIntermediateVector(w, 0);
    EXPECT_TRUE(w.x().IsZero());
    EXPECT_EQ(w.y().type(), rv_intermediate_variable);
    EXPECT_EQ(Value(w.y()), 6);
    SymPoint next = m.CreatePoint(s_point(SCReal(0), SCReal(0)));
    // The vector above already used the first u name.
    EXPECT_EQ(Name(next.x()), Sub(CEString("u"), "1"));

    // Non-finite values travel unchanged.
    double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(std::isfinite(Value(m.CreateDistance(SCReal(inf)))));
    EXPECT_FALSE(std::isfinite(Value(m.CreateIntermediateDistance(x + Var("w", inf), 1))));
}

TEST(SymGeomModel, LinesPointsVectorsAndTheDirection) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    SymScalar constant, angle;
    // The normal (0, -2) has length 2 and is scaled to (0, -1), which points at 3 pi / 2, and the
    // constant becomes 4 / 2 = 2. The numeric line passed in is scaled as well, as the check of
    // l.c shows.
    s_line l(SCReal(0), SCReal(-2), SCReal(4));
    SymLine line = m.CreateLine(l, constant, angle);
    EXPECT_TRUE(m.Changed());
    EXPECT_EQ(line.normal.representation()->type(), 2);
    EXPECT_TRUE(line.normal.representation()->length().IsOne());
    EXPECT_NEAR(Value(angle), 1.5 * M_PI, 1e-15);
    EXPECT_NEAR(Value(constant), 2, 1e-15);
    EXPECT_NEAR(l.c.AsDouble(), 2, 1e-15);
    EXPECT_TRUE(m.HaveDirection());
    EXPECT_TRUE(m.DirectionAngleCreated());
    // The first angle made in a cleared model becomes its direction variable; here it is the angle
    // of the line's normal.
    EXPECT_EQ(m.DirectionVariable().GetRValue(), angle.GetRValue());
    // A second angle does not take the direction again.
    SymScalar second = m.CreateAngle(SCReal(0.1));
    EXPECT_EQ(m.DirectionVariable().GetRValue(), angle.GetRValue());
    EXPECT_EQ(m.Angles().Count(), 2);
    (void)second;

    // A zero normal stays as the kernel leaves it; nothing stops.
    s_line degenerate(SCReal(0), SCReal(0), SCReal(1));
    SymLine zero = m.CreateLine(degenerate, constant, angle);
    // There is no length to divide by, so the constant keeps its value of 1.
    EXPECT_EQ(Value(constant), 1);

    SymVector v = m.CreateVector(s_vector(SCReal(3), SCReal(4)));
    EXPECT_EQ(v.representation()->type(), 0);
    EXPECT_EQ(Value(v.y()), 4);
}

TEST(SymGeomModel, ClearRestartsNamesUnlessUnchangedOrHeld) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    std::string u0 = Sub(CEString("u"), "0");

    // Unchanged: Clear is a no-op (the phi counter keeps going).
    m.CreateIntermediateParameter(SymScalar(2), 0);
    m.Clear();
    EXPECT_EQ(static_cast<SubscriptNameGenerator*>(m.GetNameGenerator(symnamegen_phi))->Index(), 1);

    m.CreatePoint(s_point(SCReal(1), SCReal(1)));
    m.CreateAngle(SCReal(1));
    m.CreatePersistentIntermediateParameter(SymScalar(2), 0);
    // Held: nothing changes.
    m.Hold();
    m.Clear();
    m.ClearPersistentParameters();
    // The hold covers both kinds of clearing, so the flags and the counters are as they were
    // before the two calls.
    EXPECT_TRUE(m.Changed());
    EXPECT_TRUE(m.HaveDirection());
    EXPECT_EQ(static_cast<SubscriptNameGenerator*>(m.GetNameGenerator(symnamegen_u))->Index(), 1);
    EXPECT_EQ(static_cast<SubscriptNameGenerator*>(m.GetNameGenerator(symnamegen_psi))->Index(), 1);
    m.Release();

    // Set to false so that the check below can tell that Clear puts it back to true.
    m.m_polar_arbitrary_points = false;
    m.Clear();
    EXPECT_FALSE(m.Changed());
    EXPECT_FALSE(m.HaveDirection());
    EXPECT_FALSE(m.DirectionAngleCreated());
    EXPECT_EQ(m.Angles().Count(), 0);
    EXPECT_TRUE(m.m_polar_arbitrary_points);
    // The psi counter survives Clear, the others restart.
    SymPoint again = m.CreatePoint(s_point(SCReal(1), SCReal(1)));
    // The same name was given to the point made before Clear, so expressions kept from before can
    // share names with new ones.
    EXPECT_EQ(Name(again.x()), u0);
    EXPECT_EQ(Name(m.CreatePersistentIntermediateParameter(SymScalar(3), 0)), Sub(kPsi, "1"));
    m.ClearPersistentParameters();
    EXPECT_EQ(static_cast<SubscriptNameGenerator*>(m.GetNameGenerator(symnamegen_psi))->Index(), 0);
}

TEST(SymGeomModel, RandomStaysInRange) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    // The first draws from the seed 1.
    EXPECT_EQ(m.Rand(), 15987);
    EXPECT_EQ(m.Rand(), (15987LL * 15987) % 32768);
    struct Range {
        int a, b;
    };
    for (Range r : {Range{0, 0}, Range{-3, 3}, Range{10, 20}, Range{0, 32766}, Range{5, 16388}}) {
        for (int i = 0; i < 200; ++i) {
            int value = m.Random(r.a, r.b);
            ASSERT_GE(value, r.a);
            ASSERT_LE(value, r.b);
        }
    }
    // Empty or too wide: the low end, no division by zero.
    for (Range r : {Range{5, 4}, Range{0, 40000}, Range{-2147483647 - 1, 2147483647}, Range{2147483647, 0}})
        EXPECT_EQ(m.Random(r.a, r.b), r.a);
}

// Counts what it is told, to show the model forwards to the installed one.
class CountingNotifier : public AddedVariableNotifier {
public:
    // The counter belongs to the test and must outlive the notifier.
    explicit CountingNotifier(int* clears) : m_clears(clears) {}
    void Clear() override { ++*m_clears; }

private:
    int* m_clears;
};

TEST(SymGeomModel, Notifiers) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    EXPECT_TRUE(m.Notifier()->WantNotified(SymScalar(3)));
    int clears = 0;
    // The model takes ownership of the notifier until it is detached.
    m.SetAddedVariableNotifier(new CountingNotifier(&clears));
    m.ClearAddedVariables();
    EXPECT_EQ(clears, 1);
    // Gives the next Clear something to do; on an unchanged model it would return early and the
    // count would stay at 1.
    m.CreateDistance(SCReal(1));
    m.Clear();
    EXPECT_EQ(clears, 2);
    AddedVariableNotifier* owned = m.Notifier();
    m.DetatchAddedVariableNotifier();
    EXPECT_NE(m.Notifier(), owned);
    m.ClearAddedVariables();
    EXPECT_EQ(clears, 2);
    // Detaching hands the notifier back undeleted, so freeing it falls to the caller. The count of
    // 2 shows that the model no longer forwards to it.
    delete owned;

    AddedVariableInExpressionNotifier filter;
    SymScalar a = Var("a", 1), b = Var("b", 2);
    filter.AddVariable(a);
    // Variables are matched by name: this is a separate object with the value 5, not 1.
    EXPECT_TRUE(filter.WantNotified(Var("a", 5)));
    EXPECT_FALSE(filter.WantNotified(b));
    EXPECT_TRUE(filter.WantNotified(b + a * SymScalar(3)));
    EXPECT_FALSE(filter.WantNotified(b * b));
    EXPECT_FALSE(filter.WantNotified(SymScalar(7)));
}

// The expression layer's generator of new variable names may point at the
// model's psi generator; it must not dangle once that generator is gone.
TEST(SymGeomModel, ExpressionLayerGeneratorDoesNotOutliveTheModel) {
    SymScalar x = Var("x", 2);
    SymScalar definition = x * x;
    {
        ModelFixture f;
        // The slot is static and shared by the whole program, while the generator belongs to this
        // model.
        RValue::m_name_generator = f.model.GetNameGenerator(symnamegen_psi);
        SymScalar iv = f.model.CreateIntermediateParameter(definition, 0);
        // The derivative of x * x is wrapped in a new intermediate variable, whose name comes from
        // the slot and not from the model's phi counter.
        SymScalar derivative = iv->Derivative(x);
        EXPECT_EQ(Name(derivative), Sub(kPsi, "0"));
        // Replacing the psi generator releases the old one from the slot too.
        f.model.SetNameGenerator(symnamegen_psi, new SubscriptNameGenerator(nullptr, CEString("p")));
        EXPECT_EQ(static_cast<NameGenerator*>(RValue::m_name_generator), nullptr);
        // Filled again so that the end of the block, which destroys the model, also has a pointer
        // to clear.
        RValue::m_name_generator = f.model.GetNameGenerator(symnamegen_psi);
    }
    EXPECT_EQ(static_cast<NameGenerator*>(RValue::m_name_generator), nullptr);
    SymScalar iv(new RVIntermediateVariable(Var("k", 4), definition, 0));
    // With an empty slot the derivative is still wrapped in an intermediate variable; its value is
    // 2 * 2 = 4.
    SymScalar derivative = iv->Derivative(x);
    EXPECT_EQ(derivative.type(), rv_intermediate_variable);
    EXPECT_NEAR(Value(derivative), 4, 1e-15);
}

} // namespace

TEST(SymGeomModel, EllipseOfSixParameters) {
    ModelFixture f;
    SymGeomModel& m = f.model;
    s_ellipse numeric(SCReal(4), SCReal(9), SCReal(0.5), SCReal(-1), SCReal(2), SCReal(-36));
    SymEllipse e = m.CreateEllipse(nullptr, numeric);
    // Six names are drawn without marking the model as changed, so Clear would not restart the phi
    // counter after this call alone.
    EXPECT_FALSE(m.Changed());
    SCReal c[6];
    // The expected values are read back from the numeric ellipse and not taken from the arguments
    // above, so the check holds whatever form it keeps them in.
    numeric.get_coefficients(c[0], c[1], c[2], c[3], c[4], c[5]);
    SymScalar const got[] = {e.A, e.B, e.C, e.D, e.E, e.F};
    std::set<std::string> names;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(got[i].type(), rv_variable) << i;
        EXPECT_EQ(Value(got[i]), c[i].AsDouble()) << i;
        names.insert(Name(got[i]));
    }
    EXPECT_EQ(names.size(), 6u);
    // The ellipse used the phi subscripts 0 to 5.
    EXPECT_EQ(Name(m.CreateParameter(SCReal(1))), Sub(kPhi, "6"));
}
