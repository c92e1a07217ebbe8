#pragma once

// The program's variables with a lock flag each, as the variable engine hands
// them across its boundary. The handles share the engine's variable nodes, so
// reading and setting through the record reaches the variables themselves.

#include <cstdint>
#include <memory>

#include "algebra/SCPrimitiveReal.h"

class SCName;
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
