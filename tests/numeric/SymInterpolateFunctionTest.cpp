/*
 * Checks SymInterpolateFunction, a function given by a list of points: its text forms, evaluation,
 * derivative, ordering, parsing from a string, stream format and cloning. Through builds a
 * function from flat x, y values, Data reaches the concrete object behind the SymFunction handle,
 * and Written and WrittenSize serialise through an in-memory file. Many checks compare exact text,
 * where DataAsString(true) puts the point count in front of the coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueKinds.h"
#include "algebra/SymInterpolateFunction.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"
#include "base/Utility.h"
#include "numeric/interpolate.h"

namespace {

std::string Utf8(CEString const& text) { return toUTF8(text); }

// The pointer is borrowed from f: use it while some handle still holds the object.
SymInterpolateFunction* Data(SymFunction const& f) { return As<SymInterpolateFunction>(f.Get()); }

// The function through the flat values x_1, y_1, x_2, y_2, ...
SymFunction Through(std::vector<double> const& values) {
    // Values are taken in pairs; zero, one or three of them give a function without points, which
    // a test below relies on.
    SymScalarList list;
    for (double v : values) list.add(SymScalar(SCReal(v)));
    return SymFunction(new SymInterpolateFunction(list));
}

SymScalar Variable(char const* name, double value = 0) { return SymScalar(CEString(name), SCReal(value), false); }

// Writes with the counting and the writing pass.
PRefCountObject Written(std::function<void(SCWriteFile&)> const& write) {
    // The callback runs twice and must write the same bytes both times, because the first pass
    // sizes the buffer that the second one fills. The returned reference keeps the buffer after
    // out is gone.
    SCMemWriteFile out;
    for (int pass = 0; pass < 2; ++pass) {
        write(out);
        if (pass == 0) out.Realize();
    }
    return out.Buffer();
}

// The bytes SymFunction::Write adds to a buffer (the buffer's header aside).
int64_t WrittenSize(SymFunction const& f) {
    PRefCountObject empty = Written([](SCWriteFile&) {});
    PRefCountObject full = Written([&](SCWriteFile& file) { f.Write(file); });
    return As<SCBufObject>(full.GetObject())->m_size - As<SCBufObject>(empty.GetObject())->m_size;
}

TEST(SymInterpolateFunction, TextsValuesAndDerivativeOfTwoPoints) {
    SymFunction f = Through({0, 0, 1, 2});
    EXPECT_EQ(f.type(), sym_function_interpolate);
    // The leading 2 is the point count; ParameterString leaves it out and ends in a comma so that
    // an argument can follow.
    EXPECT_EQ(Utf8(f->AsString()), "interpolate(2,0,0,1,2)");
    EXPECT_EQ(Utf8(f->ParameterString()), "{0,0,1,2},");
    EXPECT_EQ(Utf8(Data(f)->DataAsString(false)), "0,0,1,2");
    struct Row {
        double x;
        double y; // NaN: indeterminate
    } rows[] = {{0.5, 1}, {1, 2}, {0, 0}, {3, std::nan("")}, {-1, std::nan("")}};
    // Both end points belong to the domain, while 3 and -1 lie outside [0, 1] and give no value.
    for (Row const& row : rows) {
        SCReal y = f->EvaluateAtReal(SCReal(row.x));
        if (std::isnan(row.y)) {
            EXPECT_TRUE(y.IsIndeterminate()) << row.x;
        } else {
            EXPECT_DOUBLE_EQ(y.AsDouble(), row.y) << row.x;
        }
    }
    SymFunction derivative = f->Derivative();
    EXPECT_EQ(derivative.type(), sym_function_interpolate);
    EXPECT_DOUBLE_EQ(derivative->EvaluateAtReal(SCReal(0.5)).AsDouble(), 2);
    // The derivative keeps the abscissas and takes slopes as ordinates: (2 - 0) / (1 - 0) = 2 at
    // both 0 and 1.
    EXPECT_EQ(Utf8(derivative->AsString()), "interpolate(2,0,2,1,2)");

    // Applied to a symbolic argument: the number at its current value.
    SymScalar at = f->EvaluateAt(Variable("u", 0.25));
    EXPECT_EQ(at.type(), rv_real);
    EXPECT_DOUBLE_EQ(at.RealValue().AsDouble(), 0.5);
}

TEST(SymInterpolateFunction, NamesInEveryNotation) {
    SymFunction f = Through({0, 0, 1, 2});
    SymScalar t = Variable("t");
    SymScalar applied(std::make_unique<InterpolationFunction>(f, t));
    EXPECT_EQ(Utf8(applied.AsString(15)), "interpolate({0,0,1,2},t)");
    EXPECT_EQ(Utf8(f->Name().AsString()), "interpolate");
    EXPECT_EQ(Utf8(f->CName()), "interpolate");
    EXPECT_EQ(Utf8(f->AsMaple()), "interpolate");
    EXPECT_EQ(Utf8(f->AsMaxima()), "interpolate");
    EXPECT_EQ(Utf8(f->MaximaApplyFunctionTo(t, false)), "interpolate(t)");
    MathMLWriter writer;
    std::string list = Utf8(Data(f)->DataAsList()->AsMathML(&writer));
    EXPECT_EQ(Utf8(f.AsMathML(&writer)), "<fn><ci>interpolate</ci></fn>" + list);
    EXPECT_EQ(Utf8(Data(f)->MathMLTag()), "ci");
}

TEST(SymInterpolateFunction, DataAsListHoldsTheNumbersInOrder) {
    // The temporary function lives to the end of this statement, long enough for DataAsList to
    // return its value.
    SymScalar list = Data(Through({0, 1, 2, 3, 4.5, -6}))->DataAsList();
    ASSERT_EQ(list.type(), rv_list);
    ASSERT_EQ(list->Length(), 6);
    double const expected[] = {0, 1, 2, 3, 4.5, -6};
    std::vector<double> actual;
    SymScalarList const& operands = As<ListRValue>(list.GetRValue())->Operands();
    SymScalarListIterator it(operands);
    for (SymScalar* e = it.Head(); e; e = it.Next()) {
        // Whole numbers stay reals as well: 0 and 1 are not turned into integers.
        EXPECT_EQ(e->type(), rv_real);
        actual.push_back(e->RealValue().AsDouble());
    }
    EXPECT_EQ(actual, std::vector<double>(std::begin(expected), std::end(expected)));
}

TEST(SymInterpolateFunction, WithoutDataItIsZeroEverywhere) {
    for (std::vector<double> values : {std::vector<double>{}, {1}, {1, 2, 3}}) {
        SymFunction f = Through(values);
        EXPECT_EQ(Data(f)->Count(), 0) << values.size();
        EXPECT_EQ(f->EvaluateAtReal(SCReal(4)).AsDouble(), 0) << values.size();
        EXPECT_EQ(Utf8(f->AsString()), "interpolate()");
        EXPECT_EQ(Utf8(f->ParameterString()), "{},");
        EXPECT_EQ(Data(f)->DataAsList()->Length(), 0);
        EXPECT_EQ(f->Derivative()->EvaluateAtReal(SCReal(4)).AsDouble(), 0);
        EXPECT_EQ(WrittenSize(f), 4 + 4) << "kind code and n = 0";
        EXPECT_EQ(f->CanonicalCompare(Through({}).Get()), 0);
        // CanonicalCompare answers 0 for equal, 1 when the left side comes after and 2 when it
        // comes before, so a function without points sorts before one with two.
        EXPECT_EQ(f->CanonicalCompare(Through({0, 0, 1, 1}).Get()), 2);
        EXPECT_EQ(Through({0, 0, 1, 1})->CanonicalCompare(f.Get()), 1);
    }
}

// In {0, 9, 1, 9} against {1, 0, 2, 0} the first abscissa decides, although the left ordinates are
// larger. In {0, 3, 1, 0} against {0, 2, 1, 9} the abscissas agree, so 3 against 2 decides and the
// later 0 against 9 no longer matters.
TEST(SymInterpolateFunction, CompareByCountThenByPoints) {
    struct Row {
        char const* what;
        std::vector<double> left, right;
        int answer;
    } rows[] = {
        {"fewer points first, whatever the values", {5, 5, 6, 6}, {0, 0, 1, 1, 2, 2}, 2},
        {"more points after", {0, 0, 1, 1, 2, 2}, {5, 5, 6, 6}, 1},
        {"smaller first abscissa first", {0, 9, 1, 9}, {1, 0, 2, 0}, 2},
        {"then the ordinates", {0, 3, 1, 0}, {0, 2, 1, 9}, 1},
        {"equal", {0, 1, 2, 3}, {0, 1, 2, 3}, 0},
    };
    for (Row const& row : rows) {
        SymFunction left = Through(row.left), right = Through(row.right);
        EXPECT_EQ(left->CanonicalCompare(right.Get()), row.answer) << row.what;
    }
    SymFunction generic(new SymGenericFunction(SCName(CEString("f"))));
    EXPECT_EQ(Through({0, 0, 1, 1})->CanonicalCompare(generic.Get()), 1) << "kind 5 after kind 3";
}

TEST(SymInterpolateFunction, DataFromStringReadsWhatIsThere) {
    struct Row {
        char const* text;
        char const* data; // DataAsString(true) afterwards; the start is 2,0,0,1,2
    } rows[] = {
        {"2,0,0,1,2", "2,0,0,1,2"},
        {"3,1,2,3,4,5,6", "3,1,2,3,4,5,6"},
        {"1,7,8,9,9", "1,7,8"},       // a smaller count reads fewer points
        {"5,1,2,3,4", "2,1,2,3,4"},   // the count is cut to the points present
        {"3,1,2,3", "2,1,2,3,0"},     // an abscissa without ordinate: 0
        {"0,1,2", ""},                // no points
        {"-1,1,2,3,4", "2,0,0,1,2"},  // negative count: unchanged
        {"x,1,2", "2,0,0,1,2"},       // unreadable count: unchanged
        {",1,2", "2,0,0,1,2"},        // empty count: unchanged
        {"no comma", "2,0,0,1,2"},    // unchanged
        {"99999999999,1,2", "1,1,2"}, // an overlong count is cut as well
    };
    for (Row const& row : rows) {
        // Built anew for each row, so text that is rejected shows up as the starting points
        // 2,0,0,1,2. In "5,1,2,3,4" four numbers follow the count, so it is cut to 2; in "3,1,2,3"
        // three numbers make one full point and one with ordinate 0.
        SymFunction f = Through({0, 0, 1, 2});
        Data(f)->DataFromString(CEString(row.text));
        EXPECT_EQ(Utf8(Data(f)->DataAsString(true)), row.data) << row.text;
    }
}

TEST(SymInterpolateFunction, StreamRoundTripAndSize) {
    SymFunction f = Through({0, 1, 0.5, -2, 3, 1e20});
    // A point is two reals of 36 bytes each, so three points take 216 bytes and the whole function
    // 224.
    EXPECT_EQ(WrittenSize(f), 4 + (4 + 3 * 72)) << "kind code, then n and the points";
    PRefCountObject buffer = Written([&](SCWriteFile& file) { f.Write(file); });
    // Borrowed from buffer, which has to stay alive while in reads from it.
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    RValueFactory factory;
    SCMemReadFile in(bytes->m_data, bytes->m_size, &factory);
    SymFunction read;
    ASSERT_TRUE(read.Read(in));
    EXPECT_FALSE(in.Failed());
    ASSERT_EQ(read.type(), sym_function_interpolate);
    EXPECT_EQ(read->CanonicalCompare(f.Get()), 0);
    EXPECT_NE(read.Get(), f.Get());

    // Through an expression and its serialised form.
    SymScalar applied(std::make_unique<InterpolationFunction>(f, Variable("t", 0.75)));
    SymScalar copy = applied;
    copy.DeepOwnContents();
    EXPECT_EQ(copy.type(), rv_interpolation_function);
    EXPECT_EQ(Utf8(copy.AsString(15)), Utf8(applied.AsString(15)));
    // The current value 0.75 of t has to travel with the expression, or the two numbers would
    // differ.
    EXPECT_DOUBLE_EQ(copy.RealValue().AsDouble(), applied.RealValue().AsDouble());
}

TEST(SymInterpolateFunction, DamagedStreamsFailCleanly) {
    struct Row {
        char const* what;
        int count;
        int points_present;
    } rows[] = {{"negative count", -5, 1}, {"count beyond the data", 1000000, 1}, {"largest count", 0x7fffffff, 0}};
    // The largest count times 72 bytes a point does not fit in 32 bits, so that row exercises the
    // size calculation as well as the missing data.
    for (Row const& row : rows) {
        // The layout SymFunction::Write uses, written by hand so that the count can disagree with
        // the points that follow: kind code, count, then pairs of reals.
        PRefCountObject buffer = Written([&](SCWriteFile& file) {
            file.WriteInt(sym_function_interpolate);
            file.WriteInt(row.count);
            for (int i = 0; i < row.points_present; ++i) {
                SCReal(1).Write(file);
                SCReal(2).Write(file);
            }
        });
        auto* bytes = As<SCBufObject>(buffer.GetObject());
        SCMemReadFile in(bytes->m_data, bytes->m_size, nullptr);
        SymFunction read;
        read.Read(in);
        // The failure is read from the stream, not from what Read returns. The function object
        // still exists but has no points, so it evaluates to 0 instead of using a partly read
        // table.
        EXPECT_TRUE(in.Failed()) << row.what;
        ASSERT_EQ(read.type(), sym_function_interpolate) << row.what;
        EXPECT_EQ(Data(read)->Count(), 0) << row.what;
        EXPECT_EQ(read->EvaluateAtReal(SCReal(1)).AsDouble(), 0) << row.what;
    }
}

TEST(SymInterpolateFunction, CloneCopiesThePoints) {
    SymFunction f = Through({0, 0, 1, 2});
    SymFunction copy = f->clone();
    EXPECT_NE(copy.Get(), f.Get());
    EXPECT_EQ(copy->CanonicalCompare(f.Get()), 0);
    // Changes the copy in place to the single point (5, 5); if the points were shared, f would
    // show it too.
    Data(copy)->DataFromString(CEString("1,5,5"));
    EXPECT_EQ(Utf8(f->AsString()), "interpolate(2,0,0,1,2)") << "the original keeps its points";
    f->OwnContents();
    EXPECT_EQ(Utf8(f->AsString()), "interpolate(2,0,0,1,2)");
    EXPECT_EQ(f->Sketch().Get(), f.Get());
    EXPECT_EQ(f->SketchIndex(), 0);
}

} // namespace
