/*
 * Rescales a stored angle to the requested unit, then, in the As methods and RealValue, subtracts
 * it from a half turn if the supplement flag is set.
 */
#include "algebra/SymScalarAngle.h"

#include <numbers>

SymScalar SymScalarAngle::DisplayAsRadian() const {
    if (m_degrees) return (m_value * SymPi()) / SymScalar(180);
    return m_value;
}

SymScalar SymScalarAngle::DisplayAsDegree() const {
    if (m_degrees) return m_value;
    return (m_value * SymScalar(180)) / SymPi();
}

SymScalar SymScalarAngle::AsRadian() const {
    SymScalar radians = DisplayAsRadian();
    return m_supplement ? SymPi() - radians : radians;
}

SymScalar SymScalarAngle::AsDegree() const {
    SymScalar degrees = DisplayAsDegree();
    // Both terms are in degrees by now, so a supplement storing 60 gives 120.
    return m_supplement ? SymScalar(180) - degrees : degrees;
}

SCReal SymScalarAngle::RealValue() const {
    SCReal r = m_value.RealValue();
    // Multiplies in the same order as TrigArgument, so both round alike.
    if (m_degrees) r = (r * SCReal(std::numbers::pi)) * SCReal(180).inverse();
    if (m_supplement) r = SCReal(std::numbers::pi) - r;
    return r;
}

SymScalar SymScalarAngle::MyPi() const { return m_degrees ? SymScalar(180) : SymPi(); }
