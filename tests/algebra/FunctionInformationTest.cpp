/*
 * Covers the records that carry functions and variable values in and out of an expression. The
 * function record holds handles to the same function objects as the registry, so setting a sketch
 * through it changes the function used elsewhere. The variable record works by name: applying it
 * walks an expression and writes values into the variables found there.
 */
#include <gtest/gtest.h>

#include "FunctionalTestSupport.h"
#include "algebra/SCVariableInformation.h"
#include "algebra/SymInterpolateFunction.h"
#include "algebra/SymLookupMap.h"
#include "base/SCName.h"

using namespace fntest;
using rvtest::Utf8;

namespace {

// Reads the number stored in the variable itself, so the argument has to be a variable node.
double ValueOf(SymScalar const& variable) { return As<RVVariable>(variable.GetRValue())->Value().AsDouble(); }

TEST(SCFunctionInformation, EntriesShareTheFunctionsAndOnlyUserFunctionsTakeSketches) {
    SCFunctionInformation empty;
    EXPECT_EQ(empty.Count(), 0);
    empty.SetN(0);
    EXPECT_EQ(empty.Count(), 0);

    SymScalar x = Var("X");
    SymFunction sketch(new SymFunctionBody(x, x));
    SymFunction g(new SymGenericFunction(SCName(CEString("g")), sketch, true));
    SymFunction f(new SymGenericFunction(SCName(CEString("f")), sketch, true));
    // g is registered before f on purpose; the record must list them by name, f at 0 and g at 1.
    // It is sized from the registry's count before being filled.
    SymFunctionLookupMap registry;
    registry.Register(g);
    registry.Register(f);
    SCFunctionInformation record(registry.Count());
    registry.GetGenericFunctions(record.Functions());
    ASSERT_EQ(record.Count(), 2);
    EXPECT_EQ(Utf8(record.Name(0).AsString()), "f") << "in name order";
    EXPECT_EQ(record.Function(1).Get(), g.Get());
    EXPECT_EQ(record.Sketch(0).Get(), sketch.Get());

    SymFunction doubled(new SymFunctionBody(Sum({x, x}), x));
    record.SetSketch(0, doubled);
    auto* user = As<SymGenericFunction>(f.Get());
    EXPECT_EQ(user->Sketch().Get(), doubled.Get());
    EXPECT_EQ(user->SketchIndex(), 1);
    EXPECT_TRUE(user->SketchIsSet());
    // f is asked through the original handle, not through the record: x + x at 3 gives 6.
    EXPECT_DOUBLE_EQ(f->EvaluateAtReal(SCReal(3)).AsDouble(), 6) << "the engine's function itself changed";

    // Other kinds keep what they are.
    SymScalarList points;
    // The list is read as pairs (0, 0) and (1, 2), so the value halfway, at 0.5, is 1.
    for (int v : {0, 0, 1, 2}) points.add(SymScalar(SCReal(v)));
    SymFunction others[] = {sketch, SymFunction(new SymInterpolateFunction(points)), f->Derivative()};
    record.SetN(3);
    for (int i = 0; i < 3; ++i) record.Function(i) = others[i];
    for (int i = 0; i < 3; ++i) {
        // For kinds other than user functions the call has to leave the entry as it is.
        record.SetSketch(i, doubled);
        EXPECT_NE(record.Sketch(i).Get(), doubled.Get()) << i;
    }
    EXPECT_DOUBLE_EQ(others[1]->EvaluateAtReal(SCReal(0.5)).AsDouble(), 1);
    record.SetN(1);
    EXPECT_FALSE(record.Function(0)) << "SetN releases the handles and starts empty";
}

TEST(ApplyVariablesFunctional, ValuesByNameTheLaterEntryWinning) {
    SymScalar x = Var("x"), z = Var("z"), w = Var("w", 7.0);
    SymScalar inner = IV("v", Product({z, Int(10)}));
    // Holds two separate nodes named x, a definition v = z * 10, and w, which the record does not
    // mention.
    SymScalar e = Sum({x, Var("x"), inner, w});

    SCVariableInformation record(3);
    record.Variable(0) = Var("x", 1.0);
    // Repeats the name x, so the value 5 has to win over the earlier 1.
    record.Variable(1) = Var("x", 5.0);
    record.Variable(2) = Var("z", 2.0);
    ApplyVariablesFunctional apply(record);
    apply.ApplyRecursive(e);

    EXPECT_DOUBLE_EQ(ValueOf(x), 5.0);
    EXPECT_DOUBLE_EQ(ValueOf(e->Second()), 5.0) << "every node of the name";
    EXPECT_DOUBLE_EQ(ValueOf(z), 2.0) << "inside the definitions of intermediate variables";
    EXPECT_DOUBLE_EQ(ValueOf(w), 7.0) << "names not in the record keep their values";
    EXPECT_DOUBLE_EQ(ValueOf(record.Variable(0)), 1.0) << "the record's own variables are not touched";

    // The name variable of an intermediate variable is entered too.
    SCVariableInformation names(1);
    // v is the name of an intermediate variable rather than a plain one, so the value goes to its
    // name variable.
    names.Variable(0) = Var("v", 9.0);
    ApplyVariablesFunctional apply_names(names);
    apply_names.ApplyRecursive(e);
    EXPECT_DOUBLE_EQ(ValueOf(AsIV(inner)->NameVariable()), 9.0);
}

} // namespace
