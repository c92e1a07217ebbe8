#pragma once

// What every mechanical object shares: gravity, the time variable and its
// dummy twin, the incline of the plane of motion and the stem of generated
// mechanics names. It turns a mass into the gravity force on it and into the
// inertial mass that resists acceleration.

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "geometry/goblist.h"

class SymScalarList;
class SymVector;
class VariableEngine;
class s_vector;

class MechanicsEnvironment {
public:
    // g 9.80665 (0..200, constant), time tau (0..60), incline pi/2, stem "w".
    MechanicsEnvironment();
    // g, the time variable, the incline, weight mode and the name stem; the
    // friction velocity becomes the variable "_v". No ranges are suggested.
    MechanicsEnvironment(SymScalar g, SymScalar time, SymScalar incline, bool mass_is_weight, CEString const& stem);
    ~MechanicsEnvironment();
    MechanicsEnvironment(MechanicsEnvironment const&) = delete;
    MechanicsEnvironment& operator=(MechanicsEnvironment const&) = delete;

    // A plain variable given as g is marked constant.
    void SetG(SymScalar value);
    // Also sets the numeric time to 0.
    void SetTime(SymScalar value);
    // A plain variable given as the friction velocity is marked global.
    void SetFrictionV(SymScalar value);
    void SetInclineAngle(SymScalar value);
    void SetNameStem(CEString const& stem) { nameStem = stem; }
    void SetUseDummyTime(bool use) { useDummyTime = use; }
    void SetMassIsWeight(bool weight) { massIsWeight = weight; }

    SymScalar const& G() const { return g; }
    SymScalar const& Time() const { return time; }
    SymScalar const& DummyTime() const { return dummyTime; }
    // The dummy time while it is in use, else the time.
    SymScalar const& CurrentTime() const { return useDummyTime ? dummyTime : time; }
    SymScalar const& InclineAngle() const { return inclineAngle; }
    SymScalar const& FrictionVelocity() const { return frictionVelocity; }
    CEString const& NameStem() const { return nameStem; }
    bool UseDummyTime() const { return useDummyTime; }
    bool MassIsWeight() const { return massIsWeight; }
    SCReal const& TimeValue() const { return timeValue; }
    void SetTimeValue(SCReal const& value) { timeValue = value; }

    // The mass divided by g in weight mode, else the mass.
    SymScalar InertialMass(SymScalar const& mass) const;
    SCReal NumericInertialMass(SCReal const& mass) const;
    // (0, -m g sin(incline)), or -m instead of -m g in weight mode; the zero
    // vector for an incline that is exactly zero.
    SymVector BodyForce(SymScalar const& mass) const;
    s_vector NumericBodyForce(SCReal const& mass) const;

    // Registers g, the time and the incline (as graph sources), then pushes
    // the time.
    void AddToVariableEngine(VariableEngine& variables);
    void RefreshVariableEngine(VariableEngine& variables);
    void RefreshFromVariableEngine(VariableEngine& variables);
    void RefreshRealValues();
    // Appends copies of g, the time and the incline, in that order, when no
    // expression vertex besides their own uses them.
    void GetUnreferencedVariables(VariableEngine& variables, SymScalarList& list);

    static bool IsValidVariableStart(wchar_t c);
    static bool IsValidVariableContinuation(wchar_t c);
    // A valid start followed by the valid continuations of the text, other
    // characters skipped; "w" when the text does not begin with a valid start.
    static CEString GetValidPrefix(CEString const& text);

private:
    SymScalar g;
    SCGObject gHandle;
    SymScalar time;
    SCReal timeValue;
    SCGObject timeHandle;
    SymScalar frictionVelocity;
    SymScalar inclineAngle;
    SCGObject inclineHandle;
    CEString nameStem;
    SymScalar dummyTime;
    bool useDummyTime = false;
    bool massIsWeight = false;
};
