#pragma once

// An angle held as a symbolic scalar, in degrees or radians, possibly standing
// for its supplement (a half turn minus the value). It converts on demand, so
// that measuring code never multiplies by pi/180 itself.

#include <cstdint>

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"

class SymScalarAngle {
public:
    SymScalarAngle() : m_supplement(0), m_degrees(0) {}
    SymScalarAngle(SymScalar const& value, bool degrees, bool supplement = false)
        : m_value(value), m_supplement(supplement ? 1 : 0), m_degrees(degrees ? 1 : 0) {}
    SymScalarAngle(SymScalarAngle const& other) = default;
    SymScalarAngle& operator=(SymScalarAngle const& other) = default;

    // The value in radians or degrees, the supplement not applied.
    SymScalar DisplayAsRadian() const;
    SymScalar DisplayAsDegree() const;
    // The same with the supplement applied.
    SymScalar AsRadian() const;
    SymScalar AsDegree() const;
    // The numeric angle in radians, time derivatives carried along.
    SCReal RealValue() const;
    // A half turn in the angle's own unit.
    SymScalar MyPi() const;

    SymScalar const& Value() const { return m_value; }
    void SetValue(SymScalar const& value) { m_value = value; }
    SymScalar& MutableValue() { return m_value; }
    bool IsSupplement() const { return m_supplement != 0; }
    void SetSupplement(bool supplement) { m_supplement = supplement ? 1 : 0; }
    bool InDegrees() const { return m_degrees != 0; }
    void SetDegrees(bool degrees) { m_degrees = degrees ? 1 : 0; }

private:
    SymScalar m_value;
    uint8_t m_supplement : 1;
    uint8_t m_degrees : 1;
};
