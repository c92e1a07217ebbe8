// Function graphs, polar graphs, parametric curves, loci and envelopes: the
// engine creates them, names them, inserts them and drags graphs by their
// free parameters; the curves compute themselves.

#include <set>
#include <vector>

#include "algebra/RValueVariables.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineHandlers.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/edgeEquation.h"
#include "geometry/gtransform.h"
#include "numeric/SCFunction.h"
#include "symgeometry/SymDraggableCurve.h"
#include "symgeometry/SymGDraggableParametricCurve.h"
#include "symgeometry/SymGFunction.h"
#include "symgeometry/SymGLocus.h"
#include "symgeometry/SymGPolarFunction.h"

namespace {

// The form in which the variable engine compares variable names.
constexpr int kIdentityFormat = 15;

// A free parameter unknown to the variable engine and exactly 0 starts at 1,
// so that a new a in a*x^2 draws x^2 rather than the zero line.
void RaiseNewZeroParameters(VariableEngine& variables, OrderedSymScalarSet& set) {
    for (SymScalar* v = set.head(); v; v = set.next()) {
        // Entries without a node or of another kind are passed over here, because the cast further
        // down needs an rv_variable node.
        if (!v->GetRValue() || v->GetRValue()->type() != rv_variable) continue;
        SymScalar known;
        // A name the variable engine already knows keeps its value even when that is 0: if a is
        // known as 0, a new a*x^2 stays the zero line.
        if (variables.FindVariable(v->AsString(kIdentityFormat), known)) continue;
        // The node's own value: the handle's cached copy may be stale.
        if (As<RVVariable>(v->GetRValue())->Value() == SCReal(0)) v->SetRealValue(SCReal(1));
    }
}

// The handle is taken by value and returned, so the object stays owned throughout and the caller
// gets back the same object it passed in. RestoreMemberList has to come before add, so that the
// object joins the restored member order and not the one a drag has left.
SCGObject NameAndInsert(GeometryEngine& engine, SCGObject object, bool name, GeometryNameType kind) {
    if (name) engine.SetName(object, engine.ObjectNameGenerator().NewName(kind));
    engine.ConstraintEngine().RestoreMemberList();
    engine.ConstraintEngine().add(object.get(), true);
    return object;
}

// Registration, naming, insertion and the dependency edge from the followed
// object, as loci and envelopes share them; the caller has ended the trial.
void InsertFollowingCurve(GeometryEngine& engine, SymGAbstractLocus* curve, gobject* followed, bool name) {
    // The curve is a bare pointer here, so the caller must already hold it in a handle. Several
    // handles are made from the same pointer on the way, which works because the reference count
    // belongs to the object.
    curve->AddToVariableEngine(FreshVariableEngine(engine));
    SCGObject handle(curve);
    if (name) engine.SetName(handle, engine.ObjectNameGenerator().NewName(gnt_conic));
    engine.ConstraintEngine().add(curve, true);
    // The edge is made after the curve has been added, so both of its ends are in the graph when
    // it goes in. It runs from the followed object to the curve, and
    // AdjustVariableDefinitionsOnDrag later crosses it to refresh the curve when the followed
    // object is dragged.
    SCGObject dependency(new gdependency(followed, curve));
    engine.ConstraintEngine().add_no_display(dependency.get(), true, true);
}

// A single locus or envelope: the trial ends, then it is inserted.
SCGObject AddFollowingCurve(GeometryEngine& engine, SymGAbstractLocus* curve, gobject* followed, bool name) {
    // Owns the new curve from the start, so that it outlives the handle InsertFollowingCurve makes
    // and drops.
    SCGObject handle(curve);
    engine.ConstraintEngine().RestoreMemberList();
    InsertFollowingCurve(engine, curve, followed, name);
    return handle;
}

// Loci and envelopes are not in this list, so the walk over images neither changes nor passes
// through them.
bool TakesImageDomain(int type) {
    return type == kTypeFunction || type == kTypePolarFunction || type == kTypeParametricCurve ||
           type == kTypeDraggableParametricCurve;
}

// Walks depth first from a curve to the curves tied to it by transformations and hands each one
// the range of the curve before it. It follows image edges in both directions, so a change made on
// an image also reaches its source. The skip argument bars only the object the walk has just come
// from or, on the first step, the one the caller names.
void UpdateImageDomains(SymGAbstractParametricCurve* curve, SCGObjectNotificationHandler* handler, gobject* skip,
                        std::set<gobject*>& visited) {
    // Marked before going deeper, so a ring of transformations such as A to B to C and back to A
    // ends at A instead of recursing forever.
    visited.insert(curve);
    // Collected first: the walk below must not share the adjacency cursor.
    std::vector<gimage*> images;
    for (edge* e = curve->adjacent_head(); e; e = curve->adjacent_next())
        if (e->type() == kTypeImage) images.push_back(static_cast<gimage*>(e));
    for (gimage* image : images) {
        // Image edges come in pairs that share a transformation: this edge joins it to the curve,
        // the partner joins it to the far object. An edge without a partner leads nowhere and is
        // passed over.
        gimage* partner = image->partner();
        if (!partner) continue;
        gobject* far = partner->second();
        auto* t = dynamic_cast<gtransform*>(image->first());
        if (!far || far == skip || !t || !TakesImageDomain(far->type()) || visited.count(far)) continue;
        auto* target = dynamic_cast<SymGAbstractParametricCurve*>(far);
        if (!target) continue;
        // The copy maps the curve onto the far object.
        transform map = t->get_transform();
        // The stored transformation runs from source to image. When the curve is the image the map
        // has to be turned round: for a translation by (3, 0), going back to the source needs (-3,
        // 0).
        if (!image->is_source()) map.invert();
        int const type = far->type();
        SCReal from, to;
        // The image of a graph without a range has no ends either: traced over the drawing's
        // span, it is met anywhere along it.
        bool const endless =
            !curve->held_range(from, to) &&
            (curve->endless() || (curve->type() == kTypeFunction && !(curve->domain_end > curve->domain_start)));
        // A graph made by AddFunction has the range 0 to 0, which stands for no range. Its
        // parametric image cannot be traced over an empty interval, so it gets -10 to 10, and
        // since 0 > 0 is false it is also marked endless, provided the graph holds no range of its
        // own. Another kind of curve with equal ends gets the same interval but is endless only if
        // it was so before.
        if ((curve->domain_start == curve->domain_end || curve->endless()) &&
            (type == kTypeParametricCurve || type == kTypeDraggableParametricCurve)) {
            target->SetDomain(SCReal(-10), SCReal(10));
            target->set_endless(endless);
        } else {
            // The range is copied first because TransformDomain is given only the map and has to
            // find the range in the graph itself. Polar and parametric curves keep the plain copy:
            // their range belongs to the parameter, which moving the plane does not alter.
            target->SetDomain(curve->domain_start, curve->domain_end);
            int const kind = t->type();
            if (type == kTypeFunction && (kind == kTypeTranslation || kind == kTypeDilatation)) {
                auto* graph = static_cast<SymGFunction*>(target);
                std::pair<SCReal, SCReal> domain = graph->TransformDomain(map);
                graph->SetDomain(domain.first, domain.second);
            }
        }
        // The handler hears of a curve once its range is final and before the curves beyond it are
        // visited. It may be null.
        if (handler) handler->Notify(SCGObject(far));
        UpdateImageDomains(target, handler, curve, visited);
    }
}

} // namespace

SCGObject GeometryEngine::AddFunction(SymScalar const& expression, SymScalar const& variable, bool name) {
    // Equal ends, 0 and 0, mean that the graph has no range; AddFunctionRestrictedDomain sets one
    // afterwards.
    auto* graph = new SymGFunction(m_symbolic_constructor.get(), expression, variable, SCReal(0), SCReal(0));
    SCGObject handle(graph);
    OrderedSymScalarSet set;
    SymScalar y = graph->Y();
    y.VarListExcept(&set, graph->X());
    // Has to precede the insertion, because it relies on a new parameter being still unknown to
    // the variable engine.
    RaiseNewZeroParameters(FreshVariableEngine(*this), set);
    return NameAndInsert(*this, handle, name, gnt_function);
}

SCGObject GeometryEngine::AddFunctionRestrictedDomain(SymScalar const& expression, SymScalar const& variable,
                                                      SCReal from, SCReal to, bool name) {
    SCGObject handle = AddFunction(expression, variable, name);
    // The cast holds because AddFunction hands back the very SymGFunction it created.
    static_cast<SymGFunction*>(handle.get())->SetDomain(from, to);
    return handle;
}

SCGObject GeometryEngine::AddFunction(SymScalar const& expression, SymScalar const& variable, SCReal x, SCReal y,
                                      bool name) {
    SCGObject handle = AddFunction(expression, variable, name);
    // Runs after AddFunction, so a new parameter that was 0 is already 1 when the curve is made to
    // pass through the point.
    static_cast<SymGFunction*>(handle.get())->PassCurveThrough(x, y);
    return handle;
}

SCGObject GeometryEngine::AddPolarFunction(SymScalar const& expression, SymScalar const& variable, SCReal const& from,
                                           SCReal const& to, bool degrees, bool name) {
    SCGObject handle(new SymGPolarFunction(m_symbolic_constructor.get(), expression, variable, from, to, degrees));
    return NameAndInsert(*this, handle, name, gnt_function);
}

int GeometryEngine::NumberOfFunctionParameters(SCGObject const& curve) {
    SymDraggableCurve* draggable = SymDraggableCurve::AsSymDraggableCurve(curve.get());
    return draggable ? draggable->ComponentCount() : 0;
}

// Picks the parameter itself: among those not in fixed, the one the curve reacts to most at x. It
// returns that parameter so the caller can tell which one moved, or a plain 0 when nothing could
// be dragged.
SymScalar GeometryEngine::DragFunction(SCGObject const& curve, SCReal x, SCReal x0, SCReal y0, SCReal x1, SCReal y1,
                                       SymScalarList const& fixed) {
    if (!curve || curve->is_transformation_image()) return SymScalar(0);
    SymDraggableCurve* draggable = SymDraggableCurve::AsSymDraggableCurve(curve.get());
    // With two components and two fixed ones, 2 >= 2 holds and nothing is left to vary.
    if (!draggable || fixed.Count() >= draggable->ComponentCount()) return SymScalar(0);
    int const c = draggable->MostSensitiveComponent(x, fixed);
    if (c < 0 || c >= draggable->ComponentCount()) return SymScalar(0);
    numeric_result result;
    // The search starts from the parameter's present value and takes both the old and the new
    // pointer position.
    SCReal const value = draggable->SolveComponent(c, draggable->ComponentValue(c), x0, y0, x1, y1, result);
    draggable->SetComponentValue(c, value);
    // Must follow SetComponentValue, so that the expressions are refreshed from the new value.
    AdjustVariableDefinitionsOnDrag(curve.get());
    return draggable->Component(c);
}

void GeometryEngine::DragFunction(SCGObject const& curve, SCReal x0, SCReal y0, SCReal x1, SCReal y1,
                                  SymScalar const& parameter) {
    SymDraggableCurve* draggable = SymDraggableCurve::AsSymDraggableCurve(curve.get());
    if (!draggable) return;
    int const c = draggable->ComponentIndex(parameter);
    // A negative index means the curve does not contain the given parameter, and the drag then
    // does nothing.
    if (c < 0) return;
    numeric_result result;
    SCReal const value = draggable->SolveComponent(c, draggable->ComponentValue(c), x0, y0, x1, y1, result);
    draggable->SetComponentValue(c, value);
    AdjustVariableDefinitionsOnDrag(curve.get());
}

SCGObject GeometryEngine::AddParametricCurve(SymScalar const& x, SymScalar const& y, SymScalar const& parameter,
                                             SCReal const& from, SCReal const& to, bool name) {
    auto* curve = new SymGDraggableParametricCurve(m_symbolic_constructor.get(), x, y, parameter, from, to);
    SCGObject handle(curve);
    OrderedSymScalarSet set;
    SymScalar cx = curve->X(), cy = curve->Y();
    // Both coordinates feed one set, and the running parameter is left out because it is not free.
    // For x = a*cos(t), y = b*sin(t) the set holds a and b; if both are new and 0 they start at 1,
    // and the curve appears as the unit circle.
    cx.VarListExcept(&set, parameter);
    cy.VarListExcept(&set, parameter);
    RaiseNewZeroParameters(FreshVariableEngine(*this), set);
    return NameAndInsert(*this, handle, name, gnt_conic);
}

SCGObject GeometryEngine::AddLocus(SCGObject const& point, SymScalar const& parameter, SCReal const& from,
                                   SCReal const& to, bool name) {
    if (!point) return SCGObject();
    return AddFollowingCurve(*this, new SymGLocus(m_symbolic_constructor.get(), from, to, parameter, point.get()),
                             point.get(), name);
}

SCGObject GeometryEngine::AddEnvelope(SCGObject const& object, SymScalar const& parameter, SCReal const& from,
                                      SCReal const& to, bool name) {
    if (!object) return SCGObject();
    return AddFollowingCurve(*this, new SymGEnvelope(m_symbolic_constructor.get(), from, to, parameter, object.get()),
                             object.get(), name);
}

SCGObject GeometryEngine::AddCircleEnvelope(SCGObject const& circle, SymScalar const& parameter, int position,
                                            SCReal const& from, SCReal const& to, bool name) {
    if (position == -1 || !circle || circle->type() != kTypeCircle) return SCGObject();
    // Position 0 selects the branch with sign 1 and any other position the one with sign -1; -1
    // has already been turned away above as no choice.
    int const side = position == 0 ? 1 : -1;
    return AddFollowingCurve(
        *this, new SymGCircleEnvelope(m_symbolic_constructor.get(), from, to, parameter, circle.get(), side),
        circle.get(), name);
}

void GeometryEngine::AddCircleEnvelopes(SCGObject const& circle, SymScalar const& parameter, SCReal const& from,
                                        SCReal const& to, SCGObject& first, SCGObject& second, bool name) {
    // Only a circle has the two branches; anything else gives two null handles.
    if (!circle || circle->type() != kTypeCircle) {
        first = SCGObject();
        second = SCGObject();
        return;
    }
    // Both branches are held by the output handles before either is inserted. The trial is then
    // ended once for the pair, which is why InsertFollowingCurve is called directly instead of
    // AddFollowingCurve twice.
    auto* positive = new SymGCircleEnvelope(m_symbolic_constructor.get(), from, to, parameter, circle.get(), 1);
    first = SCGObject(positive);
    auto* negative = new SymGCircleEnvelope(m_symbolic_constructor.get(), from, to, parameter, circle.get(), -1);
    second = SCGObject(negative);
    m_constraint_engine.RestoreMemberList();
    InsertFollowingCurve(*this, positive, circle.get(), name);
    InsertFollowingCurve(*this, negative, circle.get(), name);
}

void GeometryEngine::ChangeLocusParameter(SCGObject const& locus, SymScalar const& parameter, SCReal const& from,
                                          SCReal const& to) {
    auto* curve = dynamic_cast<SymGAbstractLocus*>(locus.get());
    if (!curve) return;
    curve->SetParameter(parameter);
    curve->SetDomain(from, to);
    // Registered again only after the parameter and range are set, so the variable engine takes in
    // the curve in its new form.
    curve->AddToVariableEngine(FreshVariableEngine(*this));
    m_constraint_engine.set_replan(true);
}

void GeometryEngine::UpdateCurveImageDomains(SymGAbstractParametricCurve* curve, SCGObjectNotificationHandler* handler,
                                             gobject* skip) {
    if (!curve) return;
    // Starts empty on each call, so a curve reached in an earlier update can be reached again.
    std::set<gobject*> visited;
    UpdateImageDomains(curve, handler, skip, visited);
}
