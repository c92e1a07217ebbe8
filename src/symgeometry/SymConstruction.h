#pragma once

// The second base of every symbolic construction: the construction solver
// that builds the exact values, its model, the symbolic distances that
// distance-type edges impose, and the hook a class may use to finish its
// output after the plan step.

#include "algebra/SymScalar.h"
#include "geometry/goblist.h"

class SymEllipse;
class SymGeomModel;
class SymGeometryConstructor;
class edge;
class gimage;

class SymConstruction {
public:
    explicit SymConstruction(SymGeometryConstructor* constructor) : m_constructor(constructor) {}
    virtual ~SymConstruction() = default;

    // Empty: no class finishes its output here yet.
    virtual void sym_do_post_construction(SCGObject) {}

    // Null without a constructor or when the constructor has no model.
    SymGeomModel* Model() const;
    SymGeometryConstructor* Constructor() const { return m_constructor; }

    // ---- distances imposed by incidence, tangency and distance edges ----
    // side is a recorded branch sign, +1 (inside) or -1. An end of a kind the
    // helpers do not cover (a ray, a vector, a missing end or symbolic part)
    // or a missing model gives 0 and, when status is given, sets it to 1;
    // status is never cleared.

    // Between the centres of the edge's ends, or a centre and a line, or two lines.
    SymScalar sym_c_distance_value(edge* e, int side, int* status = nullptr) const;
    // Between the centres of two circles or points a and b.
    SymScalar sym_distance_c_c_value(edge* e, gobject* a, gobject* b, int side, int* status = nullptr) const;
    // Signed distance of the centre of c from the line l.
    SymScalar sym_distance_c_l_value(edge* e, gobject* c, gobject* l, int side, int* status = nullptr) const;
    // The constant part of the relation when circle's radius is still to be found.
    SymScalar sym_c_exterior_distance_value(edge* e, gobject* circle, gobject* other, int side,
                                            int* status = nullptr) const;
    // The edge's value; the side is not used.
    SymScalar sym_exterior_distance_c_l_value(edge* e, gobject* circle, gobject* line, int side,
                                              int* status = nullptr) const;
    // The edge's value, turned by the side and offset by object's radius when
    // the constraint is exterior to object.
    SymScalar sym_adjust_for_exterior_distance(edge* e, gobject* object, int side, int* status = nullptr) const;
    // An incidence that puts a point on object's circumference.
    bool sym_is_external_incidence(edge* e, gobject* object) const;

    // ---- conics ----
    // The source conic's exact value carried through the transformation (its
    // inverse on the source's own edge); false, conic untouched, without an
    // edge, before the source is constructed, or for a source held by points.
    bool perhaps_get_transformed_conic(gimage* image, SymEllipse& conic) const;

protected:
    // Not owned: the geometry engine holds the one constructor of a run.
    SymGeometryConstructor* m_constructor;

private:
    // The edge's symbolic value; 0 and status 1 without a model.
    SymScalar EdgeValue(edge* e, int* status) const;
};

// The common do_post_construction: the output handed to the hook.
#define LUMBRA_SYM_POST_CONSTRUCTION \
    void do_post_construction() override { sym_do_post_construction(output()); }
