#pragma once

// The drawable objects of a page whose geometry is held as exact expressions
// in the figure's free variables. Each tells the page writer which page
// variables it needs (its geometry outputs) and can re-create itself in
// another model from the engine object it was made from.

#include "algebra/SymScalar.h"
#include "app/AppletGeometryObject.h"

class AppletGeometryObjectList;
class SymGCurveApproximation;
class gobject;

// The engine object behind an applet object: the model's adders store only
// graph objects as back pointers.
inline gobject* EngineObjectOf(AppletGeometryObject const& object) {
    return const_cast<gobject*>(static_cast<gobject const*>(object.m_back_pointer));
}

// One geometry output: the intermediate variable name + suffix := definition.
SymScalar AppletGeometryOutput(CEString const& name, char const* suffix, SymScalar const& definition);

// The visibility members every class of this family carries, after its base.
#define LUMBRA_SYM_APPLET_VISIBILITY                               \
public:                                                            \
    bool HasVisibility() override { return visibilityControlled; } \
    SymScalar visibility = SymScalar(0);                           \
    bool visibilityControlled = false;

class SymScalarAppletGeometryPoint : public AppletGeometryPoint {
public:
    SymScalarAppletGeometryPoint(SymScalar const& x_, SymScalar const& y_) : x(x_), y(y_) {}
    ~SymScalarAppletGeometryPoint() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;

    SymScalar x;
    SymScalar y;
    LUMBRA_SYM_APPLET_VISIBILITY
};

// The moving point of an arc: its coordinates are functions of the parameter.
class SymScalarAppletGeometryPointFunction : public AppletGeometryPoint {
public:
    SymScalarAppletGeometryPointFunction(SymScalar const& x_, SymScalar const& y_, SymScalar const& parameter_)
        : x(x_), y(y_), parameter(parameter_) {}
    ~SymScalarAppletGeometryPointFunction() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    // ---- Lua ----
    // The moving point bounds nothing: its curve does.
    void AddLuaBoundsCode(codefragment&) override {}

    SymScalar x;
    SymScalar y;
    SymScalar parameter;
    LUMBRA_SYM_APPLET_VISIBILITY
};

// a x + b y + c = 0.
class SymScalarAppletGeometryInfiniteLine : public AppletGeometryInfiniteLine {
public:
    SymScalarAppletGeometryInfiniteLine(SymScalar const& a_, SymScalar const& b_, SymScalar const& c_)
        : a(a_), b(b_), c(c_) {}
    ~SymScalarAppletGeometryInfiniteLine() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;

    SymScalar a;
    SymScalar b;
    SymScalar c;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryCircle : public AppletGeometryCircle {
public:
    SymScalarAppletGeometryCircle(SymScalar const& cx, SymScalar const& cy, SymScalar const& r)
        : centerX(cx), centerY(cy), radius(r) {}
    ~SymScalarAppletGeometryCircle() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;

    SymScalar centerX;
    SymScalar centerY;
    SymScalar radius;
    LUMBRA_SYM_APPLET_VISIBILITY
};

// a x^2 + 2c xy + b y^2 + 2d x + 2e y + f = 0.
class SymScalarAppletGeometryConic : public AppletGeometryConic {
public:
    SymScalarAppletGeometryConic(SymScalar const& a_, SymScalar const& b_, SymScalar const& c_, SymScalar const& d_,
                                 SymScalar const& e_, SymScalar const& f_)
        : a(a_), b(b_), c(c_), d(d_), e(e_), f(f_) {}
    ~SymScalarAppletGeometryConic() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;
    // The point-on-conic functions name + "X" and name + "Y" of name + "T",
    // only while a dragged point runs along the conic.
    void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;
    // Not for a parabola, whose parameter does not wrap.
    bool HasCircularParameter() const override;
    // ---- Lua ----
    void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;

    SymScalar a;
    SymScalar b;
    SymScalar c;
    SymScalar d;
    SymScalar e;
    SymScalar f;
    bool carriesDraggedPoint = false;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryParametricCurve : public AppletGeometryParametricCurve {
public:
    SymScalarAppletGeometryParametricCurve(AppletGeometryPoint* moving_point, double t0, double t1, int samples,
                                           SymScalar const& parameter_)
        : AppletGeometryParametricCurve(moving_point, t0, t1, samples), parameter(parameter_) {}
    ~SymScalarAppletGeometryParametricCurve() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;
    void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    CEString TString() const override;
    CEString JavaTString() const override;
    // ---- Lua ----
    void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // ---- Mathematica module: the colour alone ----
    void AddMathematicaDrawCode(codefragment& fragment, bool last) override;

    SymScalar parameter;
    LUMBRA_SYM_APPLET_VISIBILITY
};

// The graph of y(x): a curve whose first coordinate is its parameter.
class SymScalarAppletGeometryFunction : public SymScalarAppletGeometryParametricCurve {
public:
    using SymScalarAppletGeometryParametricCurve::SymScalarAppletGeometryParametricCurve;
    ~SymScalarAppletGeometryFunction() override;
    void CopyToModel(GeometryAppletModel* model) override;
    void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaBoundsCode(codefragment& fragment) override;

    bool hasOwnRange = false;
};

// One edge of a curve approximation, from t0 to t1 of the curve's parameter.
class SymScalarAppletGeometryArc : public AppletGeometryArc {
public:
    // Adds itself, then its moving point, to the list.
    SymScalarAppletGeometryArc(SymGCurveApproximation& approximation, AppletGeometryObjectList& list, int samples);
    ~SymScalarAppletGeometryArc() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;

    SymScalar t0;
    SymScalar t1;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryLineSegment : public AppletGeometryLineSegment {
public:
    using AppletGeometryLineSegment::AppletGeometryLineSegment;
    ~SymScalarAppletGeometryLineSegment() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryPolygon : public AppletGeometryPolygon {
public:
    ~SymScalarAppletGeometryPolygon() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryPicture : public AppletGeometryPicture {
public:
    ~SymScalarAppletGeometryPicture() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryTrace : public AppletGeometryTrace {
public:
    using AppletGeometryTrace::AppletGeometryTrace;
    ~SymScalarAppletGeometryTrace() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryPointTrace : public AppletGeometryPointTrace {
public:
    using AppletGeometryPointTrace::AppletGeometryPointTrace;
    ~SymScalarAppletGeometryPointTrace() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    LUMBRA_SYM_APPLET_VISIBILITY
};

class SymScalarAppletGeometryAxis : public AppletGeometryAxis {
public:
    ~SymScalarAppletGeometryAxis() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    void CopyToModel(GeometryAppletModel* model) override;
    LUMBRA_SYM_APPLET_VISIBILITY
};

// ---- the mechanics items; only the applied force has geometry of its own ----

class SymScalarAppletMechanicsAppliedForce : public AppletMechanicsAppliedForce {
public:
    SymScalarAppletMechanicsAppliedForce(SymScalar const& force_x, SymScalar const& force_y)
        : forceX(force_x), forceY(force_y) {}
    ~SymScalarAppletMechanicsAppliedForce() override;
    void GetGeometryOutputs(SymScalarList& outputs) override;
    LUMBRA_SYM_APPLET_VISIBILITY
    SymScalar forceX;
    SymScalar forceY;
};

#define LUMBRA_SYM_APPLET_MECHANICS_ITEM(Name, Base)              \
    class Name : public Base {                                    \
    public:                                                       \
        ~Name() override;                                         \
        void GetGeometryOutputs(SymScalarList& outputs) override; \
        LUMBRA_SYM_APPLET_VISIBILITY                              \
    };
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsAppliedTorque, AppletMechanicsAppliedTorque)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsInfiniteLineAppliedTorque,
                                 AppletMechanicsInfiniteLineAppliedTorque)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsMassObject, AppletMechanicsMassObject)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsSpringDamperActuator, AppletMechanicsSpringDamperActuator)
LUMBRA_SYM_APPLET_MECHANICS_ITEM(SymScalarAppletMechanicsRotationalSpringDamperActuator,
                                 AppletMechanicsRotationalSpringDamperActuator)
#undef LUMBRA_SYM_APPLET_MECHANICS_ITEM

#undef LUMBRA_SYM_APPLET_VISIBILITY
