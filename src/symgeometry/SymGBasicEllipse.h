#pragma once

// The symbolic part of a conic object of the figure: its exact value, the
// parameter of a point on the conic, and the choice of the step that
// constructs the conic from the edges still attached to it.

#include "symgeometry/SymCoregeom.h"
#include "symgeometry/SymEllipse.h"

class SymTransform;
class construction;
class gellipse;

class SymGBasicEllipse {
public:
    SymGBasicEllipse() : m_conic(nullptr) {}
    virtual ~SymGBasicEllipse() = default;
    // In the conic's own parametrisation, from its principal-axis data.
    virtual SymScalar SymParameter(SymPoint const& p) = 0;
    // The kind of the symbolic value (0 ellipse, 1 hyperbola, 2 parabola);
    // an ellipse until a construction has set it.
    virtual int SymConicType() const { return static_cast<int>(m_conic.type); }
    // The exact value as it stands now.
    virtual SymEllipse const& SymConic() { return m_conic; }
    // Replaces the held value whole (points, size, coefficients, type, flags);
    // from then on the value is the one a construction set.
    void SetSymConic(SymEllipse const& value) {
        m_conic = value;
        m_value_set = true;
    }
    // First semi-axis a, second b, and the unit direction (c, s) of the first
    // axis; for a parabola the focal length and the vertex-to-focus direction.
    virtual void GetPrincipalAxisData(SymScalar& a, SymScalar& b, SymScalar& c, SymScalar& s);
    // A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0 of the exact value; a
    // parabola held by points gives the coefficients its value stores.
    void GetCoefficients(SymScalar& A, SymScalar& B, SymScalar& C, SymScalar& D, SymScalar& E, SymScalar& F);
    // The image's exact value becomes this one under the transform, or under
    // its inverse when inverse is nonzero; the last argument is not read.
    void UpdateTransformedObject(SymGBasicEllipse* image, SymTransform const& transform, int inverse, int);

    // The rational-parametrisation parameter of the fraction t of a turn,
    // tan(pi t), on an ellipse; t itself on any other kind.
    SCReal SimpleParameterValue(SCReal t);
    // The value's own point at the rational parameter t.
    SymPoint SymEvaluateSimpleParameter(SymScalar t);
    // The point at a new angle variable of the model that starts at p's
    // polar angle about the centre (a plain number without a model).
    SymPoint ProjectPointOnCurve(SymPoint p);

    // 1 when the conic can be built now from its uneliminated edges; with
    // make the step is created into step (owned by the caller). One leading
    // image edge is skipped.
    int sym_match_construction(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse1(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse2(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse3(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse4(gellipse* conic, construction*& step, bool make);
    int sym_match_ellipse5(gellipse* conic, construction*& step, bool make);

    // ---- services on a conic value, shared by both conic classes ----
    // The point at t: ellipse t in [0, 2pi), hyperbola (-pi/2, pi/2), parabola
    // twice the abscissa along its standard frame.
    static SymPoint EvaluateOn(SymEllipse const& conic, SymScalar const& t);
    static SymScalar ParameterOn(SymEllipse const& conic, SymPoint const& p);
    // The gradient of the equation at p as normal, through p.
    static SymLine TangentOn(SymEllipse const& conic, SymPoint const& p);
    // The equation, with the present numeric coefficients when not symbolic.
    static SymScalar EquationOf(SymEllipse conic, bool symbolic);

protected:
    SymEllipse m_conic;
    // Whether a construction or an image has set the value since creation.
    bool m_value_set = false;
};
