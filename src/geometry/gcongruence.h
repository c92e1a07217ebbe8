#pragma once

// Congruence vertices: two segments of equal length, related through a vertex
// whose value is an auxiliary point or line.

#include "geometry/vertex.h"

class gsegment;

class gcongruence : public gbasic_geomobj {
public:
    int type() const override { return kTypeCongruence; }
    bool exists() const override;
    int ce_basic_type() const override { return kCeCongruence; }
    bool perhaps_mark_for_deletion() override;
    void perhaps_select() override;
    gobject* defining_gpoint() override;

    virtual gobject* l0() const { return nullptr; }
    virtual gobject* l1() const { return nullptr; }
    virtual int congruence_class() const;
    virtual gobject* partner(gobject*) { return nullptr; }

    gobject* defining_object() const { return m_defining; }
    void set_defining_object(gobject* object) { m_defining = object; }

private:
    // Not counted: the object whose position the value was copied from.
    gobject* m_defining = nullptr;
};

// Segments S-A and S-B sharing S.
class gcongruence3 : public gcongruence {
public:
    gcongruence3(gsegment* first, gsegment* second, gpoint* shared);
    int type() const override { return kTypeCongruence3; }
    int ce_type() const override { return kCeCongruence; }
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    gobject* l0() const override { return m_first.get(); }
    gobject* l1() const override { return m_second.get(); }
    gobject* partner(gobject* object) override;

    gpoint* shared() const { return m_shared; }
    gpoint* far1() const { return m_far1; }
    gpoint* far2() const { return m_far2; }

private:
    SCGObject m_first;
    SCGObject m_second;
    gpoint* m_shared;
    gpoint* m_far1;
    gpoint* m_far2;
    SCGObject m_incidence;
    SCGObject m_distance1;
    SCGObject m_distance2;
};

// Segments A0-A1 and B0-B1 without a shared point.
class gcongruence4 : public gcongruence {
public:
    gcongruence4(gsegment* first, gsegment* second);
    int type() const override { return kTypeCongruence4; }
    int ce_type() const override { return kCeCongruence; }
    void clean_for_deletion() override;
    void on_mark_constraints_for_deletion() override;
    void on_added_to_constraint_engine(constraint_engine* engine) override;
    gobject* l0() const override { return m_first.get(); }
    gobject* l1() const override { return m_second.get(); }
    gobject* partner(gobject* object) override;
    bool constrains_segment(gpoint* p, gpoint* q);

private:
    SCGObject m_first;
    SCGObject m_second;
    SCGObject m_distances[4];
};
