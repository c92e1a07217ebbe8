#pragma once

// The second base of every symbolic construction: the construction solver
// that builds the exact values, its model, and the hook a class may use to
// finish its output after the plan step.

#include "geometry/goblist.h"

class SymGeomModel;
class SymGeometryConstructor;

class SymConstruction {
public:
    explicit SymConstruction(SymGeometryConstructor* constructor) : m_constructor(constructor) {}
    virtual ~SymConstruction() = default;

    // Empty: no class finishes its output here yet.
    virtual void sym_do_post_construction(SCGObject) {}

    // Null without a constructor or when the constructor has no model.
    SymGeomModel* Model() const;
    SymGeometryConstructor* Constructor() const { return m_constructor; }

protected:
    // Not owned: the geometry engine holds the one constructor of a run.
    SymGeometryConstructor* m_constructor;
};

// The common do_post_construction: the output handed to the hook.
#define LUMBRA_SYM_POST_CONSTRUCTION \
    void do_post_construction() override { sym_do_post_construction(output()); }
