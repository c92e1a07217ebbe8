#pragma once

// Classes of lines that must stay parallel: each class keeps a chain of zero
// angles between consecutive member lines and rebuilds it after deletions.

#include "geometry/edgeConstraint.h"

// Class (first end) to one member line (second end); never added to an engine.
class CongruenceClassMembership : public edge {
public:
    CongruenceClassMembership(gobject* cls, gobject* line) : edge(cls, line) {}
    int type() const override { return kTypeCongruenceClassMembership; }
    int ce_type() const override { return kCeNone; }
};

class ParallelLineCongruenceClass : public gobject {
public:
    explicit ParallelLineCongruenceClass(int number) : m_number(number) {}
    int type() const override { return kTypeParallelLineCongruenceClass; }
    // Drops the memberships, which hold the class: the cycle ends here.
    void clean_for_deletion() override;

    SCGObject AddLine(SCGObject& line, constraint_engine* engine);
    int MemberCount();
    bool GetMember(int index, SCGObject& out);
    bool HaveAngleWith(gobject* line);
    void SelectAnglesReferencing(gobject* line);
    // A zero angle from a to b, added to the engine; kept by the class even when refused.
    bool AddAngle(constraint_engine* engine, gobject* a, gobject* b);
    // Makes the angle 0 between two lines; installed by the symbolic layer
    // (a symbolic angle edge). Without it a plain numeric angle is made.
    using AngleMaker = SCGObject (*)(gobject* a, gobject* b);
    static void SetAngleMaker(AngleMaker maker);
    void AddAngles(constraint_engine* engine);
    void PreDelete(constraint_engine* engine);
    void DoDelete();
    void PostDelete(constraint_engine* engine) { AddAngles(engine); }

    int class_number() const { return m_number; }
    gob_list& memberships() { return m_memberships; }
    gob_list& angles() { return m_angles; }

private:
    std::int32_t m_number;
    gob_list m_memberships;
    gob_list m_angles;
};

class ParallelLineCongruenceManager : public gob_list {
public:
    ParallelLineCongruenceManager() = default;
    ~ParallelLineCongruenceManager() override;
    SCGObject AddCongruence(int number);
    void PreDelete(constraint_engine* engine);
    void DoDelete();
    void PostDelete(constraint_engine* engine);
};
