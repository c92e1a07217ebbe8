#pragma once

// Exact conics A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0, held both as the
// six coefficients (A..F in that order everywhere) and as a point form
// (origin, axis point, size parameter, type); one of the two is primary.

#include "symgeometry/SymCoregeom.h"

class SymTransform;
class s_ellipse;
class s_point;
enum conic_type : int;

// The symmetric matrix [[A, C, D], [C, B, E], [D, E, F]] of a conic.
class SymQuadraticForm : public SymGeometry {
public:
    // The unit circle x^2 + y^2 - 1.
    explicit SymQuadraticForm(SymGeometryConstructor* owner);
    SymQuadraticForm(SymGeometryConstructor* owner, SymScalar A, SymScalar B, SymScalar C, SymScalar D, SymScalar E,
                     SymScalar F);
    SymQuadraticForm(SymQuadraticForm const& other);
    SymQuadraticForm& operator=(SymQuadraticForm const& other);
    ~SymQuadraticForm() override = default;

    // Each off-diagonal pair shares one node.
    void set_coefficients(SymScalar A, SymScalar B, SymScalar C, SymScalar D, SymScalar E, SymScalar F);
    // Every entry's difference at most tol in value.
    bool is_close_to(SymQuadraticForm const& other, SymScalar tol) const;
    // N^T M N with N the transform's inverse matrix.
    void apply_transform(SymTransform const& t);
    SymScalar evaluate(SymPoint p) const;
    // The adjugate; this form is unchanged.
    void Dual(SymQuadraticForm& out) const;
    // Meets the line a x + b y + c = 0 through the constructor's solver and
    // returns its count. Without a constructor the status is 1 and neither
    // point is written.
    int solve_linear(SymScalar a, SymScalar b, SymScalar c, SymVector& P1, SymVector& P2, int& status);
    int solve_linear(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymVector3D& P1, SymVector3D& P2, int& status);

    SymScalar& entry(int row, int column) { return matrix[3 * row + column]; }
    SymScalar const& entry(int row, int column) const { return matrix[3 * row + column]; }

    SymScalar matrix[9];
};

class SymEllipse : public SymGeometry {
public:
    // The unit circle, defined by points.
    explicit SymEllipse(SymGeometryConstructor* owner);
    SymEllipse(SymGeometryConstructor* owner, SymPoint o, SymPoint p, SymScalar s, conic_type t);
    // A parabola: the focus first.
    SymEllipse(SymGeometryConstructor* owner, SymPoint focus, SymPoint vertex);
    SymEllipse(SymGeometryConstructor* owner, SymScalar A, SymScalar B, SymScalar C, SymScalar D, SymScalar E,
               SymScalar F);
    explicit SymEllipse(SymQuadraticForm& q);
    SymEllipse(SymEllipse const& other);
    SymEllipse& operator=(SymEllipse const& other);
    ~SymEllipse() override = default;

    // ---- the record ----
    void set_coefficients(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f);
    void get_coefficients(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& d, SymScalar& e, SymScalar& f) const;

    // ---- point form from the coefficients ----
    int set_points(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f);
    int set_points(conic_type t, SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f);
    int set_points();
    int set_points(conic_type t);
    // 0 with nothing changed when the normalised y^2 coefficient is negative.
    int set_parabola_points(SymScalar a, SymScalar b, SymScalar c, SymScalar d, SymScalar e, SymScalar f);
    void SetConicType(conic_type t);
    void flip_foci();

    // ---- construction and conversion ----
    void compute_coefficients();
    // An ellipse or hyperbola in point form made from its foci F1, F2, at the distance d, and
    // s, the sum or the difference of a point's distances from them. New coefficients, points
    // or a move forget them.
    void set_focal_definition(SymPoint const& first, SymPoint const& second, SymScalar const& s, SymScalar const& d);
    // A focal definition whose foci or s depend on the figure's parameters: the coefficients'
    // closed forms carry the foci's roots through the principal axes and run to many thousand
    // terms, where the foci give a few.
    bool focal_equation_is_shorter() const;
    // A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0; where focal_equation_is_shorter,
    // 4 s^2 |P - F1|^2 = (s^2 - d^2 + 2 (P - F1).(F2 - F1))^2 instead, the same conic.
    SymScalar equation_as_symscalar() const;
    bool operator==(SymEllipse const& other) const;
    void move(SymPoint v);
    void apply_transform(SymTransform const& t);
    void SetRealEllipse(s_ellipse& e, bool rescale);
    s_ellipse RealEllipse() const;
    void ReevaluateRealValuesOfCoefficients();

    // ---- invariants and axes ----
    void get_SymQuadraticForm(SymQuadraticForm& q) const;
    bool is_close_to(SymEllipse const& other, SymScalar tol) const;
    SymScalar Delta() const;
    SymScalar R() const;
    SymScalar AA() const;
    SymScalar BB() const;
    SymScalar CC() const;
    SymScalar DD() const;
    SymScalar EE() const;
    SymScalar FF() const;
    void semi_principal_axes(SymScalar& a, SymScalar& b) const;
    void principal_axes(SymVector& first, SymVector& second) const;
    void GetPrincipalAxisData(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& s) const;
    SymScalar area() const;
    SymPoint p1() const;

    // ---- standard position and foci ----
    SymTransform get_SymTransform() const;
    void ComputeSymQuadraticForm(SymQuadraticForm& q) const;
    // A parabola gives its vertex first and its focus second.
    void get_foci(SymPoint& P, SymPoint& Q, s_point Na, s_point Nb);
    void compute_foci();
    void get_foci(SymPoint& P, SymPoint& Q);
    // Only a parabola's point form is rewritten by the foci.
    void get_focus_vertex(SymPoint& focus, SymPoint& vertex);
    void get_foci_from_equation(SymPoint& P, SymPoint& Q, s_point Na, s_point Nb);

    // ---- points of the curve ----
    SymPoint evaluate(SymScalar t, int& status) const;
    void ParametricEquations(SymScalar t, SymScalar& x, SymScalar& y) const;
    SymPoint project_point_on_curve(SymPoint q) const;

    SymPoint origin;
    SymPoint axis_point;
    SymScalar size_parameter;
    SymPoint focus1;
    SymPoint focus2;
    SymScalar A;
    SymScalar B;
    SymScalar C;
    SymScalar D;
    SymScalar E;
    SymScalar F;
    bool defined_by_points = true;
    conic_type type = conic_type(0); // ellipse
    bool foci_valid = false;
    bool negated = false;
    bool reversed = false;
    // The definition of set_focal_definition, valid while focal_known.
    SymPoint focal_first;
    SymPoint focal_second;
    SymScalar focal_sum;
    SymScalar focal_distance;
    bool focal_known = false;

private:
    // The coefficient as read through the negated flag.
    SymScalar Signed(SymScalar const& x) const;
    // The constructor, or a solver without a model when there is none.
    SymGeometryConstructor* Solver() const;
};

// The image conic; it keeps e's constructor.
SymEllipse operator*(SymTransform const& t, SymEllipse const& e);
