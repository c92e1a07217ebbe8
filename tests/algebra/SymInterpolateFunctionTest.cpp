// Interpolated functions: data, values, derivative, texts, order and stream.

#include <gtest/gtest.h>

#include <initializer_list>

#include "algebra/SymInterpolateFunction.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/SCFile.h"

namespace {

// The values are a flat run of x, y, x, y. The list lives only as long as this call, so the
// function must keep the data itself and not the pointer to the list.
SymFunction Through(std::initializer_list<double> values) {
    SymScalarList list;
    for (double v : values) list.add(SymScalar(SCReal(v)));
    return SymFunction(new SymInterpolateFunction(&list));
}

SymInterpolateFunction* Data(SymFunction const& f) { return As<SymInterpolateFunction>(f.Get()); }

TEST(SymInterpolateFunction, TooFewOrOddValuesGiveNoData) {
    // No value, a single one and three values are refused alike. For {0, 0, 1} even the complete
    // first pair is not kept.
    for (auto values : {std::initializer_list<double>{}, {1}, {0, 0, 1}}) {
        SymFunction f = Through(values);
        EXPECT_FALSE(Data(f)->HasData());
        // Without data the value is a plain 0, not indeterminate as it is outside the range of
        // existing points.
        EXPECT_EQ(f->EvaluateAtReal(SCReal(0.5)).AsDouble(), 0.0);
        EXPECT_EQ(f->AsString(), L"interpolate()");
        EXPECT_EQ(f->ParameterString(), L"{},");
        EXPECT_EQ(Data(f)->DataAsList()->Length(), 0);
    }
}

TEST(SymInterpolateFunction, LinearBetweenPointsAndIndeterminateOutside) {
    // The points are (0, 0) and (1, 2), so 0.5 gives 1. An x that misses an end by 5e-9 still gets
    // the end's value, while a miss of 1e-7 is already indeterminate.
    SymFunction f = Through({0, 0, 1, 2});
    struct Case {
        double x;
        double y;
    } const inside[] = {{0.5, 1}, {1, 2}, {0, 0}, {-5e-9, 0}, {1 + 5e-9, 2}};
    for (auto const& c : inside) EXPECT_DOUBLE_EQ(f->EvaluateAtReal(SCReal(c.x)).AsDouble(), c.y) << c.x;
    for (double x : {3.0, -1e-7, 1.1}) EXPECT_TRUE(f->EvaluateAtReal(SCReal(x)).IsIndeterminate()) << x;
    // 2 lies halfway between (1, 10) and (3, 0), which gives 5.
    EXPECT_DOUBLE_EQ(Through({0, 0, 1, 10, 3, 0})->EvaluateAtReal(SCReal(2)).AsDouble(), 5.0);
}

TEST(SymInterpolateFunction, DerivativeEstimatesTheSlopeAtEachPoint) {
    // x^2 at 0, 1, 2: the chords at the ends, the three-point slope inside.
    SymFunction derivative = Through({0, 0, 1, 1, 2, 4})->Derivative();
    EXPECT_EQ(derivative.type(), sym_function_interpolate);
    EXPECT_EQ(Data(derivative)->DataAsString(false), L"0,1,1,1.33333333333333,2,3");
    // Three points on one line give that line's slope. In the next call the chords 1 and -1
    // balance, and the slope at the peak is 0.
    EXPECT_DOUBLE_EQ(
        SymInterpolateFunction::Slope(SCReal(0), SCReal(0), SCReal(1), SCReal(1), SCReal(2), SCReal(2)).AsDouble(),
        1.0);
    EXPECT_DOUBLE_EQ(
        SymInterpolateFunction::Slope(SCReal(0), SCReal(0), SCReal(1), SCReal(1), SCReal(2), SCReal(0)).AsDouble(),
        0.0);
}

TEST(SymInterpolateFunction, TextsShowTheData) {
    SymFunction f = Through({0, 0, 1, 2});
    // With true the number of points comes first, here 2. AsString uses that form, while
    // ParameterString leaves the count out and ends with a comma.
    EXPECT_EQ(Data(f)->DataAsString(true), L"2,0,0,1,2");
    EXPECT_EQ(Data(f)->DataAsString(false), L"0,0,1,2");
    EXPECT_EQ(f->AsString(), L"interpolate(2,0,0,1,2)");
    EXPECT_EQ(f->ParameterString(), L"{0,0,1,2},");
    EXPECT_EQ(f->Name().AsString(), L"interpolate");
}

TEST(SymInterpolateFunction, OrderByPointCountThenValues) {
    SymFunction two = Through({0, 0, 1, 2});
    // The extra first point starts with -9, which would sort first by value. The result shows that
    // the point count is compared before the values. A result of 2 means the receiver comes first,
    // 1 that it comes after, 0 that they are equal.
    SymFunction three = Through({-9, 9, 0, 0, 1, 2});
    SymFunction later = Through({0.5, 0, 1, 2});
    EXPECT_EQ(two->CanonicalCompare(three.Get()), 2);
    EXPECT_EQ(three->CanonicalCompare(two.Get()), 1);
    EXPECT_EQ(two->CanonicalCompare(later.Get()), 2);
    EXPECT_EQ(two->CanonicalCompare(Through({0, 0, 1, 2}).Get()), 0);
    // A function without data has zero points and so comes before the others.
    EXPECT_EQ(Through({})->CanonicalCompare(two.Get()), 2);
}

TEST(SymInterpolateFunction, StreamRoundTrip) {
    SymFunction f = Through({0, 0, 1, 2, 3, -1});
    SCMemWriteFile out;
    // The same write is made before and after Realize, and the buffer ends up holding one copy of
    // the record. Both passes must write the same things.
    f.Write(out);
    out.Realize();
    f.Write(out);
    // The handle keeps the buffer alive while the raw pointers below and the reader use it.
    PRefCountObject buffer = out.Buffer();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    // Header, kind code, count and three points of two 36-byte values.
    EXPECT_EQ(bytes->m_size, 12 + 4 + 4 + 3 * 72);
    SCMemReadFile in(bytes->m_data, bytes->m_size, nullptr);
    SymFunction read;
    ASSERT_TRUE(read.Read(in));
    EXPECT_EQ(read.type(), sym_function_interpolate);
    EXPECT_EQ(read->CanonicalCompare(f.Get()), 0);

    // A count beyond the bytes keeps the points read whole.
    SCMemWriteFile cut;
    cut.WriteInt(sym_function_interpolate);
    // The record claims 1000 points but none follow. Reading still succeeds and gives an
    // interpolated function with an empty list.
    cut.WriteInt(1000);
    cut.Realize();
    cut.WriteInt(sym_function_interpolate);
    cut.WriteInt(1000);
    PRefCountObject cut_buffer = cut.Buffer();
    auto* cut_bytes = As<SCBufObject>(cut_buffer.GetObject());
    SCMemReadFile cut_in(cut_bytes->m_data, cut_bytes->m_size, nullptr);
    SymFunction partial;
    ASSERT_TRUE(partial.Read(cut_in));
    EXPECT_EQ(Data(partial)->DataAsString(false), L"");
}

} // namespace
