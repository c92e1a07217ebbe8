/*
 * Describes transformations, their images and the curves traced by a parameter, and inserts them
 * into the geometry engine by name. Constructors only store names, texts and ranges; AddToModel
 * later passes them to the engine, so by then the objects they refer to should be in place. New
 * transformations, loci and envelopes share one step that settles the name between element and
 * engine. The image relation goes further and moves the point it made to where the transformation
 * takes the source.
 */
#include "model/CFConstructionTransform.h"

#include <cmath>

#include "geometry/gtransform.h"

#include "model/CFConstructionDerived.h"
#include "model/CFConstructionDerivedSupport.h"

CFConstructTransform::CFConstructTransform(const CEString& name, geometry_type type)
    : CFConstruction(name), m_type(type) {}

// Zero is the answer for a name this element does not define.
geometry_type CFConstructTransform::GeneratesType(const CEString& name) { return name == NameField() ? m_type : 0; }

bool CFConstructTransform::isTransform() { return true; }

CFConstructReflectionTransform::CFConstructReflectionTransform(const CEString& name, const CEString& mirror)
    : CFConstructTransform(name, kReflectionTransformGeometryType), m_mirror(mirror) {}

std::vector<CEString> CFConstructReflectionTransform::ReferencedObjects() { return {m_mirror}; }

CFConstructTranslationTransform::CFConstructTranslationTransform(const CEString& name, const CEString& vector)
    : CFConstructTransform(name, kTranslationTransformGeometryType), m_vector(vector) {}

std::vector<CEString> CFConstructTranslationTransform::ReferencedObjects() { return {m_vector}; }

CFConstructRotationTransform::CFConstructRotationTransform(const CEString& name, const CEString& centre,
                                                           const CEString& angle)
    : CFConstructTransform(name, kRotationTransformGeometryType), m_centre(centre), m_angle(angle) {}

// Only the centre is listed. The angle goes to AddRotation as a text and is not reported here, and
// the dilation treats its factor the same way.
std::vector<CEString> CFConstructRotationTransform::ReferencedObjects() { return {m_centre}; }

CFConstructDilationTransform::CFConstructDilationTransform(const CEString& name, const CEString& centre,
                                                           const CEString& factor)
    : CFConstructTransform(name, kDilationTransformGeometryType), m_centre(centre), m_factor(factor) {}

std::vector<CEString> CFConstructDilationTransform::ReferencedObjects() { return {m_centre}; }

CFConstructTransformedObject::CFConstructTransformedObject(const CEString& transformation, const CEString& source,
                                                           const CEString& image, geometry_type kind)
    : CFConstruction(image), m_transformation(transformation), m_source(source), m_image(image), m_kind(kind) {}

// A function graph under a translation (32) or a dilation (35) stays a function, while under a
// reflection (33) or a rotation (34) it becomes a parametric curve. A polar curve becomes
// parametric under all four, and other kinds, a circle for one, keep their kind.
geometry_type CFConstructTransformedObject::ImageKind(geometry_type source, geometry_type transformation) {
    const bool keeps_graph =
        transformation == kTranslationTransformGeometryType || transformation == kDilationTransformGeometryType;
    switch (source) {
    case kFunctionGeometryType: return keeps_graph ? kFunctionGeometryType : kParametricCurveGeometryType;
    case kPolarFunctionGeometryType: return kParametricCurveGeometryType;
    default: return source;
    }
}

geometry_type CFConstructTransformedObject::GeneratesType(const CEString& name) {
    return name == NameField() ? m_kind : 0;
}

std::vector<CEString> CFConstructTransformedObject::ReferencedObjects() { return {m_transformation, m_source}; }

CFConstrainTransformImage::CFConstrainTransformImage(const CEString& image, const CEString& transformation,
                                                     const CEString& source, bool made)
    : m_transformation(transformation), m_source(source), m_made(made) {
    SetNameField(image);
}

std::vector<CEString> CFConstrainTransformImage::ReferencedObjects() {
    // The image is listed too, because this relation ties an object that has to exist already;
    // CFConstructTransformedObject makes its image and lists only what it reads.
    return {NameField(), m_transformation, m_source};
}

// The comparison is strict: 2 to 6 is kept as given, while 2 to 2, 6 to 2 or a bound that is not a
// number leaves [0, 1] and m_range_given false.
CFConstructRanged::CFConstructRanged(const CEString& name, const CEString& parameter, double low, double high)
    : CFConstruction(name), m_parameter(parameter), m_low(0.0), m_high(1.0), m_range_given(low < high) {
    if (m_range_given) {
        m_low = low;
        m_high = high;
    }
}

void CFConstructRanged::OnUpdateVariable(const CEString& name, double, double lower, double upper, bool) {
    // A range from the command wins over what the engine reports. Writing the test as a negated
    // comparison also turns away bounds that are not numbers.
    if (name != m_parameter || !(upper > lower) || m_range_given) return;
    m_low = lower;
    m_high = upper;
}

CFConstructLocus::CFConstructLocus(const CEString& name, const CEString& point, const CEString& parameter, double low,
                                   double high)
    : CFConstructRanged(name, parameter, low, high), m_point(point) {}

geometry_type CFConstructLocus::GeneratesType(const CEString& name) {
    return name == NameField() ? kLocusGeometryType : 0;
}

std::vector<CEString> CFConstructLocus::ReferencedObjects() { return {m_point}; }

CFConstructFamily::CFConstructFamily(const CEString& name, const CEString& curve, const CEString& parameter, double low,
                                     double high, std::int32_t count)
    : CFConstructRanged(name, parameter, low, high), m_curve(curve), m_count(count) {}

geometry_type CFConstructFamily::GeneratesType(const CEString& name) {
    return name == NameField() ? kFamilyGeometryType : 0;
}

std::vector<CEString> CFConstructFamily::ReferencedObjects() { return {m_curve}; }

CFConstructEnvelope::CFConstructEnvelope(const CEString& name, const CEString& object, const CEString& parameter,
                                         double low, double high)
    : CFConstructRanged(name, parameter, low, high), m_object(object) {}

geometry_type CFConstructEnvelope::GeneratesType(const CEString& name) {
    return name == NameField() ? kEnvelopeGeometryType : 0;
}

std::vector<CEString> CFConstructEnvelope::ReferencedObjects() { return {m_object}; }

CFConstructCircleEnvelope::CFConstructCircleEnvelope(const CEString& name, const CEString& circle,
                                                     const CEString& parameter, double low, double high,
                                                     circle_envelope_position position)
    : CFConstructRanged(name, parameter, low, high), m_circle(circle), m_position(position) {}

geometry_type CFConstructCircleEnvelope::GeneratesType(const CEString& name) {
    return name == NameField() ? kCircleEnvelopeGeometryType : 0;
}

std::vector<CEString> CFConstructCircleEnvelope::ReferencedObjects() { return {m_circle}; }

// ---- insertion ----

bool CFConstructTransform::AdoptTransform(GeometryEngineNameBasedInterface& nbi, const CEString& made) {
    // Adopt works on a local copy of the name and may fill it in, so the result has to be written
    // back to the element.
    CEString name = NameField();
    derived::Adopt(nbi, made, name);
    SetNameField(name);
    return true;
}

bool CFConstructReflectionTransform::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    return AdoptTransform(nbi, nbi.AddReflection(m_mirror));
}

bool CFConstructTranslationTransform::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    return AdoptTransform(nbi, nbi.AddTranslation(m_vector));
}

bool CFConstructRotationTransform::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    return AdoptTransform(nbi, nbi.AddRotation(m_centre, m_angle));
}

bool CFConstructDilationTransform::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    return AdoptTransform(nbi, nbi.AddDilatation(m_centre, m_factor));
}

bool CFConstructTransformedObject::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // An unknown name leaves the code as set here, so the insertion fails and is reported.
    GeometryEngine::transformation_error error = GeometryEngine::te_no_image;
    nbi.CreateTransformedObject(m_image, m_transformation, m_source, error);
    return error == GeometryEngine::te_none;
}

namespace {

// The transformation as the object defining it stands now: a mirror or a centre put on its place
// after the transformation was made (a line through the points put on it) moves it.
transform AsItsDefinitionStands(gtransform& t) {
    gobject* definer = t.definition_object();
    // Without a definer that exists there is nothing to recompute from, and the stored transform
    // is used.
    if (!definer || !definer->exists()) return t.get_transform();
    // Reflection comes first because its definer is a line, which the point test below would send
    // back to the stored transform. A reflection in something other than a line does end there.
    if (t.type() == kTypeReflection && definer->type() == kTypeLine) return reflect(definer->as_line());
    if (definer->type() != kTypePoint) return t.get_transform();
    // Only the centre is read afresh; the angle, or the factor in the next line, is the scalar the
    // transformation already holds.
    if (auto* rotation = dynamic_cast<grotation*>(&t)) return rotate(rotation->scalar(), definer->as_point());
    if (auto* dilation = dynamic_cast<gdilatation*>(&t)) return dilate(dilation->scalar(), definer->as_point());
    return t.get_transform();
}

} // namespace

bool CFConstrainTransformImage::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // Success depends on this call alone. Once the relation is in, a check that fails below still
    // returns true and merely leaves the image point where it was.
    if (!nbi.AddTransformationImage(m_transformation, m_source, NameField())) return false;
    // The point the relation makes starts where the transformation, as it stands, takes the
    // source: a side of an angle or a line drawn through it reads its run from there before the
    // figure is solved, and a start elsewhere turns the run round.
    if (!m_made || !m_map_given) return true;
    SCGObject map = derived::Find(nbi, m_transformation);
    SCGObject source = derived::Find(nbi, m_source);
    SCGObject image = derived::Find(nbi, NameField());
    auto* t = dynamic_cast<gtransform*>(map.get());
    // The cast gives access to value(), through which the position is written at the end; the
    // kinds are tested next, before as_point is read.
    auto* point = dynamic_cast<gbasic_geomobj*>(image.get());
    if (!t || !source || !point || source->type() != kTypePoint || image->type() != kTypePoint) return true;
    // A free mirror needs two points on it, or one when its direction is given. Short of that its
    // present place is not settled, and an image computed from it would be no useful start.
    if (m_free_mirror && !derived::PlacedByItsPoints(SCGObject(t->definition_object()), m_mirror_turned ? 1 : 2))
        return true;
    const transform map_now = AsItsDefinitionStands(*t);
    // Both the map and the mapped point are tested, since a finite map can still send far
    // coordinates out of range, and a start that is not finite must not reach the figure.
    if (!map_now.determinant().IsFinite()) return true;
    const s_point at = map_now * source->as_point();
    if (!std::isfinite(at.x.AsDouble()) || !std::isfinite(at.y.AsDouble())) return true;
    point->value().set_point(at);
    return true;
}

void CFConstructRanged::UpdateVariable(GeometryEngineNameBasedInterface& nbi) {
    // Without a given range the flow is the other way: the engine's range comes in through
    // OnUpdateVariable and nothing is sent back.
    if (!m_range_given) return;
    // A range of 2 to 6 sets the parameter to 4.
    nbi.SetVariableValue(m_parameter, 0.5 * (m_low + m_high), m_low, m_high, true);
}

bool CFConstructRanged::AdoptCurve(GeometryEngineNameBasedInterface& nbi, const CEString& made) {
    CEString name = NameField();
    derived::Adopt(nbi, made, name);
    SetNameField(name);
    return true;
}

bool CFConstructLocus::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // The bounds are read at this moment, so a range that arrives through OnUpdateVariable
    // afterwards changes the fields but not this call.
    return AdoptCurve(nbi, nbi.AddLocus(m_point, m_parameter, m_low, m_high));
}

bool CFConstructFamily::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // The members are drawn from the curve; only its kind is kept here.
    GeometryEngine* engine = nbi.GetGeometryEngine();
    const SCGObject curve = engine ? engine->LookupObject(m_curve) : SCGObject();
    // Kind 0 records that there was no engine or no such curve. The family makes no engine object,
    // so there is no name to adopt either.
    m_curve_kind = curve ? curve->type() : 0;
    return true;
}

bool CFConstructEnvelope::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    return AdoptCurve(nbi, nbi.AddEnvelope(m_object, m_parameter, m_low, m_high));
}

bool CFConstructCircleEnvelope::AddToModel(GeometryEngineNameBasedInterface& nbi) {
    // The side goes before the bounds in this call, whereas the constructor takes it last.
    return AdoptCurve(nbi, nbi.AddCircleEnvelope(m_circle, m_parameter, m_position, m_low, m_high));
}
