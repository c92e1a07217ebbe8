/*
 * Checks single operations on expression nodes: the stream form of a real leaf, variable identity,
 * operand access, coefficients, numeric folding and negation. Each test builds a small tree, calls
 * one operation on the node directly and compares the result by text, type or node address.
 * Comparing addresses matters where an operand must be shared and not copied. The stream test
 * works at byte level, through one helper that serialises a node and two that pick numbers out of
 * the buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "FunctionalTestSupport.h"
#include "algebra/RValueArithmetic.h"
#include "base/SCFile.h"

using namespace fntest;

namespace {

// The node's own stream form, without object framing.
PRefCountObject WriteNode(RValue* node) {
    // Write runs on both sides of Realize, so a node has to emit the same record each time. The
    // buffer is taken only after the second pass.
    SCMemWriteFile file;
    node->Write(file);
    file.Realize();
    node->Write(file);
    return file.Buffer();
}

int32_t IntAt(SCBufObject const* bytes, int offset) {
    int32_t value;
    std::memcpy(&value, bytes->m_data + offset, 4);
    return value;
}

// Copying the bytes avoids a misaligned read: the doubles lie 12 bytes apart, so two neighbours
// can't both fall on an 8-byte boundary. The caller keeps offset + 8 within the buffer.
double DoubleAt(SCBufObject const* bytes, int offset) {
    double value;
    std::memcpy(&value, bytes->m_data + offset, 8);
    return value;
}

} // namespace

TEST(TermAccessor, RealLeafWritesHeaderThenThreeKindedPairsAndReadsThemBack) {
    // Kind 0 goes with a finite number, 1 with plus infinity, 2 with minus infinity and 3 with
    // indeterminate. The first and last rows mix kinds within one value, which shows that each
    // pair carries its own.
    struct Row {
        char const* what;
        SCReal value;
        int32_t kinds[3];
    } rows[] = {
        {"plus infinity",
         SCReal(SCPrimitiveReal(nt_plus_infinity), SCPrimitiveReal(2.5), SCPrimitiveReal(-1.0)),
         {1, 0, 0}},
        {"minus infinity", SCReal(nt_minus_infinity), {2, 0, 0}},
        {"indeterminate", SCReal(nt_indeterminate), {3, 0, 0}},
        {"finite", SCReal(SCPrimitiveReal(0.75), SCPrimitiveReal(nt_plus_infinity), SCPrimitiveReal(4.0)), {0, 1, 0}},
    };
    for (Row const& row : rows) {
        SymScalar leaf(new RVReal(row.value));
        // The sign code is set to negative even for 0.75 and plus infinity, so a reader that
        // derived it from the value would fail below.
        leaf->SetSignCode(rv_sign_negative);
        PRefCountObject buffer = WriteNode(leaf.GetRValue());
        auto* bytes = As<SCBufObject>(buffer.GetObject());
        // After the buffer's own header: code, sign, three pairs.
        int const start = bytes->m_size - (8 + 3 * 12);
        // The record takes 44 bytes: two 4-byte integers, then three pairs of a 4-byte kind and an
        // 8-byte double. A shorter buffer would make the offsets negative, so the test stops here.
        ASSERT_GE(start, 0) << row.what;
        EXPECT_EQ(IntAt(bytes, start), rv_real) << row.what;
        EXPECT_EQ(IntAt(bytes, start + 4), rv_sign_negative) << row.what;
        SCPrimitiveReal parts[3] = {row.value.Value(), row.value.FirstDerivative(), row.value.SecondDerivative()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(IntAt(bytes, start + 8 + 12 * i), row.kinds[i]) << row.what << " pair " << i;
            // The double is compared for non-finite kinds too, so it must equal itself; a NaN
            // stored there would fail.
            EXPECT_EQ(DoubleAt(bytes, start + 12 + 12 * i), parts[i].Value()) << row.what << " pair " << i;
        }

        // The factory has consumed the type code by the time Read runs.
        SCMemReadFile in(bytes->m_data, bytes->m_size, nullptr);
        // The reader is given the whole buffer, yet its first integer is the type code, so it
        // starts after the buffer's header.
        EXPECT_EQ(in.ReadInt(), rv_real);
        RVReal read;
        read.Read(in);
        EXPECT_FALSE(in.Failed()) << row.what;
        EXPECT_EQ(read.SignCode(), rv_sign_negative) << row.what;
        SCReal back = read.Value();
        SCPrimitiveReal read_parts[3] = {back.Value(), back.FirstDerivative(), back.SecondDerivative()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(read_parts[i].Kind(), parts[i].Kind()) << row.what << " pair " << i;
            EXPECT_EQ(read_parts[i].Value(), parts[i].Value()) << row.what << " pair " << i;
        }
    }
}

TEST(TermAccessor, VariablesAreTheSameByNameWhateverTheirValues) {
    SymScalar a = Var("x", 1.0);
    SymScalar b = Var("x", 2.0);
    SymScalar c = Var("y", 1.0);
    auto* x = As<RVVariable>(a.GetRValue());
    EXPECT_TRUE(x->SameVariable(As<RVVariable>(b.GetRValue())));
    EXPECT_FALSE(x->SameVariable(As<RVVariable>(c.GetRValue())));
}

TEST(TermAccessor, OperandAccessorsShareTheOperandNodes) {
    SymScalar a = Var("a");
    SymScalar b = Var("b");
    SymScalar c = Var("c");
    SymScalar ternary(new ImplicitizeRValue(a, b, c));
    EXPECT_EQ(ternary->First().GetRValue(), a.GetRValue());
    EXPECT_EQ(ternary->Second().GetRValue(), b.GetRValue());
    EXPECT_EQ(ternary->Third().GetRValue(), c.GetRValue());
}

// The last factor is dropped and the rest returned: 3*a*x gives the product 3*a. With one factor
// left, as in a*x, the result is that operand's own node and not a product of length one. A bare x
// counts as 1*x and gives 1.
TEST(TermAccessor, CoefficientOfTheLastFactor) {
    SymScalar a = Var("a");
    SymScalar x = Var("x");
    SymScalar three_a_x = Product({Int(3), a, x});
    SymScalar coefficient = three_a_x->CoefficientOfLast();
    ASSERT_EQ(coefficient.type(), rv_product);
    EXPECT_EQ(coefficient->Length(), 2);
    EXPECT_EQ(rvtest::Text(coefficient->First()), "3");
    EXPECT_EQ(coefficient->Second().GetRValue(), a.GetRValue());
    EXPECT_EQ(Product({a, x})->CoefficientOfLast().GetRValue(), a.GetRValue());
    EXPECT_TRUE(x->CoefficientOfLast().IsOne());
}

// The fold is carried by hand, each result being passed in as the next left operand: 0, then 2,
// then 5.
TEST(TermAccessor, NumericOperandsFoldFromTheUnitInListOrder) {
    SymScalar sum = Sum({Int(2), Int(3)});
    auto* sum_node = As<SumRValue>(sum.GetRValue());
    SymScalar running = sum_node->NumericCombine(sum_node->UnitOperand(), Int(2));
    running = sum_node->NumericCombine(running, Int(3));
    EXPECT_EQ(rvtest::Text(running), "5");
    EXPECT_EQ(rvtest::Text(sum_node->NumericCombine(Int(1), rvtest::Frac(1, 2))), "3/2") << "exact stays exact";
    EXPECT_EQ(sum_node->NumericCombine(Int(1), rvtest::Real(0.5)).type(), rv_real);

    // The unit here has to be 1, giving 1, 2, 6; a fold begun at the sum's unit would stay at 0.
    SymScalar product = Product({Int(2), Int(3)});
    auto* product_node = As<ProductRValue>(product.GetRValue());
    running = product_node->NumericCombine(product_node->UnitOperand(), Int(2));
    running = product_node->NumericCombine(running, Int(3));
    EXPECT_EQ(rvtest::Text(running), "6");
}

TEST(TermAccessor, ProductsMergePowersOfOneBaseByTheirNumericExponents) {
    SymScalar x = Var("x");
    SymScalar y = Var("y");
    SymScalar merged =
        Product({SymScalar(new PowerRValue(x, Int(2))), SymScalar(new PowerRValue(x, Int(3)))})->Evaluate();
    ASSERT_EQ(merged.type(), rv_power);
    EXPECT_EQ(merged->First().GetRValue(), x.GetRValue());
    EXPECT_EQ(rvtest::Text(merged->Second()), "5");

    // The product x*y only serves as the object to call on. The combined term comes from the
    // arguments, exponent first and base second, so 5 and x give x^5.
    SymScalar product = Product({x, y});
    auto* product_node = As<ProductRValue>(product.GetRValue());
    SymScalar exponent = Int(5);
    SymScalar base = x;
    SymScalar combined = product_node->MakeCombinedTerm(exponent, base);
    ASSERT_EQ(combined.type(), rv_power);
    EXPECT_EQ(rvtest::Text(combined->Second()), "5");

    // A symbolic exponent has no numeric part and reports 1, so x^y acts as a base of its own
    // raised to the first power.
    struct Row {
        char const* what;
        SymScalar power;
        char const* numeric_power;
    } rows[] = {
        {"x^y", SymScalar(new PowerRValue(x, y)), "1"},
        {"x^3", SymScalar(new PowerRValue(x, Int(3))), "3"},
        {"x^(1/2)", SymScalar(new PowerRValue(x, rvtest::Frac(1, 2))), "1/2"},
    };
    for (Row const& row : rows) EXPECT_EQ(rvtest::Text(row.power->GetNumericPower()), row.numeric_power) << row.what;
}

TEST(TermAccessor, CollectingTakesTheCoefficientOfTheLastFactor) {
    SymScalar a = Var("a");
    SymScalar x = Var("x");
    CollectDecomposer collect(x);
    SymScalar part = collect.GetVariablePart(Product({Int(3), a, x}));
    ASSERT_EQ(part.type(), rv_product);
    EXPECT_EQ(part->Length(), 2);
    EXPECT_TRUE(collect.GetVariablePart(x).IsOne());
}

// No second minus node is wrapped around the first: the operand's own node comes back.
TEST(TermAccessor, NegatingANegationGivesTheOperandItself) {
    SymScalar x = Var("x");
    SymScalar minus_x(new UMinusRValue(x));
    EXPECT_EQ(minus_x->Negative().GetRValue(), x.GetRValue());
}
