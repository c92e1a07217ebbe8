#pragma once

// The controls and displayed values of a page and their lists. Every
// element writes its own share of each section of the page; the base
// operations write nothing.

#include <cstdint>
#include <vector>

#include "algebra/SymScalar.h"
#include "base/CEString.h"
#include "base/SCList.h"
#include "symgeometry/SymCoregeom.h"

class AppletModel;
class CodeGenerator;
class SymScalarList;
class UIElementList;
class codefragment;
class gpoint;

class UIElement {
public:
    enum ElementType { ScalarElement = 0, VectorElement = 1, DragHandleElement = 2 };

    explicit UIElement(ElementType type) : m_element_type(type) {}
    UIElement(UIElement const&) = delete;
    UIElement& operator=(UIElement const&) = delete;

    // ---- virtual operations, in slot order ----
    virtual ~UIElement();
    virtual bool NeedTimer();
    virtual void AddDeclaration(codefragment& fragment);
    virtual void AddInitialization(CEString const& a, CEString const& b, codefragment& fragment);
    virtual void AddOnUpdateInputs(CEString const& name, codefragment& fragment);
    virtual void AddOnUpdateOutputs(CEString const& name, codefragment& fragment);
    virtual void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    virtual bool AddParametersToMathematicaModule(codefragment& fragment, bool flag);
    virtual void AddToMathematicaModule(codefragment& fragment, bool flag);
    virtual void AddGeometryComputationToMathematicaModule(codefragment& fragment);
    virtual void AddToMathematicaGraphics(codefragment& fragment);
    virtual void AddJavaScriptDec(codefragment& fragment);
    virtual bool AddJavaScriptDragHandleDec(codefragment& fragment);
    virtual void AddJavaScriptInput(codefragment& fragment);
    virtual void AddJavaScriptInput(codefragment& fragment, int& counter);
    virtual void AddJavaScriptUpdateTimers(codefragment& fragment);
    virtual void AddJavaScriptOutput(codefragment& fragment);
    virtual void AddJavaScriptOutput(codefragment& fragment, int& counter);
    virtual void AddJavaScriptInit(codefragment& fragment);
    virtual void AddJavaScriptOnChange(codefragment& fragment, bool full_update);
    virtual void AddHTML(codefragment& fragment);
    virtual void AddToCodeGenerator(CodeGenerator& generator);
    virtual void PreprocessMechanicalElement(UIElementList const& others);
    virtual int AddMechanicsPass1(codefragment& fragment, int index, bool flag);
    virtual int AddMechanicsPass2(codefragment& fragment, int index, bool flag);
    virtual int AddMechanicsPass3(codefragment& fragment, int index, bool flag);
    virtual int AddMechanicsPass4(codefragment& fragment, int index, bool flag);
    virtual void GetMechanicalVars(SymScalarList& list);
    virtual bool AddTypeScriptDragHandleDec(codefragment& fragment);
    virtual void AddTypeScriptInput(codefragment& fragment, int& counter);
    virtual void AddTypeScriptOutput(codefragment& fragment, int& counter);
    virtual void AddTypeScriptInput(codefragment& fragment);
    virtual void AddTypeScriptOutput(codefragment& fragment);
    virtual void AddTypeScriptDrawCode(codefragment& fragment);
    virtual void AddTypeScriptDraw3DCode(codefragment& fragment);
    virtual void AddResetSimulation(codefragment& fragment, bool flag);
    virtual void AddClearDataSets(codefragment& fragment);
    virtual void AddJavaScriptDrawCode(codefragment& fragment);
    virtual void AddExtraOutputs(SymScalarList& list);
    virtual void AddLuaDec(codefragment& fragment);
    virtual void AddLuaInput(codefragment& fragment, int& counter);
    virtual void AddLuaOutput(codefragment& fragment, int& counter);
    virtual void AddLuaInit(codefragment& fragment);
    virtual void AddLuaOnChange(codefragment& fragment, bool flag);
    virtual bool AddLuaControl(codefragment& fragment, bool flag);
    virtual gpoint const* DragHandlePointBackPtr() const;
    virtual void CopyToModel(AppletModel* model);
    virtual CEString HtmlId();
    virtual int LinesOfUI();
    virtual void setUseThis(bool flag);

    // ---- number formats ----
    // The digits: the low five bits of the number format.
    CEString DecimalDigitsString() const;
    // "toFixed(" digits ")" with the fixed-point bit, else "toPrecision(" digits ")".
    CEString ToFixedString() const;
    // "%." digits "f" with the fixed-point bit, else "%." digits "g".
    CEString PrintfFormatString() const;
    // A value as PrintfFormatString writes it, whatever the locale.
    CEString FormatValue(SCReal const& value) const;

    CEString m_label;
    CEString m_id;
    // Bits 0 to 4 the digits, bit 5 fixed point.
    int32_t m_number_format = 5;
    ElementType m_element_type;
};

class ScalarUIElement : public UIElement {
public:
    explicit ScalarUIElement(SymScalar const& scalar);
    ~ScalarUIElement() override;

    // The scalar as page script.
    virtual CEString VariableName();

    // ---- Java applet and Mathematica module ----
    // The scalar in Mathematica notation, and "UI" in front of it.
    CEString MathematicaVariableName();
    CEString MathematicaName();

    SymScalar m_scalar;
};

class VectorUIElement : public UIElement {
public:
    explicit VectorUIElement(SymVector const& vector);
    ~VectorUIElement() override;

    // The component as page script; with the flag, of a private copy whose
    // variables print with "this.".
    CEString XExpression(bool use_this);
    CEString YExpression(bool use_this);

    // ---- Java applet and Mathematica module ----
    // "UIvec" + x + "$" + y, both in Mathematica notation.
    CEString MathematicaName();

    SymVector m_vector;
};

class InputScalarUIElement : public ScalarUIElement {
public:
    using ScalarUIElement::ScalarUIElement;
    int LinesOfUI() override;

    // ---- Java applet and Mathematica module ----
    void AddOnUpdateInputs(CEString const& canvas, codefragment& fragment) override;
};

class OutputScalarUIElement : public ScalarUIElement {
public:
    using ScalarUIElement::ScalarUIElement;
    int LinesOfUI() override;

    // ---- Java applet and Mathematica module ----
    void AddOnUpdateOutputs(CEString const& canvas, codefragment& fragment) override;
};

class InputVectorUIElement : public VectorUIElement {
public:
    using VectorUIElement::VectorUIElement;
};

class OutputVectorUIElement : public VectorUIElement {
public:
    using VectorUIElement::VectorUIElement;
};

// How a slider, an advance button or a timer runs through its range.
enum AnimationStyle {
    AnimateBackAndForth = 0,
    AnimateCycle = 1,
    AnimateBackAndForthOnce = 2,
    AnimateOnce = 3,
};

// Which clock drives a timer input.
enum TimerStyle {
    TimerDayByMinute = 0,
    TimerDay = 1,
    TimerHalfDayByMinute = 2,
    TimerHalfDay = 3,
    TimerHourByMinute = 4,
    TimerHour = 5,
    TimerMinuteBySecond = 6,
    TimerMinute = 7,
    TimerCustom = 8,
};

// A range slider with a play button that animates the parameter.
class SliderInputScalarUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::AddJavaScriptInput;
    using InputScalarUIElement::InputScalarUIElement;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddJavaScriptOnChange(codefragment& fragment, bool full_update) override;
    void AddHTML(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;
    CEString HtmlId() override;
    // The slider and its value text set from the variable (after the figure was put back).
    void AddJavaScriptShowValue(codefragment& fragment);

    // ---- Java applet and Mathematica module ----
    void AddDeclaration(codefragment& fragment) override;
    void AddInitialization(CEString const& canvas, CEString const& panel, codefragment& fragment) override;
    void AddDoIncrementCode(CEString const& canvas, codefragment& fragment) override;
    void AddToMathematicaModule(codefragment& fragment, bool last) override;

    CEString ButtonName() const;
    CEString DirectionName() const;
    CEString IncrementName() const;
    CEString RangeName() const;
    // Milliseconds of one pass.
    CEString Duration() const;

    SCReal m_maximum;
    SCReal m_minimum;
    SCReal m_initial_value;
    int32_t m_duration = 4;
    AnimationStyle m_animation_style = AnimateCycle;
    // ---- Lua ----
    void AddLuaDec(codefragment& fragment) override;
    void AddLuaInput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
    void AddLuaIncrementFunction(codefragment& fragment);
};

// A number box with four player buttons over the whole numbers of a range.
class MediaControlsUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::InputScalarUIElement;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddJavaScriptOnChange(codefragment& fragment, bool full_update) override;
    void AddHTML(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;

    CEString TextBoxName() const;
    CEString MinName() const;
    CEString MaxName() const;

    SCReal m_maximum;
    SCReal m_minimum;
    SCReal m_initial_value;
    // ---- Lua ----
    void AddLuaDec(codefragment& fragment) override;
    void AddLuaInput(codefragment& fragment, int& counter) override;
    void AddLuaOutput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
    void AddLuaIncrementFunction(codefragment& fragment);
    void AddLuaDecrementFunction(codefragment& fragment);
    void AddLuaToBeginningFunction(codefragment& fragment);
    void AddLuaToEndFunction(codefragment& fragment);
};

// One button that moves the parameter by one per click, bouncing or wrapping.
class AdvanceButtonUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::InputScalarUIElement;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddJavaScriptOnChange(codefragment& fragment, bool full_update) override;
    void AddHTML(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;

    CEString DeltaName() const;
    CEString MinName() const;
    CEString MaxName() const;

    SCReal m_maximum;
    SCReal m_minimum;
    SCReal m_initial_value;
    AnimationStyle m_animation_style = AnimateBackAndForth;
    // ---- Lua ----
    void AddLuaDec(codefragment& fragment) override;
    void AddLuaInput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
    void AddLuaIncrementFunction(codefragment& fragment);
};

// The parameter follows the reader's clock, once per frame of the timer loop.
class TimerInputScalarUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::InputScalarUIElement;

    bool NeedTimer() override;
    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptUpdateTimers(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;

    // The period in milliseconds.
    CEString Duration() const;
    bool IsContinuous() const;

    SCReal m_maximum;
    SCReal m_minimum;
    SCReal m_initial_value;
    int32_t m_duration = 0;
    AnimationStyle m_animation_style = AnimateCycle;
    TimerStyle m_timer_style = TimerCustom;
    // ---- Lua ----
    // No entry of its own: the index stays.
    void AddLuaOutput(codefragment& fragment, int& counter) override;
};

// A random value from a grid over the range each time the page starts.
class RandomInputScalarUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::InputScalarUIElement;

    void AddJavaScriptInit(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;
    CEString HtmlId() override;

    // The number of grid values: (maximum - minimum) / step.
    SCReal Range() const;

    SCReal m_maximum;
    SCReal m_minimum;
    SCReal m_initial_value;
    SCReal m_step{1.0};
    // ---- Lua ----
    // The one random button stands for every random input: no entry.
    void AddLuaOutput(codefragment& fragment, int& counter) override;
    void AddLuaInit(codefragment& fragment) override;
};

// ---- the mechanics simulation and its state entries ----

// The simulation's speed factor "MechanicsDelta", with an optional speed
// field and Go/Stop button; the time variable is reset with the state.
class MechanicsSimulationUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::AddJavaScriptInput;
    MechanicsSimulationUIElement(SymScalar const& delta, SymScalar const& time, bool go_button, bool speed_field);
    ~MechanicsSimulationUIElement() override;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddJavaScriptOnChange(codefragment& fragment, bool full_update) override;
    void AddHTML(codefragment& fragment) override;
    void GetMechanicalVars(SymScalarList& list) override;
    void AddResetSimulation(codefragment& fragment, bool flag) override;

    // The speed the page starts at, the drawing's frame step in simulated seconds (0 for none)
    // on whose times the page steps its motion, the equal pieces each such step is taken in,
    // and the stiffest rate of the figure, which sets the pieces of a step off those times.
    void SetClock(double speed, double frame_step, int pieces, double stiffest_rate);

    SymScalar m_time;
    bool m_go_button;
    bool m_speed_field;
    double m_frame_step = 0.0;
    int m_pieces = 1;
    double m_stiffest_rate = 0.0;
    // ---- Lua ----
    // No entry of its own: the index stays.
    void AddLuaOutput(codefragment& fragment, int& counter) override;
};

// A coordinate whose acceleration the figure computes: two state entries,
// the coordinate and its velocity.
class MechanicsFreeAccelerationScalarUIElement : public OutputScalarUIElement {
public:
    using OutputScalarUIElement::AddJavaScriptOutput;
    MechanicsFreeAccelerationScalarUIElement(SymScalar const& coordinate, SymScalar const& acceleration,
                                             CEString const& velocity_name, bool degrees);
    ~MechanicsFreeAccelerationScalarUIElement() override;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptOutput(codefragment&) override {}
    void AddJavaScriptInit(codefragment&) override {}
    void AddHTML(codefragment&) override {}
    int AddMechanicsPass1(codefragment& fragment, int index, bool flag) override;
    int AddMechanicsPass2(codefragment& fragment, int index, bool flag) override;
    int AddMechanicsPass3(codefragment& fragment, int index, bool flag) override;
    int AddMechanicsPass4(codefragment& fragment, int index, bool flag) override;
    void AddResetSimulation(codefragment& fragment, bool flag) override;
    void setUseThis(bool flag) override { m_use_this = flag; }
    virtual void AddAssignmentToArray(codefragment& fragment, CEString const& array, int index, bool flag);
    virtual void AddAssignmentFromArray(codefragment& fragment, CEString const& array, int index, bool flag);
    virtual void AddDerivativeAssignmentToArray(codefragment& fragment, CEString const& array, int index, bool flag);
    CEString PerhapsInDegrees(CEString const& text) const;

    // The page variable of the coordinate, "let" when the coordinate holds no
    // variable; such an element takes no entries and writes nothing.
    bool IsValid() const { return m_valid; }
    CEString Pos() const;
    CEString Vel() const;
    CEString Acc() const;

    SymScalar m_coordinate;
    SymScalar m_initial_velocity;
    CEString m_velocity_name;
    CEString m_coordinate_name;
    bool m_degrees;
    bool m_use_this = false;
    bool m_valid = true;
    // ---- Lua ----
    // No entry of its own: the index stays.
    void AddLuaOutput(codefragment& fragment, int& counter) override;
};

// A coordinate whose velocity and acceleration are given by expressions of
// other inputs. Matched with a free acceleration of the same coordinate, it
// takes no entries and drives that element's velocity instead.
class MechanicsDefinedVelocityScalarUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::AddJavaScriptInput;
    MechanicsDefinedVelocityScalarUIElement(SymScalar const& coordinate, SymScalar const& velocity_definition,
                                            SymScalar const& velocity_input, SymScalar const& acceleration,
                                            bool degrees);
    ~MechanicsDefinedVelocityScalarUIElement() override;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment&) override {}
    void AddJavaScriptOnChange(codefragment&, bool) override {}
    void AddHTML(codefragment&) override {}
    void PreprocessMechanicalElement(UIElementList const& others) override;
    int AddMechanicsPass1(codefragment& fragment, int index, bool flag) override;
    int AddMechanicsPass2(codefragment& fragment, int index, bool flag) override;
    int AddMechanicsPass3(codefragment& fragment, int index, bool flag) override;
    int AddMechanicsPass4(codefragment& fragment, int index, bool flag) override;
    void GetMechanicalVars(SymScalarList& list) override;
    void setUseThis(bool flag) override { m_use_this = flag; }
    virtual void AddAssignmentToArray(codefragment& fragment, CEString const& array, int index, bool flag);
    virtual void AddAssignmentFromArray(codefragment& fragment, CEString const& array, int index, bool flag);
    virtual void AddDerivativeAssignmentToArray(codefragment& fragment, CEString const& array, int index, bool flag);
    CEString PerhapsInDegrees(CEString const& text) const;
    SymScalar VelocityDefinition() const;
    SymScalar AccelerationDefinition() const;

    bool IsValid() const { return m_valid; }
    CEString Pos() const;
    CEString Vel() const;
    CEString Acc() const;

    SymScalar m_coordinate;
    SymScalar m_acceleration;
    SymScalar m_velocity_input;
    bool m_matched = false;
    bool m_degrees;
    CEString m_coordinate_name;
    CEString m_velocity_name;
    bool m_use_this = false;
    bool m_valid = true;

private:
    SymScalar m_velocity_definition;
    SymScalar m_acceleration_definition;

public:
    // ---- Lua ----
    // No entry of its own: the index stays.
    void AddLuaOutput(codefragment& fragment, int& counter) override;
};

// A number box whose text the page evaluates into the parameter.
class TextInputScalarUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::AddJavaScriptInput;
    using InputScalarUIElement::InputScalarUIElement;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddJavaScriptOnChange(codefragment& fragment, bool full_update) override;
    void AddHTML(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;
    virtual CEString NameStub();

    // ---- Java applet and Mathematica module ----
    void AddDeclaration(codefragment& fragment) override;
    void AddInitialization(CEString const& canvas, CEString const& panel, codefragment& fragment) override;
    void AddToMathematicaModule(codefragment& fragment, bool last) override;

    SCReal m_initial_value;
    // ---- Lua ----
    void AddLuaInput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
};

// A box in which the reader retypes a user function of x.
class FunctionTextInputScalarUIElement : public TextInputScalarUIElement {
public:
    using TextInputScalarUIElement::AddJavaScriptInput;
    using TextInputScalarUIElement::TextInputScalarUIElement;

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment) override;
    void AddHTML(codefragment& fragment) override;
    void AddToCodeGenerator(CodeGenerator& generator) override;
    void CopyToModel(AppletModel* model) override;
    CEString VariableName() override;
    CEString NameStub() override;

    // The function's current definition in x as page script; empty when the
    // scalar applies no function.
    CEString DefinitionText(bool with_math_prefix);

    bool m_body_mode = false;
    // ---- Lua ----
    void AddLuaInput(codefragment& fragment, int& counter) override;
    void AddLuaInit(codefragment& fragment) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
    CEString LuaFunctionName();
};

class TextOutputScalarUIElement : public OutputScalarUIElement {
public:
    using OutputScalarUIElement::AddJavaScriptOutput;
    // Id "UIOUT" + the variable name; a null model for an output without one.
    TextOutputScalarUIElement(SymScalar const& scalar, int32_t number_format, AppletModel* model);

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptOutput(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddHTML(codefragment& fragment) override;
    void AddClearDataSets(codefragment& fragment) override;
    void AddJavaScriptDrawCode(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;

    // ---- Java applet and Mathematica module ----
    void AddDeclaration(codefragment& fragment) override;
    void AddInitialization(CEString const& canvas, CEString const& panel, codefragment& fragment) override;
    void AddToMathematicaModule(codefragment& fragment, bool last) override;

    // The owning model has a mechanics simulation.
    bool HasSimulation() const;
    // The page name of the model's time variable; "time" without a model.
    CEString TimeName() const;

    // Not owned.
    AppletModel* m_model;
    // ---- Lua ----
    void AddLuaOutput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
};

// A vector shown as "(x, y)".
class TextOutputVectorUIElement : public OutputVectorUIElement {
public:
    using OutputVectorUIElement::AddJavaScriptOutput;
    TextOutputVectorUIElement(SymVector const& vector, int32_t number_format, AppletModel* model);

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptOutput(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddHTML(codefragment& fragment) override;
    void AddClearDataSets(codefragment& fragment) override;
    void AddJavaScriptDrawCode(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;

    bool HasSimulation() const;
    CEString TimeName() const;

    // Not owned.
    AppletModel* m_model;
    // ---- Lua ----
    void AddLuaOutput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
};

// Text outputs whose value a button shows and hides; they start hidden.
class ButtonControlledTextOutputScalarUIElement : public TextOutputScalarUIElement {
public:
    explicit ButtonControlledTextOutputScalarUIElement(SymScalar const& scalar, int32_t number_format)
        : TextOutputScalarUIElement(scalar, number_format, nullptr) {}

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddHTML(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;
    using UIElement::AddJavaScriptOnChange;
    void AddJavaScriptOnChange(codefragment& fragment);
    // ---- Lua ----
    bool AddLuaControl(codefragment& fragment, bool comma) override;
};

class ButtonControlledTextOutputVectorUIElement : public TextOutputVectorUIElement {
public:
    ButtonControlledTextOutputVectorUIElement(SymVector const& vector, int32_t number_format)
        : TextOutputVectorUIElement(vector, number_format, nullptr) {}

    void AddJavaScriptDec(codefragment& fragment) override;
    void AddJavaScriptInit(codefragment& fragment) override;
    void AddHTML(codefragment& fragment) override;
    void CopyToModel(AppletModel* model) override;
    using UIElement::AddJavaScriptOnChange;
    void AddJavaScriptOnChange(codefragment& fragment);
    // ---- Lua ----
    bool AddLuaControl(codefragment& fragment, bool comma) override;
};

class AppletGeometryObject;

// A point the reader drags along its carrier (a segment, a pair of points, a
// circle, a line, a conic or a curve); the input's value is the point's
// parameter on the carrier, kept in [lower, upper] with wrap-around for angles.
class DraggablePointProportionalScalarUIElement : public InputScalarUIElement {
public:
    using InputScalarUIElement::AddJavaScriptInput;
    using InputScalarUIElement::AddJavaScriptOutput;
    DraggablePointProportionalScalarUIElement(SymScalar const& parameter, SCReal lower, SCReal upper, SCReal start,
                                              SCReal radius, AppletGeometryObject* point, AppletGeometryObject* carrier,
                                              AppletGeometryObject* second_end);
    ~DraggablePointProportionalScalarUIElement() override;
    bool AddJavaScriptDragHandleDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment, int& counter) override;
    void AddJavaScriptOutput(codefragment& fragment, int& counter) override;
    gpoint const* DragHandlePointBackPtr() const override;
    void CopyToModel(AppletModel* model) override;
    virtual CEString NameStub();

    // Twice the radius, "%f": the handle's hit radius in pixels.
    CEString PointRadius() const;
    void AddJavaScriptBoundsCheck(codefragment& fragment);
    void AddJavaScriptCircularBoundsCheck(codefragment& fragment);
    // Three lines: first when V in (a, b], second when in (b, c], else third.
    void AddJavaScriptCircularBoundsCheck(codefragment& fragment, SCReal a, SCReal b, SCReal c, CEString const& first,
                                          CEString const& second, CEString const& third);
    // The angle folded into (-pi, pi].
    static SCReal CanonicalCircleLocation(SCReal angle);
    // The middle of the part of the circle outside the arc from low to high.
    static SCReal CenterOfOppositeArc(SCReal low, SCReal high);

    // TypeScript class target:
    using InputScalarUIElement::AddTypeScriptInput;
    using InputScalarUIElement::AddTypeScriptOutput;
    bool AddTypeScriptDragHandleDec(codefragment& fragment) override;
    void AddTypeScriptInput(codefragment& fragment, int& counter) override;
    void AddTypeScriptOutput(codefragment& fragment, int& counter) override;
    void AddTypeScriptBoundsCheck(codefragment& fragment);
    void AddTypeScriptCircularBoundsCheck(codefragment& fragment);
    void AddTypeScriptCircularBoundsCheck(codefragment& fragment, SCReal a, SCReal b, SCReal c, CEString const& first,
                                          CEString const& second, CEString const& third);
    // Shared by the page and the class forms; member: the class form.
    void AddHandleInput(codefragment& fragment, int& counter, bool member);
    void AddRangeCheck(codefragment& fragment, bool member);
    void AddFoldedRangeCheck(codefragment& fragment, bool member);
    void AddCircularRangeCheck(codefragment& fragment, bool member);
    void AddThreeWayCheck(codefragment& fragment, CEString const& v, SCReal a, SCReal b, SCReal c,
                          CEString const& first, CEString const& second, CEString const& third);

    // Not owned: objects of the model's list; carrier and second end may be null.
    AppletGeometryObject* m_point;
    AppletGeometryObject* m_carrier;
    AppletGeometryObject* m_second_end;
    SCReal m_point_radius;
    SCReal m_start;
    SCReal m_lower;
    SCReal m_upper;
    // ---- Lua ----
    void AddLuaInput(codefragment& fragment, int& counter) override;
    void AddLuaOutput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
    void AddLuaOnMoveFunction(codefragment& fragment);
    // The parameter from the dragged position, by the kind of carrier, then its range.
    void AddLuaParameter(codefragment& fragment);
    void AddLuaBoundsCheck(codefragment& fragment);
    void AddLuaCircularBoundsCheck(codefragment& fragment);
    void AddLuaCircularBoundsCheck(codefragment& fragment, SCReal a, SCReal b, SCReal c, CEString const& first,
                                   CEString const& second, CEString const& otherwise);
};

// A point the reader drags freely: the handle's position is copied into the
// two coordinate variables of the vector.
class DragHandleInputUIElement : public InputVectorUIElement {
public:
    using InputVectorUIElement::AddJavaScriptInput;
    using InputVectorUIElement::AddJavaScriptOutput;
    DragHandleInputUIElement(SymVector const& position, SCReal radius, gpoint const* point);
    ~DragHandleInputUIElement() override;
    bool AddJavaScriptDragHandleDec(codefragment& fragment) override;
    void AddJavaScriptInput(codefragment& fragment, int& counter) override;
    void AddJavaScriptOutput(codefragment& fragment, int& counter) override;
    gpoint const* DragHandlePointBackPtr() const override;
    void CopyToModel(AppletModel* model) override;
    int LinesOfUI() override;

    // ---- Java applet and Mathematica module ----
    void AddDeclaration(codefragment& fragment) override;
    void AddInitialization(CEString const& canvas, CEString const& panel, codefragment& fragment) override;
    void AddOnUpdateInputs(CEString const& canvas, codefragment& fragment) override;
    bool AddParametersToMathematicaModule(codefragment& fragment, bool after_another) override;
    void AddGeometryComputationToMathematicaModule(codefragment& fragment) override;
    void AddToMathematicaGraphics(codefragment& fragment) override;
    CEString MathematicaXExpression();
    CEString MathematicaYExpression();

    CEString PointRadius() const;

    // TypeScript class target:
    using InputVectorUIElement::AddTypeScriptInput;
    using InputVectorUIElement::AddTypeScriptOutput;
    bool AddTypeScriptDragHandleDec(codefragment& fragment) override;
    void AddTypeScriptInput(codefragment& fragment, int& counter) override;
    void AddTypeScriptOutput(codefragment& fragment, int& counter) override;

    // Not owned.
    gpoint const* m_point;
    SCReal m_point_radius;
    // ---- Lua ----
    void AddLuaInput(codefragment& fragment, int& counter) override;
    bool AddLuaControl(codefragment& fragment, bool comma) override;
    void AddLuaOnMoveFunction(codefragment& fragment);
};

// The input or the output elements of a model; owns them.
class UIElementList : public SCList {
public:
    UIElementList() = default;

    // ---- virtual operations, in slot order (after SCList::Insert) ----
    ~UIElementList() override;
    virtual bool NeedTimer();
    virtual void AddDeclaration(codefragment& fragment);
    virtual void AddInitialization(CEString const& a, CEString const& b, codefragment& fragment);
    virtual void AddOnUpdateInputs(CEString const& name, codefragment& fragment);
    virtual void AddOnUpdateOutputs(CEString const& name, codefragment& fragment);
    virtual void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    virtual void AddToMathematicaModule(codefragment& fragment);
    virtual void AddGeometryComputationToMathematicaModule(codefragment& fragment);
    virtual bool AddParametersToMathematicaModule(codefragment& fragment);
    virtual void AddToMathematicaGraphics(codefragment& fragment);
    virtual void AddDragHandle(std::vector<gpoint const*>& points);
    virtual void AddJSDragHandleDec(codefragment& fragment);
    // Each drag handle's point as the page holds it where the handle moves the point itself (a
    // free point), null where it moves a parameter, in the order of the handles.
    CEString JSFreeHandlePlaces() const;
    virtual void AddTSDragHandleDec(codefragment& fragment);
    virtual void AddJSNumericIODeclaration(codefragment& fragment);
    virtual void AddJavaScriptUpdateTimers(codefragment& fragment);
    virtual void AddJavaScriptUpdateInputs(codefragment& fragment);
    virtual void AddJavaScriptUpdateInputsOnMove(codefragment& fragment);
    virtual void AddJavaScriptUpdateOutputs(codefragment& fragment);
    virtual void AddTypeScriptUpdateInputs(codefragment& fragment);
    virtual void AddTypeScriptUpdateInputsOnMove(codefragment& fragment);
    virtual void AddTypeScriptUpdateOutputs(codefragment& fragment);
    virtual void AddTypeScriptDrawCode(codefragment& fragment);
    virtual void AddTypeScriptDraw3DCode(codefragment& fragment);
    virtual void AddJavaScriptInit(codefragment& fragment);
    virtual void AddJavaScriptOnChange(codefragment& fragment, bool full_update);
    virtual void AddHTML(codefragment& fragment);
    virtual void AddToCodeGenerator(CodeGenerator& generator);
    virtual void PreprocessMechanicalElements(UIElementList const& others);
    virtual int AddMechanicsPass1(codefragment& fragment, int index, bool flag);
    virtual int AddMechanicsPass2(codefragment& fragment, int index, bool flag);
    virtual int AddMechanicsPass3(codefragment& fragment, int index, bool flag);
    virtual int AddMechanicsPass4(codefragment& fragment, int index, bool flag);
    virtual void AddResetSimulation(codefragment& fragment, bool flag);
    virtual void AddClearDataSets(codefragment& fragment);
    virtual void AddJavaScriptDrawCode(codefragment& fragment);
    virtual void AddLuaDragHandleDec(codefragment& fragment);
    virtual void AddLuaNumericIODeclaration(codefragment& fragment);
    // Both return the index after the last entry they addressed.
    virtual int AddLuaUpdateInputs(codefragment& fragment);
    virtual int AddLuaUpdateOutputs(codefragment& fragment, int counter);
    virtual void AddLuaInit(codefragment& fragment);
    virtual void AddLuaOnChange(codefragment& fragment, bool flag);
    virtual void AddLuaControls(codefragment& fragment, bool& flag);
    virtual void CopyToModel(AppletModel* model);

    bool HaveRandom() const;
    int LinesOfUI() const;
    void GetMechanicalVars(SymScalarList& list);
    // Deletes every element.
    void RemoveAll();
};

// Every name an element writes into the page (its HTML ids, its script variables and
// functions) is its stem, the element's m_id, with a lower-case word before it ("slider",
// "range", "UIIN") or a word after it that begins with an upper-case letter ("Button",
// "AnimationId"). Two stems one of which is the other followed by such a word ("UIr" and
// "UIrButton"), or equal ones ("UIFx" of a function text and "UIFx" of a variable Fx), would
// give two elements one name: the later element's stem then takes its place in the lists
// after "UI" ("UI2_rButton"), which no name of a variable gives. The page's fixed id
// "UIrndButton" counts as a stem taken first.
void MakeElementStemsDistinct(UIElementList& inputs, UIElementList& outputs);

class UIElementListIterator : public SCListIterator {
public:
    explicit UIElementListIterator(UIElementList const& list) : SCListIterator(list) {}
    UIElement* Head() { return static_cast<UIElement*>(SCListIterator::Head()); }
    UIElement* Next() { return static_cast<UIElement*>(SCListIterator::Next()); }
};
