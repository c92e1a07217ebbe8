#pragma once

// Builds the applet model of a run and joins the "app" page: every drawable
// object of the solved construction becomes a styled applet object, every
// free variable a slider, and the engine writes the page around the model.

#include <utility>
#include <vector>

#include "algebra/SCPrimitiveReal.h"
#include "base/CEString.h"
#include "geometry/goblist.h"
#include "model/PageRelations.h"

struct PageForm;

class GeometryAppletModel;
class GeometryEngine;
class MechanicsEngine;
class ObjectPropertyCallback;
class AppletGeometryObject;
class AppletGeometryParametricCurve;
class SymGAbstractParametricCurve;
class UIElementList;

class AppCreationVisitor : public gobjectVisitor {
public:
    AppCreationVisitor(GeometryEngine* engine, MechanicsEngine* mechanics, ObjectPropertyCallback* callback,
                       int app_style, bool simulate, double function_minimum, double function_maximum);
    AppCreationVisitor(AppCreationVisitor const&) = delete;
    AppCreationVisitor& operator=(AppCreationVisitor const&) = delete;
    ~AppCreationVisitor() override;

    // Fills the model and writes the page's three parts.
    void CreateModel();
    // The budget left no time to derive the free coordinates' accelerations: the page integrates
    // none of them, and its panel says why.
    void SetFreeCoordinatesStill(bool still) { m_free_still = still; }
    // The relations of the program's lines the page judges its figure by.
    void SetRelations(std::vector<PageRelation> relations) { m_relations = std::move(relations); }
    // The variables the figure measures (a line reads each whole from the rest of the figure):
    // shown as values, not moved by sliders.
    void SetMeasuredVariables(std::vector<CEString> names) { m_measured = std::move(names); }
    // The free variables the figure moves to meet the lines it holds, where those lines fix
    // them: shown as values that follow the figure, not moved by sliders.
    void SetFixedHeldVariables(std::vector<CEString> names) { m_fixed_held = std::move(names); }
    bool LeftStill() const { return !m_not_derived.empty(); }
    // Head, script, the common library, the mechanics library when the run
    // holds mechanical objects, tail.
    CEString GetCode() const;

    void VisitSymGPoint(gobject& object) override;
    void VisitSymGLine(gobject& object) override;
    void VisitSymGSegment(gobject& object) override;
    void VisitSymGVector(gobject& object) override;
    void VisitSymGCircle(gobject& object) override;
    void VisitSymGCentralConic(gobject& object) override;
    void VisitSymGParametricCurve(gobject& object) override;
    void VisitSymGFunction(gobject& object) override;
    void VisitSymGLocus(gobject& object) override;
    void VisitSymGEnvelope(gobject& object) override;
    // The envelope of a circle family, drawn as the other curves are.
    void VisitOtherObject(gobject* object) override;
    void VisitMassObject(gobject& object) override;
    void VisitSpringDamperActuatorForceObject(gobject& object) override;
    void VisitRotationalSpringDamperActuatorForceObject(gobject& object) override;
    void VisitFreeConstraint(gobject& object) override;
    // A motor that turns its quantity itself is named in the simulation panel.
    void VisitMotor(gobject& object) override;
    void VisitSymGBasicCircle(gobject&) override {}
    void VisitSymGPolygon(gobject&) override {}
    void VisitSymGCurveTangent(gobject&) override {}

    // The simulation control: step 0.1 over a new time variable "tau", with
    // the Go/Stop button and the speed field.
    virtual void SetSimulation();

    GeometryAppletModel* Model() const { return m_model; }
    bool HasMechanics() const { return m_has_mechanics; }

    // The slider range for a variable of the value and (when has_range) the
    // range low..high: widened to hold the value, and never empty.
    static void SliderRange(SCReal value, bool has_range, SCReal low, SCReal high, SCReal& minimum, SCReal& maximum);

    // The common page library: mathematics, view, drawing and page runtime.
    static const CEString CommonJS;
    // The mechanics library: data sets and the adaptive integrator; only pages
    // whose run holds mechanical objects carry it.
    static const CEString MechanicsCommonJS;

private:
    // Visibility and colour from the callback; the colour keeps the given
    // default when the callback has none.
    void GetParameters(gobject* object, bool& visible, int& red, int& green, int& blue);
    // Colours the object, sets the width (when positive) and draws it when visible.
    void Style(AppletGeometryObject* object, bool visible, int red, int green, int blue, int width);
    // Arrow code 0 for a segment, 2 (an arrowhead at the end) for a vector.
    void VisitSegmentOrVector(gobject& object, int arrow);
    // The styling of the mechanics items: black unless the callback says otherwise, width 2.
    void StyleMechanicsItem(AppletGeometryObject* item, gobject& object);
    // The styling every curve kind shares: red, width 2, 140 samples.
    AppletGeometryParametricCurve* CommonVisitCurve(SymGAbstractParametricCurve* curve);
    void AddInputs();
    // Function text inputs are not offered on the page: nothing is added.
    void AddFunctionInputs() {}
    void AddOutputs();
    void CreateCode();

    // Not owned.
    ObjectPropertyCallback* m_callback;
    GeometryEngine* m_engine;
    MechanicsEngine* m_mechanics;
    // Owned.
    GeometryAppletModel* m_model;
    int m_app_style;
    // The run holds mechanics or force objects: the page carries the mechanics library.
    bool m_has_mechanics = false;
    CEString m_script;
    CEString m_head;
    CEString m_tail;
    double m_function_minimum;
    double m_function_maximum;
    bool m_add_inputs;
    // Owned: text outputs waiting to be copied into the model.
    UIElementList* m_outputs;
    // Free constraints whose coordinates the page integrates, and the names of
    // those whose coordinate is a number (nothing to integrate), in visit order.
    int m_integrated = 0;
    std::vector<CEString> m_not_integrated;
    bool m_free_still = false;
    std::vector<PageRelation> m_relations;
    std::vector<CEString> m_measured;
    std::vector<CEString> m_fixed_held;
    // The page's script coordinates of the named point ("JGOB3X, JGOB3Y"); false when the page
    // holds no such point.
    bool PagePoint(CEString const& name, CEString& coordinates);
    // The page's form of the object an operand of a measurement names: the closed forms of its
    // values, or (drawn) the page's globals that hold them as drawn.
    bool PageObjectForm(GeometryAppletModel const& model, SymScalar const& operand, PageForm& form, bool drawn);
    // The page's shape of a named point, line, segment, circle or conic, as the page library's
    // incidence and tangency measures take it; false for another object or one the page lacks.
    bool PageShape(CEString const& name, CEString& shape);
    // The checks of the relations the page holds the points and values of.
    void AddRelationChecks();
    // The check of a location line (sides of a line, a turn, inside a triangle or a circle,
    // between two points, an acute or obtuse angle, a convex or simple polygon, two circles apart,
    // one in the other or crossing) where the page holds its points and shapes;
    // false for a relation of another kind.
    bool AddLocationCheck(PageRelation const& relation, AuditRow const& row);
    // The gap of the named point from the named line, circle or curve, of each kind a solve may
    // meet it at as a number, as the page draws it: the expression whose zero the page's steps
    // close to meet the curve again; false for a curve the page cannot measure so.
    bool MeetingGapFrom(CEString const& point, CEString const& curve, CEString& gap);
    // Of an incidence of a point on two or more lines or curves (on_two, by name, the points of
    // two incidences or more): the gap from the curve that a
    // solve placing the point where the other meets it moves the point's parameter to close, for
    // the page's recalculation, its other branches and the handles' re-solves alike, and, of a
    // graph, whose shape the page's measures do not take, the check that it is met.
    void AddCurvesMeetingGap(PageRelation const& relation, AuditRow const& row, std::vector<CEString> const& on_two);
    // The page's measure of an incidence of a point on a line, a circle or a conic (empty where the
    // page cannot measure the pair), its curves' meeting gap registered as AddCurvesMeetingGap does.
    CEString IncidenceCheck(PageRelation const& relation, AuditRow const& row, std::vector<CEString> const& on_two);
    // Of a point of on_two, the gap from the other (a line, a curve, a point or shape at a
    // distance) that a solve placing the point where a curve meets it closes, for every solve of
    // the page, and held by the page's own recalculation where it so places the point (HoldMeeting).
    bool AddMeetingGap(CEString const& point, CEString const& other, CEString const& gap,
                       std::vector<CEString> const& on_two, CEString* held = nullptr);
    // Holds a point the page places where a curve meets the named line or curve (found by the
    // run as a number) by its gap from it as the page draws it: the page's own recalculation
    // moves the point's parameter to close it. held, where given, is the gap read beyond the
    // piece of the curve the run searches. False for any other point or curve.
    bool HoldMeeting(CEString const& name, CEString const& curve, CEString const& gap, CEString* held = nullptr);
    // Those the page could integrate but had no time to derive.
    std::vector<CEString> m_not_derived;
    // The quantities that motors turn, in visit order.
    std::vector<CEString> m_motors;
    // The panel's words on what moves on Go and what stands still.
    void SetSimulationText();
};

class GeometryEngineNameBasedInterface;
struct PageSolveAllowance;

// The "app" page of a run; an automatic view always takes in the drawing extent
// (x0, y0, x1, y1) when one is given. The page's re-solves of its draggable points draw on the
// allowance when one is given. A simulated page plays at the drawing's speed and steps its
// motion on the drawing's frame times (the frame step in simulated seconds; 0 for none), so that
// both show one motion. The page judges its figure by the relations given, and shows the
// measured variables as values, and the held ones the figure fixes as values that follow it. The
// model, below this folder, declares it again.
CEString AppPageWithDrawingExtent(GeometryEngineNameBasedInterface& nbi, int style,
                                  std::vector<double> const& drawing_extent, PageSolveAllowance* allowance = nullptr,
                                  double simulation_speed = 1.0, double simulation_frame_step = 0.0,
                                  std::vector<PageRelation> const& relations = {},
                                  std::vector<CEString> const& measured = {},
                                  std::vector<CEString> const& fixed_held = {});
