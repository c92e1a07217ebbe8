#pragma once

// The description of one generated app: drawable objects, draw list, input
// and output elements, view bounds, page size, colours, texts, pictures and
// simulation settings.

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "algebra/SymScalar.h"
#include "app/AppletGeometryObject.h"
#include "app/UIElement.h"
#include "base/CEString.h"
#include "geometry/coregeom.h"

class CCodeGenerator;
class CEStringList;
class GeometryEngine;
class codefragment;
class gob_list;
class gpoint;
struct PageForm;
struct PageSolveAllowance;

class AppletModel {
public:
    AppletModel() = default;
    AppletModel(AppletModel const&) = delete;
    AppletModel& operator=(AppletModel const&) = delete;

    // ---- virtual operations, in slot order ----
    virtual void AddJavaDeclarationCode(codefragment& fragment);
    virtual void AddComputeGeometryCode(codefragment& fragment);
    virtual void AddJavaDrawCode(CEString const& graphics, codefragment& fragment);
    virtual void AddJavaBoundsCode(CEString const& graphics, codefragment& fragment);
    virtual void AddJavaScriptDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    virtual void AddJavaScriptComputeCode(codefragment& fragment);
    virtual void AddJavaScriptDrawCode(codefragment& fragment);
    virtual void AddTypeScriptDrawCode(codefragment& fragment);
    virtual void AddTypeScriptDraw3DCode(codefragment& fragment);
    virtual void AddJavaScriptBoundsCode(codefragment& fragment);
    virtual void MarkDragHandles(std::vector<gpoint const*> const& points);
    virtual void AddLuaDeclarationCode(codefragment& fragment, CCodeGenerator* generator);
    virtual void AddLuaComputeCode(codefragment& fragment);
    virtual void AddLuaDrawCode(codefragment& fragment);
    virtual void AddLuaBoundsCode(codefragment& fragment);
    virtual void AddMathematicaDrawCode(codefragment& fragment);
    virtual void AddToMathematicaShow(codefragment& fragment);
    virtual void AddDoIncrementCode(CEString const& name, codefragment& fragment);
    virtual void GetGeometryOutputs(SymScalarList& outputs);
    virtual void GetExternalOutputs(SymScalarList& outputs);
    // The scalars the elements of an output list show, as GetExternalOutputs gives them.
    static void OutputsOf(UIElementList const& elements, SymScalarList& outputs);
    virtual void SetBounds(s_region const& bounds);
    virtual void SetScreenBounds(s_region const& bounds);
    virtual void GetLocalVariableInitialization(codefragment& fragment, bool first, bool second, CEStringList* names);
    virtual void GetAdditionalDraggablePoints(gob_list* points);
    virtual bool CreateAdditionalProportionalPointConstraints(gob_list* points);
    virtual GeometryEngine* engine();
    virtual ~AppletModel();

    int32_t GetAppletWidth() const;
    int32_t GetAppletHeight() const;
    // Copies colours, flags, size, texts (not the page name), bounds and the
    // simulation time into the other model.
    void CopySettings(AppletModel& other) const;
    // Every input, then every output, re-creates itself in the other model.
    void CopyUIElements(AppletModel& other);
    void PreprocessMechanicalElements();

    // ---- adders of the controls and displayed values; the lists own what they make ----
    void AddSliderInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value, CEString const& label,
                        AnimationStyle style, int seconds, int number_format);
    void AddMediaControlsInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, CEString const& label);
    void AddAdvanceButtonInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value,
                               CEString const& caption, AnimationStyle style);
    void AddTimerInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value, AnimationStyle style,
                       int seconds, int number_format, TimerStyle timer_style);
    void AddRandomInput(SymScalar const& parameter, SCReal minimum, SCReal maximum, SCReal value, int number_format,
                        SCReal step);
    void AddTextInput(SymScalar const& parameter, CEString const& label, SCReal value, int number_format);
    void AddFunctionTextInput(SymScalar const& application, CEString const& label, bool body_mode, int number_format);
    void AddTextOutput(SymScalar const& expression, CEString const& label, int number_format, bool button,
                       bool mathematica_names);
    void AddTextVectorOutput(SymVector const& expression, CEString const& label, int number_format, bool button,
                             bool mathematica_names);
    // The start value widens the range; a point object becomes a drag handle
    // and a conic carrier is told it carries a dragged point.
    void AddDraggablePointProportionalInput(SymScalar const& parameter, SCReal lower, SCReal upper, SCReal start,
                                            SCReal radius, AppletGeometryObject* point, AppletGeometryObject* carrier,
                                            AppletGeometryObject* second_end);
    void AddDragHandleInput(SymVector const& position, SCReal radius, gpoint const* point);

    // The simulation control over a new variable "MechanicsDelta" of the
    // speed; the model then simulates with the given time variable.
    void AddMechanicsSimulation(SCReal delta, SymScalar const& time, bool go_button, bool speed_field);
    // The simulation's speed, the drawing's frame step and its pieces, and the stiffest rate.
    void SetSimulationClock(double speed, double frame_step, int pieces, double stiffest_rate);
    // Whether the stiffest motion is faster than the page can follow in its pieces.
    bool m_simulation_too_stiff = false;
    // The relations of the program's lines the page judges its figure by, each a script
    // expression that is true while the relation holds on the page's figure (read with the
    // tolerances qzAuditLength and qzAuditRatio), with its audit row's relation as a comment.
    struct RelationCheck {
        CEString expression;
        CEString relation;
    };
    std::vector<RelationCheck> m_relation_checks;
    // The form in this model of the object an operand of a measurement names (the closed forms
    // of a point's, a segment's, a line's, a circle's or a polygon's values); false for an
    // object it holds no form of.
    std::function<bool(AppletModel const& model, SymScalar const& operand, PageForm& form)> m_page_forms;
    // The lines the figure holds by moving free variables (a distance a dilation's free factor
    // meets), each an expression of how far the page's figure is from meeting it, and the
    // script names of the free variables moved to meet them.
    std::vector<CEString> m_held_gaps;
    std::vector<CEString> m_held_inputs;
    // A point the page slides along a curve by its own parameter that a further line also holds
    // (a point on a conic and on a line): the parameter's script name and the line's signed gap,
    // held as above where the parameter is one of the page's inputs.
    std::vector<std::pair<CEString, CEString>> m_held_parameters;
    // Each point on two curves (lines and circles among them) that a solve may place where one
    // meets the other, found by the run as a number: the point's name, the curve's and the point's
    // gap from that curve, before the parameter's piece of the other curve is read into it. Each
    // other branch of the figure, and each handle's re-solve, holds such a point by its own
    // parameter along the curve it places it on, to meet the one it reads the gap from.
    struct MeetingGap {
        CEString point;
        CEString curve;
        CEString gap;
    };
    std::vector<MeetingGap> m_meeting_gaps;
    // Of those the page's own recalculation holds, the point's name and the script name of the
    // parameter that recalculation places it by.
    std::vector<std::pair<CEString, CEString>> m_meeting_parameters;
    // Of a point placed where a graph without ends meets a circle, or the circle of a distance
    // from a point, the point's name and the range of the graph's parameter the circle spans, two expressions
    // of the page.
    std::vector<std::pair<CEString, CEString>> m_meeting_spans;
    // Of a point placed where a curve meets a circle, or the circle of a distance from a point,
    // the point's name and the circle's centre and radius, three expressions of the page.
    std::vector<std::pair<CEString, CEString>> m_meeting_discs;
    // Of a point placed where a curve meets the lines at a distance from a line, the point's name
    // and its gap from the side its search starts on, but for the start's place and the closing
    // parenthesis (see qzSideDistanceGap).
    std::vector<std::pair<CEString, CEString>> m_meeting_sided_gaps;
    // The points the program gives places to (by coordinates), by name.
    std::vector<CEString> m_given_places;
    // The points the figure keeps between the ends of a segment, each a script statement that
    // puts the point at its share of the segment where its place falls beyond an end, as the
    // solver puts it, and then sets moved.
    std::vector<CEString> m_segment_shares;
    // A free coordinate's state entries, among the outputs; a coordinate
    // without any variable is rejected.
    void AddMechanicsFreeAcceleration(SymScalar const& coordinate, SymScalar const& acceleration,
                                      CEString const& velocity_name, bool degrees);
    void AddMechanicsDefinedVelocity(SymScalar const& coordinate, SymScalar const& velocity_definition,
                                     SymScalar const& velocity_input, SymScalar const& acceleration, bool degrees);

    // The adders' last step: the list takes ownership.
    void AddInputElement(UIElement* element);
    void AddOutputElement(UIElement* element);

    int32_t m_background_red = 255;
    int32_t m_background_green = 255;
    int32_t m_background_blue = 255;
    // Percentage; 0 is an opaque background.
    int32_t m_background_transparency = 0;
    // Picture id to its base64 PNG data, in id order.
    std::map<CEString, CEString> m_pictures;
    int32_t m_picture_counter = 0;
    AppletGeometryObjectList m_objects;
    // The objects to draw, in drawing order; not owned.
    SCList m_draw_list;
    UIElementList m_inputs;
    UIElementList m_outputs;
    bool m_automatic_bounds = true;
    bool m_has_simulation = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    CEString m_page_name;
    CEString m_title;
    CEString m_introduction;
    CEString m_closing_text;
    s_region m_world_bounds;
    s_region m_screen_bounds;
    SymScalar m_simulation_time;
    // The solved figure's drawing extent (the box the drawing frames) as
    // x0, y0, x1, y1; automatic view bounds always take it in. Unset: empty.
    std::vector<double> m_drawing_extent;
    // The allowance the page's re-solves of its draggable points draw on; none: no limit.
    PageSolveAllowance* m_solve_allowance = nullptr;
};
