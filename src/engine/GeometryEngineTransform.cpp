// Reflections, translations, rotations and dilatations as vertices of the
// graph, tied to the objects that define them; images of objects under them.

#include "algebra/SymScalar.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineVariables.h"
#include "geometry/gtransform.h"
#include "symgeometry/SymGLine.h"
#include "symgeometry/SymGTransform.h"
#include "symgeometry/SymGeomModel.h"
#include "symgeometry/SymTransform.h"

#include <numbers>

namespace {

// A definition edge from t to the object, added without display.
void Define(constraint_engine& graph, gtransform* t, gobject* definer, int weight) {
    SCGObject definition(new gtransform_definition(t, definer));
    definition->set_dof_weight(weight);
    graph.add_no_display(definition.get(), true, true);
}

// The engine pointer is the handler's only for the duration of one call.
class HandlerEngineScope {
public:
    HandlerEngineScope(TransformedObjectCreationHandler& handler, GeometryEngine* engine) : m_handler(handler) {
        m_handler.SetEngine(engine);
    }
    ~HandlerEngineScope() { m_handler.SetEngine(nullptr); }
    HandlerEngineScope(HandlerEngineScope const&) = delete;
    HandlerEngineScope& operator=(HandlerEngineScope const&) = delete;

private:
    TransformedObjectCreationHandler& m_handler;
};

gtransform* AsTransform(SCGObject const& object) { return dynamic_cast<gtransform*>(object.get()); }

} // namespace

SCGObject GeometryEngine::AddReflection(SCGObject const& line) {
    SymBasicGeomObj* value = SymGeomModel::AsSymBasicGeomObj(line.get());
    if (!value || !line->is_line()) return SCGObject();
    auto* reflection = new SymGReflection(m_symbolic_constructor.get(), value->AsLine());
    SCGObject object(reflection);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(reflection, true);
    Define(m_constraint_engine, reflection, line.get(), 2);
    return object;
}

SCGObject GeometryEngine::AddTranslation(SCGObject const& vector) {
    auto* source = dynamic_cast<SymGVector*>(vector.get());
    if (!source) return SCGObject();
    SymVector displacement = source->DisplacementAsVector();
    auto* translation = new SymGTranslation(m_symbolic_constructor.get(), displacement);
    SCGObject object(translation);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add(translation, true);
    Define(m_constraint_engine, translation, source, 1);
    Define(m_constraint_engine, translation, source->point1(), 1);
    Define(m_constraint_engine, translation, source->point2(), 1);
    return object;
}

SCGObject GeometryEngine::AddTranslation(SymScalar const& dx, SymScalar const& dy) {
    SymTransform shift = translate(SymVector(dx, dy, false));
    auto* general = new SymGGeneralTransform(m_symbolic_constructor.get());
    SCGObject object(general);
    general->set_transform(shift.RealTransform());
    general->m_transform = shift;
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.add_no_display(general, true, true);
    return object;
}

namespace {

// The shared steps of AddRotation and AddDilatation; start is the number a
// quantity holding a fresh variable begins at.
template <class Central>
SCGObject AddCentral(GeometryEngine& engine, SCGObject const& centre, SymScalar const& quantity, double start,
                     bool& variables_stale) {
    SymBasicGeomObj* point = SymGeomModel::AsSymBasicGeomObj(centre.get());
    if (!point || centre->type() != kTypePoint) return SCGObject();
    auto* central = new Central(engine.SymbolicConstructor(), point->AsPoint(), quantity);
    SCGObject object(central);
    constraint_engine& graph = engine.ConstraintEngine();
    graph.RestoreMemberList();
    central->QuantitativeSymEdge::AddToVariableEngine(FreshVariableEngine(engine));
    graph.add(central, true);
    if (central->QuantitativeSymEdge::HaveVariable())
        central->ForceVariableEngineValue(FreshVariableEngine(engine), SCReal(start));
    variables_stale = true;
    engine.ComputeVariableValues(false);
    Define(graph, central, centre.get(), 2);
    central->RecomputeSymTransform();
    return object;
}

} // namespace

SCGObject GeometryEngine::AddRotation(SCGObject const& centre, SymScalar const& angle) {
    return AddCentral<SymGRotation>(*this, centre, angle, std::numbers::pi / 2, m_variables_stale);
}

SCGObject GeometryEngine::AddDilatation(SCGObject const& centre, SymScalar const& factor) {
    return AddCentral<SymGDilatation>(*this, centre, factor, 2.0, m_variables_stale);
}

void GeometryEngine::SetCentralTransformValue(SCGObject const& transform, SymScalar const& value) {
    auto* central = dynamic_cast<SymGCentralTransform*>(transform.get());
    if (!central || (transform->type() != kTypeRotation && transform->type() != kTypeDilatation)) return;
    SCReal kept = central->m_quantity.RealValue();
    central->m_quantity = SymScalar(0);
    central->ClearEngineExpression();
    ComputeVariableValues(true);
    central->m_quantity = value;
    central->RecomputeSymTransform();
    central->AddToVariableEngine(FreshVariableEngine(*this));
    if (central->HaveVariable()) central->ForceVariableEngineValue(FreshVariableEngine(*this), kept);
    m_variables_stale = true;
    ComputeVariableValues(false);
    ResolveConstraints(false);
}

SCGObject GeometryEngine::CreateTransformedObject(SCGObject const& transform, SCGObject const& object,
                                                  transformation_error& error) {
    error = te_no_image;
    gtransform* t = AsTransform(transform);
    if (!t || !object) return SCGObject();
    if (t->fixed_gobject() == object.get()) {
        error = te_defines_transformation;
        return SCGObject();
    }
    m_constraint_engine.RestoreMemberList();
    SCGObject image(object->add_transformed_object(&m_constraint_engine, t, nullptr));
    if (image) error = te_none;
    return image;
}

void GeometryEngine::TransformSelectedObjects(SCGObject const& transform, TransformedObjectCreationHandler& handler) {
    ForgetRefreshedMembers();
    gtransform* t = AsTransform(transform);
    if (!t) return;
    HandlerEngineScope scope(handler, this);
    m_constraint_engine.RestoreMemberList();
    m_constraint_engine.transform_selected_objects(t, &handler);
}

void GeometryEngine::AddTransformationImage(SCGObject const& transform, SCGObject const& source,
                                            SCGObject const& image) {
    m_constraint_engine.add_transformation_image(AsTransform(transform), source.get(), image.get(), 2);
}

void GeometryEngine::UpdateTransformationImages(SCGObject const& transform, TransformedObjectCreationHandler& handler) {
    ForgetRefreshedMembers();
    gtransform* t = AsTransform(transform);
    if (!t) return;
    HandlerEngineScope scope(handler, this);
    m_constraint_engine.update_images(t);
}
