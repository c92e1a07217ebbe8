// Angles held as symbolic scalars in degrees or radians, with the supplement.

#include <gtest/gtest.h>

#include "ArithmeticTestSupport.h"
#include "algebra/SymScalarAngle.h"

using namespace arithtest;

namespace {

TEST(SymScalarAngle, DegreesConvertToRadians) {
    // 30 degrees are 30 * pi / 180 = 0.5236 radians; the supplement further down is 180 - 30 = 150
    // degrees, or 2.618 radians.
    SymScalarAngle angle(Int(30), true);
    EXPECT_EQ(Shape(angle.AsRadian()), "(* (* 30 pi) (^ 180 (-1)))");
    EXPECT_DOUBLE_EQ(angle.RealValue().AsDouble(), 0.5235987755982988);
    // The same node comes back: a value already in degrees is shown without conversion or copy.
    EXPECT_EQ(angle.DisplayAsDegree().GetRValue(), angle.Value().GetRValue());
    EXPECT_EQ(Shape(angle.MyPi()), "180");

    SymScalarAngle supplement(Int(30), true, true);
    EXPECT_EQ(Shape(supplement.AsDegree()), "(+ 180 (-30))");
    EXPECT_DOUBLE_EQ(supplement.RealValue().AsDouble(), 2.6179938779914944);
}

TEST(SymScalarAngle, RadiansWithSupplement) {
    SymScalar x = Var("x", 0.25);
    SymScalarAngle angle(x, false, true);
    EXPECT_EQ(Shape(angle.AsRadian()), "(+ pi (* (-1) x))");
    EXPECT_EQ(Shape(angle.AsDegree()), "(+ 180 (* (-1) (* (* x 180) (^ pi (-1)))))");
    // Display leaves the supplement out and shows the stored x, while AsRadian above gives pi - x.
    EXPECT_EQ(Shape(angle.DisplayAsRadian()), "x");
    EXPECT_EQ(Shape(angle.MyPi()), "pi");
    EXPECT_DOUBLE_EQ(angle.RealValue().AsDouble(), 3.141592653589793 - 0.25);
    // A zero value's supplement is the half turn itself.
    EXPECT_EQ(Shape(SymScalarAngle(Int(0), false, true).AsRadian()), "pi");
}

TEST(SymScalarAngle, CopyCarriesBothBitsAndDerivatives) {
    SymScalar w = Var("w");
    w.SetRealValue(SCReal(SCPrimitiveReal(90.0), SCPrimitiveReal(180.0), SCPrimitiveReal(0.0)));
    SymScalarAngle angle(w, true, true);
    SymScalarAngle copy(angle);
    SymScalarAngle assigned;
    // A default angle is overwritten, so assignment has to carry both flags across and not just
    // the value.
    assigned = angle;
    for (SymScalarAngle const* a : {&copy, &assigned}) {
        EXPECT_TRUE(a->InDegrees());
        EXPECT_TRUE(a->IsSupplement());
        EXPECT_EQ(a->Value().GetRValue(), w.GetRValue());
    }
    // 180 degrees per unit time is pi radians per unit time.
    EXPECT_NEAR(angle.RealValue().AsDouble(), 3.141592653589793 / 2, 1e-15);
    // The value is (180 - 90) degrees = pi / 2. The supplement turns the sign of the derivative,
    // so +180 degrees become -pi.
    EXPECT_NEAR(angle.RealValue().FirstDerivative().Value(), -3.141592653589793, 1e-15);
}

} // namespace
