#pragma once

// The drawable objects of a generated page and their owning list. The base
// writes nothing but the colour texts and the visibility tests; every kind
// appends its own lines, section by section, to the code fragment it is
// given.

#include <cstdint>
#include <memory>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/SCList.h"
#include "codegen/MathCanvas.h"

class CCodeGenerator;
class CodeGenerator;
class MathCanvas;
class SymSCMUIObject;
class GeometryAppletModel;
class SymScalarList;
class codefragment;
class gpoint;
class s_line;

class AppletGeometryObject {
public:
    AppletGeometryObject() = default;
    AppletGeometryObject(AppletGeometryObject const&) = delete;
    AppletGeometryObject& operator=(AppletGeometryObject const&) = delete;

    // ---- virtual operations, in slot order ----
    virtual void AddSetColorCode(CEString const& graphics, codefragment& fragment);
    virtual void AddMathematicaSetColorCode(codefragment& fragment);
    virtual ~AppletGeometryObject();
    virtual void AddJavaBoundsCode(CEString const& graphics, codefragment& fragment);
    virtual void AddJavaDrawCode(CEString const& graphics, codefragment& fragment);
    virtual void AddJavaDeclarationCode(codefragment& fragment);
    virtual void AddComputeGeometryCode(codefragment& fragment);
    virtual void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    virtual void GetGeometryOutputs(SymScalarList& outputs);
    virtual void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    virtual void AddJavaScriptComputeCode(codefragment& fragment);
    virtual void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) = 0;
    virtual void AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context);
    virtual void AddJavaScriptBoundsCode(codefragment& fragment);
    virtual void AddJavaScriptiLineBoundsCode(codefragment& fragment);
    virtual void PerhapsMakeInert(SymScalarList& computed);
    virtual void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context);
    virtual void AddTypeScriptDraw3DCode(codefragment& fragment);
    virtual void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    virtual void AddLuaComputeCode(codefragment& fragment);
    virtual void AddLuaDrawCode(codefragment& fragment, CEString const& context) = 0;
    virtual void AddLuaDrawTraceCode(codefragment& fragment, CEString const& context);
    virtual void AddLuaBoundsCode(codefragment& fragment);
    virtual void AddLuaiLineBoundsCode(codefragment& fragment);
    virtual void AddMathematicaDrawCode(codefragment& fragment, bool last);
    virtual void AddToMathematicaShow(codefragment& fragment);
    virtual void AddMathematicaFunctions(codefragment& fragment);
    virtual void AddMathematicaLocalDeclarations(codefragment& fragment);
    virtual int32_t RedColorValue() const;
    virtual int32_t GreenColorValue() const;
    virtual int32_t BlueColorValue() const;
    virtual bool IsFilled() const;
    virtual int32_t RedFillValue() const;
    virtual int32_t GreenFillValue() const;
    virtual int32_t BlueFillValue() const;
    virtual bool HasVisibility();
    virtual void AddJavaScriptVisibilityTestStartCode(codefragment& fragment);
    virtual void AddJavaScriptVisibilityTestEndCode(codefragment& fragment);
    virtual void AddTypeScriptVisibilityTestStartCode(codefragment& fragment);
    virtual void AddTypeScriptVisibilityTestEndCode(codefragment& fragment);
    virtual void AddLuaVisibilityTestStartCode(codefragment& fragment);
    virtual void AddLuaVisibilityTestEndCode(codefragment& fragment);
    virtual void AddJavaScriptABCDeclarations(codefragment& fragment, s_line line, bool with_c);
    virtual void AfterGeometryObjectsAdded(GeometryAppletModel* model);
    virtual void CopyToModel(GeometryAppletModel* model);

    // ---- colour texts ----
    // "#rrggbb" in lower-case hexadecimal.
    static CEString MakeJavaScriptColor(int32_t red, int32_t green, int32_t blue);
    // "0xrrggbb".
    static CEString MakeTypeScriptColor(int32_t red, int32_t green, int32_t blue);
    // The inside of a CSS rgba(): "r, g, b, a" with a = (100 - transparency) / 100.
    static CEString MakeJavaScriptRGBA(int32_t red, int32_t green, int32_t blue, int32_t transparency);
    // "{r, g, b}".
    static CEString MakeLuaColor(int32_t red, int32_t green, int32_t blue);
    // The Lua line-style word in double quotes.
    CEString GetLuaStyle() const;

    // The engine object this one was made from; compared, never dereferenced.
    void const* m_back_pointer = nullptr;
    // "JGOB" and the position in the object list.
    CEString m_name;
    int32_t m_red = 0;
    int32_t m_green = 0;
    int32_t m_blue = 0;
    int32_t m_fill_red = 0;
    int32_t m_fill_green = 0;
    int32_t m_fill_blue = 0;
    int32_t m_transparency = 0;
    // 106: not filled.
    int32_t m_fill_style = 106;
    int32_t m_line_thickness = 1;
    // 100 solid, 101 dotted, 102 to 105 dashed.
    int32_t m_line_style = 100;
    SCReal m_size;
    // The page does not compute the object's own parameter: no compute and no bounds code.
    bool m_inert = false;
    bool m_exclude_from_bounds = false;
    bool m_shown = false;
};

// Base of the mechanics items: the objects they hang on, by script name.
class AppletAttachedItem : public AppletGeometryObject {
public:
    ~AppletAttachedItem() override;

    // 1 or 2.
    int32_t m_attachment_count = 0;
    std::vector<CEString> m_attached_names;

protected:
    // The i-th attached name, or an empty text when there are fewer.
    CEString AttachedName(std::size_t i) const;
    // "'rgba(stroke)', 'rgba(fill)'" of the object's colours and transparency.
    CEString StrokeAndFillArguments() const;
    // The visibility test in its Lua form around nothing: no Lua drawing.
    void AddEmptyLuaDrawCode(codefragment& fragment);
};

// A typeset formula at a fixed place of the figure. Its layout is laid out
// on the page's own text metrics: the page computes the sizes and positions
// and then makes one drawing call per glyph run, line or bracket.
class AppletMathExpression : public AppletGeometryObject {
public:
    AppletMathExpression(double x, double y, SymSCMUIObject const& layout);
    ~AppletMathExpression() override;

    void GetGeometryOutputs(SymScalarList& outputs) override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    bool HasVisibility() override { return m_has_visibility; }

    // The layout drawn on the canvas, after the statements that compute what
    // the drawing calls use.
    void AddDrawCode(codefragment& fragment, CEString const& context, MathCanvas* canvas, CodeGenerator* generator);

    double m_x;
    double m_y;
    SymScalar m_visibility = SymScalar(0);
    bool m_has_visibility = false;
    std::unique_ptr<SymSCMUIObject> m_layout;
    MathFont m_font;
};

// ---- the mechanics items: one draw line each, hung on the objects they name ----

class AppletMechanicsAppliedForce : public AppletAttachedItem {
public:
    ~AppletMechanicsAppliedForce() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
};

class AppletMechanicsAppliedTorque : public AppletAttachedItem {
public:
    ~AppletMechanicsAppliedTorque() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
};

class AppletMechanicsInfiniteLineAppliedTorque : public AppletAttachedItem {
public:
    ~AppletMechanicsInfiniteLineAppliedTorque() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
};

class AppletMechanicsMassObject : public AppletAttachedItem {
public:
    ~AppletMechanicsMassObject() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
};

class AppletMechanicsSpringDamperActuator : public AppletAttachedItem {
public:
    ~AppletMechanicsSpringDamperActuator() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddTypeScriptDraw3DCode(codefragment& fragment) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;

    // The first (P1) or second (P2) end's coordinate names, with "this." when
    // use_this is set.
    CEString P1XName(bool use_this) const;
    CEString P1YName(bool use_this) const;
    CEString P2XName(bool use_this) const;
    CEString P2YName(bool use_this) const;

    bool m_has_spring = false;
    bool m_has_damper = false;
    bool m_has_actuator = false;

private:
    // The spring-damper line after its opening words: the four names, the
    // stroke colour, the width and the spring flag.
    CEString DrawArguments(bool use_this) const;
};

class AppletMechanicsRotationalSpringDamperActuator : public AppletAttachedItem {
public:
    ~AppletMechanicsRotationalSpringDamperActuator() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
};

// The objects of an applet model; owns them and names them "JGOB" n.
class AppletGeometryObjectList : public SCList {
public:
    AppletGeometryObjectList() = default;
    ~AppletGeometryObjectList() override;

    void add(AppletGeometryObject* object);
    void insert(AppletGeometryObject* object);
    // Deletes every object.
    void clear();
    void AddThisToNames();
    AppletGeometryObject* GetObjectWithBackPointer(void const* back_pointer) const;
    void MarkDragHandles(std::vector<gpoint const*> const& points);
    bool HavePointTrace() const;
    int NPointTraces() const;
    void AddInteractiveTraces(codefragment& fragment);

    // ---- forwarding to every object, in list order ----
    void AddJavaBoundsCode(CEString const& graphics, codefragment& fragment);
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment);
    void AddJavaDeclarationCode(codefragment& fragment);
    void AddComputeGeometryCode(codefragment& fragment);
    void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    void GetGeometryOutputs(SymScalarList& outputs);
    void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    void AddJavaScriptComputeCode(codefragment& fragment);
    // With a draw list, an object that is not on it (a hidden helper) gives no bounds.
    void AddJavaScriptBoundsCode(codefragment& fragment, SCList const* drawn = nullptr);
    void PerhapsMakeInert(SymScalarList& computed);
    void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    void AddLuaComputeCode(codefragment& fragment);
    void AddLuaBoundsCode(codefragment& fragment);
    void AddMathematicaDrawCode(codefragment& fragment);
    void AddToMathematicaShow(codefragment& fragment);
    void AddMathematicaFunctions(codefragment& fragment);
    void AddMathematicaLocalDeclarations(codefragment& fragment);
    void AfterGeometryObjectsAdded(GeometryAppletModel* model);
    void CopyToModel(GeometryAppletModel* model);

    // The word the objects' names begin with ("JGOB"): a figure's variable of a name that
    // begins so ("value JGOB0X") takes a longer one, which no variable's name begins with, so
    // that the objects' values and the variables never share a name in the page.
    CEString m_name_prefix = CEString("JGOB");

private:
    void Name(AppletGeometryObject* object) const;
};

class AppletGeometryObjectListIterator : public SCListIterator {
public:
    explicit AppletGeometryObjectListIterator(AppletGeometryObjectList const& list) : SCListIterator(list) {}
    virtual ~AppletGeometryObjectListIterator() = default;
    AppletGeometryObject* Head() { return static_cast<AppletGeometryObject*>(SCListIterator::Head()); }
    AppletGeometryObject* Next() { return static_cast<AppletGeometryObject*>(SCListIterator::Next()); }
};

// A point of the figure in the page; its coordinates are the page variables
// name + "X" and name + "Y", computed by the page from the subclass's outputs.
class AppletGeometryPoint : public AppletGeometryObject {
public:
    ~AppletGeometryPoint() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    // A trace copy: no label, no visibility test and never the drag cross.
    void AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    // TypeScript class target:
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddTypeScriptDraw3DCode(codefragment& fragment) override;
    // ---- Java applet and Mathematica module ----
    void AddJavaBoundsCode(CEString const& bounds, codefragment& fragment) override;
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment) override;
    void AddMathematicaDrawCode(codefragment& fragment, bool last) override;

    CEString XString(bool use_this) const;
    CEString YString(bool use_this) const;
    double JavaScriptAdjustedRadius() const;
    double TypeScriptAdjustedRadius() const;
    double LuaAdjustedRadius() const;
    // ---- Lua ----
    void AddLuaBoundsCode(codefragment& fragment) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // A trace copy: no label and no visibility test.
    void AddLuaDrawTraceCode(codefragment& fragment, CEString const& context) override;

    CEString m_label_text;
    bool m_label_shown = false;
    // -1 in a component: that component of the point's own colour.
    int32_t m_label_red = -1;
    int32_t m_label_green = -1;
    int32_t m_label_blue = -1;
    // The reader can drag the point; set only by MarkDragHandles.
    bool m_drag_handle = false;
    MathFont m_label_font;
};

// The trail of a point while the reader drags, animates or simulates.
class AppletGeometryPointTrace : public AppletGeometryObject {
public:
    explicit AppletGeometryPointTrace(AppletGeometryPoint* point) : m_point(point) {}

    // The trail is drawn by the page's trace machinery, not in drawShapes.
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // The entry number index of the page's trail array.
    virtual void AddInteractiveTrace(codefragment& fragment, int index);

    // Not owned: a point of the same object list.
    AppletGeometryPoint* m_point;
};

// Copies of other objects drawn for a sweep of one variable from start to
// end, laid over the picture through an auxiliary canvas.
class AppletGeometryTrace : public AppletGeometryObject {
public:
    AppletGeometryTrace(SymScalar const& variable, SCReal start, SCReal end, SCReal count);
    ~AppletGeometryTrace() override;

    void AddObject(AppletGeometryObject* object);
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;

    SymScalar m_variable;
    SCReal m_start;
    SCReal m_end;
    // Truncated toward zero when written.
    SCReal m_count;
    // Not owned: objects of the same object list, in drawing order.
    std::vector<AppletGeometryObject*> m_objects;
};

// A coordinate axis: type 0 the line y = 0, type 1 the line x = 0.
class AppletGeometryAxis : public AppletGeometryObject {
public:
    ~AppletGeometryAxis() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptABCDeclarations(codefragment& fragment, s_line line, bool with_c) override;
    virtual int32_t RedTextValue() const;
    virtual int32_t GreenTextValue() const;
    virtual int32_t BlueTextValue() const;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;

    // Any type but 0 and 1 draws nothing.
    int32_t m_axis_type = 0;
    // 0 decimal, 1 degrees, 2 fractions of pi, 3 fractions of pi/3.
    int32_t m_units = 0;
    bool m_tick_labels = false;
    int32_t m_text_red = 0;
    int32_t m_text_green = 0;
    int32_t m_text_blue = 0;
};

// An image of the page laid into a fixed rectangle of the figure.
class AppletGeometryPicture : public AppletGeometryObject {
public:
    ~AppletGeometryPicture() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;

    CEString m_image_id;
    // Degrees; passed to the page, which does not apply it.
    int32_t m_angle = 0;
    // (left, top) is the image's upper-left corner, (right, bottom) its lower-right.
    double m_left = 0.0;
    double m_top = 0.0;
    double m_right = 0.0;
    double m_bottom = 0.0;
};

// A curve x(t), y(t) for t from t0 to t1; the page functions name + "X" and
// name + "Y" are declared by the subclass.
class AppletGeometryParametricCurve : public AppletGeometryObject {
public:
    AppletGeometryParametricCurve(AppletGeometryPoint* moving_point, double t0, double t1, int setting);
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    // Inert when the parameter is not a variable of the page.
    void PerhapsMakeInert(SymScalarList& computed) override;
    virtual CEString TString() const = 0;
    virtual CEString JavaTString() const = 0;
    // ---- Lua ----
    void AddLuaBoundsCode(codefragment& fragment) override;

    // Not owned.
    AppletGeometryPoint* m_moving_point;
    int32_t m_setting;
    SCReal m_t0;
    SCReal m_t1;
    // A curve without ends (a turned image of a graph without a range): t0 to t1 is only where
    // it is framed; the page traces it across the view it shows.
    bool m_endless = false;
};

// A segment between two applet points; a vector is a segment with arrow code 2.
class AppletGeometryLineSegment : public AppletGeometryObject {
public:
    AppletGeometryLineSegment(AppletGeometryPoint* first, AppletGeometryPoint* second)
        : m_first(first), m_second(second) {}
    ~AppletGeometryLineSegment() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptABCDeclarations(codefragment& fragment, s_line line, bool with_c) override;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // TypeScript class target:
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddTypeScriptDraw3DCode(codefragment& fragment) override;
    // ---- Java applet and Mathematica module ----
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment) override;
    void AddMathematicaDrawCode(codefragment& fragment, bool last) override;

    // Not owned: points of the same object list.
    AppletGeometryPoint* m_first;
    AppletGeometryPoint* m_second;
    // 0 none, 2 an arrowhead at the second end.
    int32_t m_arrow = 0;
};

// The line A x + B y + C = 0 whose coefficients are page variables.
class AppletGeometryInfiniteLine : public AppletGeometryObject {
public:
    ~AppletGeometryInfiniteLine() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptiLineBoundsCode(codefragment& fragment) override;
    void AddJavaScriptABCDeclarations(codefragment& fragment, s_line line, bool with_c) override;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    void AddLuaiLineBoundsCode(codefragment& fragment) override;
    // TypeScript class target:
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddTypeScriptDraw3DCode(codefragment& fragment) override;
    // ---- Java applet and Mathematica module ----
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment) override;
    void AddMathematicaDrawCode(codefragment& fragment, bool last) override;

    CEString AString(bool member) const;
    CEString BString(bool member) const;
    CEString CString(bool member) const;
};

class AppletGeometryArc;
class SymGCurveApproximation;

// A closed path through corners and curved sides, filled and stroked.
class AppletGeometryPolygon : public AppletGeometryObject {
public:
    struct Segment {
        // 0 a corner, 1 a curved side.
        int32_t kind = 0;
        AppletGeometryPoint* point = nullptr;
        AppletGeometryArc* curve = nullptr;
        // A curved side followed from its last point to its first.
        bool reverse = false;
    };

    ~AppletGeometryPolygon() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    // ---- Lua ----
    // Fill and stroke come before the path.
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // ---- Java applet and Mathematica module ----
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment) override;
    void AddMathematicaDrawCode(codefragment& fragment, bool last) override;

    void AddLineSegment(AppletGeometryPoint* point);
    // A curved side along an arc of the same object list.
    void AddCurveSegment(AppletGeometryArc* curve, bool reverse);
    // A curved side along a new arc over one edge of the approximation, added
    // to the list; followed backwards unless forward.
    void AddCurveApproxSegment(AppletGeometryObjectList& list, SymGCurveApproximation* approximation, bool forward);

    std::vector<Segment> m_segments;
};

// A circle whose centre and radius are the page variables name + "X", "Y", "R".
class AppletGeometryCircle : public AppletGeometryObject {
public:
    ~AppletGeometryCircle() override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptDrawTraceCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    // ---- Lua ----
    void AddLuaBoundsCode(codefragment& fragment) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // TypeScript class target:
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;
    // ---- Java applet and Mathematica module ----
    void AddJavaBoundsCode(CEString const& bounds, codefragment& fragment) override;
    void AddJavaDrawCode(CEString const& graphics, codefragment& fragment) override;
    void AddMathematicaDrawCode(codefragment& fragment, bool last) override;

    CEString XString(bool member) const;
    CEString YString(bool member) const;
    CEString RString(bool member) const;
};

// A polyline of a fixed number of points sampled along a curve between the
// page variables name + "T0" and name + "T1".
class AppletGeometryArc : public AppletGeometryObject {
public:
    explicit AppletGeometryArc(int point_count) : m_point_count(point_count) {}
    ~AppletGeometryArc() override;
    void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;
    void AddJavaScriptComputeCode(codefragment& fragment) override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    // Continues the path along the points, forwards or backwards.
    virtual void AddJavaScriptSubmitCode(codefragment& fragment, bool forward, CEString const& context);
    // ---- Lua ----
    void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator) override;
    void AddLuaComputeCode(codefragment& fragment) override;
    void AddLuaBoundsCode(codefragment& fragment) override;
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // Continues the path along the points, forwards or backwards.
    virtual void AddLuaSubmitCode(codefragment& fragment, bool forward, CEString const& context);

    // The count the writers use: at least 1, so that the first point exists.
    int32_t SampleCount() const;

    // Not owned: its X and Y names are functions of the parameter in the page.
    AppletGeometryPoint* m_curve_point = nullptr;
    CEString m_parameter_name;
    int32_t m_point_count;
    // The parameter is an angle: the sweep is kept within one turn.
    bool m_wrap = false;
    bool m_increasing = false;
};

// A conic A x^2 + B y^2 + 2C xy + 2D x + 2E y + F = 0 of page variables.
class AppletGeometryConic : public AppletGeometryObject {
public:
    ~AppletGeometryConic() override;
    // An ellipse widens the view to its box; an open conic adds nothing.
    void AddJavaScriptBoundsCode(codefragment& fragment) override;
    void AddJavaScriptDrawCode(codefragment& fragment, CEString const& context) override;
    virtual bool HasCircularParameter() const;
    // ---- Lua ----
    void AddLuaDrawCode(codefragment& fragment, CEString const& context) override;
    // TypeScript class target:
    void AddTypeScriptDrawCode(codefragment& fragment, CEString const& context) override;

    CEString AString(bool member) const;
    CEString BString(bool member) const;
    CEString CString(bool member) const;
    CEString DString(bool member) const;
    CEString EString(bool member) const;
    CEString FString(bool member) const;
    CEString XString(bool member) const;
    CEString YString(bool member) const;
};
