#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "RValueTestSupport.h"
#include "algebra/MathMLWriter.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValuePrint.h"
#include "algebra/SymExpression.h"
#include "base/SCFile.h"

using namespace rvtest;

namespace {

std::vector<unsigned char> Reproducer(std::string const& name) {
    std::ifstream in(std::string(LUMBRA_SOURCE_DIR) + "/fuzz/reproducers/stream/" + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// n negations of leaf.
SymScalar NegationChain(SymScalar const& leaf, int n) {
    SymScalar chain = leaf;
    for (int k = 0; k < n; ++k) chain = SymScalar(new UMinusRValue(chain));
    return chain;
}

// levels differences, each of the one below with itself.
SymScalar SharedDifferences(SymScalar const& leaf, int levels) {
    SymScalar chain = leaf;
    for (int k = 0; k < levels; ++k) chain = SymScalar(new DifferenceRValue(chain, chain));
    return chain;
}

// The code of the AlgebraException that fn throws, or -1.
int AlgebraErrorOf(std::function<void()> const& fn) {
    try {
        fn();
    } catch (AlgebraException const& e) {
        return e.m_code;
    }
    return -1;
}

// Streams that once freed a node still being read, used a missing body,
// differentiated a half-read function, leaked a cycle or overflowed the stack:
// each is refused whole, and the target keeps its value.
TEST(HostileStream, DamagedStreamsAreRefusedWhole) {
    for (char const* name : {"cyclic_function_body", "cyclic_function_parameter", "null_in_function_body",
                             "derivative_of_damaged_sketch", "deep_negation_chain"}) {
        std::vector<unsigned char> bytes = Reproducer(name);
        ASSERT_GT(bytes.size(), 12u) << name;
        SymExpression target(Int(7));
        EXPECT_FALSE(target.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size()))) << name;
        EXPECT_EQ(Utf8(target.AsString(15)), "7") << name;
    }
}

// Streams the fuzzer found whose trees read but once divided by zero when
// printed: every notation prints them or fails cleanly.
TEST(HostileStream, FoundTreesPrint) {
    for (char const* name : {"power_with_exponent_over_zero", "power_with_overflowed_denominator"}) {
        std::vector<unsigned char> bytes = Reproducer(name);
        ASSERT_GT(bytes.size(), 12u) << name;
        SymExpression read;
        if (!read.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size()))) continue;
        ASSERT_EQ(read.ExpressionType(), 1) << name;
        SymScalar s = *As<SymScalar>(read.GetObject());
        MathMLWriter writer;
        for (Notation notation :
             {Notation::Text, Notation::Mathematica, Notation::C, Notation::Maxima, Notation::MathML}) {
            CEString out;
            const int error = AlgebraErrorOf([&] { s->Print({out, notation, 15, false, nullptr, &writer}); });
            EXPECT_TRUE(error == -1 || error == kAlgebraPrintLimit) << name;
        }
    }
}

// What a damaged stream reads must be a sound tree: it prints in every
// notation (or fails cleanly past the print bound), evaluates, copies, and
// writes bytes that read back and write the same bytes again.
void ExpectSoundTree(SymScalar& read, std::string const& label) {
    MathMLWriter writer;
    const std::vector<std::function<void()>> printers = {
        [&] { read.AsString(15); },           [&] { read->AsMathematicaString(false); },
        [&] { read->AsCString(); },           [&] { read->AsJavaString(true); },
        [&] { read->AsMaximaString(false); }, [&] { read->AsMapleString(true); },
        [&] { read->AsMathML(&writer); },
    };
    for (auto const& print : printers) {
        const int error = AlgebraErrorOf(print);
        EXPECT_TRUE(error == -1 || error == kAlgebraPrintLimit) << label;
    }
    ++RValue::m_current_evaluation;
    read.RefreshRealValue();
    SymScalar copy = read;
    copy.DeepOwnContents();
    EXPECT_TRUE(SameTree(copy, read)) << label;
    std::vector<unsigned char> first = Bytes(read);
    SymScalar again = Int(7);
    ASSERT_TRUE(again.FromSerialization(first.data(), static_cast<int64_t>(first.size()))) << label;
    EXPECT_EQ(Bytes(again), first) << label;
}

// Every byte of the streams of small trees of every kind the model makes, set
// to every value from 0 to 15: each stream is refused (the target keeps its
// value) or reads into a sound tree. A reader that drops a field it read (a
// variable's constant value that does not matter) once freed a node the
// stream could name again; the sanitizer build's node quarantine makes such a
// use after free fail here.
TEST(HostileStream, EveryByteOfDamagedStreamsReadsSoundOrIsRefused) {
    SymScalar x = Var("x", 0.7);
    SymScalar y = Var("y", -1.3);
    SymScalar constant = Var("c", 2.0);
    constant.MakeConstant(Frac(5, 3));
    SymScalar undone = Var("u", 3.0);
    undone.MakeConstant(Int(6));
    undone.UndoMakeConstant();
    SymScalar intermediate(new RVIntermediateVariable(CEString("t"), y * Int(2)));
    SymScalar constant_intermediate(new RVIntermediateVariable(CEString("s"), x + Int(1)));
    constant_intermediate.MakeConstant(Int(4));
    const std::vector<std::pair<char const*, SymScalar>> trees = {
        {"integer", Int(-12)},
        {"fraction", Frac(-3, 4)},
        {"real", Real(2.5)},
        {"variable", x},
        {"constant variable", constant},
        {"variable whose constant was undone", undone},
        {"sum", x + y},
        {"product", Int(2) * x * y},
        {"functions", sin(x) + asin(Frac(-1, 2)) * sqrt(y)},
        {"intermediate variable", intermediate * x},
        {"constant intermediate variable", constant_intermediate + constant},
    };
    for (auto const& [name, tree] : trees) {
        SymScalar original = tree;
        const std::vector<unsigned char> bytes = Bytes(original);
        SymScalar whole = Int(7);
        ASSERT_TRUE(whole.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size()))) << name;
        EXPECT_EQ(Text(whole), Text(original)) << name;
        for (size_t at = 0; at < bytes.size(); ++at) {
            for (unsigned char value = 0; value < 16; ++value) {
                if (bytes[at] == value) continue;
                std::vector<unsigned char> damaged = bytes;
                damaged[at] = value;
                const std::string label =
                    std::string(name) + ", byte " + std::to_string(at) + " set to " + std::to_string(int(value));
                SymScalar read = Int(7);
                if (!read.FromSerialization(damaged.data(), static_cast<int64_t>(damaged.size()))) {
                    EXPECT_EQ(Text(read), "7") << label;
                    continue;
                }
                ExpectSoundTree(read, label);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// The documented depth reads, and every walk works on a tree that deep; one
// level more is refused.
TEST(HostileStream, DepthIsBoundedAtTheDocumentedLimit) {
    // The variable reads as two nested objects: itself and its constant value.
    SymScalar x = Var("x", 3.0);
    SymScalar deepest = NegationChain(x, SCReadFile::kMaxObjectDepth - 2);
    std::vector<unsigned char> bytes = Bytes(deepest);
    SymScalar read = Int(7);
    ASSERT_TRUE(read.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size())));

    std::string expected;
    for (int k = 0; k < SCReadFile::kMaxObjectDepth - 2; ++k) expected += "-(";
    expected += "x" + std::string(SCReadFile::kMaxObjectDepth - 2, ')');
    EXPECT_EQ(Text(read), expected);
    ++RValue::m_current_evaluation;
    read.RefreshRealValue();
    EXPECT_EQ(read.RealValue().AsDouble(), 3.0);
    SymScalar copy = read;
    copy.DeepOwnContents();
    EXPECT_NE(copy.GetRValue(), read.GetRValue());
    EXPECT_TRUE(SameTree(copy, read));
    SymScalar variable = read;
    while (variable.type() == rv_uminus) variable = variable->First();
    SymScalar derivative = read.DerivativeTop(variable);
    EXPECT_EQ(Text(derivative), "1");

    SymScalar deeper = NegationChain(x, SCReadFile::kMaxObjectDepth - 1);
    bytes = Bytes(deeper);
    EXPECT_FALSE(read.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size())));
    EXPECT_EQ(read.type(), rv_uminus);
    // A copy through the stream of a tree built deeper keeps the tree itself.
    SymScalar kept = deeper;
    kept.DeepOwnContents();
    EXPECT_EQ(kept.GetRValue(), deeper.GetRValue());
}

// A tree whose nodes are shared reads and evaluates in linear time; printing it
// in full would double its text with every level, so every notation fails
// cleanly past the bound and the next printing call starts afresh.
TEST(HostilePrinting, SharedTreesFailPastTheBound) {
    SymScalar x = Var("x", 2.0);
    SymScalar small = SharedDifferences(x, 3);
    const std::string smallText = "(((x)-(x))-((x)-(x)))-(((x)-(x))-((x)-(x)))";
    EXPECT_EQ(Text(small), smallText);

    std::vector<unsigned char> bytes = Reproducer("shared_difference_chain");
    SymExpression read;
    ASSERT_TRUE(read.FromSerialization(bytes.data(), static_cast<int64_t>(bytes.size())));
    SymScalar huge = *As<SymScalar>(read.GetObject());
    ++RValue::m_current_evaluation;
    huge.RefreshRealValue();
    EXPECT_EQ(huge.RealValue().AsDouble(), 0.0);

    MathMLWriter writer;
    const std::vector<std::pair<char const*, std::function<void()>>> printers = {
        {"text", [&] { huge.AsString(15); }},
        {"mathematica", [&] { huge->AsMathematicaString(false); }},
        {"c", [&] { huge->AsCString(); }},
        {"java", [&] { huge->AsJavaString(true); }},
        {"maxima", [&] { huge->AsMaximaString(false); }},
        {"mathml", [&] { huge->AsMathML(&writer); }},
    };
    for (auto const& [name, print] : printers) {
        EXPECT_EQ(AlgebraErrorOf(print), kAlgebraPrintLimit) << name;
        EXPECT_EQ(Text(small), smallText) << name;
    }
}

// Trees built in memory are not limited in depth; printing one too deep for
// the stack fails cleanly instead, and freeing it does not recurse.
TEST(HostilePrinting, TreesTooDeepToPrintFailCleanly) {
    SymScalar chain = NegationChain(Var("x", 1.0), kMaxPrintDepth + 10);
    EXPECT_EQ(AlgebraErrorOf([&] { chain.AsString(15); }), kAlgebraPrintLimit);
    EXPECT_EQ(AlgebraErrorOf([&] { chain->AsCString(); }), kAlgebraPrintLimit);
    SymScalar shallow = NegationChain(Var("x", 1.0), 3);
    EXPECT_EQ(Text(shallow), "-(-(-(x)))");
}

} // namespace
