/*
 * Checks the program's transformations, images, loci, families and envelopes and adds them to the
 * model as constructions. Problems go to AddError, objects that a construction refers to are made
 * where needed, and the construction itself goes in after them. GeneratesType gives 0 for a name
 * that nothing makes, which separates a missing object from one of the wrong kind. A
 * transformation must be in the model before its image is asked for, since the image code looks it
 * up by name. Images of points, lines, circles and conics become relations between ordinary
 * objects, while other curves become one derived object.
 */
#include <algorithm>

#include "algebra/RValue.h"
#include "algebra/SymScalar.h"
#include "base/Utility.h"
#include "model/CFConstructionBasic.h"
#include "model/CFConstructionDerived.h"
#include "model/CFConstructionTransform.h"
#include "model/CFModel.h"

namespace {

bool IsLineKind(geometry_type type) {
    return type == kLineGeometryType || type == kSegmentGeometryType || type == kVectorGeometryType;
}

// A range test: it holds only while the transformation kinds stay contiguous in the enumeration,
// with translation first and dilation last.
bool IsTransformKind(geometry_type type) {
    return type >= kTranslationTransformGeometryType && type <= kDilationTransformGeometryType;
}

// Curves with no defining points to map one by one, so their image is made as a single transformed
// object.
bool IsCurveKind(geometry_type type) {
    return type == kFunctionGeometryType || type == kPolarFunctionGeometryType || type == kLocusGeometryType ||
           type == kEnvelopeGeometryType || type == kCircleEnvelopeGeometryType || type == kParametricCurveGeometryType;
}

// The kinds an image can be made of, named when a source is of none of them.
const std::vector<geometry_type> kTransformableKinds{
    kPointGeometryType,           kLineGeometryType,     kVectorGeometryType,
    kSegmentGeometryType,         kCircleGeometryType,   kCentralConicGeometryType,
    kParabolaGeometryType,        kLocusGeometryType,    kPolarFunctionGeometryType,
    kParametricCurveGeometryType, kFunctionGeometryType, kEnvelopeGeometryType,
    kCircleEnvelopeGeometryType};

// The objects a family draws copies of.
const std::vector<geometry_type>& kFamilyKinds = kTransformableKinds;

} // namespace

void CFModel::AddReflectionTransform(const CEString& name, const CEString& mirror) {
    checkDuplicateName(name);
    checkNotAmong(name, {mirror});
    // The mirror may be written as a two-point name, so the kind is asked of the name this
    // returns, and that name is what the transformation keeps.
    const CEString m = PerhapsAddSegment(mirror);
    const geometry_type t = GeneratesType(m);
    if (!IsLineKind(t)) {
        if (t != 0) AddError(new TypeError(m, t, {kLineGeometryType, kVectorGeometryType, kSegmentGeometryType}));
        else AddError(new NonexistentError(m));
    }
    AddConstruction(new CFConstructReflectionTransform(name, m));
}

void CFModel::AddTranslationTransform(const CEString& name, const CEString& vector) {
    checkDuplicateName(name);
    const geometry_type t = GeneratesType(vector);
    if (t != kVectorGeometryType) {
        if (t != 0) AddError(new TypeError(vector, t, kVectorGeometryType));
        else AddError(new NonexistentError(vector));
    }
    AddConstruction(new CFConstructTranslationTransform(name, vector));
}

void CFModel::AddRotationTransform(const CEString& name, const CEString& centre, const CEString& angle) {
    checkDuplicateName(name);
    checkNotAmong(name, {centre});
    checkScalarParsing(angle);
    // The centre is made before the transformation that refers to it.
    AddPoint(centre);
    AddConstruction(new CFConstructRotationTransform(name, centre, angle));
}

void CFModel::AddDilationTransform(const CEString& name, const CEString& centre, const CEString& factor) {
    checkDuplicateName(name);
    checkNotAmong(name, {centre});
    checkScalarParsing(factor);
    AddPoint(centre);
    AddConstruction(new CFConstructDilationTransform(name, centre, factor));
}

// Chooses by the source's kind what has to be related: the points that define it, or the object as
// a whole. Objects the image lacks are made first, then one relation is added for each pair, such
// as two for a segment and three for a central conic.
void CFModel::AddTransformImage(const CEString& transformation, const CEString& image, const CEString& source,
                                bool image_made) {
    if (IsTransformImage(image)) AddError(new ConstraintError(CEString(L"None"), image));
    const geometry_type tT = GeneratesType(transformation);
    // The kinds are read before anything is made, so further down a tI of 0 still means that the
    // image's name was new when the call began.
    geometry_type tS = GeneratesType(source);
    const geometry_type tI = GeneratesType(image);
    if (image == source) AddError(new DuplicateNameInConstructionError(image, CEString(L"transformation")));
    if (tT == 0) AddError(new NonexistentError(transformation));
    else if (!IsTransformKind(tT))
        AddError(new TypeError(transformation, tT,
                               {kReflectionTransformGeometryType, kRotationTransformGeometryType,
                                kDilationTransformGeometryType, kTranslationTransformGeometryType}));
    if (tS == 0) AddError(new NonexistentError(source));
    // Line kinds may be mixed, so a segment's image may be an existing line; any other existing
    // image must be of the source's own kind.
    if (tI != 0 && tI != tS && !(IsLineKind(tI) && IsLineKind(tS))) AddError(new TypeError(image, tI, tS));

    // A point no line named before this one is made here, and starts where the relation puts it.
    CFConstruction* defining = ConstructionFor(transformation);
    auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(defining);
    // Found once and copied to each relation made below, so the two relations of a segment's ends
    // agree on it.
    const bool free_mirror = reflection && IsFreeLine(reflection->m_mirror);
    auto constrain = [&](const CEString& to, const CEString& from, bool made = false) {
        auto* relation = new CFConstrainTransformImage(to, transformation, from, made);
        relation->m_free_mirror = free_mirror;
        AddConstruction(relation);
    };
    // The image's two points when it is a two-point name (the segment is made) or a vector, and
    // whether each is made here.
    bool a_made = false, b_made = false;
    // Gives the names of the image's two points, or false when the image is neither a two-point
    // name nor a vector. HaveObject is asked before AddSegment, which may make the points: with
    // the first point known and the second new, a_made is false and b_made is true. For an
    // existing vector both stay false.
    auto imagePoints = [&](CEString& a, CEString& b) {
        if (CFIsValidSegmentNameFormat(image, a, b)) {
            a_made = !HaveObject(a);
            b_made = !HaveObject(b);
            AddSegment(a, b);
            return true;
        }
        return GeneratesVector(image, a, b);
    };
    CEString a, b, A, B;
    switch (tS) {
    case kPointGeometryType:
        AddPoint(image);
        // The point counts as made here when its name was new, or when the caller says so through
        // image_made; tI alone would miss a point that the caller made just before.
        constrain(image, source, image_made || tI == 0);
        return;
    case kLineGeometryType:
        if (tI == 0) {
            // A new image with a two-point name becomes the segment through those points; any
            // other name becomes a line of its own.
            if (CFIsValidSegmentNameFormat(image, a, b)) AddSegment(a, b);
            else AddLine(image);
        }
        constrain(image, source);
        return;
    case kSegmentGeometryType:
        // An existing line is related to the source as a whole, because there are no end points to
        // pair with the segment's.
        if (tI == kLineGeometryType) {
            constrain(image, source);
            return;
        }
        GeneratesSegment(source, A, B);
        if (!imagePoints(a, b)) {
            AddError(new TypeError(image, tI, {kLineGeometryType, kVectorGeometryType, kSegmentGeometryType}));
            return;
        }
        constrain(a, A, a_made);
        constrain(b, B, b_made);
        return;
    case kVectorGeometryType:
        if (tI == kLineGeometryType) {
            constrain(image, source);
            return;
        }
        GeneratesVector(source, A, B);
        if (!imagePoints(a, b)) {
            // The image's name is new and gives no points, so two are named after the source's
            // ends and the vector is made on them. Both flags are set by hand because imagePoints
            // did not make these points.
            a = uniqueName(A);
            b = uniqueName(B);
            a_made = b_made = true;
            AddVector(image, a, b);
        }
        constrain(a, A, a_made);
        constrain(b, B, b_made);
        return;
    case kCircleGeometryType: {
        GeneratesCircle(source, A, B);
        // A new circle gets only a centre of its own; the relation below is between the two
        // circles, not their points. An image that is already a circle is used as it stands.
        if (tI != kCircleGeometryType) AddCircle(image, uniqueName(A));
        constrain(image, source);
        return;
    }
    case kCentralConicGeometryType: {
        CEString P, p;
        conic_type type{};
        GeneratesCentralConic(source, A, B, P, type);
        conic_type own{};
        // An image that is already a central conic keeps its own three points. Otherwise three new
        // ones are named after the source's, and the conic made on them takes the source's type.
        if (!GeneratesCentralConic(image, a, b, p, own)) {
            a = uniqueName(A);
            b = uniqueName(B);
            p = uniqueName(P);
            AddCentralConic(image, a, b, p, type);
        }
        constrain(a, A);
        constrain(b, B);
        constrain(p, P);
        return;
    }
    case kParabolaGeometryType:
        GeneratesParabola(source, A, B);
        if (!GeneratesParabola(image, a, b)) {
            a = uniqueName(A);
            b = uniqueName(B);
            AddParabola(image, a, b);
        }
        constrain(a, A);
        constrain(b, B);
        return;
    default: break;
    }
    if (IsCurveKind(tS)) {
        checkNotSegmentName(image, tS);
        // The image's kind depends on both the source's kind and the transformation's, so
        // ImageKind is given the two.
        auto* element = new CFConstructTransformedObject(transformation, source, image,
                                                         CFConstructTransformedObject::ImageKind(tS, tT));
        // Records the object the transformation itself rests on, its mirror, vector or centre, so
        // that the derived curve names it directly.
        CFConstruction* map = ConstructionFor(transformation);
        if (auto* reflection = dynamic_cast<CFConstructReflectionTransform*>(map))
            element->m_defining = reflection->m_mirror;
        else if (auto* translation = dynamic_cast<CFConstructTranslationTransform*>(map))
            element->m_defining = translation->m_vector;
        else if (auto* rotation = dynamic_cast<CFConstructRotationTransform*>(map))
            element->m_defining = rotation->m_centre;
        else if (auto* dilation = dynamic_cast<CFConstructDilationTransform*>(map))
            element->m_defining = dilation->m_centre;
        AddConstruction(element);
        return;
    }
    AddError(new TypeError(source, tS, kTransformableKinds));
}

// The parameter must parse to a bare variable: t passes, while 2*t or a number is a parse error.
// The name may be new, but if something already makes it, that must be a variable and not, say, a
// point.
void CFModel::checkParameterVariable(const CEString& parameter) {
    const SymScalar value = checkScalarParsing(parameter);
    if (value.type() != rv_variable) {
        AddError(new ParseError(4, parameter));
        return;
    }
    const geometry_type kind = GeneratesType(parameter);
    if (kind != 0 && kind != kVariableGeometryType) AddError(new TypeError(parameter, kind, kVariableGeometryType));
}

void CFModel::AddLocus(const CEString& name, const CEString& point, const CEString& parameter, const CEString& low,
                       const CEString& high) {
    checkNotSegmentName(name, kLocusGeometryType);
    checkNotAmong(name, {point});
    checkParameterVariable(parameter);
    bool ok = true;
    const double lo = parseUsableDouble(low, ok);
    const double hi = parseUsableDouble(high, ok);
    AddPoint(point);
    AddConstruction(new CFConstructLocus(name, point, parameter, lo, hi));
}

void CFModel::AddFamily(const CEString& name, const CEString& curve, const CEString& parameter, const CEString& low,
                        const CEString& high, const CEString& count) {
    checkNotSegmentName(name, kLocusGeometryType);
    // The copies are of a drawn object: a variable, a transformation or a constraint has none to
    // draw. A name nothing makes yet may be made by a later line.
    const geometry_type kind = GeneratesType(curve);
    // The kind is 0 for a name nothing makes yet, and that passes here without an error.
    if (kind != 0 && std::find(kFamilyKinds.begin(), kFamilyKinds.end(), kind) == kFamilyKinds.end())
        AddError(new TypeError(curve, kind, kFamilyKinds));
    checkParameterVariable(parameter);
    bool ok = true;
    const double lo = parseUsableDouble(low, ok);
    const double hi = parseUsableDouble(high, ok);
    const std::int32_t n = parseAsInt(count);
    AddConstruction(new CFConstructFamily(name, curve, parameter, lo, hi, n));
}

void CFModel::AddEnvelope(const CEString& name, const CEString& object, const CEString& parameter, const CEString& low,
                          const CEString& high, std::int32_t position) {
    checkNotSegmentName(name, kEnvelopeGeometryType);
    checkNotAmong(name, {object});
    checkParameterVariable(parameter);
    bool ok = true;
    const double lo = parseUsableDouble(low, ok);
    const double hi = parseUsableDouble(high, ok);
    // A two-point name is turned into its segment before its kind is asked, so the test below sees
    // the segment.
    const CEString o = PerhapsAddSegment(object);
    const geometry_type t = GeneratesType(o);
    // An envelope of circles has two branches and position picks one: 1 gives the negative branch,
    // any other value the positive. For lines position is not used.
    if (t == kCircleGeometryType) {
        AddConstruction(new CFConstructCircleEnvelope(
            name, o, parameter, lo, hi, position == 1 ? circle_envelope_negative : circle_envelope_positive));
        return;
    }
    if (t == 0) AddError(new NonexistentError(o));
    else if (!IsLineKind(t))
        AddError(
            new TypeError(o, t, {kLineGeometryType, kVectorGeometryType, kSegmentGeometryType, kCircleGeometryType}));
    AddConstruction(new CFConstructEnvelope(name, o, parameter, lo, hi));
}
