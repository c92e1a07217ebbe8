#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "FunctionalTestSupport.h"
#include "base/SCFile.h"

using namespace fntest;

namespace {

// The node's own stream form, without object framing.
PRefCountObject WriteNode(RValue* node) {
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

double DoubleAt(SCBufObject const* bytes, int offset) {
    double value;
    std::memcpy(&value, bytes->m_data + offset, 8);
    return value;
}

}  // namespace

TEST(TermAccessor, RealLeafWritesHeaderThenThreeKindedPairsAndReadsThemBack) {
    struct Row {
        char const* what;
        SCReal value;
        int32_t kinds[3];
    } rows[] = {
        {"plus infinity", SCReal(SCPrimitiveReal(nt_plus_infinity), SCPrimitiveReal(2.5), SCPrimitiveReal(-1.0)),
         {1, 0, 0}},
        {"minus infinity", SCReal(nt_minus_infinity), {2, 0, 0}},
        {"indeterminate", SCReal(nt_indeterminate), {3, 0, 0}},
        {"finite", SCReal(SCPrimitiveReal(0.75), SCPrimitiveReal(nt_plus_infinity), SCPrimitiveReal(4.0)), {0, 1, 0}},
    };
    for (Row const& row : rows) {
        SymScalar leaf(new RVReal(row.value));
        leaf->SetSignCode(rv_sign_negative);
        PRefCountObject buffer = WriteNode(leaf.GetRValue());
        auto* bytes = static_cast<SCBufObject*>(buffer.GetObject());
        // After the buffer's own header: code, sign, three pairs.
        int const start = bytes->m_size - (8 + 3 * 12);
        ASSERT_GE(start, 0) << row.what;
        EXPECT_EQ(IntAt(bytes, start), rv_real) << row.what;
        EXPECT_EQ(IntAt(bytes, start + 4), rv_sign_negative) << row.what;
        SCPrimitiveReal parts[3] = {row.value.Value(), row.value.FirstDerivative(), row.value.SecondDerivative()};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(IntAt(bytes, start + 8 + 12 * i), row.kinds[i]) << row.what << " pair " << i;
            EXPECT_EQ(DoubleAt(bytes, start + 12 + 12 * i), parts[i].Value()) << row.what << " pair " << i;
        }

        // The factory has consumed the type code by the time Read runs.
        SCMemReadFile in(bytes->m_data, bytes->m_size, nullptr);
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
    auto* x = static_cast<RVVariable*>(a.GetRValue());
    EXPECT_TRUE(x->SameVariable(static_cast<RVVariable*>(b.GetRValue())));
    EXPECT_FALSE(x->SameVariable(static_cast<RVVariable*>(c.GetRValue())));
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
