#pragma once

// The bookkeeper of the symbolic side of a solve: it names every free
// variable and every intermediate variable of a construction run, each with
// the numeric value the numeric solve gave the same quantity, and keeps the
// frame state and the store of derived knowledge between runs.

#include <cstdint>
#include <memory>
#include <vector>

#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "geometry/coregeom.h"
#include "geometry/goblist.h"
#include "symgeometry/SymCoregeom.h"

class AddedVariableNotifier;
class StoreAddedVariablesNotifier;
class SymBasicGeomObj;
class SymEllipse;
class SymGBasicEllipse;
class SymGCurve;
class SymGTransform;
class gtransform;
class s_ellipse;
class NameGenerator;
class NameSpaceArray;
class SymTransform;
class constraint_engine;
class edge;
class gline;
class gpoint;
class SymGeometryConstructor;
struct SymGeomStoreIndex;

// The kinds of generated names, in GetNameGenerator's codes.
enum symnamegen_type : int {
    symnamegen_u = 0,
    symnamegen_v = 1,
    symnamegen_theta = 2,
    symnamegen_d = 3,
    symnamegen_r = 4,
    symnamegen_c = 5,
    symnamegen_phi = 6,
    symnamegen_dummy = 7,
    symnamegen_psi = 8
};

class SymGeomModel {
public:
    // Both may be null: names then are only checked against each other, and
    // no engine is searched.
    SymGeomModel(NameSpaceArray* names, constraint_engine* engine);
    SymGeomModel(SymGeomModel const&) = delete;
    SymGeomModel& operator=(SymGeomModel const&) = delete;
    ~SymGeomModel();

    // ---- name generators ----
    // Null for a code outside 0 to 8.
    NameGenerator* GetNameGenerator(int type) const;
    // Takes ownership of generator; a code outside 0 to 8 changes nothing.
    void SetNameGenerator(int type, NameGenerator* generator);

    // ---- notifier ----
    // Takes ownership.
    void SetAddedVariableNotifier(AddedVariableNotifier* notifier);
    // Installs a new empty store and returns it; the current notifier stays
    // with whoever holds it.
    StoreAddedVariablesNotifier* DetatchAddedVariableNotifier();
    void ClearAddedVariables();
    AddedVariableNotifier* Notifier() const { return m_notifier; }

    // ---- resets ----
    // Between construction runs: nothing while unchanged or held.
    void Clear();
    // The frame belongs to one run: releases the origin and the direction that the last
    // measurement bound and lets the next run's first free point or free line take the frame
    // again, so that run places its free objects from a point of its own. The second line of an
    // angle construction stays for that run. Nothing while held.
    void ClearFrame();
    void ClearBeforeConstruction() {}
    void ClearStoredValues();
    // Forgets the angles created so far, once the objects they belong to are gone: each run
    // names its angles anew, so no later expression holds one of them.
    void ClearAngles();
    // Restarts the psi names unless held.
    void ClearPersistentParameters();

    // ---- free variables ----
    SymScalar CreateParameter(SCReal value);
    SymScalar CreateDummyIntegrand(SCReal value);
    SymScalar CreateDistance(SCReal value);
    // Marked positive.
    SymScalar CreateRadius(SCReal value);
    // The first angle of a run takes the arbitrary direction.
    SymScalar CreateAngle(SCReal value);
    SymPoint CreatePoint(s_point const& p);
    SymVector CreateVector(s_vector const& w);
    // Six phi variables valued as e's coefficients A..F; the model is not
    // marked changed.
    SymEllipse CreateEllipse(SymGeometryConstructor* constructor, s_ellipse const& e);
    // Normalises l; the normal becomes the unit polar vector at a new angle
    // variable, the constant a new c variable.
    SymLine CreateLine(s_line& l, SymScalar& constant, SymScalar& angle);

    // ---- intermediate variables ----
    // False only for the exact integers 0 and 1.
    bool ShouldCreateIntermediateVariable(SymScalar const& e) const;
    SymScalar CreateIntermediateParameter(SymScalar const& e, int stickiness);
    SymScalar CreatePersistentIntermediateParameter(SymScalar const& e, int stickiness);
    SymScalar CreateIntermediateDistance(SymScalar const& e, int stickiness);
    SymScalar CreateIntermediateRadius(SymScalar const& e, int stickiness);
    SymScalar CreateIntermediateAngle(SymScalar const& e, int stickiness);
    // Draws a u and a v name either way; replaces the components that are
    // not exactly 0 or 1, leaving w cartesian.
    void CreateIntermediateVector(SymVector& w, int stickiness);
    // Every entry of the matrix and of the inverse that is not exactly 0 or
    // 1 becomes a phi variable of stickiness 0, row by row, each forward entry
    // before the inverse one; det and scale stay.
    void CreateIntermediateTransform(SymTransform& t);
    // The centre of a point or circle becomes its known coordinates, else
    // intermediates for the coordinates that are not exactly 0 or 1.
    void CreateIntermediateVariablesForCirc(gobject* g);

    // ---- other ----
    void PerhapsSetRealValue(SymScalar& s, SCReal value) { s.SetRealValue(value); }
    void SetAnimationTime(SCReal t) { m_animation_time.SetRealValue(t); }
    SymScalar const& AnimationTime() const { return m_animation_time; }
    // 0 to 32767.
    int64_t Rand();
    // What runs of the figure draw from the model: the names of each generator and the random
    // numbers so far. A run left out, known to repeat one whose tally was taken, draws the same again.
    std::vector<int64_t> RunTally() const;
    void DrawAsRun(std::vector<int64_t> const& drawn);
    // In [a, b]; a when the range is empty or wider than 32767.
    int Random(int a, int b);

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }
    int HoldCount() const { return m_hold_count; }
    void Hold() { ++m_hold_count; }
    void Release() { --m_hold_count; }
    bool HaveDirection() const { return m_have_direction; }
    // A free object of the run took the origin.
    bool HaveArbitraryOrigin() const { return m_have_origin; }
    bool DirectionAngleCreated() const { return m_direction_angle_created; }
    SymScalar const& DirectionVariable() const { return m_direction_variable; }
    SymScalarList const& Angles() const { return m_angles; }
    gob_list& StoredValues() { return m_stored_values; }
    constraint_engine* Engine() const { return m_engine; }
    // Whether the figure is written as a page, which builds every slider value from the one it
    // opens with: a point placed at a number the run found takes a parameter the page moves.
    void SetWritesPage(bool writes) { m_writes_page = writes; }
    bool WritesPage() const { return m_writes_page; }
    // Whether the page's re-solve of a dragged handle is being written: a drag follows a meeting
    // from where the page has it, on its side of the curves as they move, so a meeting whose
    // start told its side keeps the side the figure now stands on.
    void SetWritesDragSolve(bool writes) {
        m_writes_drag_solve = writes;
        m_drag_sides_kept = 0;
    }
    bool WritesDragSolve() const { return m_writes_drag_solve; }
    // How many meetings the re-solve being written keeps on their side (see SetWritesDragSolve).
    void NoteDragSideKept() { ++m_drag_sides_kept; }
    int DragSidesKept() const { return m_drag_sides_kept; }
    void SetEngine(constraint_engine* engine) {
        m_engine = engine;
        m_frame_counts = FrameCounts{};
        m_found_axes = FoundAxes{};
    }

    // ---- symbolic parts of graph objects, chosen by kind code ----
    // Null when the kind has no such part or the object carries none.
    static SymBasicGeomObj* AsSymBasicGeomObj(gobject* g);
    // The curve part of a circle, conic, function graph, parametric or polar
    // curve, locus or envelope; null otherwise.
    static SymGCurve* AsSymGCurve(gobject* g);
    // The numeric curve object that owns the part, by the part's kind code; null for a circle's.
    static gobject* as_gcurve(SymGCurve* k);
    // The symbolic part of a transformation vertex; null otherwise.
    static SymGTransform* AsSymGTransform(gtransform* t);
    // The value of a distance, angle, direction or direction between
    // objects; the integer 0 for every other kind.
    SymScalar SymbolicValue(gobject* q) const;
    // A direction as a vector pointing the way the numeric one does; the
    // zero vector for every other kind.
    SymVector SymbolicVectorValue(gobject* q) const;
    // A point takes the coordinates of the store's coordinates records on
    // it as its symbolic centre; any other object is left unchanged.
    void PerhapsReplaceWithStoredDefinition(gobject* obj);

    // ---- free objects and the arbitrary frame ----
    // The first free point of a run takes the origin; later ones are placed
    // from it by a distance and an angle, or by a coordinate offset.
    void CreateArbitraryPoint(SCGObject& obj);
    // The first free line of a run takes origin and direction together,
    // through an auxiliary origin point on it.
    void CreateArbitraryLine(SymGeometryConstructor* k, SCGObject& line);
    // L must have a unit normal; the last two arguments are not used.
    SymPoint CreatePointOnLine(SymGeometryConstructor* k, SymLine L, s_point h, gline*, gpoint*);
    s_point CreateNumericPointOnLine(s_line l, s_point h);
    SymPoint ProjectOriginOnLine(SymLine L);
    bool PerhapsGetOriginOnLineAngleLine(gline* l1, gline* l2, SymPoint& p);
    gobject* FindConnectedArbitraryPoint(gobject* obj);

    // ---- what ties the figure to the coordinate system ----
    // At most two axes, in list order.
    void FindAxes(int& n, gobject** axes);
    bool OneIsAxis(gobject* a, gobject* b);
    bool ConstrainedToAxis(edge* e, int n, gobject** axes);
    bool IsFixedConstraint(gobject* q);
    int CalculateNCoordinates();
    int CalculateNDirections();
    bool HaveConstraintsWithAxes();
    // Whether the origin, respectively the direction, may be bound.
    bool HaveOrigin(SymPoint& p);
    bool HaveDirection(SymScalar& s);
    // True when exactly one angle variable of the run occurs in m.
    bool ChooseDirection(SymScalar& m);

    // ---- binding and releasing the frame ----
    void ZeroArbitraryConstants(SymScalar& m);
    void ZeroArbitraryConstants();
    void UndoZeroArbitraryConstants();
    void ZeroArbitraryDisplacement();
    void UndoZeroArbitraryDisplacement();
    void TranslateUnconstructedObjects();
    void RotateUnconstructedObjects();

    SCGObject const& Origin() const { return m_origin; }
    SCGObject const& DirectionLine() const { return m_direction_line; }
    SCGObject const& SecondLine() const { return m_second_line; }

    // ---- stored knowledge ----
    // The first record of the store, in list order, of the probe's class
    // joining the probe's ends in either order; null when there is none.
    edge* HaveConstraint(edge* probe);
    void AddConstraint(edge* e);
    // The first edge adjacent to a, in a's adjacency order, of exactly that
    // kind whose other end is b.
    edge* FindConstraintBetween(gobject* a, gobject* b, int kind);
    void AddIntersection(gobject* a, gobject* b, gobject* result);
    gobject* FindIntersection(gobject* a, gobject* b);
    // A constraint of the graph that the solved figure does not meet gives no value: what is
    // measured afterwards reads the figure, not the number the constraint asked for.
    void DisregardConstraint(SCGObject const& constraint);
    bool IsDisregarded(gobject const* constraint) const;
    void ReplaceObjectInIntersections(gobject* old_object, gobject* new_object);
    bool FindIntersectionPoint(gobject* a, gobject* b, SymPoint& point);
    bool FindCommonLine(gobject* a, gobject* b, SymLine& line);
    // The normal direction to theta that points from a towards b.
    SymScalar GetCorrectNormal(gobject* a, gobject* b, SymScalar const& theta);

    // ---- records and lookups of known quantities ----
    // Every lookup answers false (or null) for a null or deleted object and
    // writes its output only on success. The graph is asked before the store.
    edge* FindDistanceConstraint(gobject* a, gobject* b);
    edge* FindAngleConstraint(gobject* a, gobject* b);
    edge* FindDirectionConstraint(gobject* obj);
    edge* FindAnimationConstraint(gobject* point, gobject* curve);
    bool FindDirection(gobject* obj, SymScalar& angle);
    bool FindSlope(gobject* obj, SymScalar& slope);
    void AddDistance(gobject* a, gobject* b, SymScalar const& value);
    // A direction from a to b when either is a point, else the directed angle
    // from line a to line b.
    void AddAngle(gobject* a, gobject* b, SymScalar const& value);
    // Turned by pi first where value points from b back to a.
    void AddCorrectedAngle(gobject* a, gobject* b, SymScalar value);
    // A distance to a circle is the distance to its centre; to a line it is
    // signed by the side its normal points to.
    bool FindDistance(gobject* a, gobject* b, SymScalar& result);
    SymScalar RadiusCorrectedSymbolicValue(edge* e);
    bool FindAngleFromConstraint(gobject* a, gobject* b, SymScalar& angle);
    // From the three side lengths; a degenerate triangle gives values that
    // are not finite.
    bool FindCircumcircleRadius(gobject* a, gobject* b, gobject* c, SymScalar& result);
    bool FindArea(gobject* a, gobject* b, gobject* c, SymScalar& result);
    // Never fail: a distance not known is computed as a new intermediate
    // variable, and recorded when both ends are constructed.
    SymScalar FindOrAddIntermediateDistancePP(gobject* a, gobject* b, bool& found);
    SymScalar FindOrAddIntermediateDistancePL(gobject* a, gobject* line, bool& found);
    // From symbolic values; 0 for kinds without a distance.
    SymScalar Distance(gobject* a, gobject* b);
    SymScalar DistanceToPoint(gobject* obj, SymPoint const& p);
    SymScalar DistanceToLine(gobject* obj, SymLine const& l);
    SymScalar DistanceToCircle(gobject* obj, SymCircle const& c);

    // ---- known coordinates ----
    void AddCoordinates(gobject* obj, SymPoint const& point);
    edge* FindCoordinateConstraint(gobject* obj);
    // A record without a symbolic vector answers false.
    bool FindCoordinates(gobject* obj, SymPoint& point);
    // Stops at the first that fails; earlier outputs stay written.
    bool FindCoordinates(gobject* a, gobject* b, gobject* c, SymPoint& pa, SymPoint& pb, SymPoint& pc);

    // ---- derived angles and directions ----
    // A stated or recorded angle, else an isosceles triangle with the pair as
    // its base, else one with either as its apex.
    bool FindAngle(gobject* a, gobject* b, SymScalar& angle);
    // The direction from P to Q through an apex equidistant from both.
    bool FindIsoscelesTriangleApex(gobject* P, gobject* Q, SymScalar& angle);
    bool FindIsoscelesTriangleBasePoint(gobject* a, gobject* b, SymScalar& angle);
    // The direction from the apex C to P.
    bool DirectedFindIsoscelesTriangleBasePoint(gobject* P, gobject* C, SymScalar& angle);
    bool FindAngleFromIsoscelesTriangleApex(gobject* P, gobject* Q, gobject* apex, SymScalar& angle);
    bool FindAngleFromIsoscelesTriangleBasePoint(gobject* P, gobject* apex, gobject* Q, SymScalar& angle);
    // The directed angle between two segments with a shared end, from known
    // side lengths; degenerate triangles give values that are not finite.
    bool FindAngleFromSineRule(gobject* s1, gobject* s2, SymScalar& angle);
    bool DirectedFindAngleFromSineRule(gobject* s1, gobject* s2, SymScalar& angle);
    bool FindAngleFromCosineRule(gobject* s1, gobject* s2, SymScalar& angle);
    // Writes nothing when either object has no symbolic position.
    void DirectionCosineSine(gobject* a, gobject* b, SymScalar& cosine, SymScalar& sine);
    // P is where circle C touches line L.
    void PerhapsAddTangentPointAngle(gobject* P, gobject* C, gobject* L);
    void PerhapsAddCirclePointAngle(gobject* a, gobject* b);
    void PerhapsAddIsoscelesAngle(gobject* congruence);

    // ---- curve parameters ----
    // The symbolic part of an ellipse or a central conic; null otherwise.
    static SymGBasicEllipse* AsSymGBasicEllipse(gobject* g);
    // Only the graph's point-on-curve constraints count, not the store's.
    bool FindCurveParameter(gobject* point, gobject* curve, SymScalar& t);
    // A stated parameter, else the curve's own parameter of the point's
    // value, else a new free parameter from the numeric projection; 0 for a
    // null or deleted object.
    SymScalar FindOrCreateParametricLocation(gobject* point, gobject* curve);

    bool m_have_origin = false;
    bool m_have_direction_line = false;
    bool m_origin_on_second_line = false;
    bool m_polar_arbitrary_points = true;
    bool m_mechanics_resolve = false;

private:
    SymScalar CreateFreeVariable(int type, SCReal value);
    SymScalar CreateIntermediate(int type, SymScalar const& e, int stickiness);
    // The graph's constraint of the probe's class between its ends, else the
    // store's record; the probe is deleted.
    edge* FindByProbe(SCGObject probe);
    // K of the triangle's area, from three found side lengths.
    bool TriangleSides(gobject* a, gobject* b, gobject* c, SymScalar& sa, SymScalar& sb, SymScalar& sc);
    // From a congruence vertex, failing that from its shared point.
    bool FindDirectionFromApex(gobject* apex, gobject* p, SymScalar& angle);

    static constexpr int kGenerators = 9;

    // By code; the psi generator (8) is made before the dummy one (7).
    NameGenerator* m_generators[kGenerators] = {};
    AddedVariableNotifier* m_notifier;
    gob_list m_stored_values;
    bool m_changed = false;
    bool m_have_direction = false;
    int m_hold_count = 0;
    s_vector m_displacement;
    SCReal m_rotation;
    SCGObject m_origin;
    SCGObject m_direction_line;
    SCGObject m_second_line;
    SymScalar m_direction_variable;
    SymScalarList m_angles;
    bool m_direction_angle_created = false;
    SymScalar m_animation_time;
    // Odd and nonzero, so every draw of Random ends.
    int64_t m_seed = 1;
    int64_t m_rand_draws = 0;
    constraint_engine* m_engine;
    bool m_writes_page = false;
    bool m_writes_drag_solve = false;
    int m_drag_sides_kept = 0;
    // The counts of fixed coordinates and directions of the member list at one version: a
    // measure asks for them several times, and the list stays between the measures of a run.
    struct FrameCounts {
        const void* list = nullptr;
        std::uint64_t version = 0;
        int coordinates = 0;
        int directions = 0;
    };
    FrameCounts m_frame_counts;
    struct FoundAxes {
        const void* list = nullptr;
        std::uint64_t version = 0;
        int count = 0;
        gobject* axes[2] = {nullptr, nullptr};
    };
    FoundAxes m_found_axes;
    // The counts for the member list as it stands, taken in one walk when it changed.
    FrameCounts const& CurrentFrameCounts();
    // The store by (class, unordered ends); rebuilt when the store changed
    // behind its back.
    std::shared_ptr<SymGeomStoreIndex> m_store_index;
    // Held, so that no other object takes the address of one while it is listed.
    std::vector<SCGObject> m_disregarded;
};
