#pragma once

// The applet model of a geometry engine: the app builder fills it by
// visiting the engine's objects, then asks the engine to write the page.
// Its adders turn solved engine objects into applet objects whose geometry
// is the objects' exact expressions in the figure's free variables.

#include <functional>
#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/AppletModel.h"
#include "app/SymScalarAppletGeometryObject.h"

class AppliedTorque;
class ControlledVisibilityVertex;
class MassObject;
struct PageNameCache;
class AddedVariableIndex;
class PointForce;
class RotationalSpringDamperActuatorForceObject;
class SpringDamperActuatorForceObject;
class SCMUIObject;
class SymVector;
class gline;
class SymGAbstractParametricCurve;
class SymGCentralConic;
class SymGCurveApproximation;
class SymGCurvilinearPolygon;
class SymGNgon;
class SymGNullObject;
class gobject;
class gsegment;
class SCGObject;

class GeometryAppletModel : public AppletModel {
public:
    explicit GeometryAppletModel(GeometryEngine* engine) : m_engine(engine) {}

    // The lines that give the free variables their values from the page's
    // objects, replayed from the engine's record of added variables.
    // other_target: the lines are for another target than the page (the TypeScript host), whose
    // script has not the page library's helpers.
    void GetLocalVariableInitialization(codefragment& fragment, bool assignments_only, bool other_target,
                                        CEStringList* names) override;
    // The same lines for the variables of the given page names only; from
    // the index of the engine's record when one is given.
    void GetLocalVariableInitializationOf(codefragment& fragment, std::unordered_set<CEString> const& only,
                                          CEStringList* names, PageNameCache* page_names = nullptr,
                                          AddedVariableIndex const* index = nullptr,
                                          std::vector<CEString>* placed = nullptr);
    GeometryEngine* engine() override { return m_engine; }
    // The engine's points that could still be fixed by coordinates, in the
    // engine's order; their applet objects turn red.
    void GetAdditionalDraggablePoints(gob_list* points) override;
    // Whether any point passes the first, quick test of those, without the trials that plan
    // the figure.
    bool MayHaveAdditionalDraggablePoints();
    // The end points of each segment whose direction a relation of the figure reads (an angle,
    // a perpendicular, a parallel, a direction or a slope), where both have applet points: with
    // its ends on one place the relation no longer says anything. In the engine's order.
    std::vector<std::pair<AppletGeometryPoint*, AppletGeometryPoint*>> DirectedSegmentEnds() const;
    // Whether the page's budget forbids the next trial; notes the cut.
    bool TrialsOutOfBudget();
    // Marks fixable the open candidates (indices, in order) that far-apart groups show can be
    // fixed, and lists in alone those left to be tried one by one.
    void TryTogether(std::vector<SCGObject> const& candidates, std::vector<size_t> const& open,
                     std::vector<bool>& fixable, std::vector<size_t>& alone);
    // Ties each eligible point on a curve to it by a new parameter named
    // after its applet object with "T"; the list receives the new constraints.
    bool CreateAdditionalProportionalPointConstraints(gob_list* constraints) override;
    // Replaces the point's first incidence with a curve other than a line by
    // a constraint placing it on that curve at t; null when none qualifies
    // or the engine refuses.
    SCGObject AddedPointProportional(gpoint* point, SymScalar const& t);

    // ---- adders; each returns the applet object, which the model owns ----
    // Null only when the engine object carries no exact value: it is then left
    // out of the page (and so is anything drawn through it).
    SymScalarAppletGeometryPoint* AddPoint(gpoint* point);
    SymScalarAppletGeometryPoint* SetPointLabel(gpoint* point, CEString const& label);
    // Also for a vector: the segment from its tail to its head.
    SymScalarAppletGeometryLineSegment* AddLineSegment(gsegment* segment, bool keep_out_of_bounds);
    SymScalarAppletGeometryInfiniteLine* AddInfiniteLine(gobject* line, bool keep_out_of_bounds);
    SymScalarAppletGeometryCircle* AddCircle(gobject* circle, bool keep_out_of_bounds);
    SymScalarAppletGeometryConic* AddConic(SymGCentralConic* conic, bool keep_out_of_bounds);
    // A curve given by its coordinate expressions in the parameter t over
    // [t0, t1]; a function graph when function is set. Made once per curve.
    SymScalarAppletGeometryParametricCurve* AddCurveExpressions(gobject* curve, SymScalar const& x, SymScalar const& y,
                                                                SymScalar const& t, SCReal t0, SCReal t1, bool function,
                                                                bool keep_out_of_bounds);
    // The engine curve over its domain; a function graph for a graph y(x),
    // whose range counts as its own only when its ends differ.
    SymScalarAppletGeometryParametricCurve* AddParametricCurve(SymGAbstractParametricCurve* curve,
                                                               bool keep_out_of_bounds);
    // One edge of the approximation; its curve is added first when it is a
    // parametric curve or a graph.
    SymScalarAppletGeometryArc* AddArc(SymGCurveApproximation* approximation);
    SymScalarAppletGeometryAxis* AddAxis(gobject* axis);
    // Corners in side order; a side along a curve approximation that follows
    // its curve becomes a curved side.
    SymScalarAppletGeometryPolygon* AddPolygon(SymGCurvilinearPolygon* polygon);
    // The polygon through vertex(0) .. vertex(n - 1), n the side count
    // rounded to the nearest integer.
    SymScalarAppletGeometryPolygon* AddNgonVertices(SCReal side_count, std::function<gpoint*(int)> const& vertex,
                                                    ControlledVisibilityVertex* visibility);
    // The polygon over the n-gon's vertices 0 .. count - 1.
    SymScalarAppletGeometryPolygon* AddNgon(SymGNgon* ngon);
    // A picture laid into the region, named "qzImage_" and the picture count.
    SymScalarAppletGeometryPicture* AddPicture(CEString const& data, s_region const& region,
                                               SymGNullObject* visibility);
    SymScalarAppletGeometryPointTrace* AddPointTrace(gpoint* point, SymGNullObject* visibility);
    SymScalarAppletGeometryTrace* AddTrace(SymScalar const& expression, SCReal start, SCReal end, SCReal count,
                                           SymGNullObject* visibility);

    // A typeset formula at (x, y) in world coordinates; its visibility follows
    // the owner's when it has one.
    AppletMathExpression* AddMathExpression(double x, double y, SCMUIObject const& layout, SymGNullObject* visibility);

    // ---- the mechanics items; each is appended after the objects it hangs
    // on and is null when one of those has no exact value ----
    SymScalarAppletMechanicsMassObject* AddMassObject(MassObject* mass, gpoint* point);
    SymScalarAppletMechanicsAppliedForce* AddAppliedForce(PointForce* force, gpoint* point, SymVector const& vector);
    SymScalarAppletMechanicsAppliedTorque* AddAppliedTorque(AppliedTorque* torque, gline* line);
    SymScalarAppletMechanicsInfiniteLineAppliedTorque* AddInfiniteLineAppliedTorque(AppliedTorque* torque, gline* line);
    SymScalarAppletMechanicsSpringDamperActuator* AddSpringDamperActuator(SpringDamperActuatorForceObject* force,
                                                                          gpoint* first, gpoint* second);
    SymScalarAppletMechanicsRotationalSpringDamperActuator* AddRotationalSpringDamperActuator(
        RotationalSpringDamperActuatorForceObject* force);

    // Every object re-creates itself in the other model, in list order.
    void CopyGeometry(GeometryAppletModel* other);

    // The first applet object made from the engine object, or null.
    AppletGeometryObject* ObjectOf(gobject const* object) const;

private:
    // Appends the object, which names it, and records its engine object.
    template <class T>
    T* Finish(T* object, gobject* source, bool keep_out_of_bounds);
    // Names the item's objects, takes the mechanical object's visibility and
    // appends the item.
    template <class T>
    T* FinishItem(T* item, ControlledVisibilityVertex const* source, std::vector<AppletGeometryObject*> const& on);

    // Not owned.
    GeometryEngine* m_engine;
    // Engine object to its first applet object: looked up on every adder
    // call and notification, never iterated.
    std::map<void const*, AppletGeometryObject*> m_by_back_pointer;
};
