// Transformations by name: the four adders, the value of a rotation or
// dilatation, images of objects, transforming the selection and the
// whole-figure transform events.

#include "algebra/SymExpression.h"
#include "algebra/SymScalar.h"
#include "base/namegen.h"
#include "engine/GeometryEngine.h"
#include "engine/GeometryEngineNameBasedInterface.h"
#include "engine/GeometryEngineNameBasedInterfaceSupport.h"
#include "geometry/geometry_type.h"

namespace {

// A fresh name of the kind the engine gives constraints.
CEString NameAsConstraint(GeometryEngineNameBasedInterface& names, SCGObject const& object) {
    // A null handle means the engine made nothing; the empty name passes that on, and
    // SetConstraintName is not called.
    if (!object) return CEString();
    names.SetConstraintName(object);
    return nbi::NameOf(object);
}

// The images whose kind has its own name sequence.
bool FreshKindFor(int type, GeometryNameType& kind) {
    // kind is written only when the answer is true. Segments are left out because the creation
    // handler names them through SetSegmentName.
    switch (type) {
    case kTypeCircle: kind = gnt_circle; return true;
    case kTypePoint: kind = gnt_point; return true;
    case kTypeLine: kind = gnt_line; return true;
    case kTypeCentralConic: kind = gnt_conic; return true;
    default: return false;
    }
}

} // namespace

CEString GeometryEngineNameBasedInterface::AddReflection(CEString const& mirror) {
    SCGObject m;
    if (!nbi::Lookup(m_engine, mirror, m)) return CEString();
    return NameAsConstraint(*this, m_engine->AddReflection(m));
}

CEString GeometryEngineNameBasedInterface::AddTranslation(CEString const& vector) {
    SCGObject v;
    if (!nbi::Lookup(m_engine, vector, v)) return CEString();
    return NameAsConstraint(*this, m_engine->AddTranslation(v));
}

CEString GeometryEngineNameBasedInterface::AddTranslation(CEString const& x, CEString const& y) {
    SymScalar dx, dy;
    // Both texts are parsed before the engine call, so one bad component adds no translation.
    if (!m_engine || !ParseScalar(x, dx) || !ParseScalar(y, dy)) return CEString();
    return NameAsConstraint(*this, m_engine->AddTranslation(dx, dy));
}

CEString GeometryEngineNameBasedInterface::AddRotation(CEString const& centre, CEString const& angle) {
    SymScalar a;
    if (!ParseScalar(angle, a)) return CEString();
    SCGObject c;
    if (!nbi::Lookup(m_engine, centre, c)) return CEString();
    // Degree mode takes two steps: the trigonometric functions inside the angle are converted,
    // then the angle as a whole. So "180*sin(30)" reads the sine as 0.5, which makes 90 degrees,
    // and the rotation receives pi/2.
    if (m_degree_mode) {
        // An angle in degrees, whose own functions are read in degrees too.
        SymExpression read = a.ConvertTrigsToRadians();
        // An empty result leaves the angle as it was parsed.
        if (!read.IsEmpty()) a = read.GetObject()->AsScalar();
        a = DegreesToRadians(a);
    }
    return NameAsConstraint(*this, m_engine->AddRotation(c, a));
}

CEString GeometryEngineNameBasedInterface::AddDilatation(CEString const& centre, CEString const& factor) {
    SymScalar k;
    if (!ParseScalar(factor, k)) return CEString();
    SCGObject c;
    if (!nbi::Lookup(m_engine, centre, c)) return CEString();
    // A factor is no angle, but the functions inside it read the program's angle unit.
    return NameAsConstraint(*this, m_engine->AddDilatation(c, InRadians(k)));
}

bool GeometryEngineNameBasedInterface::SetCentralTransformValue(CEString const& transformation, CEString const& value) {
    SymScalar v;
    if (!ParseScalar(value, v)) return false;
    SCGObject t;
    if (!nbi::Lookup(m_engine, transformation, t)) return false;
    m_engine->SetCentralTransformValue(t, v);
    return true;
}

CEString GeometryEngineNameBasedInterface::CreateTransformedObject(CEString const& image,
                                                                   CEString const& transformation,
                                                                   CEString const& object,
                                                                   GeometryEngine::transformation_error& error) {
    SCGObject t, o;
    if (!nbi::Lookup(m_engine, transformation, t) || !nbi::Lookup(m_engine, object, o)) return CEString();
    // The error can be set by this call alone: after an unknown name it still holds what the
    // caller put in.
    SCGObject made = m_engine->CreateTransformedObject(t, o, error);
    if (!made) return CEString();
    m_engine->SetName(made, SCName(image));
    return nbi::NameOf(made);
}

bool GeometryEngineNameBasedInterface::AddTransformationImage(CEString const& transformation, CEString const& object,
                                                              CEString const& image) {
    SCGObject t, o, i;
    // Unlike in CreateTransformedObject, all three objects must already be registered; the image
    // is looked up, not made.
    if (!nbi::Lookup(m_engine, transformation, t) || !nbi::Lookup(m_engine, object, o) ||
        !nbi::Lookup(m_engine, image, i))
        return false;
    m_engine->AddTransformationImage(t, o, i);
    return true;
}

void GeometryEngineNameBasedInterface::TransformSelectedObjects(CEString const& transformation,
                                                                NBITransformedObjectCallBack callback) {
    SCGObject t;
    if (!nbi::Lookup(m_engine, transformation, t)) return;
    // The handler names each image it is told of and then calls back, so the callback sees final
    // names. With a null callback the images are still named.
    NBITransformedObjectCreationHandler handler(this, callback);
    m_engine->TransformSelectedObjects(t, handler);
}

void GeometryEngineNameBasedInterface::SetTransformEventCallBack(NBITransformEventCallBack callback) {
    if (!m_engine) return;
    // A null callback is allowed: the handler then ignores its events.
    auto* handler = new NBITransformEventHandler(callback);
    // The graph deletes the handler it held and owns this one.
    m_engine->ConstraintEngine().set_transform_event_handler(handler);
    // This pointer does not own the handler. It must be renewed with each exchange, since the
    // handler it pointed to before has just been deleted.
    m_transform_event_handler = handler;
}

void NBITransformedObjectCreationHandler::Notify(SCGObject source, SCGObject image, bool created) {
    if (!image || !m_interface) return;
    GeometryEngine* engine = m_interface->GetGeometryEngine();
    if (!engine) return;
    GeometryNameType kind{};
    if (image->type() == kTypeSegment) m_interface->SetSegmentName(image);
    else if (FreshKindFor(image->type(), kind)) {
        // The name the image holds goes back before a fresh one is drawn from the sequence of its
        // kind. The release has to come first, while the image still bears the old name.
        engine->ReleaseName(image);
        engine->SetName(image, engine->ObjectNameGenerator().NewName(kind));
    }
    // Catches the kinds without a naming rule above; an image of such a kind that already has a
    // name keeps it.
    if (nbi::NameOf(image).empty()) m_interface->SetConstraintName(image);
    // The temporary strings last until the callback returns, so it must copy a name it wants to
    // keep.
    if (m_callback) m_callback(nbi::NameOf(source).c_str(), nbi::NameOf(image).c_str(), created);
}

void NBITransformEventHandler::transform_event(transform const& t) {
    if (!m_enabled || !m_callback) return;
    // The image of the origin is the shift of the transform: doubling followed by a move of (3, 4)
    // reports 2, 3, 4. A rotation is not reported.
    const s_point origin = t * s_point(SCReal(0.0), SCReal(0.0));
    m_callback(t.scale().AsDouble(), origin.x.AsDouble(), origin.y.AsDouble());
}
