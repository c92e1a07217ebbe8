#pragma once

// Exact conics through points on them, from their foci, or from an equation.
// Each runs its numeric twin first; whatever the givens leave free becomes a
// new variable holding the value the numeric step has just placed.

#include "geometry/conobjConic.h"
#include "geometry/goblist.h"
#include "symgeometry/SymConstruction.h"

class SymEllipse;
class SymPoint;

// The shared exact step: the scratch conic replaces the held value whether or
// not the numeric step found the conic; its existence marks stay as they are.
class SymCentralConicStep : public SymConstruction {
public:
    explicit SymCentralConicStep(SymGeometryConstructor* constructor) : SymConstruction(constructor) {}
    virtual int find_constructed_ellipse(SymEllipse& result) = 0;

protected:
    void SymDoConstruction(construction& step, gobject* conic);
    static SymPoint PointOf(gobject* end);
    static int CurrentType(gobject* conic);
};

#define LUMBRA_SYM_CENTRAL_CONIC_STEP(numeric)                 \
    using numeric::find_constructed_ellipse;                   \
    int find_constructed_ellipse(SymEllipse& result) override; \
    void do_construction() override {                          \
        numeric::do_construction();                            \
        SymDoConstruction(*this, m_output.get());              \
    }                                                          \
    LUMBRA_SYM_POST_CONSTRUCTION

// One point: free foci and three distances, or a free focus and an axis angle.
class SymConstructCentralConicOncurve : public construct_central_conic_oncurve, public SymCentralConicStep {
public:
    SymConstructCentralConicOncurve(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, conic_type t)
        : construct_central_conic_oncurve(conic, e1, t), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_oncurve)
    // A parabola's axis angle may serve as the figure's arbitrary direction.
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
};

// Two points and a free centre; the pencil parameter is the constructor's.
class SymConstructCentralConicOncurve2 : public construct_central_conic_oncurve2, public SymCentralConicStep {
public:
    SymConstructCentralConicOncurve2(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2)
        : construct_central_conic_oncurve2(conic, e1, e2), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_oncurve2)
};

class SymConstructCentralConicOncurve3 : public construct_central_conic_oncurve3, public SymCentralConicStep {
public:
    SymConstructCentralConicOncurve3(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2, edge* e3)
        : construct_central_conic_oncurve3(conic, e1, e2, e3), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_oncurve3)
};

class SymConstructCentralConicOncurve4 : public construct_central_conic_oncurve4, public SymCentralConicStep {
public:
    SymConstructCentralConicOncurve4(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2, edge* e3,
                                     edge* e4)
        : construct_central_conic_oncurve4(conic, e1, e2, e3, e4), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_oncurve4)
};

class SymConstructCentralConicOncurve5 : public construct_central_conic_oncurve5, public SymCentralConicStep {
public:
    SymConstructCentralConicOncurve5(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2, edge* e3,
                                     edge* e4, edge* e5)
        : construct_central_conic_oncurve5(conic, e1, e2, e3, e4, e5), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_oncurve5)
};

// One focus; the other defining point and the semi-major axis are free.
class SymConstructCentralConicFocus : public construct_central_conic_focus, public SymCentralConicStep {
public:
    SymConstructCentralConicFocus(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, conic_type t)
        : construct_central_conic_focus(conic, e1, t), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_focus)
};

// A point on the conic (e1) and one focus (e2).
class SymConstructCentralConicOncurveFocus : public construct_central_conic_oncurve_focus, public SymCentralConicStep {
public:
    SymConstructCentralConicOncurveFocus(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2,
                                         conic_type t)
        : construct_central_conic_oncurve_focus(conic, e1, e2, t), SymCentralConicStep(constructor) {}
    LUMBRA_SYM_CENTRAL_CONIC_STEP(construct_central_conic_oncurve_focus)
    // Both parabola branches make an axis angle.
    void contributes_arbitrary_origin_direction(bool& origin, bool& direction) override;
};

// The two-foci steps may hold the image edge that ties the conic to a
// transformation; with it the conic may be the transformed source instead.
class SymFociConicStep : public SymCentralConicStep {
public:
    explicit SymFociConicStep(SymGeometryConstructor* constructor) : SymCentralConicStep(constructor) {}
    void SetImageEdge(edge* image);
    gobject* ImageEdge() const { return m_image.get(); }

protected:
    void SymDoImageFirst(construction& step, gobject* conic);

private:
    SCGObject m_image;
};

#define LUMBRA_SYM_FOCI_CONIC_STEP(numeric)                    \
    using numeric::find_constructed_ellipse;                   \
    int find_constructed_ellipse(SymEllipse& result) override; \
    void do_construction() override {                          \
        numeric::do_construction();                            \
        SymDoImageFirst(*this, m_output.get());                \
    }                                                          \
    LUMBRA_SYM_POST_CONSTRUCTION

class SymConstructCentralConicFocusFocus : public construct_central_conic_focus_focus, public SymFociConicStep {
public:
    SymConstructCentralConicFocusFocus(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2,
                                       conic_type t)
        : construct_central_conic_focus_focus(conic, e1, e2, t), SymFociConicStep(constructor) {}
    LUMBRA_SYM_FOCI_CONIC_STEP(construct_central_conic_focus_focus)
};

// A point on the conic (e1) and both foci (e2, e3): nothing is free.
class SymConstructCentralConicOncurveFocusFocus : public construct_central_conic_oncurve_focus_focus,
                                                  public SymFociConicStep {
public:
    SymConstructCentralConicOncurveFocusFocus(SymGeometryConstructor* constructor, gellipse* conic, edge* e1, edge* e2,
                                              edge* e3, conic_type t)
        : construct_central_conic_oncurve_focus_focus(conic, e1, e2, e3, t), SymFociConicStep(constructor) {}
    LUMBRA_SYM_FOCI_CONIC_STEP(construct_central_conic_oncurve_focus_focus)
};

// The conic of an equation edge's six symbolic coefficients, of the kind and
// orientation the numeric step found; the numeric conic then takes its value.
class SymConstructConicEquation : public construct_ellipse_equation, public SymConstruction {
public:
    SymConstructConicEquation(SymGeometryConstructor* constructor, gellipse* conic, gellipse_equation* equation);
    void do_construction() override;
    LUMBRA_SYM_POST_CONSTRUCTION

private:
    SCGObject m_equation_edge;
    SCGObject m_conic;
};
