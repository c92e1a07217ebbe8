/*
 * Turns solved engine objects into applet objects that carry their exact expressions, and puts
 * them in the list m_objects. Adders for engine geometry fetch the exact form, give up with null
 * when there is none, and end in Finish, which also records the engine object in
 * m_by_back_pointer. Points and curves are looked up there first, so two segments meeting at a
 * corner share one applet point. A shape's points go into the list before the shape itself. The
 * variable initialization functions instead replay the engine's record of added variables through
 * a notifier that writes into the caller's fragment.
 */
#include "app/GeometryAppletModel.h"

#include <string>

#include "app/VariableInitializationNotifier.h"
#include "engine/GeometryEngine.h"
#include "geometry/gcurve.h"
#include "geometry/vertex.h"
#include "mathlayout/MathUIObject.h"
#include "mathlayout/SymMathUIObject.h"
#include "symgeometry/SymBasicGeomObj.h"
#include "symgeometry/SymGConic.h"
#include "symgeometry/SymGCurveApproximation.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGNgon.h"
#include "symgeometry/SymGNullObject.h"
#include "symgeometry/SymGeomModel.h"

namespace {

// The object's visibility follows its engine object's controlling expression.
template <class T>
void TakeVisibility(T* object, ControlledVisibilityVertex const* source) {
    // Without a controlling expression both fields keep the values the object was constructed
    // with.
    if (!source || !source->VisibilityControlled()) return;
    object->visibility = source->Visibility();
    object->visibilityControlled = true;
}

// A null object, or one of a class without controlled visibility, gives null, which TakeVisibility
// accepts.
ControlledVisibilityVertex const* VisibilityOf(gobject* g) { return dynamic_cast<ControlledVisibilityVertex*>(g); }

} // namespace

// The common last step for objects with an engine source; a null source is allowed and leaves the
// object out of the lookup. Returning the argument with its own type lets each adder end in one
// return statement.
template <class T>
T* GeometryAppletModel::Finish(T* object, gobject* source, bool keep_out_of_bounds) {
    TakeVisibility(object, VisibilityOf(source));
    m_objects.add(object);
    object->m_back_pointer = source;
    object->m_exclude_from_bounds = keep_out_of_bounds;
    // emplace does not overwrite: when one engine object yields several applet objects, ObjectOf
    // goes on answering with the first.
    if (source) m_by_back_pointer.emplace(static_cast<void const*>(source), object);
    return object;
}

AppletGeometryObject* GeometryAppletModel::ObjectOf(gobject const* object) const {
    auto found = m_by_back_pointer.find(static_cast<void const*>(object));
    return found == m_by_back_pointer.end() ? nullptr : found->second;
}

// Safe to call repeatedly for one point, and the other adders rely on that: the first call creates
// the applet point and later calls return it. Null means the point is null or has no exact value,
// and callers have to check for it.
SymScalarAppletGeometryPoint* GeometryAppletModel::AddPoint(gpoint* point) {
    if (!point) return nullptr;
    // The cast matters because the lookup returns the general object type; an entry that is no
    // point counts as not found.
    if (auto* existing = dynamic_cast<SymScalarAppletGeometryPoint*>(ObjectOf(point))) return existing;
    SymBasicGeomObj* exact = SymGeomModel::AsSymBasicGeomObj(point);
    if (!exact) return nullptr;
    SymPoint p = exact->AsPoint();
    return Finish(new SymScalarAppletGeometryPoint(p.x(), p.y()), point, false);
}

// Adds the point if it is not in the model yet. As the applet point is shared, the label shows
// wherever that point is used, and a later call replaces the text.
SymScalarAppletGeometryPoint* GeometryAppletModel::SetPointLabel(gpoint* point, CEString const& label) {
    SymScalarAppletGeometryPoint* applet_point = AddPoint(point);
    if (!applet_point) return nullptr;
    applet_point->m_label_text = label;
    applet_point->m_label_shown = true;
    return applet_point;
}

// Unlike AddPoint, this makes a new segment on each call; only the end points are shared. When one
// end has no exact value the result is null, but the other end may already have been added and
// stays in the model.
SymScalarAppletGeometryLineSegment* GeometryAppletModel::AddLineSegment(gsegment* segment, bool keep_out_of_bounds) {
    if (!segment) return nullptr;
    SymScalarAppletGeometryPoint* first = AddPoint(segment->point1());
    SymScalarAppletGeometryPoint* second = AddPoint(segment->point2());
    if (!first || !second) return nullptr;
    return Finish(new SymScalarAppletGeometryLineSegment(first, second), segment, keep_out_of_bounds);
}

// The line is handed over as its normal's two components and its constant, so no points are added
// for it.
SymScalarAppletGeometryInfiniteLine* GeometryAppletModel::AddInfiniteLine(gobject* line, bool keep_out_of_bounds) {
    SymBasicGeomObj* exact = line ? SymGeomModel::AsSymBasicGeomObj(line) : nullptr;
    if (!exact) return nullptr;
    SymLine l = exact->AsLine();
    return Finish(new SymScalarAppletGeometryInfiniteLine(l.normal.x(), l.normal.y(), l.constant), line,
                  keep_out_of_bounds);
}

SymScalarAppletGeometryCircle* GeometryAppletModel::AddCircle(gobject* circle, bool keep_out_of_bounds) {
    SymBasicGeomObj* exact = circle ? SymGeomModel::AsSymBasicGeomObj(circle) : nullptr;
    if (!exact) return nullptr;
    SymCircle c = exact->AsCircle();
    return Finish(new SymScalarAppletGeometryCircle(c.center.x(), c.center.y(), c.radius), circle, keep_out_of_bounds);
}

SymScalarAppletGeometryConic* GeometryAppletModel::AddConic(SymGCentralConic* conic, bool keep_out_of_bounds) {
    if (!conic) return nullptr;
    // A local copy, so computing the coefficients below leaves the engine's conic unchanged.
    SymEllipse e = conic->SymConic();
    // A conic held by its points gets its six coefficients from them.
    if (e.defined_by_points) e.compute_coefficients();
    SymScalar k[6] = {e.A, e.B, e.C, e.D, e.E, e.F};
    // Changing the sign of all six together keeps the same curve, since the points where the
    // expression is zero stay the same; changing only some would give another conic.
    if (e.negated)
        for (SymScalar& coefficient : k) coefficient = -coefficient;
    return Finish(new SymScalarAppletGeometryConic(k[0], k[1], k[2], k[3], k[4], k[5]), conic, keep_out_of_bounds);
}

// A curve already in the model is returned as it stands, and the expressions, range and flags of
// the new call are then ignored. With a null curve there is nothing to look up, so each call makes
// a new object.
SymScalarAppletGeometryParametricCurve* GeometryAppletModel::AddCurveExpressions(gobject* curve, SymScalar const& x,
                                                                                 SymScalar const& y, SymScalar const& t,
                                                                                 SCReal t0, SCReal t1, bool function,
                                                                                 bool keep_out_of_bounds) {
    if (curve)
        if (auto* existing = dynamic_cast<SymScalarAppletGeometryParametricCurve*>(ObjectOf(curve))) return existing;
    // The curve's code computes its moving point at each sample.
    auto* moving = new SymScalarAppletGeometryPoint(x, y);
    moving->m_inert = true;
    // Added directly rather than through Finish: the moving point stands for no engine point, so
    // no lookup may find it. It goes in ahead of the curve that refers to it.
    m_objects.add(moving);
    SymScalarAppletGeometryParametricCurve* made = nullptr;
    if (function) {
        auto* graph = new SymScalarAppletGeometryFunction(moving, t0.AsDouble(), t1.AsDouble(), 150, t);
        // Equal ends mean no range of its own: 0 and 0 give false, -2 and 2 give true.
        graph->hasOwnRange = t0 != t1;
        made = graph;
    } else {
        made = new SymScalarAppletGeometryParametricCurve(moving, t0.AsDouble(), t1.AsDouble(), 150, t);
        auto* traced = dynamic_cast<gcurve*>(curve);
        // Stays false when there is no engine curve or it is not a gcurve.
        made->m_endless = traced && traced->endless();
    }
    return Finish(made, curve, keep_out_of_bounds);
}

SymScalarAppletGeometryParametricCurve* GeometryAppletModel::AddParametricCurve(SymGAbstractParametricCurve* curve,
                                                                                bool keep_out_of_bounds) {
    if (!curve) return nullptr;
    bool const graph = dynamic_cast<SymGFunction*>(curve) != nullptr;
    return AddCurveExpressions(curve, curve->X(), curve->Y(), curve->T(), curve->DomainStart(), curve->DomainEnd(),
                               graph, keep_out_of_bounds);
}

SymScalarAppletGeometryArc* GeometryAppletModel::AddArc(SymGCurveApproximation* approximation) {
    if (!approximation) return nullptr;
    // The result is not needed here. Several edges of one curve can come through this call, and
    // the lookup in AddCurveExpressions keeps the curve from being added again.
    if (auto* curve = dynamic_cast<SymGAbstractParametricCurve*>(approximation->curve()))
        AddParametricCurve(curve, false);
    // The arc receives the object list itself and, unlike the other shapes, is not passed to add
    // here.
    auto* arc = new SymScalarAppletGeometryArc(*approximation, m_objects, 150);
    TakeVisibility(arc, approximation);
    return arc;
}

// The polygon is not recorded by its engine object, so ObjectOf does not find it and a second call
// makes a second polygon.
SymScalarAppletGeometryPolygon* GeometryAppletModel::AddPolygon(SymGCurvilinearPolygon* polygon) {
    if (!polygon) return nullptr;
    auto* made = new SymScalarAppletGeometryPolygon();
    gob_list& sides = polygon->segments();
    // The list keeps the position of the walk itself, so nothing inside the loop may start another
    // walk over the same sides.
    for (gobject* side = sides.head(); side; side = sides.next()) {
        if (auto* curved = dynamic_cast<SymGCurveApproximationPolygonSegment*>(side)) {
            SymGCurveApproximation* approximation = curved->approximation();
            int const first = curved->first_index, second = curved->second_index;
            if (approximation && (approximation->is_arc() || approximation->IsIndeterminateSegment(first, second))) {
                // The last argument gives the direction along the curve: indices 3 to 7 pass true,
                // 7 to 3 pass false.
                made->AddCurveApproxSegment(m_objects, approximation, first < second);
                continue;
            }
        }
        // Straight sides of every kind start at their first point.
        if (auto* straight = dynamic_cast<SymGPolygonSegment*>(side))
            if (SymScalarAppletGeometryPoint* corner = AddPoint(straight->point1())) made->AddLineSegment(corner);
    }
    // Reached even when corners without an exact value were left out; the polygon then simply has
    // fewer corners.
    TakeVisibility(made, static_cast<ControlledVisibilityVertex*>(polygon));
    m_objects.add(made);
    return made;
}

SymScalarAppletGeometryAxis* GeometryAppletModel::AddAxis(gobject* axis) {
    return Finish(new SymScalarAppletGeometryAxis(), axis, false);
}

SymScalarAppletGeometryPolygon* GeometryAppletModel::AddNgonVertices(SCReal side_count,
                                                                     std::function<gpoint*(int)> const& vertex,
                                                                     ControlledVisibilityVertex* visibility) {
    auto* polygon = new SymScalarAppletGeometryPolygon();
    // Adding a half and cutting off the fraction rounds to the nearest integer: 4.6 becomes 5.1
    // and gives 5, while 0.4 becomes 0.9 and gives 0. A count that is not a number fails both
    // comparisons below and also gives 0.
    double const rounded = side_count.AsDouble() + 0.5;
    // A count out of all proportion draws nothing rather than looping on.
    int const n = rounded >= 1.0 && rounded < 1e6 ? static_cast<int>(rounded) : 0;
    for (int i = 0; i < n; ++i)
        if (SymScalarAppletGeometryPoint* corner = AddPoint(vertex(i))) polygon->AddLineSegment(corner);
    TakeVisibility(polygon, visibility);
    m_objects.add(polygon);
    return polygon;
}

SymScalarAppletGeometryPolygon* GeometryAppletModel::AddNgon(SymGNgon* ngon) {
    if (!ngon) return nullptr;
    // A count without a real value becomes 0, which yields a polygon with no corners, not null.
    SCReal const count = ngon->count.GetRValue() ? ngon->count.RealValue() : SCReal(0);
    return AddNgonVertices(
        count, [ngon](int i) { return ngon->GetPoint(i); }, ngon);
}

SymScalarAppletGeometryPicture* GeometryAppletModel::AddPicture(CEString const& data, s_region const& region,
                                                                SymGNullObject* visibility) {
    // The counter moves on with each picture, so names within a model do not repeat and no entry
    // of m_pictures is overwritten.
    CEString const name = CEString("qzImage_") + CEString(std::to_string(m_picture_counter++).c_str());
    auto* picture = new SymScalarAppletGeometryPicture();
    picture->m_image_id = name;
    picture->m_left = region.xmin.AsDouble();
    // World y grows upwards, so the top edge is ymax and the bottom edge ymin.
    picture->m_top = region.ymax.AsDouble();
    picture->m_right = region.xmax.AsDouble();
    picture->m_bottom = region.ymin.AsDouble();
    m_pictures[name] = data;
    TakeVisibility(picture, visibility);
    m_objects.add(picture);
    return picture;
}

// The point is added first if need be; the trace takes its visibility from its own owner, not from
// the point.
SymScalarAppletGeometryPointTrace* GeometryAppletModel::AddPointTrace(gpoint* point, SymGNullObject* visibility) {
    SymScalarAppletGeometryPoint* traced = AddPoint(point);
    if (!traced) return nullptr;
    auto* trace = new SymScalarAppletGeometryPointTrace(traced);
    TakeVisibility(trace, visibility);
    m_objects.add(trace);
    return trace;
}

SymScalarAppletGeometryTrace* GeometryAppletModel::AddTrace(SymScalar const& expression, SCReal start, SCReal end,
                                                            SCReal count, SymGNullObject* visibility) {
    auto* trace = new SymScalarAppletGeometryTrace(expression, start, end, count);
    TakeVisibility(trace, visibility);
    m_objects.add(trace);
    return trace;
}

void GeometryAppletModel::CopyGeometry(GeometryAppletModel* other) {
    if (!other) return;
    // The copy's objects are named as these are: the page's sections mix the two.
    other->m_objects.m_name_prefix = m_objects.m_name_prefix;
    m_objects.CopyToModel(other);
}

void GeometryAppletModel::GetLocalVariableInitializationOf(codefragment& fragment,
                                                           std::unordered_set<CEString> const& only,
                                                           CEStringList* names, PageNameCache* page_names,
                                                           AddedVariableIndex const* index,
                                                           std::vector<CEString>* placed) {
    // The settings have to be made before the replay, because the lines are written while the
    // notifications arrive.
    VariableInitializationNotifier notifier(fragment, this, false);
    notifier.KeepAngleTurns(true);
    notifier.OnlyFor(&only);
    notifier.NamesFrom(page_names);
    if (index) index->Replay(only, notifier);
    else if (m_engine) m_engine->GetAddedVariableNotifications(notifier);
    // Read only after the replay, when the lists are complete; both assignments replace what the
    // caller's lists held.
    if (names) *names = notifier.DeclaredNames();
    if (placed) *placed = notifier.PlacedPoints();
}

void GeometryAppletModel::GetLocalVariableInitialization(codefragment& fragment, bool assignments_only,
                                                         bool other_target, CEStringList* names) {
    VariableInitializationNotifier notifier(fragment, this, assignments_only);
    // Another target lacks the page library's helpers, so angle turns are kept for the page only.
    notifier.KeepAngleTurns(!other_target);
    if (m_engine) m_engine->GetAddedVariableNotifications(notifier);
    if (names) *names = notifier.DeclaredNames();
}

AppletMathExpression* GeometryAppletModel::AddMathExpression(double x, double y, SCMUIObject const& layout,
                                                             SymGNullObject* visibility) {
    SCMUIObject tree(layout);
    // A null layout still gives a formula, with an empty tree, so the result is never null.
    auto* formula = new AppletMathExpression(x, y, tree.IsNull() ? SymSCMUIObject() : tree->CreateSymSCMUIObject());
    // Written out because a formula's visibility fields have other names than those TakeVisibility
    // sets.
    if (ControlledVisibilityVertex const* source = visibility; source && source->VisibilityControlled()) {
        formula->m_visibility = source->Visibility();
        formula->m_has_visibility = true;
    }
    m_objects.add(formula);
    return formula;
}
