// Variables of the same name met by the code drivers share one node before
// the inputs are listed.

#include <gtest/gtest.h>

#include "CodeGenTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "codegen/CodeGenerator.h"

namespace {

using codegen_test::Var;

// Three separate nodes are named x, one in each output and one inside the definition of t.
// GetInputsAndLocals has to rewire the trees to x1, the first it meets, or x would be listed as
// several inputs.
TEST(CodeGeneratorMerge, SameNamedVariablesOfAllOutputsShareTheFirstInstance) {
    SymScalar x1 = Var("x", 1.0), x2 = Var("x", 2.0), x3 = Var("x", 3.0);
    SymScalar y = Var("y");
    SymScalar t(new RVIntermediateVariable(CEString("t"), MakeProduct(x3, y)));
    SymScalarList outputs;
    outputs.add(MakeSum(x1, t));
    outputs.add(MakeProduct(x2, y));
    // Only the instance buried in t carries a sign, so the later check on x1 shows that merging
    // passes it on.
    x3->SetSignCode(rv_sign_positive);

    SymScalarList inputs, locals;
    CCodeGenerator c;
    ASSERT_EQ(c.GetInputsAndLocals(outputs, inputs, locals), 0);
    ASSERT_EQ(inputs.Count(), 2);
    EXPECT_EQ(inputs.first()->GetRValue(), x1.GetRValue()) << "the first instance met is the input";
    EXPECT_EQ(inputs.second()->GetRValue(), y.GetRValue());
    ASSERT_EQ(locals.Count(), 1);

    // Read after the merge, so that the checks look at the trees as GetInputsAndLocals left them.
    RValue* first_output = outputs.first()->GetRValue();
    RValue* second_output = outputs.second()->GetRValue();
    EXPECT_EQ(second_output->First().GetRValue(), x1.GetRValue()) << "shared across outputs";
    auto* local = As<RVIntermediateVariable>(first_output->Second().GetRValue());
    EXPECT_EQ(local->Definition()->First().GetRValue(), x1.GetRValue()) << "shared inside definitions";
    EXPECT_EQ(x1->Sign(), rv_sign_positive) << "the shared node takes the sign a later instance carries";
    // The one remaining reference is the handle x2 of this test.
    EXPECT_EQ(x2->ReferenceCount(), 1) << "the other instances are no longer in any output";
}

} // namespace
