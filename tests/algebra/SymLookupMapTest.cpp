/*
 * Registers variables and functions by name and then makes separately built expressions share the
 * registered nodes. Registration also gives a function without a set sketch a default one, whose
 * shape depends on how many registrations the map has seen. The consolidation walks use both maps:
 * variables first, then uses of functions, then definitions, each walk relying on the ones before.
 * Identity is checked by comparing node pointers, sketches by comparing values at a few points.
 * Further cases cover deep copies and stream nesting, the notations of derivatives, canonical
 * order and the numbers in default sketches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "ArithmeticTestSupport.h"
#include "FunctionalTestSupport.h"
#include "algebra/SymLookupMap.h"
#include "algebra/SymScalarList.h"
#include "base/SCFile.h"

using namespace fntest;
using arithtest::Positive;
using arithtest::Pow;
using rvtest::Text;
using rvtest::Utf8;

namespace {

// These two ranges must match the window that registration uses, because the expected sketches are
// built from them and compared with what the map produced.
SWInterval DefaultX() { return SWInterval(SCReal(-6), SCReal(6)); }
SWInterval DefaultY() { return SWInterval(SCReal(0), SCReal(5)); }

// The parameter values of a sketch by name text, e.g. "f[a]".
std::map<std::string, double> SketchParameters(SymFunction const& sketch) {
    // A sketch keeps its parameters as ordinary variables, so VarList finds them and their current
    // values can be read off.
    OrderedSymScalarSet variables;
    sketch->VarList(&variables);
    std::map<std::string, double> values;
    for (int i = 0; i < variables.Count(); ++i) {
        SymScalar v = variables.Element(i);
        values[Text(v)] = v->AsSCReal().AsDouble();
    }
    return values;
}

// One parameter's value with its kind (finite or not).
SCReal SketchReal(SymFunction const& sketch, char const* name) {
    OrderedSymScalarSet variables;
    sketch->VarList(&variables);
    for (int i = 0; i < variables.Count(); ++i)
        if (Text(variables.Element(i)) == name) return variables.Element(i)->AsSCReal();
    // A name that is not among the parameters gives an indeterminate number.
    return SCReal(nt_indeterminate);
}

double ValueAt(SymFunction const& f, double x) { return f->EvaluateAtReal(SCReal(x)).AsDouble(); }

// A user function as a fresh parse makes it: a provisional sketch of shape 0.
SymFunction ParsedUserFunction(char const* name) {
    SymFunction sketch = SymGenericFunction::CreateSketch(CEString(name), 0, DefaultX(), DefaultY());
    // The last argument, false, marks the sketch as provisional, so registration may replace it.
    // The definitions further down pass true.
    return SymFunction(new SymGenericFunction(SCName(CEString(name)), sketch, false));
}

SymFunction FunctionOf(SymScalar const& application) {
    return As<FunctionApplication>(application.GetRValue())->Function();
}

// Variables, then function uses, then definitions: the order the variable
// engine consolidates in.
void Consolidate(SymScalar& e, SymScalarLookupMap& variables, SymFunctionLookupMap& functions) {
    // The walks change e in place, and their order matters. The definition walk expects the
    // function on the left side to have been replaced by the registered one already; that is how a
    // second definition of f comes to act on the first f.
    VariableConsolidationFunctional(&variables).ApplyRecursive(e);
    FunctionConsolidationFunctional(&functions).ApplyRecursive(e);
    FunctionDefinitionConsolidationFunctional(&functions).ApplyRecursive(e);
}

} // namespace

TEST(SymScalarLookupMap, FirstRegistrationOfANameStaysAndAbsentNamesGiveZero) {
    SymScalarLookupMap map;
    SymScalar x1 = Var("x", 1.0), x2 = Var("x", 2.0), y = Var("y");
    EXPECT_TRUE(map.Register(x1));
    // The second x is refused, and the lookup below still gives the first node. Its value 2 is not
    // merged into the registered variable.
    EXPECT_FALSE(map.Register(x2));
    EXPECT_TRUE(map.Register(y));
    EXPECT_EQ(map.Count(), 2);

    bool found = false;
    EXPECT_EQ(map.Lookup(CEString("x"), found).GetRValue(), x1.GetRValue());
    EXPECT_TRUE(found);
    // A missing name gives the expression 0, which a caller could mistake for a real entry, so the
    // found flag has to be checked.
    SymScalar absent = map.Lookup(CEString("z"), found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(absent.IsZero());

    // Drop reports whether the name was present, so the second call for the same name returns
    // false.
    EXPECT_TRUE(map.Drop(CEString("x")));
    EXPECT_FALSE(map.Drop(CEString("x")));
    map.Lookup(CEString("x"), found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(map.Register(x2)) << "a dropped name is free again";
}

TEST(SymFunctionLookupMap, RegistrationGivesDefaultSketchesByRegistrationCount) {
    SymFunctionLookupMap map;
    SymFunction a = UserFunction("a"), b = UserFunction("b"), c = UserFunction("c");
    EXPECT_TRUE(map.Register(a));
    EXPECT_TRUE(map.Register(b));
    EXPECT_TRUE(map.Register(c));
    // A second function with a name already taken is not stored, yet it still gets a sketch. The
    // shape follows the number of registrations and not the number of entries: this fourth call
    // gives shape 3 while the count stays 3.
    SymFunction second_b = UserFunction("b");
    EXPECT_FALSE(map.Register(second_b));
    EXPECT_EQ(map.Count(), 3);

    struct Row {
        SymFunction f;
        char const* name;
        int shape;
    } rows[] = {{a, "a", 0}, {b, "b", 1}, {c, "c", 2}, {second_b, "b", 3}};
    for (Row const& row : rows) {
        SymFunction expected = SymGenericFunction::CreateSketch(CEString(row.name), row.shape, DefaultX(), DefaultY());
        auto* generic = As<SymGenericFunction>(row.f.Get());
        EXPECT_TRUE(generic->SketchIsSet()) << row.name << row.shape;
        // An index of 1 means that the sketch has been set once, by the registration.
        EXPECT_EQ(generic->SketchIndex(), 1);
        for (double x : {-2.0, 0.0, 1.5})
            EXPECT_DOUBLE_EQ(ValueAt(row.f, x), ValueAt(expected, x)) << row.name << row.shape << " at " << x;
    }

    bool found = false;
    EXPECT_EQ(map.Lookup(CEString("b"), found).Get(), b.Get());
    EXPECT_TRUE(found);
    // An unknown name gives an empty function handle, which tests as false.
    EXPECT_FALSE(map.Lookup(CEString("d"), found));
    EXPECT_FALSE(found);
    EXPECT_FALSE(map.Register(SymFunction())) << "an empty handle is not stored";
    EXPECT_EQ(map.Count(), 3);
}

TEST(SymFunctionLookupMap, SetSketchesAndOtherKindsAreKeptAndListingFollowsCodePoints) {
    SymFunctionLookupMap map;
    SymScalar t = Var("t");
    // Built from a parameter and a body, this function already has its sketch set, so registration
    // must not put a default one in its place.
    SymFunction defined(new SymGenericFunction(SCName(CEString("f")), t, Pow(t, Int(2))));
    SymFunction upper = UserFunction("F");
    // The derivative is entered under its own name g'. It holds the function g, which otherwise
    // has no handle left here.
    SymFunction derivative = UserFunction("g")->Derivative();
    map.Register(defined);
    map.Register(derivative);
    map.Register(upper);
    EXPECT_DOUBLE_EQ(ValueAt(defined, 3.0), 9.0) << "a set sketch is left alone";

    // The call is given no length, so the array needs room for as many functions as the map holds,
    // here three.
    SymFunction listed[3];
    map.GetGenericFunctions(listed);
    // Capital F has code 70 and small f has 102, so F comes first although it was registered last.
    EXPECT_EQ(listed[0].Get(), upper.Get());
    EXPECT_EQ(listed[1].Get(), defined.Get());
    EXPECT_EQ(listed[2].Get(), derivative.Get()) << "g' after f";

    EXPECT_TRUE(map.Drop(CEString("f")));
    EXPECT_EQ(map.Count(), 2);
}

TEST(SymFunctionLookupMap, ParametricProfileChoosesTheParametricSketch) {
    SymFunctionLookupMap map;
    // Uses up shape 0, so that p, registered second, gets shape 1.
    map.Register(UserFunction("a"));
    SymScalar use = Apply(UserFunction("p"), Var("t"));
    FunctionProfile profile;
    profile.kind = 2;
    profile.x_range = SWInterval(SCReal(0), SCReal(4));
    // The profile must be set before the registration, since that is when the sketch is chosen. It
    // is passed in through the application and reaches the function inside it.
    SymGenericFunction::PerhapsSetFunctionProfile(use, profile);
    SymFunction p = FunctionOf(use);
    map.Register(p);
    // The expected sketch uses the x range 0 to 4 from the profile instead of the default window,
    // together with the profile's untouched y range.
    SymFunction expected =
        SymGenericFunction::CreateSketchForParametric(CEString("p"), 1, profile.x_range, profile.y_range);
    for (double x : {-1.0, 0.5, 2.0}) EXPECT_DOUBLE_EQ(ValueAt(p, x), ValueAt(expected, x)) << x;

    SymScalar not_an_application = Var("t");
    SymGenericFunction::PerhapsSetFunctionProfile(not_an_application, profile); // nothing to set
    EXPECT_EQ(not_an_application.type(), rv_variable);
}

TEST(SymFunctionStream, GenericFunctionKeepsNameSketchAndFlagButNotItsCounters) {
    SymScalar x = Var("x", 2.0);
    SymFunction f = ParsedUserFunction("f");
    auto* generic = As<SymGenericFunction>(f.Get());
    // Profile and sketch are given values that differ from the defaults, so the checks below can
    // tell what was carried over from what starts afresh.
    FunctionProfile profile;
    profile.kind = 2;
    generic->SetProfile(profile);
    generic->SetSketch(SymGenericFunction::CreateConstantFunction(SCReal(7)));
    SymScalar e = Sum({Apply(f, x), Apply(f->Derivative(), x)});
    // At first this is a second handle to e's tree. DeepOwnContents then gives it nodes and
    // functions of its own, and the checks below look at those.
    SymScalar copy = e;
    copy.DeepOwnContents();

    SymFunction read = FunctionOf(copy->First());
    ASSERT_EQ(read.type(), sym_function_generic);
    ASSERT_NE(read.Get(), f.Get());
    auto* read_generic = As<SymGenericFunction>(read.Get());
    EXPECT_EQ(Text(Apply(read, x)), "f(x)");
    EXPECT_TRUE(read_generic->SketchIsSet());
    EXPECT_EQ(read_generic->SketchIndex(), 0);
    EXPECT_EQ(read_generic->Profile().kind, 0);
    // The x range is back at its default low end of -6, along with the kind 0.
    EXPECT_DOUBLE_EQ(read_generic->Profile().x_range.Low().AsDouble(), -6.0);
    EXPECT_DOUBLE_EQ(ValueAt(read, 1.0), 7.0);
    SymFunction read_derivative = FunctionOf(copy->Second());
    ASSERT_EQ(read_derivative.type(), sym_function_derivative);
    // The derivative's source still has the constant sketch 7, so its value is 0.
    EXPECT_DOUBLE_EQ(ValueAt(read_derivative, 1.0), 0.0);
    EXPECT_NE(As<SymDerivativeFunction>(read_derivative.Get())->Of().Get(), read.Get())
        << "every occurrence reads back as its own function until consolidated";
}

// Functions nest in the stream (a derivative holds the function it is of);
// 256 levels are read, a deeper level reads as no function without
// consuming its code, so what follows the record is misread.
TEST(SymFunctionStream, NestingLimitOfAStream) {
    struct Row {
        int derivatives;
        int after; // the int read once the function is read
        bool read; // deeper than any writer nests, the stream fails
    };
    // 255 derivative codes and the closing 0 make exactly 256 levels. With 256 codes the closing 0
    // would be level 257: it is left unread, and the next int is that 0 instead of 77. The first
    // row is repeated last to show that a failed read leaves no nesting depth behind for the next
    // reader.
    for (Row row : {Row{255, 77, true}, Row{256, 0, false}, Row{255, 77, true}}) {
        auto write = [&](SCWriteFile& f) {
            for (int i = 0; i < row.derivatives; ++i) f.WriteInt(sym_function_derivative);
            // Code 0 stands for no function and ends the chain. The 77 after it shows whether the
            // reader stopped at the right place.
            f.WriteInt(0);
            f.WriteInt(77);
        };
        SCMemWriteFile f;
        write(f);
        f.Realize();
        write(f);
        SCMemReadFile reader(f.BufferObject()->m_data, nullptr);
        SymFunction read;
        EXPECT_EQ(read.Read(reader), row.read) << row.derivatives;
        EXPECT_EQ(reader.Failed(), !row.read) << row.derivatives;
        // Even when reading fails, the handle holds the outer derivatives read so far, so a caller
        // has to go by the return value and not by the type.
        EXPECT_EQ(read.type(), sym_function_derivative) << row.derivatives;
        EXPECT_EQ(reader.ReadInt(), row.after) << row.derivatives;
    }
}

TEST(SymFunctionNames, DerivativesInEveryForm) {
    SymScalar x = Var("x");
    SymFunction f = UserFunction("f");
    SymFunction d1 = f->Derivative();
    SymFunction d2 = d1->Derivative();
    // The plain form adds a prime per derivative, the code form puts D_ in front, and the Maple
    // form wraps the name in D(). The Maxima form includes the argument, because there the
    // derivative is taken of the applied f(x).
    struct Row {
        SymFunction g;
        char const* plain;
        char const* code;
        char const* maple;
        char const* maxima;
    } rows[] = {
        {f, "f", "f", "f", "f(x)"},
        {d1, "f'", "D_f", "D(f)", "'diff(f(x),x)"},
        {d2, "f''", "D_D_f", "D(D(f))", "'diff('diff(f(x),x),x)"},
    };
    for (Row const& row : rows) {
        EXPECT_EQ(Utf8(row.g->Name().AsString()), row.plain);
        EXPECT_EQ(Utf8(row.g->CName()), row.code);
        EXPECT_EQ(Utf8(row.g->AsMaple()), row.maple);
        EXPECT_EQ(Utf8(row.g->MaximaApplyFunctionTo(x, false)), row.maxima);
    }
    // These function kinds write their MathML without needing a writer, so null is accepted here.
    EXPECT_EQ(Utf8(d1->AsMathML(nullptr)), "<apply><diff/><fn><ci>f</ci></fn></apply>");
    EXPECT_EQ(Utf8(As<SymGenericFunction>(f.Get())->CreateDerivativeName().AsString()), "f'");
}

TEST(SymFunctionNames, CanonicalOrderByKindThenContents) {
    SymScalar s = Var("s"), t = Var("t");
    // Both bodies are s^2 but the parameters differ, so the second does not depend on its own
    // parameter t. They still compare as equal, which means that 0 does not promise the same
    // values.
    SymFunction body_s(new SymFunctionBody(Pow(s, Int(2)), s));
    SymFunction body_t(new SymFunctionBody(Pow(s, Int(2)), t));
    SymFunction f = UserFunction("f"), g = UserFunction("g");
    EXPECT_EQ(body_s->CanonicalCompare(body_t.Get()), 0) << "parameters are not compared";
    // A result of 2 puts the receiver first. Body functions come before named ones, and named ones
    // before derivatives.
    EXPECT_EQ(body_s->CanonicalCompare(f.Get()), 2);
    EXPECT_EQ(f->CanonicalCompare(g.Get()), 2);
    EXPECT_EQ(g->CanonicalCompare(f.Get()), 1);
    EXPECT_EQ(f->Derivative()->CanonicalCompare(g->Derivative().Get()), 2);
    // By name f' would come before g, but the kind is compared first and puts the derivative after
    // it.
    EXPECT_EQ(f->Derivative()->CanonicalCompare(g.Get()), 1);
}

TEST(FunctionSketch, WorkedWindowValues) {
    SymFunction s0 = SymGenericFunction::CreateSketch(CEString("f"), 0, DefaultX(), DefaultY());
    auto p0 = SketchParameters(s0);
    ASSERT_EQ(p0.size(), 5u);
    // a is the middle of the x range -6 to 6, and b the middle of the y range 0 to 5.
    EXPECT_NEAR(p0["f[a]"], 0.0, 1e-12);
    EXPECT_NEAR(p0["f[b]"], 2.5, 1e-12);
    EXPECT_NEAR(p0["f[k]"], 0.288675, 1e-6);
    EXPECT_NEAR(p0["f[u]"], 0.540302, 1e-6);
    EXPECT_NEAR(p0["f[v]"], 2.39731, 1e-5);
    // At the middle of the window the value is b + v = 2.5 + 2.39731 = 4.89731, just below the
    // upper edge 5.
    EXPECT_NEAR(ValueAt(s0, 0.0), 4.89731, 1e-5);

    SymFunction s1 = SymGenericFunction::CreateSketch(CEString("f"), 1, DefaultX(), DefaultY());
    auto p1 = SketchParameters(s1);
    EXPECT_NEAR(p1["f[a]"], -1.91293, 1e-5);
    EXPECT_NEAR(p1["f[b]"], 4.83010, 1e-5);
    EXPECT_NEAR(p1["f[u]"], 0.169967, 1e-6);
    EXPECT_NEAR(p1["f[v]"], 1.10630, 1e-5);
    // The value lies below the window's lower edge 0, so a sketch is not confined to its y range.
    EXPECT_NEAR(ValueAt(s1, 0.0), -4.63862, 1e-5) << "odd shapes dip";

    SymFunction par = SymGenericFunction::CreateSketchForParametric(CEString("f"), 0, DefaultX(), DefaultY());
    auto pp = SketchParameters(par);
    ASSERT_EQ(pp.size(), 4u);
    // a is half the height of the y range, 5 / 2 = 2.5.
    EXPECT_NEAR(pp["f[a]"], 2.5, 1e-12);
    EXPECT_NEAR(pp["f[b]"], 0.363568, 1e-6);
    EXPECT_NEAR(pp["f[c]"], -2.0, 1e-12);
    EXPECT_NEAR(pp["f[d]"], 0.226756, 1e-6);
    // At x = 1 the value is a * sin(b + c) + d, computed from the four parameters checked above.
    EXPECT_NEAR(ValueAt(par, 1.0), 2.5 * std::sin(0.363568 - 2.0) + 0.226756, 1e-5);

    // A range of width 0 still yields a sketch, but its horizontal scale, k or b, is not finite.
    // Code that evaluates such a sketch has to expect that.
    SWInterval flat(SCReal(2), SCReal(2));
    EXPECT_FALSE(SketchReal(SymGenericFunction::CreateSketch(CEString("f"), 0, flat, DefaultY()), "f[k]").IsFinite());
    EXPECT_FALSE(SketchReal(SymGenericFunction::CreateSketchForParametric(CEString("f"), 0, flat, DefaultY()), "f[b]")
                     .IsFinite());

    SymFunction three = SymGenericFunction::CreateConstantFunction(SCReal(3));
    EXPECT_DOUBLE_EQ(ValueAt(three, -7.0), 3.0);
    // The derivative of a body function is worked out at once and is a body function again, here
    // with the body 0. Named functions give a derivative node instead.
    SymFunction zero = three->Derivative();
    ASSERT_EQ(zero.type(), sym_function_body);
    EXPECT_TRUE(As<SymFunctionBody>(zero.Get())->Body().IsZero());
}

TEST(Consolidation, TwoParsesOfTheSameNamesShareOneFunctionAndOneVariable) {
    SymScalarLookupMap variables;
    SymFunctionLookupMap functions;
    // Each call makes its own function and its own variable, so before consolidation the two terms
    // share neither.
    SymScalar first = Apply(ParsedUserFunction("f"), Var("x", 2.0));
    SymScalar second = Apply(ParsedUserFunction("f"), Var("x", 2.0));
    SymScalar e = Sum({first, second});
    Consolidate(e, variables, functions);

    SymScalar a = e->First(), b = e->Second();
    // Equal pointers, not just equal names: a later change to f or x now shows in both terms.
    EXPECT_EQ(FunctionOf(a).Get(), FunctionOf(b).Get());
    EXPECT_EQ(a->First().GetRValue(), b->First().GetRValue());
    EXPECT_EQ(functions.Count(), 1);
    EXPECT_EQ(variables.Count(), 1);
    EXPECT_EQ(As<SymGenericFunction>(FunctionOf(a).Get())->SketchIndex(), 1) << "sketched on registration";
}

TEST(Consolidation, DerivativeOfADefinedFunctionFollowsTheRegisteredDefinition) {
    SymScalarLookupMap variables;
    SymFunctionLookupMap functions;

    // f(x) = x^2 as the parser builds it: the body is the sketch, set.
    SymScalar x = Var("x", 1.0);
    // The same tree serves as the function's body and as the right side of the definition below.
    SymScalar square = Pow(x, Int(2));
    SymFunction defined(
        new SymGenericFunction(SCName(CEString("f")), SymFunction(new SymFunctionBody(square, x)), true));
    SymScalar definition(new FunctionDefinition(Apply(defined, x), square));
    Consolidate(definition, variables, functions);
    bool found = false;
    SymFunction registered = functions.Lookup(CEString("f"), found);
    ASSERT_TRUE(found);
    // The first function met under a name becomes the registered one, so the definition's own
    // object is kept.
    EXPECT_EQ(registered.Get(), defined.Get());
    EXPECT_EQ(registered->SketchIndex(), 1) << "the definition sets the sketch again";

    // A later parse uses f' of its own provisional f.
    SymScalar y = Var("y", 3.0);
    // The provisional f inside this derivative has a default sketch that has nothing to do with
    // x^2.
    SymScalar use = Apply(ParsedUserFunction("f")->Derivative(), y);
    Consolidate(use, variables, functions);
    SymFunction derivative = FunctionOf(use);
    ASSERT_EQ(derivative.type(), sym_function_derivative);
    // The walk reaches inside the derivative and redirects its source to the registered f. The
    // values therefore follow the derivative of x^2, that is 2x, and not the provisional sketch.
    EXPECT_EQ(As<SymDerivativeFunction>(derivative.Get())->Of().Get(), defined.Get());
    for (double at : {-1.5, 0.0, 3.0}) EXPECT_NEAR(ValueAt(derivative, at), 2 * at, 1e-12) << at;
    EXPECT_NEAR(use.EvaluateAtReal(y, SCReal(3.0)).AsDouble(), 6.0, 1e-12);

    // A second definition of f: the use walk has already put the registered f
    // on its left side, so f keeps its sketch, set once more.
    SymScalar z = Var("z", 0.0);
    SymScalar cube = Pow(z, Int(3));
    SymFunction redefined(
        new SymGenericFunction(SCName(CEString("f")), SymFunction(new SymFunctionBody(cube, z)), true));
    SymScalar second(new FunctionDefinition(Apply(redefined, z), cube));
    Consolidate(second, variables, functions);
    EXPECT_EQ(FunctionOf(second->First()).Get(), defined.Get());
    // The index rises from 1 to 2, yet the sketch is still x^2: the derivative at 2 remains 4,
    // where x^3 would give 12.
    EXPECT_EQ(registered->SketchIndex(), 2);
    EXPECT_NEAR(ValueAt(derivative, 2.0), 4.0, 1e-12);

    // A sketch set on the registered f reaches the derivative made before.
    registered->SetSketch(SymFunction(new SymFunctionBody(cube, z)));
    EXPECT_NEAR(ValueAt(derivative, 2.0), 12.0, 1e-12);
    EXPECT_NEAR(ValueAt(derivative->Derivative(), 2.0), 12.0, 1e-12) << "f'' = 6x";
}

TEST(Consolidation, VariablesShareTheRegisteredNodeAndItsSign) {
    SymScalarLookupMap variables;
    SymScalar unsigned_x = Var("x", 1.0);
    SymScalar e1 = Sum({unsigned_x, Int(1)});
    VariableConsolidationFunctional(&variables).ApplyRecursive(e1);

    SymScalar signed_x = Positive("x", 5.0);
    SymScalar e2 = Sum({signed_x, Var("y")});
    VariableConsolidationFunctional(&variables).ApplyRecursive(e2);
    // The x in e2 is replaced by the node registered from e1. The sign moves over to that node,
    // but the value 5 is dropped in favour of the registered 1.
    EXPECT_EQ(e2->First().GetRValue(), unsigned_x.GetRValue());
    EXPECT_EQ(unsigned_x->Sign(), rv_sign_positive) << "an unsigned registered variable takes a later sign";
    EXPECT_DOUBLE_EQ(e2->First()->AsSCReal().AsDouble(), 1.0) << "the registered value stays";

    SymScalar negative_x = Var("x");
    // A contradicting sign: the registered x is positive already, and the later negative mark is
    // ignored.
    negative_x->SetSignCode(rv_sign_negative);
    SymScalar e3 = Sum({negative_x, Int(2)});
    VariableConsolidationFunctional(&variables).ApplyRecursive(e3);
    EXPECT_EQ(unsigned_x->Sign(), rv_sign_positive) << "a registered sign is never changed";

    // Inside an intermediate variable's definition too; its name is not touched.
    SymScalar inner_x = Var("x");
    // The intermediate variable is itself named x, the same as a variable in its definition. The x
    // inside the definition is replaced by the registered node, while the variable that carries
    // the name stays its own.
    SymScalar v = IV("x", Sum({inner_x, Var("y")}));
    // The same variable stands in both places, so the walk meets its definition through two
    // operands.
    SymScalar e4 = Product({v, v});
    VariableConsolidationFunctional(&variables).ApplyRecursive(e4);
    SymScalar definition = AsIV(v)->Definition();
    EXPECT_EQ(definition->First().GetRValue(), unsigned_x.GetRValue());
    EXPECT_NE(AsIV(v)->NameVariable().GetRValue(), unsigned_x.GetRValue());
    // x and y are the two entries. The y in the definition finds the one from e2, and the
    // intermediate variable's name adds none.
    EXPECT_EQ(variables.Count(), 2);
}
