// The normal form of a sum or product of two exact numbers is formed at once:
// it must be the very leaf that the general steps give, for every pair of a
// table of number leaves (ordinary ones, which fold, and overflow marks, zero
// denominators, reals and infinities, which take the general steps). The
// leaves' own shortcuts (times 1, the reciprocal of a whole number, the number
// kept in a fraction leaf) are checked against the fraction arithmetic itself.

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "base/SCFile.h"

using namespace arithtest;

namespace {

SymScalar IntegerLeaf(LongInteger const& value) { return SymScalar(new RVInteger(value)); }
SymScalar FractionLeaf(LongInteger const& numerator, LongInteger const& denominator) {
    return SymScalar(new RVRational(numerator, denominator));
}

LongInteger Big(char const* text) { return LongInteger(std::string_view(text)); }

struct Operand {
    char const* name;
    SymScalar leaf;
};

// 65536^64 + offset: 65536^64 is 2^1024, beyond every double, so it has no finite
// number; nor has 65536^64 - 1, which rounds to it, while 65536^63 (64 digits) has.
LongInteger DigitLimit(int offset) { return LongInteger(65536).Power(64) + LongInteger(offset); }

LongInteger Negated(LongInteger value) {
    value.Negate();
    return value;
}

std::vector<Operand> Operands() {
    const LongInteger big = Big("340282366920938463463374607431768211457"); // 2^128 + 1
    const LongInteger other = Big("-18446744073709551617000000000000000000003");
    LongInteger huge_negative = big;
    huge_negative.Negate();
    // 2^53 + 1 lies halfway between two doubles.
    const LongInteger tie = Big("9007199254740993");
    return {
        {"0", Int(0)},
        {"1", Int(1)},
        {"-1", Int(-1)},
        {"6", Int(6)},
        {"-12", Int(-12)},
        {"2^128+1", IntegerLeaf(big)},
        {"-(2^128+1)", IntegerLeaf(huge_negative)},
        {"word boundary", IntegerLeaf(Big("18446744073709551616"))},
        {"1/3", Frac(1, 3)},
        {"-5/6", Frac(-5, 6)},
        {"1/2", Frac(1, 2)},
        {"-1/2", Frac(-1, 2)},
        {"fraction leaf 4/2", Frac(4, 2)},
        {"fraction leaf 0/5", Frac(0, 5)},
        {"large fraction", FractionLeaf(other, big)},
        {"large over small", FractionLeaf(big, LongInteger(short(3)))},
        {"64 digits, finite", IntegerLeaf(LongInteger(65536).Power(63))},
        {"64 digits, rounding to 2^1024", IntegerLeaf(DigitLimit(-1))},
        {"2^1024", IntegerLeaf(DigitLimit(0))},
        {"1 over 65 digits", FractionLeaf(LongInteger(short(1)), DigitLimit(1))},
        {"-65 digits over 3", FractionLeaf(Negated(DigitLimit(1)), LongInteger(short(3)))},
        {"64 digits over 65 digits", FractionLeaf(DigitLimit(-1), DigitLimit(0))},
        {"tie over 7", FractionLeaf(tie, LongInteger(short(7)))},
        {"-7 over tie", FractionLeaf(LongInteger(short(-7)), tie)},
        {"overflow integer", IntegerLeaf(LongInteger::Overflow())},
        {"fraction over overflow", FractionLeaf(LongInteger(short(1)), LongInteger::Overflow())},
        {"1/0", FractionLeaf(LongInteger(short(1)), LongInteger(short(0)))},
        {"0/0", FractionLeaf(LongInteger(short(0)), LongInteger(short(0)))},
        {"real 0.25", Real(0.25)},
        {"infinity", Infinity(1)},
        {"minus infinity", Infinity(-1)},
    };
}

// The general steps of the normal form on the sorted node, which the folding
// of two numbers skips.
SymScalar SumSteps(SymScalar const& a, SymScalar const& b) {
    SymScalar node = Sum({a, b});
    node->Sort(CanonicalComparison());
    return As<SumRValue>(node.GetRValue())->EvaluateOrderedNode();
}

SymScalar ProductSteps(SymScalar const& a, SymScalar const& b) {
    SymScalar node = Prod({a, b});
    node->Sort(ReverseCanonicalComparison());
    return As<ProductRValue>(node.GetRValue())->EvaluateOrderedNode();
}

std::string Bytes(SymScalar x) {
    PRefCountObject buffer = x.Serialize();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    return std::string(reinterpret_cast<char const*>(bytes->m_data), size_t(bytes->m_size));
}

std::string Describe(SCPrimitiveReal x) {
    char text[64];
    std::snprintf(text, sizeof text, "%d:%a", int(x.Kind()), x.Value());
    return text;
}

std::string DescribeAll(SCReal const& x) {
    return Describe(x.Value()) + " " + Describe(x.FirstDerivative()) + " " + Describe(x.SecondDerivative());
}

// Everything a caller can see of a result: kind, text, canonical tree, the
// stream form, the handle's cached value and the node's caches.
void ExpectSameResult(SymScalar const& folded, SymScalar const& general, std::string const& label) {
    ASSERT_EQ(folded.type(), general.type()) << label;
    EXPECT_EQ(Text(folded), Text(general)) << label;
    EXPECT_TRUE(SameTree(folded, general)) << label;
    EXPECT_EQ(Bytes(folded), Bytes(general)) << label;
    EXPECT_EQ(DescribeAll(folded.RealValue()), DescribeAll(general.RealValue())) << label;
    EXPECT_EQ(folded->SignCode(), general->SignCode()) << label;
    EXPECT_EQ(folded->NormalMark(), general->NormalMark()) << label;
}

Rational ValueOfLeaf(SymScalar const& x) {
    if (x.type() == rv_integer) return Rational(As<RVInteger>(x.GetRValue())->Value());
    return As<RVRational>(x.GetRValue())->Value();
}

// The leaf that the fraction arithmetic gives, with its number computed afresh.
SymScalar ArithmeticLeaf(Rational const& value) {
    return value.Numerator().IsZero() ? SymScalar(0) : RVRational::Simplify(value);
}

// The fraction's exact distance from a double.
Rational DistanceTo(Rational const& value, double x) {
    int exponent = 0;
    double const fraction = std::frexp(x, &exponent);
    Rational exact(LongInteger(static_cast<long>(std::ldexp(fraction, 53))));
    Rational const two(short(2), short(1));
    exact = exact * (exponent - 53 >= 0 ? two : Rational(short(1), short(2))).Power(short(std::abs(exponent - 53)));
    Rational difference = value - exact;
    if (difference.Numerator().IsNegative()) difference.Negate();
    return difference;
}

// The double nearest the fraction, found by walking from the quotient of the
// parts' doubles to the neighbour that is no farther; a tie goes to the even one.
double NearestBySearch(Rational const& value) {
    double x = value.Numerator().AsDouble() / value.Denominator().AsDouble();
    if (!std::isfinite(x) || x == 0) x = value.Numerator().IsNegative() ? -DBL_TRUE_MIN : DBL_TRUE_MIN;
    for (;;) {
        double const up = std::nextafter(x, HUGE_VAL), down = std::nextafter(x, -HUGE_VAL);
        int const to_up = DistanceTo(value, up).Compare(DistanceTo(value, x));
        int const to_down = DistanceTo(value, down).Compare(DistanceTo(value, x));
        auto odd = [](double v) { return (std::bit_cast<uint64_t>(v) & 1) != 0; };
        if (to_up == 2 || (to_up == 0 && odd(x))) x = up;
        else if (to_down == 2 || (to_down == 0 && odd(x))) x = down;
        else return x;
    }
}

TEST(ExactNumberFold, FractionNumberIsTheNearestDouble) {
    struct Case {
        char const *numerator, *denominator;
    };
    Case const cases[] = {
        {"-3", "100000000000000000000"},
        {"1", "3"},
        {"5", "7"},
        {"7", "100000000000000000000000000000"},
        {"123456789012345678901234567890123", "1000000000000000000000000000000000000"},
        // 2^52 + 1/2, a tie, and 2^52 + 1/2 + 2^-60, just past it
        {"9007199254740993", "2"},
        {"5192296858534828204991248632643585", "1152921504606846976"},
        // below the normal range: 1/(3 2^1021) and 1/(2^1023 + 1)
        {"1",
         "674134925573368465398489446545884275106741367103364964775362804341497534270628"
         "611747656789959028260079200427049517725091220461633054062334348177864898027966"
         "416629600343245569786133323504672852947949061070318771633143065058784235805527"
         "17416452810213936256441506719861839980217226929893614313258623609084051456"},
        {"1",
         "898846567431157953864652595394512366808988489471153286367150405788663379027504"
         "815663542386612037680105600569399356966788293948844072083112464237153197370621"
         "888839467124327426381511098006230470597265414760425028844190753411712314407369"
         "56555270413618581675255342293149119973622969239858152417678164812112068609"},
    };
    for (Case const& c : cases) {
        Rational const value(Big(c.numerator), Big(c.denominator));
        EXPECT_EQ(Describe(FractionLeaf(value.Numerator(), value.Denominator())->AsSCReal().Value()),
                  Describe(SCPrimitiveReal(NearestBySearch(value))))
            << c.numerator << "/" << c.denominator;
    }
    // Fractions of every size of part, from one word to past the double's 53 bits.
    std::mt19937_64 random(20270103);
    for (int i = 0; i < 400; ++i) {
        LongInteger parts[2];
        for (LongInteger& part : parts) {
            part = LongInteger(short(1));
            for (int words = int(random() % 5); words >= 0; --words)
                part = part * LongInteger(static_cast<long>(random() >> 2)) +
                       LongInteger(static_cast<long>(random() % 97));
        }
        if (i % 2) parts[0].Negate();
        Rational const value(parts[0], parts[1]);
        if (value.Denominator().IsOne()) continue;
        EXPECT_EQ(Describe(FractionLeaf(value.Numerator(), value.Denominator())->AsSCReal().Value()),
                  Describe(SCPrimitiveReal(NearestBySearch(value))))
            << value.Numerator().AsStdString() << "/" << value.Denominator().AsStdString();
    }
}

TEST(ExactNumberFold, NormalFormIsTheLeafOfTheGeneralSteps) {
    for (Operand const& a : Operands()) {
        for (Operand const& b : Operands()) {
            const std::string pair = std::string(a.name) + ", " + b.name;
            ExpectSameResult(Eval(Sum({a.leaf, b.leaf})), SumSteps(a.leaf, b.leaf), "sum of " + pair);
            ExpectSameResult(Eval(Prod({a.leaf, b.leaf})), ProductSteps(a.leaf, b.leaf), "product of " + pair);
            // A quotient reaches the product through the power's normal form
            // (over 1 the operator answers the dividend itself).
            if (!b.leaf.IsOne())
                ExpectSameResult(Eval(a.leaf / b.leaf), ProductSteps(a.leaf, Eval(Pow(b.leaf, Int(-1)))),
                                 "quotient of " + pair);
            if (IsOrdinaryExactNumber(a.leaf) && IsOrdinaryExactNumber(b.leaf)) {
                const Rational x = ValueOfLeaf(a.leaf);
                const Rational y = ValueOfLeaf(b.leaf);
                ExpectSameResult(Eval(Sum({a.leaf, b.leaf})), ArithmeticLeaf(x + y), "arithmetic sum of " + pair);
                ExpectSameResult(Eval(Prod({a.leaf, b.leaf})), ArithmeticLeaf(x * y), "arithmetic product of " + pair);
                if (!y.Numerator().IsZero() && !b.leaf.IsOne())
                    ExpectSameResult(Eval(a.leaf / b.leaf), ArithmeticLeaf(x / y), "arithmetic quotient of " + pair);
            }
            if (::testing::Test::HasFatalFailure()) return;
        }
    }
}

// Negative powers of whole numbers, against 1 over the repeated product; a
// fraction leaf read back from its stream form has the number of the original.
TEST(ExactNumberFold, ReciprocalsAndStoredNumbersMatchTheArithmetic) {
    for (Operand const& x : Operands()) {
        // A fraction's number, shortcuts included, is the double nearest it, with
        // zero derivatives; without a floating value of a part, or over zero, it is
        // the numerator's number times the inverse of the denominator's.
        if (x.leaf.type() == rv_rational) {
            Rational const& value = ValueOfLeaf(x.leaf);
            SCReal const n = value.Numerator().AsSCReal(), d = value.Denominator().AsSCReal();
            bool const ordinary = n.IsFinite() && d.IsFinite() && !value.Denominator().IsZero();
            EXPECT_EQ(DescribeAll(x.leaf->AsSCReal()),
                      DescribeAll(ordinary ? SCReal(NearestBySearch(value)) : n * d.inverse()))
                << x.name;
        }
        if (!IsOrdinaryExactNumber(x.leaf)) continue;
        if (x.leaf.type() == rv_integer && !x.leaf.IsZero()) {
            const LongInteger base = As<RVInteger>(x.leaf.GetRValue())->Value();
            LongInteger power = base;
            for (int n = 1; n <= 3; ++n, power = power * base) {
                const std::string label = std::string(x.name) + " to the power -" + std::to_string(n);
                ExpectSameResult(Eval(Pow(x.leaf, Int(-n))), ArithmeticLeaf(Rational(LongInteger(short(1)), power)),
                                 label);
            }
        }
        SymScalar read;
        SymScalar original = x.leaf;
        PRefCountObject buffer = original.Serialize();
        auto* bytes = As<SCBufObject>(buffer.GetObject());
        ASSERT_TRUE(read.FromSerialization(bytes->m_data, bytes->m_size)) << x.name;
        ExpectSameResult(read, x.leaf, std::string(x.name) + " read back");
        EXPECT_EQ(Describe(read->AsSCReal().Value()), Describe(x.leaf->AsSCReal().Value())) << x.name;
        EXPECT_EQ(Describe(x.leaf->AsSCReal().Value()),
                  Describe(ArithmeticLeaf(ValueOfLeaf(x.leaf)).RealValue().Value()))
            << x.name;
    }
}

void CollectNodes(SymScalar const& x, std::set<RValue*>& nodes) {
    nodes.insert(x.GetRValue());
    if (x.type() == rv_sum || x.type() == rv_product) {
        for (int i = 0; i < x->Length(); ++i)
            CollectNodes(*static_cast<SymScalar*>(As<NaryRValue>(x.GetRValue())->Operands()[i]), nodes);
    } else if (x.type() == rv_power) {
        CollectNodes(x->First(), nodes);
        CollectNodes(x->Second(), nodes);
    }
}

// The general evaluation of a node: every operand evaluated, a new node only
// when an evaluated operand differs, then the node's normal form.
SymScalar GeneralEvaluation(SymScalar const& node) { return node->EvaluateChildren()->EvaluateNode(); }

// Operands of a two-operand node that evaluate to numbers (as the quotient
// 1/k of an expression sum does) or to anything else, kept or replaced by
// their evaluation: the node must evaluate as the general steps do it.
TEST(ExactNumberFold, TwoOperandNodesEvaluateAsTheGeneralSteps) {
    SymScalar x = Var("x", 0.5);
    SymScalar ranged = Var("r", 2.0);
    ranged.SuggestRealRange(SCReal(0.0), SCReal(4.0));
    const SymScalar normal_sum = Eval(Sum({x, Var("y", 3.0)}));
    struct Row {
        char const* name;
        SymScalar operand;
    };
    const std::vector<Row> rows = {
        {"3", Int(3)},
        {"-5/6", Frac(-5, 6)},
        {"0", Int(0)},
        {"1", Int(1)},
        {"65 digits", IntegerLeaf(DigitLimit(0))},
        {"1 over 65 digits", FractionLeaf(LongInteger(short(1)), DigitLimit(1))},
        {"overflow integer", IntegerLeaf(LongInteger::Overflow())},
        {"real 0.25", Real(0.25)},
        {"1*7^-1", Prod({Int(1), Pow(Int(7), Int(-1))})},
        {"6*3^-1", Prod({Int(6), Pow(Int(3), Int(-1))})},
        {"-5/6*7^-1", Prod({Frac(-5, 6), Pow(Int(7), Int(-1))})},
        {"0*7^-1", Prod({Int(0), Pow(Int(7), Int(-1))})},
        {"1*(-5/6)^-1", Prod({Int(1), Pow(Frac(-5, 6), Int(-1))})},
        {"1*(fraction leaf 4/2)^-1", Prod({Int(1), Pow(Frac(4, 2), Int(-1))})},
        {"1*(fraction leaf 0/5)^-1", Prod({Int(1), Pow(Frac(0, 5), Int(-1))})},
        {"(65 digits)*7^-1", Prod({IntegerLeaf(DigitLimit(0)), Pow(Int(7), Int(-1))})},
        {"(overflow integer)*7^-1", Prod({IntegerLeaf(LongInteger::Overflow()), Pow(Int(7), Int(-1))})},
        {"1*(overflow integer)^-1", Prod({Int(1), Pow(IntegerLeaf(LongInteger::Overflow()), Int(-1))})},
        {"x*7^-1", Prod({x, Pow(Int(7), Int(-1))})},
        {"7^-1*1", Prod({Pow(Int(7), Int(-1)), Int(1)})},
        {"1*7^-1*2", Prod({Int(1), Pow(Int(7), Int(-1)), Int(2)})},
        {"(-3)^-1", Pow(Int(-3), Int(-1))},
        {"1^-1", Pow(Int(1), Int(-1))},
        {"(-1)^-1", Pow(Int(-1), Int(-1))},
        {"(-5/6)^-1", Pow(Frac(-5, 6), Int(-1))},
        {"(fraction leaf 0/5)^-1", Pow(Frac(0, 5), Int(-1))},
        {"(fraction leaf 4/2)^-1", Pow(Frac(4, 2), Int(-1))},
        {"(65 digits)^-1", Pow(IntegerLeaf(DigitLimit(0)), Int(-1))},
        {"(overflow integer)^-1", Pow(IntegerLeaf(LongInteger::Overflow()), Int(-1))},
        {"3^-2", Pow(Int(3), Int(-2))},
        {"(real 0.25)^-1", Pow(Real(0.25), Int(-1))},
        {"x^-1", Pow(x, Int(-1))},
        {"3^(-1/2)", Pow(Int(3), Frac(-1, 2))},
        {"1/3+1/6", Sum({Frac(1, 3), Frac(1, 6)})},
        {"2^200", Pow(Int(2), Int(200))},
        {"0^-1", Pow(Int(0), Int(-1))},
        {"x", x},
        {"ranged variable", ranged},
        {"x+1", Sum({x, Int(1)})},
        {"2*x", Prod({Int(2), x})},
        {"x^2", Pow(x, Int(2))},
        {"normal sum", normal_sum},
    };
    std::set<RValue*> inputs;
    for (Row const& row : rows) CollectNodes(row.operand, inputs);
    for (Row const& a : rows) {
        for (Row const& b : rows) {
            const std::string pair = std::string(a.name) + ", " + b.name;
            for (bool sum : {true, false}) {
                auto node = [&] { return sum ? Sum({a.operand, b.operand}) : Prod({a.operand, b.operand}); };
                const std::string label = (sum ? "sum of " : "product of ") + pair;
                SymScalar general = GeneralEvaluation(node());
                SymScalar evaluated = Eval(node());
                ExpectSameResult(evaluated, general, label);
                // Operand nodes taken over from the input are the same shared
                // nodes, with or without a range of their own on the handle.
                const bool nary = evaluated.type() == rv_sum || evaluated.type() == rv_product;
                for (int i = 0; nary && i < evaluated->Length() && evaluated->Length() == general->Length(); ++i) {
                    auto operand = [i](SymScalar const& n) {
                        return static_cast<SymScalar*>(As<NaryRValue>(n.GetRValue())->Operands()[i]);
                    };
                    RValue* mine = operand(evaluated)->GetRValue();
                    RValue* theirs = operand(general)->GetRValue();
                    EXPECT_EQ(inputs.count(mine) ? mine : nullptr, inputs.count(theirs) ? theirs : nullptr)
                        << label << " #" << i;
                    EXPECT_EQ(operand(evaluated)->HasOwnRange(), operand(general)->HasOwnRange()) << label << " #" << i;
                }
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }
    // The step of the harmonic sum: a fraction plus 1 times the power -1.
    SymScalar h = Frac(11, 6);
    for (int k = 4; k <= 40; ++k) {
        SymScalar step = h + SymScalar(1) / SymScalar(k);
        ExpectSameResult(Eval(step), GeneralEvaluation(step), "harmonic step " + std::to_string(k));
        h = Eval(step);
    }
    EXPECT_EQ(Text(h), "2078178381193813/485721041551200");
}

// The exact operands the fold must leave to the general steps; the operators
// themselves still build the node, whose text shows both numbers.
TEST(ExactNumberFold, OnlyOrdinaryValuesFold) {
    for (Operand const& x : Operands()) {
        const bool exact = x.leaf.type() == rv_integer || x.leaf.type() == rv_rational;
        const std::string name = x.name;
        const bool marked =
            name == "overflow integer" || name == "fraction over overflow" || name == "1/0" || name == "0/0";
        EXPECT_EQ(IsOrdinaryExactNumber(x.leaf), exact && !marked) << name;
    }
    EXPECT_EQ(Shape(Int(10) + Int(4)), "(+ 10 4)");
    EXPECT_EQ(Shape(Int(8) / Int(2)), "(* 8 (^ 2 (-1)))");
    // A sum of fractions that cancels is the integer 0, as the general steps give it.
    SymScalar zero = Eval(Frac(1, 3) + Frac(-1, 3));
    EXPECT_EQ(zero.type(), rv_integer);
    EXPECT_TRUE(zero.IsZero());
    EXPECT_EQ(Shape(Eval(Frac(1, 2) + Frac(1, 2))), "1");
    EXPECT_EQ(Shape(Eval(Int(3) / Int(6))), "1/2");
    EXPECT_EQ(Shape(Eval(Int(-4) / Int(6))), "(-2/3)");
    EXPECT_EQ(Shape(Eval(Frac(2, 3) * Int(3))), "2");
}

// Decimals that cancel exactly as written add to the integer 0, not to the rounding their
// doubles leave, and so does a computed number that cancels to within its rounding; a sum
// that cancels to more than that keeps the doubles' sum, however small.
TEST(ExactNumberFold, WrittenDecimalsThatCancelAddToZero) {
    struct Row {
        char const* label;
        std::vector<double> terms;
        bool zero;
    };
    const Row rows[] = {
        {"0.1+0.2-0.3", {0.1, 0.2, -0.3}, true},
        {"0.3-0.1-0.2", {0.3, -0.1, -0.2}, true},
        {"1-0.9-0.1 (an integer among them)", {1, -0.9, -0.1}, true},
        {"0.7-0.1-0.6", {0.7, -0.1, -0.6}, true},
        {"1e-15+2e-15", {1e-15, 2e-15}, false},
        {"0.1+0.2-0.3000001", {0.1, 0.2, -0.3000001}, false},
        {"a computed 0.1+0.2 less 0.3, within its rounding", {0.1 + 0.2, -0.3}, true},
        {"a computed 0.1+0.2 less 0.3 and 1e-13", {0.1 + 0.2, -0.3, -1e-13}, false},
    };
    for (Row const& row : rows) {
        SymScalarList terms;
        for (double term : row.terms)
            terms.add(term == static_cast<int>(term) ? Int(static_cast<int>(term)) : Real(term));
        SymScalar sum = Eval(SymScalar(new SumRValue(terms)));
        ASSERT_TRUE(sum->IsNumericType()) << row.label;
        if (row.zero) {
            EXPECT_EQ(sum->AsSCReal().AsDouble(), 0.0) << row.label;
            EXPECT_EQ(Shape(sum), "0") << row.label;
        } else {
            EXPECT_NE(sum->AsSCReal().AsDouble(), 0.0) << row.label;
        }
    }
}

} // namespace
