/*
 * Checks how plain and intermediate variables answer the requests made of any expression node:
 * derivative, substitution, numeric evaluation, printing, copying and serialization. Each test
 * builds small trees through the helpers, puts a node into some state (constant, drag locked,
 * renamed) and compares text, numbers or node pointers. Pointer comparisons tell a shared node
 * from a new one, and RoundTrip shows what survives a copy. The name generator is shared by all
 * nodes, so a test that installs one does it through a scope object that puts the old one back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "base/SCFile.h"
#include "base/namegen.h"

using namespace rvtest;

namespace {

// A one-operand kind with a name, so that definitions print.
class Square : public UnaryRValue {
public:
    using UnaryRValue::UnaryRValue;
    // The result is again a Square, so a tree rebuilt over another operand keeps its name and its
    // value, as in the expected text sq(3).
    std::unique_ptr<RValue> CreateSameType(SymScalar const& a) const override { return std::make_unique<Square>(a); }
    // Squaring makes the expected numbers easy to follow: with x = 3 the definition gives 9, with
    // x = 4 it gives 16.
    SCReal EvaluateNodeReal(SCReal const& a) const override { return a * a; }
    CEString FunctionName() const override { return CEString("sq"); }
};

RVVariable* AsVariable(SymScalar const& x) { return As<RVVariable>(x.GetRValue()); }
RVIntermediateVariable* AsIV(SymScalar const& x) { return As<RVIntermediateVariable>(x.GetRValue()); }

// The copy starts out on x's own tree, and DeepOwnContents then gives it a tree of its own by way
// of the byte stream. What the stream does not carry is lost here: a variable's range, and the
// subclass of an exported intermediate variable. Later changes to x no longer reach the result.
SymScalar RoundTrip(SymScalar const& x) {
    SymScalar copy = x;
    copy.DeepOwnContents();
    return copy;
}

SymScalar IV(char const* name, SymScalar const& definition) {
    return SymScalar(new RVIntermediateVariable(CEString(name), definition));
}

// Installs a name generator for intermediate variables for one scope.
class GeneratorScope {
public:
    // The generator is borrowed, not owned, so it has to outlive this scope. Declaring it before
    // the scope object in the same block is enough, because locals are destroyed in reverse order.
    explicit GeneratorScope(NameGenerator* generator) : m_saved(RValue::m_name_generator) {
        RValue::m_name_generator = generator;
    }
    // Runs also when a failed ASSERT leaves the test early, so the shared pointer is not left
    // aimed at a generator that has been destroyed.
    ~GeneratorScope() { RValue::m_name_generator = m_saved; }

private:
    NameGenerator* m_saved;
};

TEST(Variable, DerivativeAndSubstitution) {
    SymScalar x = Var("x", 2.0);
    SymScalar same_name = Var("x");
    SymScalar y = Var("y");
    EXPECT_TRUE(x->Derivative(same_name).IsOne());
    EXPECT_TRUE(x->Derivative(y).IsZero());
    SymScalar three = Int(3);
    // Substitution hands back the replacement node itself, not a copy, and a variable that does
    // not match hands back itself. The pointer comparisons check both.
    EXPECT_EQ(x->EvaluateAt(same_name, three, false).GetRValue(), three.GetRValue());
    EXPECT_EQ(y->EvaluateAt(x, three, false).GetRValue(), y.GetRValue());
    EXPECT_EQ(x->EvaluateAtReal(same_name, SCReal(7.0)).AsDouble(), 7.0);
    // A value offered for y leaves x at its own 2.0.
    EXPECT_EQ(x->EvaluateAtReal(y, SCReal(7.0)).AsDouble(), 2.0);
    x->SetDependsOn(same_name);
    EXPECT_EQ(x->DependsOnMark(), rv_depends_yes);
    x->SetDependsOn(y);
    EXPECT_EQ(x->DependsOnMark(), rv_depends_no);
    EXPECT_TRUE(x->IsPositiveIntegerPowerOfX(same_name));
    EXPECT_FALSE(x->IsPositiveIntegerPowerOfX(y));

    // While x stands for 5 it acts as a number: its derivative is 0, and substituting 3 for x
    // still gives 5.
    x.MakeConstant(Int(5));
    EXPECT_TRUE(x->Derivative(same_name).IsZero());
    EXPECT_EQ(Text(x->EvaluateAt(same_name, three, false)), "5");
    EXPECT_EQ(x->AsSCReal().AsDouble(), 5.0);
    EXPECT_EQ(Text(x), "5");
    EXPECT_EQ(Utf8(x->AsMapleString(false)), "x"); // other notations keep the name
    x.UndoMakeConstant();
    // The constant did not overwrite the variable's own 2.0. The cached value has to come back as
    // well, or later evaluation would still see 5.
    EXPECT_EQ(x->AsSCReal().AsDouble(), 2.0);
    EXPECT_EQ(x->CachedValue().AsDouble(), 2.0);
    x.MakeZero();
    EXPECT_TRUE(x.IsZero());
    x.UndoMakeZero();
    EXPECT_FALSE(x.IsZero());
}

TEST(Variable, ValuesDraggingAndRange) {
    SymScalar x = Var("x", 1.0);
    RVVariable* v = AsVariable(x);
    // The start values 8 and 9 make it visible that GetRange leaves its outputs alone when it
    // returns false.
    SCReal low(8.0), high(9.0);
    EXPECT_FALSE(v->GetRange(low, high));
    EXPECT_EQ(low.AsDouble(), 8.0);
    v->SetDragLocked(true);
    // The lock stops changes that come from dragging, so the value stays 1. A direct SetRealValue
    // still goes through and gives 6.
    x.SetRealValueOnDrag(SCReal(4.0));
    EXPECT_EQ(v->Value().AsDouble(), 1.0);
    x.SetRealValue(SCReal(6.0));
    EXPECT_EQ(v->Value().AsDouble(), 6.0);
    v->SetRange(SCReal(0.0), SCReal(10.0));
    EXPECT_TRUE(v->GetRange(low, high));
    // The range is not carried into the copy. The temporary from RoundTrip lives to the end of the
    // full expression, long enough for the call through the raw pointer.
    EXPECT_FALSE(AsVariable(RoundTrip(x))->GetRange(low, high));
}

// A plain variable, a constant one, one whose constant was undone (it keeps
// the value it stood for) and a constant intermediate variable: each reads
// back as written, and writes the same bytes again.
TEST(Variable, ConstantValuesGoThroughTheByteStream) {
    SymScalar plain = Var("p", 1.0);
    SymScalar constant = Var("c", 2.0);
    constant.MakeConstant(Int(5));
    SymScalar undone = Var("u", 3.0);
    undone.MakeConstant(Int(6));
    undone.UndoMakeConstant();
    // The definition gives 4 * 2 = 8, so the 7 expected below can come only from the constant.
    SymScalar iv(new RVIntermediateVariable(CEString("t"), Var("y", 4.0) * Int(2)));
    iv.MakeConstant(Int(7));
    struct Case {
        SymScalar* x;
        // Labels a failure and is not compared: the constant intermediate variable is labelled t.
        char const* text;
        char const* constant_value;
        double value;
    };
    // The undone case holds two numbers at once: it evaluates to its own 3 while ConstantValue
    // still gives 6. A variable that was not made constant reports 0 there.
    for (Case const& c : {Case{&plain, "p", "0", 1.0}, Case{&constant, "5", "5", 5.0}, Case{&undone, "u", "6", 3.0},
                          Case{&iv, "t", "7", 7.0}}) {
        std::vector<unsigned char> bytes = Bytes(*c.x);
        SymScalar back;
        back.FromSerialization(bytes.data());
        ASSERT_EQ(back->type(), (*c.x)->type()) << c.text;
        // The cast has to fit the node's kind; the ASSERT on the type above makes the branch taken
        // here the right one.
        SymScalar const& kept =
            back->type() == rv_variable ? AsVariable(back)->ConstantValue() : AsIV(back)->ConstantValue();
        EXPECT_EQ(Text(kept), c.constant_value) << c.text;
        EXPECT_EQ(back->AsSCReal().AsDouble(), c.value) << c.text;
        EXPECT_EQ(Text(back), Text(*c.x)) << c.text;
        // Comparing the bytes also catches state that is read back differently but that no
        // accessor above shows.
        EXPECT_EQ(Bytes(back), bytes) << c.text;
    }
    // Writing the originals must not change them, so both are still constant after the loop.
    EXPECT_EQ(Text(constant), "5");
    EXPECT_EQ(Text(AsIV(iv)->ConstantValue()), "7");
}

TEST(Variable, TextInEveryNotation) {
    SymScalar x = Var("x[1]", 2.5);
    EXPECT_EQ(Text(x), "x[1]");
    EXPECT_EQ(Utf8(x->AsMapleString(true)), "x[1]");
    // Without the flag the subscript is flattened into a plain identifier, x_1, as in C and Java.
    EXPECT_EQ(Utf8(x->AsMapleString(false)), "x_1");
    EXPECT_EQ(Utf8(x->AsMathematicaString(true)), "Subscript[x,1]");
    EXPECT_EQ(Utf8(x->AsCString()), "x_1");
    EXPECT_EQ(Utf8(x->AsJavaString(false)), "x_1");
    x->UseThisOnName(true);
    EXPECT_EQ(Utf8(x->AsCString()), "this.x_1");
    EXPECT_EQ(Utf8(x->AsJavaString(false)), "this.x_1");
    // The this prefix belongs to the node and does not pass to a deep clone, yet SameTree still
    // finds the two equal.
    SymScalar copy(x->DeepClone());
    EXPECT_EQ(Utf8(copy->AsCString()), "x_1");
    EXPECT_NE(copy.GetRValue(), x.GetRValue());
    EXPECT_TRUE(SameTree(copy, x));

    MathMLWriter plain(15, false), valued(15, true);
    EXPECT_EQ(Utf8(Var("x")->AsMathML(&plain)), "<ci>x</ci>");
    EXPECT_EQ(Utf8(Var("x", 2.5)->AsMathML(&valued)), "<ci variable-value = \"2.5\">x</ci>");
    // Each special character is escaped once: the ampersands that the escapes bring in are not
    // escaped again.
    EXPECT_EQ(Utf8(Var("a<b&c>")->AsMathML(&plain)), "<ci>a&lt;b&amp;c&gt;</ci>");
}

TEST(Variable, StreamKeepsStateAndFlags) {
    SymScalar x(SCName(CEString("x")), SCReal(3.0), true);
    RVVariable* v = AsVariable(x);
    v->SetConstantParameter(true);
    v->SetDragLocked(true);
    v->SetNonGlobal(true);
    x->SetSignCode(rv_sign_positive);
    x.MakeConstant(Int(4));
    // Taken while x is constant. Undoing the constant on x afterwards must leave the copy at 4,
    // over a stored value of 3.
    SymScalar copy = RoundTrip(x);
    x.UndoMakeConstant();
    RVVariable* c = AsVariable(copy);
    EXPECT_TRUE(c->IsConstant());
    EXPECT_EQ(c->AsSCReal().AsDouble(), 4.0);
    EXPECT_TRUE(c->ConstantParameter());
    EXPECT_TRUE(c->DragLocked());
    EXPECT_TRUE(c->NonGlobal());
    EXPECT_TRUE(c->ModelParameter());
    EXPECT_FALSE(c->IsGlobal());
    EXPECT_EQ(c->Value().AsDouble(), 3.0);
    EXPECT_EQ(copy->SignCode(), rv_sign_positive);
    EXPECT_EQ(x->AsSCReal().AsDouble(), 3.0);

    SymScalar dimension(new RVStringDimensionVariable(SCName(CEString("w")), SCReal(12.0), CEString("ctx.width")));
    SymScalar dimension_copy = RoundTrip(dimension);
    EXPECT_EQ(dimension_copy.type(), rv_string_dimension_variable);
    EXPECT_EQ(Utf8(As<RVStringDimensionVariable>(dimension_copy.GetRValue())->Dimension()), "ctx.width");
    SymScalar dimension_clone(dimension->DeepClone());
    EXPECT_EQ(dimension_clone.type(), rv_string_dimension_variable);
    // Zero means equal: the order goes by the name w here, although one node is a dimension
    // variable and the other a plain one.
    EXPECT_EQ(dimension->CanonicalCompareNodes(Var("w").GetRValue()), 0);
}

TEST(IntermediateVariable, PrintsItsNameAndEvaluatesItsDefinition) {
    SymScalar x = Var("x", 3.0);
    SymScalar a = IV("a", SymScalar(new Square(x)));
    EXPECT_EQ(Text(a), "a");
    EXPECT_EQ(Utf8(a->AsCString()), "a");
    EXPECT_EQ(Utf8(a->AsJavaString(false)), "a");
    EXPECT_EQ(Utf8(a->AsMapleString(false)), "a");
    EXPECT_EQ(Utf8(a->AsMaximaString(false)), "a");
    EXPECT_EQ(Utf8(a->AsNSpireString(false)), "a");
    EXPECT_EQ(Utf8(a->AsVBString(static_cast<VBStyle>(0))), "a");
    MathMLWriter writer(15, false);
    EXPECT_EQ(Utf8(a->AsMathML(&writer)), "<ci>a</ci>");
    EXPECT_EQ(a->AsSCReal().AsDouble(), 9.0);
    EXPECT_EQ(a.EvaluateAtReal(x, SCReal(4.0)).AsDouble(), 16.0);
    EXPECT_EQ(a->EvaluateAtReal(x, SCReal(5.0)).AsDouble(), 25.0);
    // Substituting for a itself gives the new value directly; the definition is not evaluated, or
    // the result would be a square.
    EXPECT_EQ(a->EvaluateAtReal(a, SCReal(5.0)).AsDouble(), 5.0);

    auto* iv = AsIV(a);
    EXPECT_EQ(Utf8(iv->EquationAsMaple()), "a := sq(x)");
    EXPECT_EQ(Utf8(iv->EquationAsMaxima()), "a : sq(x)");
    EXPECT_EQ(Utf8(iv->EquationAsMathematica()), "a = Sq[x]");
    EXPECT_EQ(Utf8(iv->EquationAsC()), "a = sq(x)");

    // The mark follows the definition: a contains x, while b contains y alone.
    a->SetDependsOn(x);
    EXPECT_EQ(a->DependsOnMark(), rv_depends_yes);
    SymScalar b = IV("b", Var("y"));
    b->SetDependsOn(x);
    EXPECT_EQ(b->DependsOnMark(), rv_depends_no);
    EXPECT_EQ(a.Compare(b, CanonicalComparison()), 2);
    EXPECT_EQ(a->CanonicalCompareNodes(x.GetRValue()), 1);
}

TEST(IntermediateVariable, DerivativeMakesANewIntermediateVariable) {
    SymScalar x = Var("x", 3.0);
    SymScalar a = IV("a", x);
    SymScalar b = IV("b", Var("y"));
    SymScalar da = a->Derivative(x);
    ASSERT_EQ(da.type(), rv_intermediate_variable);
    // With no generator installed yet, the name is built from the variable and what it is derived
    // by.
    EXPECT_EQ(Text(da), "D_a_x");
    // The derivative of x by x is 1, and even this plain number is wrapped in a new intermediate
    // variable.
    EXPECT_TRUE(AsIV(da)->Definition().IsOne());
    EXPECT_TRUE(a->Derivative(a).IsOne());
    EXPECT_TRUE(a->Derivative(b).IsZero());

    SimpleNameGenerator generator(nullptr, CEString("t"));
    // From here to the end of the test new names come from the generator, so the same derivative
    // is now called t0 instead of D_a_x.
    GeneratorScope scope(&generator);
    SymScalar generated = a->Derivative(x);
    EXPECT_EQ(Text(generated), "t0");
}

TEST(IntermediateVariable, SubstitutionRenamesAndRemembers) {
    SymScalar x = Var("x", 3.0);
    SymScalar a = IV("a", SymScalar(new Square(x)));
    SymScalar three = Int(3);
    // With the last argument false the node returns itself unchanged; with true it makes a new
    // intermediate variable over the substituted definition.
    EXPECT_EQ(a->EvaluateAt(x, three, false).GetRValue(), a.GetRValue());
    SymScalar first = a->EvaluateAt(x, three, true);
    ASSERT_EQ(first.type(), rv_intermediate_variable);
    EXPECT_EQ(Text(first), "a_0");
    EXPECT_EQ(Text(AsIV(first)->Definition()), "sq(3)");
    SymScalar y = Var("y");
    // The node remembers its first result and returns it even for a different substitution.
    // ClearCorrespondingVariable therefore has to come before an unrelated one, and the name
    // counter then moves on to a_1.
    EXPECT_EQ(a->EvaluateAt(y, y, true).GetRValue(), first.GetRValue());
    AsIV(a)->ClearCorrespondingVariable();
    EXPECT_EQ(Text(a->EvaluateAt(x, three, true)), "a_1");

    // A derivative name renames the variable it mentions.
    SymScalar name_variable(SCName(new DerivativeName(SCName(CEString("f")), SCName(CEString("x")))), SCReal(0.0),
                            false);
    SymScalar df(new RVIntermediateVariable(name_variable, x, 0));
    EXPECT_EQ(Text(df->EvaluateAt(x, y, true)), "D_f_y");
}

TEST(IntermediateVariable, ConstantState) {
    SymScalar x = Var("x", 3.0);
    SymScalar a = IV("a", MakeProduct(x, x));
    // The product is 3 * 3 = 9, so every 5 below shows that the constant hides the definition,
    // including its dependence on x.
    a.MakeConstant(Int(5));
    EXPECT_EQ(Text(a), "5");
    EXPECT_EQ(Utf8(a->AsMapleString(false)), "a");
    EXPECT_TRUE(a->Derivative(x).IsZero());
    SymScalar three = Int(3);
    EXPECT_EQ(Text(a->EvaluateAt(x, three, true)), "5");
    EXPECT_EQ(a->EvaluateAtReal(x, SCReal(1.0)).AsDouble(), 5.0);
    a->SetDependsOn(x);
    EXPECT_EQ(a->DependsOnMark(), rv_depends_no);

    // The constant value and the stickiness travel through the byte stream.
    AsIV(a)->SetStickiness(99);
    SymScalar copy = RoundTrip(a);
    EXPECT_EQ(AsIV(copy)->Stickiness(), 99);
    EXPECT_TRUE(AsIV(copy)->IsConstant());
    EXPECT_EQ(Text(copy), "5");
    // The copy was taken before this, so it keeps 5 while a evaluates its definition again.
    a.UndoMakeConstant();
    EXPECT_EQ(a->AsSCReal().AsDouble(), 9.0);
    EXPECT_EQ(Text(copy), "5");
}

TEST(IntermediateVariable, CopiesAndExportVariables) {
    SymScalar x = Var("x", 3.0);
    // A kind the stream carries: the deep copy goes through it.
    SymScalar a = IV("a", sin(x));
    SymScalar deep(a->DeepClone());
    EXPECT_NE(deep.GetRValue(), a.GetRValue());
    // The copy reaches down to the operand: the x inside the cloned definition is another node.
    // Clone, in contrast, returns the same node.
    EXPECT_NE(AsIV(deep)->Definition()->First().GetRValue(), x.GetRValue());
    EXPECT_TRUE(SameTree(deep, a));
    EXPECT_EQ(a->Clone().GetRValue(), a.GetRValue());

    SymScalar t = Var("t");
    SymScalar exported(new RVIntermediateVariableForFunctionExport(Var("p"), sin(t), t));
    SymScalar copy = RoundTrip(exported);
    EXPECT_EQ(copy.type(), rv_intermediate_variable);
    // The stream writes this kind as an ordinary intermediate variable, so the type code is the
    // common one and the cast to the export class fails.
    EXPECT_EQ(dynamic_cast<RVIntermediateVariableForFunctionExport*>(copy.GetRValue()), nullptr);
    EXPECT_EQ(Text(copy), "p");
}

} // namespace
