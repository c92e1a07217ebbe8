#pragma once

// The one geometry engine of a run: it owns the constraint graph and all that
// solving it needs (the variable engine, the symbolic model and solver), the
// name generators and the name registry through which every named object is
// found again. Its operations are grouped by what they serve, one source file
// per group (GeometryEngine<Aspect>.cpp); each group declares its members in
// its own section below.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "base/namegen.h"
#include "engine/gobjectLookupMap.h"
#include "geometry/ParallelLineCongruenceClass.h"
#include "geometry/VariableEngine.h"
#include "geometry/conengn.h"
#include "symgeometry/SymGeomModel.h"

class AddedVariableNotifier;
class GeometryEngineEvaluator;
class SCFunctionInformation;
class SCVariableInformation;
class MechanicsEngine;
class SCGObjectNotificationHandler;
class SymScalar;
class SymVector;
class gobjectVisitor;
class SCObjectCreationHandler;
class SCRegenerateVariablesHandler;
class SCVariableChangeHandler;
class SymCircle;
class SymEllipse;
class SymGeometryConstructor;
class SymGNgon;
class SymGCurveApproximation;
class SymLine;
class SymPoint;
class QuantitativeSymEdge;
class CEStringList;
class MomentCalculator;
class GeometryAppletModel;
class CEURLEncoderInterface;
class OrderedSymScalarSet;
class SymScalarFunctional;
class VectorSymEdge;
class SymScalarList;
class SymFunction;
class SymGAbstractParametricCurve;
enum conic_type : int;

// The kind, 0 to 27, of a generated constraint or quantity name; each kind
// has its own generator.
enum constraint_name_type : int {
    // Parameters of mechanical quantities: a stem and a running number.
    cnt_mechanics = 27
};

class GeometryEngine {
public:
    static constexpr int kConstraintNameKinds = 28;
    static constexpr int kVariableNameSpaces = 9;
    static constexpr int kObjectNameSpaces = 11;

    // Builds every member and installs the new evaluator as the process-wide
    // geometric evaluator.
    GeometryEngine();
    GeometryEngine(GeometryEngine const&) = delete;
    GeometryEngine& operator=(GeometryEngine const&) = delete;
    // Clears the process-wide evaluator when it is this engine's, so that no
    // expression reaches a deleted evaluator; another engine installs its own
    // again with MakeActive. The mechanics engine is not destroyed.
    ~GeometryEngine();

    // ---- constraint name generators ----
    // The 19 single-name and 10 name-set generators, all drawing against the
    // variable name spaces.
    void CreateConstraintNameGenerators();
    // Deletes those present; safe to call twice.
    void DeleteConstraintNameGenerators();
    // Null for a kind without such a generator.
    NameGenerator* ConstraintNameGenerator(int kind) const;
    SubscriptNameArrayGenerator* ConstraintNameArrayGenerator(int kind) const;
    // A fresh name no variable or user function uses; the empty name for a
    // kind without a single-name generator. Restart begins the kind afresh.
    SCName GetConstraintName(int kind, bool restart);
    // The first set of names none of which is used; names has room for as
    // many as the kind has letters. Unchanged for a kind without name sets.
    void GetConstraintNames(int kind, SCName* names);
    void SetMechanicsNameStem(CEString const& stem);

    // ---- the name registry ----
    // The object registered under exactly that name, or a null handle.
    SCGObject LookupObject(CEString const& name) const { return m_lookup_map.Lookup(name); }
    // This engine's evaluator becomes the process-wide one.
    void MakeActive();

    // ---- naming, walks, handlers and parsing (GeometryEngineNaming.cpp) ----
    struct Version {
        int major, minor, build;
    };
    static constexpr Version m_version{2, 6, 4};

    // Another object registered under the new name is no longer found by
    // it. The old name stays taken in its sub-generator. Always true.
    bool SetName(SCGObject const& object, SCName const& name);
    // The object keeps its name, which is found no more and is free again.
    void ReleaseName(SCGObject const& object);
    // The object is also found by a further name, which goes when a removal
    // deletes the object; false when another object is found by that name.
    bool AddName(SCGObject const& object, SCName const& name);
    // Every entry, deleted ones included, in member order.
    void Accept(gobjectVisitor& visitor);
    void AcceptGeneric(gobjectVisitor& visitor);
    // Every live member once, in member order.
    void NotifyObjects(SCGObjectNotificationHandler& handler);
    // Position among the live members, or -1.
    int GetObjectIndex(SCGObject const& object);
    // Swaps the object with the live member at that position.
    void SetObjectIndex(SCGObject const& object, int position);
    // A new unnamed placeholder vertex in the graph.
    SCGObject AddNullGObject();
    // The engine owns the handler from then on; the one it replaces is deleted.
    void SetVariableChangeHandler(SCVariableChangeHandler* handler);
    void SetRegenerateVariablesHandler(SCRegenerateVariablesHandler* handler);
    // New expression variables take the model's subscripted psi names.
    void SetRValueNameGenerator();
    // False, leaving value untouched, when the text does not parse to a
    // value of the kind; false with value set when that value is an error.
    bool ParseScalar(CEString const& text, SymScalar& value);
    bool ParseVector(CEString const& text, SymVector& value);
    // Three lines, the first ending in the version.
    CEString About() const;
    void ModuleTest() {}

    // ---- resolving and the variable engine (GeometryEngineResolve.cpp) ----
    // 0 when planned and constructed, 1 when planning left objects that
    // cannot be constructed (nothing moves then); 0 at once when called from
    // inside a resolve. keep_plan false forces a new plan.
    int ResolveConstraints(bool keep_plan);
    // Called by each resolve, but a drag's, before it solves: it may set the values of
    // constraints that read the figure (lengths given by each other round a cycle or along a
    // chain, which the rounds do not close or run off with). Called again after the solve with
    // the attempt's number: true when the figure missed the values and it set others to try,
    // solved from the places the first solve started from. Empty for none.
    void SetBeforeSolve(std::function<bool(GeometryEngine&, int)> hold) { m_before_solve = std::move(hold); }
    // Measures anew each value that reads the figure at the figure as solved and solves again, in
    // the rounds a resolve runs, without its search for another shape or size: true when every
    // such value is then its own measure (or none reads the figure). Where the rounds leave one
    // unmet, the figure and the values are put back as the solve before them left them.
    bool SettleReadValues();
    // Consumes the regeneration and resolve marks.
    void ComputeVariableValues(bool regenerate);
    // Every object declares its variables before any adds expressions.
    void RegenerateVariableEngine();
    void RefreshVariableEngine();
    void RefreshFromVariableEngine();
    // Only the members added since the last refresh, where that is enough.
    void RefreshAddedFromVariableEngine();
    // Whatever may have changed a member's value outside the refreshes: the
    // next refresh walks every member again.
    void ForgetRefreshedMembers() { m_constraint_engine.stop_change_log(); }
    // True when a rebuild now would give the variable engine as it stands:
    // none is pending, the last one found nothing to register in the objects
    // and nothing was registered since.
    bool VariableEngineAsRebuilt();
    // Records the variable engine's values, or tells whether they are still
    // those recorded.
    void RecordRefreshedValues();
    bool RefreshedValuesStand();
    void ResolveVariables();
    void OnAddedConstraint();
    void OnChanged();
    // New values and lock states; a lock change rebuilds the variable engine.
    void SetVariableValues(SCVariableInformation& information);
    // New user functions; every cached number is recomputed.
    void SetFunctionInformation(SCFunctionInformation& information);
    void SetVariableValuesAndFunctionInformation(SCVariableInformation& variables, SCFunctionInformation& functions);
    // Replays, in order, the variables the symbolic constructions introduced.
    void GetAddedVariableNotifications(AddedVariableNotifier& notifier);
    // Summed weights of the live points and lines.
    int DegreesOfFreedom();
    int DegreesOfFreedomModuloRigidMotion();
    bool IsOverConstrained();
    void ClearUneliminated();
    void RestoreUneliminated();
    // A new value for a distance, angle, direction, radius or animation
    // parameter, with its sign type; false, changing nothing, for any other
    // object.
    bool SetScalarConstraintValue(SCGObject const& constraint, SymScalar const& value);
    // A new value for a vector difference or coordinates constraint; false
    // for any other kind, which keeps its value but is reported as changed.
    bool SetVectorConstraintValue(SCGObject const& constraint, SymVector const& value);
    // Resizes the n-gons whose side count is an expression; true when one changed.
    bool PerhapsResizeNgons();

    // ---- free objects (GeometryEngineAdd.cpp) ----
    // Each adder builds the object, names it when asked, ends an open trial
    // solve and inserts it at the head of the members. The object comes back
    // even when the graph refuses it, keeping any name it was given. Point
    // arguments that are not symbolic points give a null handle.
    SCGObject AddPoint(SymScalar& x, SymScalar& y, bool name);
    SCGObject AddPoint(SymPoint& point, bool name);
    SCGObject AddSegment(SCGObject const& p1, SCGObject const& p2, bool name);
    // added, when not null, receives whether the graph took the circle.
    SCGObject AddCircle(SCGObject const& centre, SCGObject const& through, bool name, bool* added = nullptr);
    // The line a*x + b*y + c = 0, its normal not scaled.
    SCGObject AddLine(SymScalar& a, SymScalar& b, SymScalar& c, bool name);
    SCGObject AddVector(SCGObject const& tail, SCGObject const& head, bool name);
    // ---- conics from foci ----
    // A parabola from its focus and vertex; the conic comes back whatever the graph answers.
    SCGObject AddParabola(SCGObject const& focus, SCGObject const& vertex, bool name);
    // Foci and a point on the conic; p the very object f1 or f2 makes the
    // parabola with focus f1 and vertex f2, added left untouched.
    SCGObject AddCentralConic(SCGObject const& f1, SCGObject const& f2, SCGObject const& p, conic_type type, bool name,
                              bool* added = nullptr);
    // A directed line through two points, neither named nor inserted.
    SCGObject CreateLine(SCGObject const& p1, SCGObject const& p2);

    // ---- unvalued constraints (GeometryEngineConstraints.cpp) ----
    // Each ends an open trial solve and inserts one constraint at the head;
    // ok receives the graph's answer. The handle comes back even when refused.
    // Incidence refuses before building, with ok false and a null handle,
    // objects already incident, two points, and a locus traced from the point.
    SCGObject AddIncidence(SCGObject const& first, SCGObject const& second, bool& ok);
    SCGObject AddTangency(SCGObject const& first, SCGObject const& second, bool& ok);
    // A circle touching three lines lies on the triangle's side of this tangency's
    // line (+1) or beyond it (-1), wherever it was sketched; false for no tangency.
    bool SetTangencyTriangleSide(SCGObject const& tangency, std::int32_t side);
    // A point incident with a segment stays between its ends, put at the share of the way from
    // its first named end where it would fall beyond one; false for no incidence with a segment.
    bool SetIncidenceBetweenEnds(SCGObject const& incidence, double share);
    SCGObject AddConcentricConstraint(SCGObject const& first, SCGObject const& second, bool& ok);
    // Fixed exact angles 0 and pi/2, registered with no variable.
    SCGObject AddParallelConstraint(SCGObject const& first, SCGObject const& second, bool& ok);
    SCGObject AddPerpendicularConstraint(SCGObject const& first, SCGObject const& second, bool& ok);
    // Relations built by the symbolic solver. The curve tangent is inserted
    // without the duplicate and acceptance checks, so it is never refused;
    // the other answers are dropped. The signs (+1 or -1) are the lines'
    // direction signs, which choose the angle that is bisected.
    SCGObject AddAngleBisectorConstraint(SCGObject const& first, SCGObject const& second, SCGObject const& bisector,
                                         int first_sign, int second_sign);
    SCGObject AddPerpendicularBisectorConstraint(SCGObject const& p1, SCGObject const& p2, SCGObject const& line);
    SCGObject AddMidpointConstraint(SCGObject const& p1, SCGObject const& p2, SCGObject const& midpoint);
    SCGObject AddCurveTangentConstraint(SCGObject const& curve, SCGObject const& point, SCGObject const& line);

    // ---- valued constraints (GeometryEngineValued.cpp) ----
    // Each registers its value with the variable engine, takes its numeric
    // value from the program's current variables, ends an open trial solve
    // and inserts at the head; ok receives the graph's answer and the handle
    // comes back even when refused, unless said otherwise.
    SCGObject AddDistance(SCGObject const& first, SCGObject const& second, SymScalar d, bool& ok);
    // A null handle when the graph refuses the edge.
    SCGObject AddDistance(SCGObject const& first, SCGObject const& second, SymScalar d);
    // degrees: the value is converted to radians first; reverse is the angle
    // edge's reverse flag.
    SCGObject AddAngle(SCGObject const& first, SCGObject const& second, SymScalar value, bool& ok, int first_sign,
                       int second_sign, bool degrees, bool reverse);
    SCGObject AddDirection(SCGObject const& line, SymScalar value, bool& ok, bool degrees);
    // The direction along (1, m), never with a negative first component.
    SCGObject AddSlope(SCGObject const& line, SymScalar m, bool& ok);
    SCGObject AddRadius(SCGObject const& circle, SymScalar r, bool& ok);
    SCGObject AddCoordinates(SCGObject const& point, SymScalar x, SymScalar y, bool& ok);
    SCGObject AddVectorDifference(SCGObject const& p1, SCGObject const& p2, SymScalar dx, SymScalar dy, bool& ok);
    // Null with ok false when the point is a or b.
    SCGObject AddPointProportionAlongSegment(SCGObject const& point, SCGObject const& a, SCGObject const& b,
                                             SymScalar t, bool& ok);
    // A segment is taken as its two end points; null with ok false when the
    // curve does not let the point move along it.
    SCGObject AddPointProportionAlongCurve(SCGObject const& point, SCGObject const& curve, SymScalar t, bool& ok);
    // The steps the valued adders share: register the new constraint's value
    // and solve the variables, taking its numeric value from them when it is
    // a quantity; then end an open trial solve, refresh a vector constraint
    // from the variable engine and insert at the head, answering the graph.
    void RegisterValuedConstraint(gobject* constraint, QuantitativeSymEdge* quantity);
    bool InsertValuedConstraint(gobject* constraint, VectorSymEdge* vector);

    // ---- derived objects (GeometryEngineDerived.cpp) ----
    // Each builds the new object at its constructed position, inserts it and
    // ties it to the givens; none names it, and the graph's answers are
    // dropped. The angle bisector is the relation's output line, null when
    // the graph refuses the relation; side (+1 or -1) picks one of the two.
    SCGObject AddMidpoint(SCGObject const& p1, SCGObject const& p2);
    SCGObject AddPerpendicularLineThroughPoint(SCGObject const& line, SCGObject const& point);
    SCGObject AddParallelLineThroughPoint(SCGObject const& line, SCGObject const& point);
    SCGObject AddPerpendicularBisector(SCGObject const& p1, SCGObject const& p2);
    SCGObject AddAngleBisector(SCGObject const& first, SCGObject const& second, int side);
    SCGObject AddCurveTangent(SCGObject const& curve, SCGObject const& point);

    // ---- trial checks (GeometryEngineTrial.cpp) ----
    // False when the objects already carry such a constraint; with trial,
    // also whether the graph could still be planned with a probe constraint
    // of the kind. The graph is left as it was.
    bool OkToAddIncidenceOrTangency(SCGObject const& first, SCGObject const& second, bool trial);
    // Whether the graph plans with the line touching the conic; true for objects of other kinds.
    bool OkToAddConicTangency(SCGObject const& first, SCGObject const& second, bool trial);
    // Whether a point is put on an object of this kind by an on-curve edge: a conic or a curve.
    static bool LiesOnByCurveEdge(int type);
    bool OkToAddDistance(SCGObject const& first, SCGObject const& second, bool trial);
    // The same trial for the distance of a length: refused, it is the one the engine may hold.
    bool OkToAddDistanceOf(SCGObject const& first, SCGObject const& second, SymScalar const& value);
    bool OkToAddAngle(SCGObject const& first, SCGObject const& second, bool trial);
    bool OkToAddParallel(SCGObject const& first, SCGObject const& second, bool trial);
    bool OkToAddDirectionOrSlope(SCGObject const& line, bool trial);
    bool OkToAddRadius(SCGObject const& circle, bool trial);
    bool OkToAddCoordinates(SCGObject const& point, bool trial);
    // One planning trial with all the points pinned at once; each point is left as the trial of
    // OkToAddCoordinates leaves it. False while another trial is open.
    bool OkToFixTogether(std::vector<SCGObject> const& points);
    bool OkToAddVectorDifference(SCGObject const& p1, SCGObject const& p2, bool trial);
    bool OkToAddPointProportionalAlongSegment(SCGObject const& point, SCGObject const& a, SCGObject const& b,
                                              bool trial);
    bool OkToAddPointProportionalAlongCurve(SCGObject const& point, SCGObject const& curve, bool trial);

    // ---- objects from equations in X and Y (GeometryEngineEquations.cpp) ----
    // Ties a line, segment or vector to a linear equation in X and Y (axis:
    // the edge makes a coordinate axis). A null handle with ok false when the
    // equation is no line; otherwise the edge, ok the graph's answer.
    SCGObject AddLineEquation(SCGObject const& object, SymScalar equation, bool& ok, bool axis);
    // No side effect on the figure.
    bool EquationIsLine(SymScalar const& equation);
    bool EquationIsCircle(SymScalar const& equation);
    bool EquationIsEllipse(SymScalar const& equation);

    // ---- transformations and congruence classes (GeometryEngineTransform.cpp, GeometryEngineCongruence.cpp) ----
    // The answer of CreateTransformedObject.
    enum transformation_error : int { te_none = 0, te_defines_transformation = 1, te_no_image = 2 };
    // Each ends an open trial solve and adds the transformation at the head,
    // tied by definition edges to the objects that define it. Null for an
    // argument of the wrong kind.
    SCGObject AddReflection(SCGObject const& line);
    SCGObject AddTranslation(SCGObject const& vector);
    // A free general transform translating by (dx, dy), added without display.
    SCGObject AddTranslation(SymScalar const& dx, SymScalar const& dy);
    // A quantity holding a fresh variable starts at pi/2 (rotation) or 2 (dilatation).
    SCGObject AddRotation(SCGObject const& centre, SymScalar const& angle);
    SCGObject AddDilatation(SCGObject const& centre, SymScalar const& factor);
    // Rotations and dilatations only; a variable quantity keeps its number.
    void SetCentralTransformValue(SCGObject const& transform, SymScalar const& value);
    // The known or new image; error 1 and null for the object defining the
    // transformation, error 2 and null when no image can be made.
    SCGObject CreateTransformedObject(SCGObject const& transform, SCGObject const& object, transformation_error& error);
    void TransformSelectedObjects(SCGObject const& transform, TransformedObjectCreationHandler& handler);
    // Declares image the image of source: a pair of image edges of weight 2.
    void AddTransformationImage(SCGObject const& transform, SCGObject const& source, SCGObject const& image);
    // Recomputes every image; the handler is told of nothing.
    void UpdateTransformationImages(SCGObject const& transform, TransformedObjectCreationHandler& handler);
    // With trial set, whether the graph stays plannable with the congruence.
    bool OkToAddCongruence(SCGObject const& s1, SCGObject const& s2, bool trial);
    // Three-point with a shared end point, else four-point; null when refused.
    SCGObject AddCongruence(SCGObject const& s1, SCGObject const& s2);
    SCGObject AddCongruenceClass(int number);
    SCGObject AddAngleCongruenceClass(int number);
    // The member is tied to the class and by zero distances to both ends.
    SCGObject AddCongruenceClassMember(SCGObject const& congruence_class, SCGObject const& segment);
    SCGObject AddAngleCongruenceClassMember(SCGObject const& congruence_class, SCGObject const& line1,
                                            SCGObject const& line2, int s1, int s2);
    SCGObject AddParallelCongruenceClass(int number);
    // The membership edge.
    SCGObject AddParallelCongruenceClassMember(SCGObject const& congruence_class, SCGObject const& line);

    // ---- selection, fixing, deletion and visibility (GeometryEngineSelection.cpp) ----
    // A null handle or handler is accepted everywhere: the operation does
    // nothing for the null object, and a null handler hears nothing.
    void ClearSelection();
    void SelectObject(SCGObject const& object);
    // Live members answering selected; the second counts vertices only.
    int CountSelection();
    int CountGeometryObjectsSelected();
    // all: every live member; otherwise the selected ones, in member order.
    void ApplyFunctionalToSelection(SymScalarFunctional& functional, bool all);
    void FunctionNamesFromSelection(CEStringList& names);
    void VariablesFromSelection(OrderedSymScalarSet& variables);
    void FixObject(SCGObject const& object);
    // A point stays where it is unless the planner must move it.
    void UnfixObject(SCGObject const& object);
    void FixPoint(SCGObject const& object, SymScalar const& x, SymScalar const& y);
    void UnfixRadius(SCGObject const& object);
    void FixRadius(SCGObject const& object, SymScalar radius, int unused);
    // Tells the handler of every entry of the list in the deleted state.
    void NotifyPendingDeletions(gob_list& list, SCGObjectNotificationHandler* handler);
    // Finishes a deletion the graph has marked: reports, unregisters the
    // names and removes the objects for good.
    void HandleDeletions(SCGObjectNotificationHandler* handler);
    // The selected objects and what depends on them; true when anything went.
    bool RemoveSelectedObjects(SCGObjectNotificationHandler* handler, bool resolve);
    // An object that is not a live member changes nothing.
    void RemoveObject(SCGObject const& object, SCGObjectNotificationHandler* handler, bool resolve);
    // As RemoveObject of each without a re-solve, the graph reset and the deletions handled once for all.
    void RemoveObjects(std::vector<SCGObject> const& objects, SCGObjectNotificationHandler* handler);
    // Removes the incidences tying the object to a coordinate axis; true
    // when there was one. Clears the selection either way.
    bool RemoveAxisIncidences(SCGObject const& object, SCGObjectNotificationHandler* handler);
    // Removes the edges joining a to b.
    void DetachObjects(SCGObject const& a, SCGObject const& b, SCGObjectNotificationHandler* handler);
    void SetVisibility(SCGObject const& object, SymScalar expression);
    void ClearVisibility(SCGObject const& object);

    // ---- dragging (GeometryEngineDrag.cpp) ----
    // None solves: each moves numerically, tells the variable engine and
    // leaves a trial in which the moved objects come last and hold still.
    void AdjustVariableDefinitionsOnDrag(gobject* object);
    void Drag(SCGObject const& object, SCReal dx, SCReal dy);
    // Lines only; the line keeps the orientation of its normal.
    bool DragLine(SCGObject const& line, s_line const& target);
    // The point becomes the line's seed reference.
    bool DragLine(SCGObject const& line, s_line const& target, s_point const& point);
    // True when anything moved.
    bool DragSelectedObjects(SCReal dx, SCReal dy);

    // ---- numeric measurements (GeometryEngineMeasure.cpp) ----
    SymScalar CleanScalarOutput(SymScalar const& value);
    // Point coordinates, or a vector's components; other objects leave x, y.
    void MeasureRealCoordinates(SCGObject const& object, SCReal& x, SCReal& y);
    // The angle between two lines chosen by their direction signs.
    SCReal NumericAdjustAngleToQuadrant(SCReal angle, SCGObject const& first, SCGObject const& second, int s1, int s2);
    SymScalar AdjustAngleToQuadrant(SymScalar angle, SCGObject const& first, SCGObject const& second, int s1, int s2);
    // In [0, pi] (or [0, 180] in degrees).
    SCReal NumericMeasureAngle(SCGObject const& first, SCGObject const& second, int s1, int s2, bool degrees);
    // In [0, 2 pi).
    SCReal NumericMeasureDirection(SCGObject const& line, bool degrees);
    // Signed (negative inside) for a circle and a point; 0 for a pair
    // without a distance.
    SCReal NumericMeasureDistance(SCGObject const& first, SCGObject const& second);
    SCReal NumericMeasureRadius(SCGObject const& object);
    // Of the closed polygon through the live entries; an empty list gives
    // the indeterminate number.
    SCReal MeasureAreaNumeric(gob_list& vertices);
    SCReal MeasurePerimeterNumeric(gob_list& vertices);
    s_vector MeasureCentroidNumeric(gob_list& vertices);
    // Exact coordinates of a point, or the components of a segment or
    // vector, cleaned; other objects keep x and y as given, cleaned.
    void MeasureCoordinates(SCGObject const& object, SymScalar& x, SymScalar& y);

    // ---- exact measurements (GeometryEngineMeasurements.cpp) ----
    // Slope and direction take a line-like object, or two points (the member
    // line through both, else a temporary line from the first to the second).
    SymScalar MeasureSlope(SCGObject const& object);
    SymScalar MeasureSlope(SCGObject const& p, SCGObject const& q);
    SymScalar MeasureDirection(SCGObject const& object, bool degrees);
    // In radians.
    SymScalar MeasureDirection(SCGObject const& p, SCGObject const& q);
    SymScalar MeasureRadius(SCGObject const& object);
    // Point to point, point to line-like (unsigned), circle to point (negative
    // inside); 0 for any other pair without a known distance.
    SymScalar MeasureDistance(SCGObject const& first, SCGObject const& second);
    // Of a segment or vector; 0 otherwise.
    SymScalar MeasureLength(SCGObject const& object);
    SCReal MeasureLengthNumeric(SCGObject const& object);
    // The length along a curve approximation marked as an arc, between its
    // points 0 and 1; 0 for any other object.
    SymScalar MeasureArcLength(SCGObject const& object);
    SCReal MeasureArcLengthNumeric(SCGObject const& object);
    // Of a circle; 0 otherwise.
    SymScalar MeasurePerimeter(SCGObject const& object);
    SymScalar MeasurePerimeter(gob_list& vertices);
    SCReal MeasurePerimeterNumeric(SCGObject const& object);
    SymScalar MeasureArea(SCGObject const& object);
    SymScalar MeasureArea(gob_list& vertices);
    SCReal MeasureAreaNumeric(SCGObject const& object);
    SymVector MeasureCentroid(gob_list& vertices);
    SCReal MeasureMomentNumeric(gob_list& vertices, MomentCalculator* calculator);
    // Zeroes the arbitrary constants and takes the absolute value where asked; an independent, cleaned copy.
    SymScalar FinishMeasurement(SymScalar value, bool zero, bool absolute);
    // The symbolic residuals of the constraints the numeric solve holds outside the graph; false
    // when one is of a kind the symbolic values cannot follow.
    bool ResidualsOfHeldConstraints(std::vector<SymScalar>& residuals);
    // Whether value, an expression in the figure's free variables, stays at its number wherever
    // the held constraints let those variables go; constant is then that number.
    bool ConstantOnSolutions(SymScalar const& value, SCReal& constant);
    // The value evaluated with each variable that the held constraints fix where the figure
    // stands at its exact value (a rational multiple of pi or a rational that meets every held
    // constraint exactly) where one is found, else at its number rounded so that the solve's
    // last digits do not reach it; a number made from rounded ones is rounded the same way.
    SymScalar EvaluateWithHeldFixed(SymScalar const& value);
    SCGObject LineThrough(SCGObject const& p, SCGObject const& q);

    // ---- exact angles (GeometryEngineMeasurementsAngle.cpp) ----
    // In [0, pi] radians (or degrees); the selectors choose each line's orientation.
    SymScalar MeasureAngle(SCGObject const& p, SCGObject const& q, int s1, int s2, bool degrees);
    // At b, between the rays towards a and c, in radians.
    SymScalar MeasureAngle(SCGObject const& a, SCGObject const& b, SCGObject const& c);
    // One reduction by whole multiples of pi into [0, pi]; non-finite values stay.
    static SymScalar IntoHalfTurn(SymScalar value);
    // An angle that stands at a whole number k of half turns, and stays at whole half turns
    // wherever its variables move, as k*pi exactly: k is the figure's number's count where that
    // is at whole half turns too, taken modulo wrap where wrap is positive (a direction's full
    // turn), then into 0..most. Any other value is returned as it is.
    static SymScalar AtWholeHalfTurns(SymScalar value, double number, int most, int wrap);
    // False while the angle engine cannot settle the angle.
    bool AngleFromAngleEngine(SCGObject const& p, SCGObject const& q, SymScalar& angle);

    // ---- equations of objects (GeometryEngineEquationsOfObjects.cpp) ----
    // X*X + Y*Y + D*X + E*Y + F, an expression meant equal to 0.
    SymScalar CircleEquation(SCGObject const& object, bool symbolic);
    // Style 0: a*X + b*Y + c = 0; any other: the slope-intercept form.
    SymScalar LineEquation(SCGObject const& object, int style, bool symbolic);
    // A*X*X + C*Y*Y + B*X*Y + D*X + E*Y + F = 0, always exact; 0 for an
    // object without an exact conic value.
    SymScalar EllipseEquation(SCGObject const& object);
    // False, result unchanged, for an object without an implicit equation.
    bool ImplicitCurveEquation(SCGObject const& object, SymScalar& result, int style, bool symbolic);

    // ---- area moments (GeometryEngineMoments.cpp) ----
    // The exact second moment about the centroid's axes that the
    // calculator chooses, of the closed polygon through the vertices.
    SymScalar MeasureMoment(gob_list& vertices, MomentCalculator* calculator);

    // ---- equation classification (GeometryEngineEquationClass.cpp) ----
    // x and y become X and Y; nothing else changes.
    SymScalar PreprocessEquation(SymScalar equation);
    // A user function applied to exactly that argument; name receives its name.
    bool IsGenericFunctionApplication(SymScalar& expression, SymScalar argument, CEString& name);
    // No direction and no equation yet; with ask_fix, also plannable pinned.
    bool OkToAddEquation(SCGObject const& object, bool ask_fix);
    bool OkToAddEllipseEquation(SCGObject const& object, bool unused);

    // ---- circle and conic equations (GeometryEngineEquations.cpp) ----
    // As AddLineEquation. A refused equation, or an edge the graph refuses,
    // leaves the object and the variable engine as they were.
    SCGObject AddCircleEquation(SCGObject const& object, SymScalar equation, bool& ok);
    SCGObject AddEllipseEquation(SCGObject const& object, SymScalar equation, bool& ok);
    // Write the value directly and pin the object; X and Y only (no
    // lower-case coordinates). False, changing nothing, when the equation
    // is not of the kind or the object cannot hold it.
    bool SetLineEquation(SCGObject const& object, SymScalar equation);
    bool SetCircleEquation(SCGObject const& object, SymScalar equation);
    bool SetEllipseEquation(SCGObject const& object, SymScalar equation);
    bool OkToAddLineEquation(SCGObject const& object, bool trial);
    bool OkToAddCircleEquation(SCGObject const& object, bool trial);
    // The steps the equation adders share once the equation was read:
    // register the components, solve the variables and insert at the head.
    // A refused edge takes its components out of the variable engine again.
    bool InsertEquationEdge(gobject* edge, VectorSymEdge* components, bool refresh);

    // ---- function graphs, parametric curves, loci and envelopes (GeometryEngineCurves*.cpp) ----
    // Each adder builds the curve, names it (kind "F" for graphs, "K" for the
    // others) when asked, ends an open trial solve and inserts it at the head;
    // the curve comes back whatever the graph answers. A free parameter of a
    // graph or parametric curve that the variable engine does not know and
    // whose value is exactly 0 starts at 1; a polar graph keeps its zeros.
    SCGObject AddFunction(SymScalar const& expression, SymScalar const& variable, bool name);
    // The bounds are stored as given, from first.
    SCGObject AddFunctionRestrictedDomain(SymScalar const& expression, SymScalar const& variable, SCReal from,
                                          SCReal to, bool name);
    // The graph's most sensitive free parameters are moved so that it passes through (x, y).
    SCGObject AddFunction(SymScalar const& expression, SymScalar const& variable, SCReal x, SCReal y, bool name);
    // With degrees, theta is read in degrees (the range too); otherwise in radians.
    SCGObject AddPolarFunction(SymScalar const& expression, SymScalar const& variable, SCReal const& from,
                               SCReal const& to, bool degrees, bool name);
    // The draggable components of a graph or parametric curve; 0 for any other object.
    int NumberOfFunctionParameters(SCGObject const& curve);
    // Drags the component the curve is most sensitive to at x, among those not
    // fixed, from (x0, y0) to (x1, y1); that component, or the number 0 when
    // nothing could move.
    SymScalar DragFunction(SCGObject const& curve, SCReal x, SCReal x0, SCReal y0, SCReal x1, SCReal y1,
                           SymScalarList const& fixed);
    // Drags the given component; nothing when it is none of the curve's.
    void DragFunction(SCGObject const& curve, SCReal x0, SCReal y0, SCReal x1, SCReal y1, SymScalar const& parameter);
    SCGObject AddParametricCurve(SymScalar const& x, SymScalar const& y, SymScalar const& parameter, SCReal const& from,
                                 SCReal const& to, bool name);
    // Loci and envelopes follow their object through a dependency edge.
    SCGObject AddLocus(SCGObject const& point, SymScalar const& parameter, SCReal const& from, SCReal const& to,
                       bool name);
    SCGObject AddEnvelope(SCGObject const& object, SymScalar const& parameter, SCReal const& from, SCReal const& to,
                          bool name);
    // position 0 gives the side +1, any other the side -1; position -1 or an
    // object that is not a circle gives a null handle and adds nothing.
    SCGObject AddCircleEnvelope(SCGObject const& circle, SymScalar const& parameter, int position, SCReal const& from,
                                SCReal const& to, bool name);
    // Both sides of a circle's envelope, side +1 into first; null handles when
    // the object is not a circle.
    void AddCircleEnvelopes(SCGObject const& circle, SymScalar const& parameter, SCReal const& from, SCReal const& to,
                            SCGObject& first, SCGObject& second, bool name);
    // A locus, envelope or circle envelope traced anew over [from, to].
    void ChangeLocusParameter(SCGObject const& locus, SymScalar const& parameter, SCReal const& from, SCReal const& to);
    // Carries the curve's domain to its transformation images, and theirs on
    // in turn; every curve is visited once however the images are joined.
    void UpdateCurveImageDomains(SymGAbstractParametricCurve* curve, SCGObjectNotificationHandler* handler,
                                 gobject* skip);

    // ---- parametric equations of objects (GeometryEngineParametricEquations.cpp) ----
    // x(t), y(t) of a line, segment, vector, circle, central conic or curve,
    // exact or with the object's current numbers; each call makes its own new
    // variable "t". False, leaving x and y untouched, for any other object.
    bool ParametricEquations(SCGObject const& object, SymScalar& x, SymScalar& y, bool symbolic, bool unused);
    void LineParametricEquations(SCGObject const& line, SymScalar& x, SymScalar& y, bool symbolic);
    void SegmentParametricEquations(SCGObject const& segment, SymScalar& x, SymScalar& y, bool symbolic);
    void CircleParametricEquations(SCGObject const& circle, SymScalar& x, SymScalar& y, bool symbolic);
    void CentralConicParametricEquations(SCGObject const& conic, SymScalar& x, SymScalar& y, bool symbolic);

    // ---- function and parametric equations (GeometryEngineCurveEquations.cpp) ----
    // The expression in the curve's own variable ("x" becomes "X" for a
    // graph, "t" becomes "T" otherwise) ties the curve by an equation edge;
    // the curve takes the expressions only once the graph accepts the edge.
    // ok is the graph's answer; the edge comes back either way.
    SCGObject AddFunctionEquation(SCGObject const& object, SymScalar expression, SymScalar variable, bool& ok);
    SCGObject AddParametricEquations(SCGObject const& object, SymScalar x, SymScalar y, SymScalar parameter, bool& ok);
    // As above, then adapted to n samples (x, y): a user function applied to
    // the variable takes them as its sketch, free parameters are fitted to
    // them, and with none a scale 0.2 < |s| < 20 is fitted and the figure
    // scaled by 1/|s|. Fewer than one sample fits nothing.
    SCGObject AddFunctionEquationWithSketch(SCGObject const& object, SymScalar expression, SymScalar variable, bool& ok,
                                            double const* samples, int n);
    // n samples (t, x, y): when x and y are user functions of the parameter
    // they take the samples as sketches and range receives the first and the
    // last t, which become the curve's range.
    SCGObject AddParametricEquationsWithSketch(SCGObject const& object, SymScalar x, SymScalar y, SymScalar parameter,
                                               bool& ok, double const* samples, int n, double* range);
    // Fits the free variables of f other than x (canonical order) to n
    // samples (x, y), leaving them at their fitted values; false when nothing
    // was fitted. The layer that owns the fitters installs it; until then no
    // fit is made.
    using SketchFitter = bool (*)(SymScalar const& f, SymScalar const& x, double const* samples, int n);
    static void SetSketchFitter(SketchFitter fitter);
    static SketchFitter GetSketchFitter();

    // ---- sketches and default equations (GeometryEngineSketch.cpp) ----
    // Every user function of that name takes the sketch; the figure is
    // re-evaluated and resolved even when none matches.
    void SetFunctionSketch(CEString const& name, SymFunction const& sketch);
    // The text is an interpolate(...) expression or a body in X; a text that
    // does not parse changes nothing.
    void SetFunctionValue(CEString const& name, CEString const& text);
    // Samples are written in the "%g" form whatever the locale; a negative or
    // zero count, or a non-finite sample, sets nothing.
    void SetFunctionSketchFromSketch(CEString const& name, double const* samples, int n);
    // Both sketches or neither.
    void SetParametricFunctionSketchFromSketch(CEString const& x_name, CEString const& y_name, double const* samples,
                                               int n);
    // The shape family of the samples with new coefficient variables a, b,
    // ... at 1.
    SymScalar GetDefaultFunctionEquation(double const* samples, int n);
    // Kind 7 a graph y(x), 8 a polar curve, 9 a parametric curve of two new
    // user functions; the number 0 for any other kind.
    SymScalar GetDefaultCurveEquation(int kind, double const* samples, int n);

    // ---- the "app" page (app/GeometryEngineApplet.cpp: it drives the page writer) ----
    // The caller owns the new, empty model, bound to this engine.
    GeometryAppletModel* CreateGeometryAppletModel();
    // Returns the script part and leaves the HTML before and after it in
    // head and tail. The style text is the style sheet itself (inline) or
    // its address, which must be relative or http(s) to be linked.
    CEString GenerateJavaScript(GeometryAppletModel* model, CEString& head, CEString& tail, CEString& style,
                                bool inline_style, CEString title, CEURLEncoderInterface const* encoder,
                                bool fixed_aspect_ratio, bool credit_line, bool drag_solving);
    // The same model for other targets: a Java applet, a Lua program and a
    // Mathematica dynamic module.
    CEString GenerateJavaApplet(GeometryAppletModel* model, CEString title);
    CEString GenerateLua(GeometryAppletModel* model, CEString title, bool option);
    CEString GenerateMathematicaApplet(GeometryAppletModel* model);

    // ---- polygons and regular n-gons (GeometryEnginePolygons.cpp) ----
    // The n-gon about the centre with vertex 0 given, its vertices and sides
    // made and named; the count is raised to at least 3. A count that is not
    // finite or above SymGNgon::kMaxCount is refused: a null handle, added false.
    SCGObject AddNgon(SCGObject const& centre, SCGObject const& vertex, SymScalar count, bool& added);
    // Restores an n-gon whose vertices and sides are restored separately.
    SCGObject AddNgonFromFile(SCGObject const& centre, SCGObject const& vertex, SymScalar count, int highest_created,
                              int highest, bool closing, bool& added);
    // Vertices and sides first .. last; nothing when vertex first - 1 is missing.
    void AddNgonPointsAndSegments(SymGNgon* ngon, int first, int last);
    // The side from the highest-index vertex to the lowest.
    void AddNgonLastSegment(SymGNgon* ngon);
    SCGObject AddNgonPoint(SCGObject const& point, SCGObject const& ngon, int index);
    void SetNgonPointIndex(SCGObject const& tie, int index);
    void SetNgonPointIndex(SCGObject const& point, SCGObject const& ngon, int index);
    // The count edge that makes the n-gon's side count follow an expression.
    SCGObject AddSideCount(SCGObject const& ngon, SymScalar count, bool& added);
    // Named polygons bounded by sides; ok tells whether each was inserted.
    SCGObject MakePolygonFromPointList(gob_list& list, bool& ok);
    SCGObject MakePolygonFromSegmentList(gob_list& list, bool& ok);
    SCGObject MakeEmptyPolygon();
    void ReplaceDependentPolygonSegments(gobject* object);
    void CreateDependentPolygonSegments(gobject* object);
    // The selection forms a polygon's sides (or its corners); bridge joins consecutive sides without a
    // common end point by a new side. The polygon is named even when it is not inserted.
    SCGObject MakePolygonFromSelection(bool& ok, bool bridge);
    bool CanMakePolygonFromSelection();
    // Told of every vertex and side the n-gon operations create.
    void SetObjectCreationHandler(std::unique_ptr<SCObjectCreationHandler> handler);
    // Curve approximations: the chain of points on a curve, and the arc of a
    // curve between two points (count 2, no points yet).
    SCGObject AddCurveApproximation(SCGObject const& curve, SymScalar count, bool closed, bool& added);
    // Between two points on the curve; the same point twice makes a closed chain.
    SCGObject AddCurveApproximation(SCGObject const& curve, SymScalar count, SCGObject const& start,
                                    SCGObject const& end, bool& added);
    SCGObject AddCurveApproximationFromFile(SCGObject const& curve, SymScalar count, bool closed, int highest_created,
                                            int highest, bool missing, bool& added);
    SCGObject AddCurveArc(SCGObject const& curve, bool& added);
    // Points and segments first .. last; nothing when point first - 1 is missing.
    void AddCurveApproximationPointsAndSegments(SymGCurveApproximation* approximation, int first, int last);
    // Ties the point with its index, and puts it on the curve unless it lies there already.
    SCGObject AddCurveApproximationPoint(SCGObject const& point, SCGObject const& approximation, int index);
    void AddCurveApproximationLastSegment(SymGCurveApproximation* approximation);
    void SetCurveApproximationPointIndex(SCGObject const& tie, int index);
    void SetCurveApproximationPointIndex(SCGObject const& point, SCGObject const& approximation, int index);

    // ---- the parts ----
    constraint_engine& ConstraintEngine() { return m_constraint_engine; }
    VariableEngine& GetVariableEngine() { return m_variable_engine; }
    NameSpaceArray& VariableNameSpaces() { return m_variable_names; }
    NameSpaceArray& ObjectNameSpaces() { return m_object_names; }
    SubscriptNameGenerator& OutputNameGenerator() { return m_output_name_generator; }
    GeometryNameGenerator& ObjectNameGenerator() { return m_object_name_generator; }
    gobjectLookupMap& LookupMap() { return m_lookup_map; }
    SymGeomModel& SymbolicModel() { return m_symbolic_model; }
    SymGeometryConstructor* SymbolicConstructor() const { return m_symbolic_constructor.get(); }
    GeometryEngineEvaluator* Evaluator() const { return m_evaluator.get(); }
    ParallelLineCongruenceManager& ParallelLineCongruences() { return m_parallel_line_congruences; }
    MechanicsEngine* GetMechanicsEngine() const { return m_mechanics_engine; }
    // Not owned: the name-based interface attaches the engine it owns.
    void SetMechanicsEngine(MechanicsEngine* mechanics) { m_mechanics_engine = mechanics; }
    SCVariableChangeHandler* VariableChangeHandler() const { return m_variable_change_handler.get(); }
    SCObjectCreationHandler* ObjectCreationHandler() const { return m_object_creation_handler.get(); }
    SCRegenerateVariablesHandler* RegenerateVariablesHandler() const { return m_regenerate_variables_handler.get(); }
    bool VariablesStale() const { return m_variables_stale; }
    // The variable engine must be solved again before the next geometric solve.
    void MarkVariablesStale() { m_variables_stale = true; }
    // The variable engine must be built again before the next solve.
    void MarkRegenerateVariables() { m_regenerate_variables = true; }
    bool RegenerateVariables() const { return m_regenerate_variables; }
    bool Resolving() const { return m_resolving; }
    // The free variables, by name, that the search meeting the held constraints moves with the
    // free points: those several of the figure's values read, which no one line fixes.
    void SetHeldVariables(std::vector<CEString> const& names);
    std::vector<CEString> const& HeldVariableNames() const;
    // The right angle an altitude makes with its side: the altitude from a vertex on the side's
    // line is that vertex alone, and the figure stands though the angle reads no direction there.
    void MarkFootAngle(SCGObject const& altitude, SCGObject const& side);
    bool IsFootAngle(gobject const* first, gobject const* second) const;
    // Whether the figure is written as a page, whose meetings of curves made from a random start
    // take the meeting on that start's side at every value: other outputs keep their closed forms
    // free of the choice.
    void SetWritesPage(bool writes) {
        m_writes_page = writes;
        m_symbolic_model.SetWritesPage(writes);
    }
    bool WritesPage() const { return m_writes_page; }
    // See SymGeomModel::SetWritesDragSolve.
    void SetWritesDragSolve(bool writes) { m_symbolic_model.SetWritesDragSolve(writes); }
    int DragSidesKept() const { return m_symbolic_model.DragSidesKept(); }

private:
    class HeldVariables;
    void InstallHeldVariables();
    // Declaration order is construction order; the destructor releases the
    // owned pointers first, in its own order, and the members after them.
    constraint_engine m_constraint_engine;
    VariableEngine m_variable_engine;
    // The variable engine must be solved before the next geometric solve.
    bool m_variables_stale = true;
    // The variable engine must be rebuilt from the objects.
    bool m_regenerate_variables = false;
    // The variable engine as the last walk of every member read it: its
    // member list version and the values of its variables and expressions.
    std::uint64_t m_refreshed_version = ~std::uint64_t(0);
    std::vector<SCReal> m_refreshed_values;
    // The variable engine's member list version at the end of the last
    // rebuild in which the objects registered nothing; all ones otherwise.
    std::uint64_t m_handler_only_version = ~std::uint64_t(0);
    std::unique_ptr<GeometryEngineEvaluator> m_evaluator;
    // Guards a resolve against being entered again from inside.
    bool m_resolving = false;
    std::function<bool(GeometryEngine&, int)> m_before_solve;
    // The members' version and the values of the last search for another shape that meets values
    // read from the figure, where it failed: the same values of the same graph are not searched
    // for again at each later solve.
    std::uint64_t m_unmet_search_version = ~std::uint64_t(0);
    std::vector<void const*> m_unmet_search_values;
    // The solves of the equations of angles that read each other made at the members' version:
    // each of the values (in order of address) with the value the solve started from and the one
    // the rounds left, and the angles it found, none where it failed.
    struct AngleCycleValue {
        void const* quantity;
        double start;
        double held;
        bool operator<(AngleCycleValue const& o) const { return quantity < o.quantity; }
    };
    struct AngleCycleSolve {
        std::vector<AngleCycleValue> values;
        std::vector<std::pair<void const*, double>> solution;
    };
    std::uint64_t m_angle_cycle_version = ~std::uint64_t(0);
    std::vector<AngleCycleSolve> m_angle_cycle_solves;
    // No member has its selected bit: a whole clear outside a trial sets it,
    // any selection through the engine drops it. Only the engine selects, so
    // while it holds, clearing the selection again changes nothing.
    bool m_selection_clear = false;
    bool m_writes_page = false;
    // Where a variable name counts as taken: output names, variables and
    // user functions.
    NameSpaceArray m_variable_names;
    NameSpaceArray m_object_names;
    // The subscripted z names handed out as output names.
    SubscriptNameGenerator m_output_name_generator;
    GeometryNameGenerator m_object_name_generator;
    gobjectLookupMap m_lookup_map;
    SymGeomModel m_symbolic_model;
    std::unique_ptr<SymGeometryConstructor> m_symbolic_constructor;
    std::unique_ptr<SCVariableChangeHandler> m_variable_change_handler;
    std::unique_ptr<SCObjectCreationHandler> m_object_creation_handler;
    std::unique_ptr<SCRegenerateVariablesHandler> m_regenerate_variables_handler;
    // The altitudes and sides of MarkFootAngle; looked up, never iterated.
    std::vector<std::pair<SCGObject, SCGObject>> m_foot_angles;
    ParallelLineCongruenceManager m_parallel_line_congruences;
    // By constraint_name_type; null where the kind has none.
    std::unique_ptr<NameGenerator> m_constraint_name_generators[kConstraintNameKinds];
    std::unique_ptr<SubscriptNameArrayGenerator> m_constraint_name_array_generators[kConstraintNameKinds];
    MechanicsEngine* m_mechanics_engine = nullptr;
    // Installed in the constraint engine, which it outlives; the second is the first.
    std::unique_ptr<held_numbers> m_held_numbers;
    HeldVariables* m_held_variables = nullptr;
};
