#pragma once

// Exact plane affine maps. The inverse is stored beside the map in closed
// form and never derived from it; determinant and scale are stored, never
// recomputed when read.

#include "algebra/SymScalar.h"
#include "symgeometry/SymCoregeom.h"

class SymGeomModel;
class transform;

class SymTransform : public SymGeometry {
public:
    // The identity.
    SymTransform();
    SymTransform(SymTransform const& other);
    // Rows (r1, t.x), (r2, t.y) and the inverse rows likewise; det and scale
    // as given.
    SymTransform(SymVector const& r1, SymVector const& r2, SymVector const& t, SymVector const& ir1,
                 SymVector const& ir2, SymVector const& it, SymScalar det, SymScalar scale);
    // The same, then setdetandscale.
    SymTransform(SymVector const& r1, SymVector const& r2, SymVector const& t, SymVector const& ir1,
                 SymVector const& ir2, SymVector const& it);
    // Nine entries of each, row-major, row 2 included.
    SymTransform(SymScalar const* forward, SymScalar const* inverse, SymScalar det, SymScalar scale);
    // The entries only; the constructor pointer stays.
    SymTransform& operator=(SymTransform const& other);
    ~SymTransform() override = default;

    SymScalar determinant() const { return det; }
    SymScalar scale() const { return scale_factor; }
    void getarray(SymScalar* out) const;
    void getinversearray(SymScalar* out) const;
    // Exchanges the matrices; det and scale become their reciprocals.
    void invert();
    SymTransform inverse() const;
    // det from the forward matrix, scale its root (0 for a cached |det| of
    // at most 1e-12).
    void setdetandscale();
    // From the cached values, without evaluation.
    transform RealTransform() const;

    SymScalar forward_matrix[9];
    SymScalar inverse_matrix[9];
    SymScalar det;
    SymScalar scale_factor;
};

// a * b: b applied first.
SymTransform operator*(SymTransform const& a, SymTransform b);
// Directions: no translation.
SymVector operator*(SymTransform const& t, SymVector v);
SymPoint operator*(SymTransform const& t, SymPoint p);
// Through the inverse; the normal is not renormalised.
SymLine operator*(SymTransform const& t, SymLine l);
// Radius |scale * r|: the true image for similarities only.
SymCircle operator*(SymTransform const& t, SymCircle c);

// ---- builders ----

SymTransform translate(SymVector v);
// Cosine c and sine s.
SymTransform rotate(SymScalar c, SymScalar s);
// Radians, about the origin or about p.
SymTransform rotate(SymScalar theta);
SymTransform rotate(SymScalar theta, SymPoint p);
SymTransform dilate(SymScalar k);
SymTransform dilate(SymScalar k, SymPoint p);
SymTransform scalexy(SymScalar sx, SymScalar sy);
// Turns the direction v onto u; both of length 1 expected, neither tested.
SymTransform aligndirections(SymVector u, SymVector v);
// The model, when given, names the squared normal length.
SymTransform reflect(SymLine l, SymGeomModel* model);
// status 0, or 1 with the undivided adjugate as inverse when the cached
// determinant is tiny.
SymTransform createSymTransform(SymVector const& r1, SymVector const& r2, SymVector const& t, int& status);
// Takes l onto the y axis; a null model names nothing.
SymTransform align_with_y_axis(SymLine l, SymGeomModel* model);
// p1 onto p3, direction p1->p2 onto p3->p4; lengths are not matched.
SymTransform alignpointpairs(SymPoint p1, SymPoint p2, SymPoint p3, SymPoint p4, SymGeometryConstructor* constructor);
// p1 onto p2, the normal of l1 onto that of l2.
SymTransform alignpointandline(SymPoint p1, SymLine l1, SymPoint p2, SymLine l2, SymGeometryConstructor* constructor);
// A rotation about the crossing of l1 and l2 turning l1 onto l2. A null
// constructor names nothing.
SymTransform align(SymLine l1, SymLine l2, SymGeometryConstructor* constructor);
// The crossing of l1 and l2 onto that of l3 and l4, l1 turned onto l3;
// align(l1, l3) when either pair is numerically parallel and distinct.
SymTransform alignlinepairs(SymLine l1, SymLine l2, SymLine l3, SymLine l4, SymGeometryConstructor* constructor);
// p1 onto p3 and p2 onto p4; status 1 and the identity when a pair coincides.
SymTransform similarity(SymPoint p1, SymPoint p2, SymPoint p3, SymPoint p4, int& status);
// Each axis scaled apart; status is written only on failure (1, identity).
SymTransform affine(SymPoint p1, SymPoint p2, SymPoint p3, SymPoint p4, int& status);
