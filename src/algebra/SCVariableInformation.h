#pragma once

// The program's variables with a lock flag each, and its user functions, as
// the variable engine hands them across its boundary. The handles share the
// engine's variable nodes and functions, so reading and setting through a
// record reaches the variables and functions themselves.

#include <cstdint>
#include <map>
#include <memory>

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalarFunctional.h"
#include "base/CEString.h"

class SCName;
class SymFunction;
class SymScalar;

class SCVariableInformation {
public:
    SCVariableInformation() = default;
    // n variables 0 and n lock bytes (set by the filler).
    explicit SCVariableInformation(int n);
    SCVariableInformation(SCVariableInformation const&) = delete;
    SCVariableInformation& operator=(SCVariableInformation const&) = delete;
    ~SCVariableInformation();

    // Frees what is held, then as the constructor from n. A negative n is
    // taken as 0.
    void SetN(int n);
    int Count() const { return m_count; }

    // Entry i: 0 <= i < Count(); the name, range and mark operations expect
    // entry i to hold a variable node.
    SymScalar& Variable(int i);
    SCName Name(int i) const;
    SCReal Value(int i);
    bool GetRange(int i, SCReal& low, SCReal& high) const;
    void SetRange(int i, SCReal low, SCReal high);
    void SetValue(int i, SCReal value);
    bool Locked(int i) const { return m_locked[i] != 0; }
    void SetLocked(int i, bool locked) { m_locked[i] = locked ? 1 : 0; }
    bool IsPositive(int i);
    bool IsConstant(int i) const;
    bool IsGlobalVariable(int i) const;

private:
    int m_count = 0;
    std::unique_ptr<SymScalar[]> m_variables;
    std::unique_ptr<uint8_t[]> m_locked;
};

class SCFunctionInformation {
public:
    SCFunctionInformation() = default;
    // n empty handles.
    explicit SCFunctionInformation(int n);
    SCFunctionInformation(SCFunctionInformation const&) = delete;
    SCFunctionInformation& operator=(SCFunctionInformation const&) = delete;
    ~SCFunctionInformation();

    // Releases what is held, then as the constructor from n. A negative n is
    // taken as 0.
    void SetN(int n);
    int Count() const { return m_count; }

    // Entry i: 0 <= i < Count(). Functions() is where the filler writes the
    // handles (room for Count()).
    SymFunction& Function(int i);
    SymFunction* Functions() { return m_functions.get(); }
    SCName Name(int i);
    SymFunction Sketch(int i);
    // Replaces the sketch of a user function; other kinds are left alone.
    void SetSketch(int i, SymFunction const& sketch);

private:
    int m_count = 0;
    std::unique_ptr<SymFunction[]> m_functions;
};

// Gives every variable of an expression whose name is in a variable record
// that record's value (a later entry of a name wins), also inside the
// definitions and names of intermediate variables.
class ApplyVariablesFunctional : public RecurseFirstSymScalarFunctional {
public:
    explicit ApplyVariablesFunctional(SCVariableInformation& information);

    void Apply(SymScalar& s) override;
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return true; }

private:
    std::map<CEString, SCReal> m_values;
};
