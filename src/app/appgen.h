#pragma once

// The page script writer: it walks the applet model once per script section,
// in a fixed order, and has the page frame written around the script.

#include <cstdint>
#include <map>
#include <unordered_set>
#include <vector>

#include "algebra/SymScalarList.h"
#include "base/CEString.h"

class GeometryAppletModel;
class RValue;
struct PageNameCache;
class AddedVariableIndex;

class AppletModel;
class SymScalar;
class UIElementList;
class codefragment;
class gpoint;

// The meetings a re-solved figure places by parameters of its own: each parameter a global of the
// page (its value as the engine holds it), and the lines that meet each again after the solve.
struct PageGivenCentre;

struct PageMeetings {
    std::vector<CEString> globals;
    std::vector<CEString> values;
    CEString meet;
    // The page's search for every meeting of each, entries of its meeting searches (see
    // PageMeetingSearch), comma separated.
    CEString searches;
};

class CEURLEncoderInterface {
public:
    virtual CEString URLEncode(CEString const& text) const = 0;
    virtual ~CEURLEncoderInterface() = default;
};

class nullURLEncoder : public CEURLEncoderInterface {
public:
    CEString URLEncode(CEString const& text) const override { return text; }
};

// Writes each measurement of the figure in the scalars, and in the intermediate variables they
// read, from the page's own variables: those of points and segments from the model's
// coordinates of them, any other by its closed form where the page computes every variable it
// reads. One it cannot write so is left as it is; false then.
bool WritePageMeasurements(AppletModel const& model, SymScalarList& outputs, SymScalarList& more);

// What every app writer shares: the model, and which scalars the program
// computes (internal outputs), receives (internal inputs) and shows
// (external outputs).
class GenericAppletGenerator {
public:
    explicit GenericAppletGenerator(AppletModel* model) : m_model(model) {}

    UIElementList& Inputs() const;
    UIElementList& Outputs() const;
    // Fills the three lists; true.
    bool ComputeInputsOutputsParameters();
    // Takes the candidates that equal an internal input into found; the rest
    // stay candidates. Both end in reverse order.
    void ComputeInputs(SymScalarList& candidates, SymScalarList& found);
    // One number box per scalar, starting at its current value, with the generator's number format.
    void CreateInputUIElements(SymScalarList& scalars, UIElementList& list);
    // One text output per scalar, with the generator's number format and no model.
    void CreateOutputUIElements(SymScalarList& scalars, UIElementList& list);

    AppletModel* m_model;
    SymScalarList m_internal_outputs;
    SymScalarList m_internal_inputs;
    SymScalarList m_external_outputs;
    int32_t m_number_format = 8;
};

class JavaScriptGenerator : public GenericAppletGenerator {
public:
    JavaScriptGenerator(AppletModel* model, CEString const& title, bool fixed_aspect_ratio, bool credit_line,
                        bool drag_solving);
    virtual ~JavaScriptGenerator();

    // ---- virtual operations, in slot order ----
    virtual void AddParameterDeclaration(SymScalar const& scalar, codefragment& fragment, bool no_let);
    virtual void AddParameterDeclarations(SymScalarList& scalars, codefragment& fragment, bool no_let);
    virtual void AddDrawShapes(codefragment& fragment);
    // The simulation's step over the state array and its reset.
    virtual void AddAdvanceSimulation(codefragment& fragment);
    virtual void AddResetSimulation(codefragment& fragment);

    // Script into the first fragment, page head and body into the others.
    int AddJavaScript(codefragment& script, codefragment& head, codefragment& body,
                      CEURLEncoderInterface const* encoder);
    void CreateHTML(codefragment& head, codefragment& body, CEURLEncoderInterface const* encoder);
    void AddRandomButton(codefragment& fragment);
    // The engine points of the drag inputs; their applet points become drag handles.
    void CreateDragHandleList();

    // ---- the sections ----
    void AddVars(codefragment& script);
    void MakeOrphanedObjectsInert(SymScalarList& computed);
    void AddControls(codefragment& script);
    void AddPointTraces(codefragment& script);
    void AddUpdateTimers(codefragment& script);
    void AddUpdateInputs(codefragment& script);
    void AddUpdateInputsOnMove(codefragment& script);
    void AddUpdateOutputs(codefragment& script);
    void AddRecalcGeometry(codefragment& script, CEString const& suffix, JavaScriptGenerator* drag_generator);
    void AddComputeGeometry(codefragment& script);
    void AddSetMinBounds(codefragment& script);
    // qzFigureRelations: the relations of the program's lines on the page's figure.
    void AddFigureRelations(codefragment& script);
    void AddInit(codefragment& script);
    // qzSaveState and qzRestoreState over every declared value of the figure,
    // the sliders shown again on a restore: the library puts back the last
    // sound state when a move makes a value that was a number stop being one.
    void AddStateKeeping(codefragment& script);
    // Empties every recorded data set when a simulation starts.
    void AddClearDataSets(codefragment& script);

    // Binds the parameters of a re-solved figure that the page's own
    // recalculation does not declare, save those the page holds as globals of their own.
    virtual void AddDragSolveVariableDeclarations(codefragment& locals, JavaScriptGenerator* generator,
                                                  CEStringList& names, std::vector<CEString> const& globals = {});
    // The page with every point on a curve draggable along it and every
    // point that could take coordinates draggable freely, its figure
    // re-solved while it moves. The engine is left as it was found.
    int AddJavaScriptWithAddedDraggablePoints(codefragment& script, codefragment& head, codefragment& body,
                                              CEURLEncoderInterface const* encoder, bool add_points);
    // One recalcGeometry<P> per added free point and the drag-aware computeGeometry( ).
    void AddDragRecalcGeometry(codefragment& script, int first_added);
    // On a page with a slider or a handle, recalcGeometryBranch<k>, k from 1, for each other branch
    // of the solved figure that a step of its plan offers (the other meeting, contact or side), or
    // two steps together, re-solved from there; returns how many were written. The engine is left
    // as it was found.
    int AddBranchRecalcGeometry(codefragment& script);
    // Fixes the points of the given handles together in one solve and writes
    // the function of each handle whose reach in the figure meets no other's
    // and that nothing else follows, or, in a single-valued figure, whose
    // reach is single-valued; the others go to deferred. Alone, the one
    // handle is always written. The fixing constraints are taken away without
    // a re-solve: the caller re-solves once after its last batch. Returns
    // whether any was taken away.
    bool SolveDragBatch(std::vector<size_t> const& batch, bool alone, bool single_valued,
                        std::vector<CEString>& functions, std::vector<size_t>& deferred);
    // recalcGeometry<P>: the given outputs of the re-solved copy, computed from
    // the page as it stands, over the standard recalculation of the rest.
    // The page names of the copy's variables are kept in page_names across the handles of a batch.
    // Empty where a value of the outputs measures the figure in a way the page cannot write.
    // globals: parameters the page declares itself, which the solve reads and does not bind;
    // after_solve: lines run after each solve, which may solve again.
    CEString DragSolveFunction(GeometryAppletModel& copy, CEString const& name, SymScalarList& outputs,
                               PageNameCache& page_names, AddedVariableIndex& added,
                               std::vector<CEString> const& globals = {}, CEString const& after_solve = CEString());
    // The meetings the figure as the engine holds it now places by parameters of their own (where a
    // curve meets another line or curve, found as a number), save those the page's own
    // recalculation holds: each met again from where it stood after each run of the solve named
    // solve, as the page's own recalculation holds its own; with reads, only those whose
    // parameters the solve's values read.
    PageMeetings MeetingsAlong(CEString const& solve, SymScalarList const* reads = nullptr) const;
    // The page's step that meets them again, written once for the page, and the declaration of
    // each global not yet declared.
    CEString DeclareMeetings(PageMeetings const& meetings);
    // The range of a graph without ends that the circle the named point meets spans, as the page
    // writes it; empty for any other point.
    CEString MeetingSpan(CEString const& point) const;
    // The centre and radius of the circle the named point meets, as the page writes them; empty
    // where it meets none.
    CEString MeetingDisc(CEString const& point) const;
    // The middle of the box of the points the program gives places to, as the page computes it.
    PageGivenCentre GivenCentre() const;
    // The gap of the named point from the side of a line its search starts on; empty for a point
    // that meets no side of a line.
    CEString SidedGap(CEString const& point) const;
    // The sections from the controls to init, the timer update only when asked.
    void AddSectionsFromControls(codefragment& script, bool timers);

    CEString m_title;
    CEString m_style_text;
    bool m_inline_style = true;
    bool m_fixed_aspect_ratio;
    bool m_credit_line;
    std::vector<gpoint const*> m_drag_handles;
    bool m_drag_solving;

private:
    // The page's own parameters and output names, gathered once for all the
    // re-solved functions of the draggable points.
    std::unordered_set<RValue const*> m_page_parameters;
    std::unordered_set<CEString> m_page_output_names;
    bool m_page_names_gathered = false;
    // The meetings' globals declared so far, and whether the step that meets them is written.
    std::unordered_set<CEString> m_meeting_globals;
    bool m_meets_along = false;
    // The meeting searches of each other branch written, the first branch's first.
    std::vector<CEString> m_branch_searches;
    // The meeting searches of each handle's re-solve, by the handle: a drag takes, as a run with
    // the dragged point placed takes, the meetings nearest the run's starts.
    std::map<size_t, CEString> m_drag_searches;
    // The handles whose re-solve moves a point placed where a curve meets another that follows
    // the handle, by its gap alone: the standard recalculation places that point by a value of
    // its own that it does not read back, and a drag of the handle is judged by its re-solve.
    std::vector<size_t> m_moves_meeting;
};

// The applet model as the sections of a TypeScript class: member
// declarations, 2-D and 3-D drawing methods, the controls' methods, the
// recalculation procedure and the simulation's step and reset. Every name
// of the figure is written as a member ("this.").
class TypeScriptGenerator : public JavaScriptGenerator {
public:
    TypeScriptGenerator(AppletModel* model, CEString const& title, bool fixed_aspect_ratio, bool credit_line,
                        bool drag_solving);

    void AddParameterDeclaration(SymScalar const& scalar, codefragment& fragment, bool no_let) override;
    void AddDrawShapes(codefragment& fragment) override;
    void AddAdvanceSimulation(codefragment& fragment) override;
    void AddResetSimulation(codefragment& fragment) override;
    virtual void AddDrawShapes2D(codefragment& fragment);
    virtual void AddDrawShapes3D(codefragment& fragment);
    virtual void AddControls(codefragment& fragment);
    virtual void AddPointTraces(codefragment& fragment);
    virtual void AddUpdateInputs(codefragment& fragment);
    virtual void AddUpdateInputsOnMove(codefragment& fragment);
    virtual void AddUpdateOutputs(codefragment& fragment);
    void AddRecalcGeometry(codefragment& fragment, CEString const& suffix);

    // One TypeScript module: the class named after the title, derived from
    // the host's "GeomApplet", with every section placed where the language
    // takes it.
    void AddTypeScriptModule(codefragment& fragment);
    // The title as a TypeScript identifier ("App" when nothing is left of it).
    static CEString ClassName(CEString const& title);
};
