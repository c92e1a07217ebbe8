/*
 * Stores the exact value of a basic geometric object, rebuilds points, lines, circles and vectors
 * from it, and moves it under plane transformations. Writers fill the scalars and, apart from
 * SetCenter, set the kind code; AsVector uses the form code to interpret the first two scalars.
 * Transformations go through those same readers and writers, and an exact transform is first
 * wrapped as a map so that both kinds of mapping share one path. The comparisons at the end look
 * at cached real values and not at symbolic terms.
 */
#include "symgeometry/SymBasicGeomObj.h"

#include <cmath>

#include "geometry/coregeom.h"
#include "symgeometry/SymTransform.h"

// The copy gets its own fourth component when there is one, so a later write to either object
// leaves the other alone.
SymBasicComponents::SymBasicComponents(SymBasicComponents const& other)
    : m_first{other.m_first[0], other.m_first[1], other.m_first[2]},
      m_fourth(other.m_fourth ? std::make_unique<SymScalar>(*other.m_fourth) : nullptr) {}

// A missing fourth copies as missing: both read as the shared fresh 0.
SymBasicComponents& SymBasicComponents::operator=(SymBasicComponents const& other) {
    for (int i = 0; i < 3; ++i) m_first[i] = other.m_first[i];
    // An existing fourth is assigned in place and not reallocated, which also keeps
    // self-assignment harmless: nothing is freed before it is read.
    if (!other.m_fourth) m_fourth.reset();
    else if (m_fourth) *m_fourth = *other.m_fourth;
    else m_fourth = std::make_unique<SymScalar>(*other.m_fourth);
    return *this;
}

// The non-const operator[] comes here for index 3, so even a read through a non-const object
// allocates the component. Read through a const reference to avoid that.
SymScalar& SymBasicComponents::Fourth() {
    if (!m_fourth) m_fourth = std::make_unique<SymScalar>(FreshZero());
    return *m_fourth;
}

// The values start as the shared fresh 0: no leaf of their own, which
// matters when figures hold objects by the thousand.
SymBasicGeomObj::SymBasicGeomObj(SymGeometryConstructor* constructor, int type)
    : SymGeomObj(constructor), m_type(type) {}

SymBasicGeomObj::SymBasicGeomObj(SymBasicGeomObj const& other)
    : ControlledVisibilityVertex(),
      SymGeomObj(other.m_constructor),
      m_type(other.m_type),
      m_form(other.m_form),
      m_value(other.m_value) {}

// The constructor pointer and the visibility state stay those of the target; a maintainer adding a
// field must decide which side it belongs to.
SymBasicGeomObj& SymBasicGeomObj::operator=(SymBasicGeomObj const& other) {
    if (this == &other) return *this;
    m_type = other.m_type;
    m_form = other.m_form;
    m_value = other.m_value;
    return *this;
}

SymBasicGeomObj::~SymBasicGeomObj() = default;

SymPoint SymBasicGeomObj::SymEvaluate(SymScalar t) const { return SymPoint(t, SymScalar(0)); }

// ---- writers ----

void SymBasicGeomObj::SetPoint(SymPoint p) {
    m_value[0] = p.x();
    m_value[1] = p.y();
    m_value[2] = FreshZero();
    m_type = kTypePoint;
}

void SymBasicGeomObj::SetCircle(SymCircle c) {
    m_value[0] = c.center.x();
    m_value[1] = c.center.y();
    m_value[2] = c.radius;
    m_type = kTypeCircle;
}

// Kind, radius and form stay, so a circle of given radius can be moved without losing its radius
// term.
void SymBasicGeomObj::SetCenter(SymPoint p) {
    m_value[0] = p.x();
    m_value[1] = p.y();
}

void SymBasicGeomObj::SetVector(SymVector v) {
    // The representation receives the scalar array and the form code together, because the two
    // scalars have no meaning as a vector without the form.
    v.representation()->GetBasicGeomObj(m_value.data(), m_form);
    m_type = kTypeVector;
}

void SymBasicGeomObj::SetLine(SymLine l) {
    // SetVector marks the object as a vector, so the line kind has to be written after it.
    SetVector(l.normal);
    m_value[2] = l.constant;
    m_type = kTypeLine;
}

void SymBasicGeomObj::SetVector3D(SymVector3D v) {
    m_value[0] = v.x;
    m_value[1] = v.y;
    m_value[2] = v.z;
    m_type = kTypeVector3D;
}

// ---- readers ----

SymVector SymBasicGeomObj::AsVector() const {
    // Form 1 builds a unit vector and form 2 a polar vector from the same two scalars; any other
    // form takes them as plain components.
    if (m_form == 1) return SymVector(new SymUnitVector(m_value[0], m_value[1]));
    if (m_form == 2) return SymVector(new SymPolarVector(m_value[0], m_value[1]));
    return SymVector(m_value[0], m_value[1], false);
}

SymLine SymBasicGeomObj::AsLine() const { return SymLine(AsVector(), m_value[2]); }

SymPoint SymBasicGeomObj::AsPoint() const {
    if (m_type == kTypeLine || m_type == kTypeVector) return AsLine().point_nearest_origin();
    return SymPoint(m_value[0], m_value[1]);
}

SymCircle SymBasicGeomObj::AsCircle() const {
    // The centre is read directly as x and y, whatever the form code says; the form matters to
    // vectors and line normals.
    SymCircle c;
    c.center = SymPoint(m_value[0], m_value[1]);
    c.radius = Radius();
    c.ComputeCoefficients();
    return c;
}

SymVector3D SymBasicGeomObj::AsVector3D() const { return SymVector3D(m_value[0], m_value[1], m_value[2]); }

SymScalar SymBasicGeomObj::Area() const { return SymPi() * pow(Radius(), SymScalar(2)); }

SymScalar SymBasicGeomObj::Circumference() const { return (SymScalar(2) * SymPi()) * Radius(); }

// ---- transformation ----

void SymBasicGeomObj::ApplyMapping(SymGeometryMap const& map) {
    // The kind selects which image is taken, and it is the same afterwards. A kind without a case,
    // such as a 3D vector, is left unchanged.
    switch (m_type) {
    case kTypePoint: SetPoint(map.MapPoint(AsPoint())); break;
    case kTypeLine: SetLine(map.MapLine(AsLine())); break;
    case kTypeVector: SetVector(map.MapVector(AsVector())); break;
    case kTypeCircle:
        SetCenter(map.MapPoint(SymPoint(m_value[0], m_value[1])));
        // With radius 3 and scale -2 the new radius is 3 · |-2| = 6.
        m_value[2] = Radius() * fabs(map.Scale());
        m_form = 1;
        break;
    default: break;
    }
}

void SymBasicGeomObj::UpdateMappedObject(SymBasicGeomObj* target, SymGeometryMap const& map, int inverse,
                                         int orientation) const {
    if (!target) return;
    // Working on a copy keeps this object unchanged and finishes all reading before target is
    // written.
    SymBasicGeomObj copy(*this);
    // The inverse map is a temporary that lives until the end of this statement, long enough for
    // the mapping; don't keep a reference to it.
    if (inverse) copy.ApplyMapping(*map.Inverse());
    else copy.ApplyMapping(map);
    // This branch writes a line whatever kind this object has, so orientation -1 is meaningful for
    // lines.
    if (orientation == -1) {
        target->SetLine(-copy.AsLine());
        return;
    }
    switch (m_type) {
    case kTypeCircle: target->SetCircle(copy.AsCircle()); break;
    case kTypePoint: target->SetPoint(copy.AsPoint()); break;
    case kTypeLine: target->SetLine(copy.AsLine()); break;
    case kTypeVector: target->SetVector(copy.AsVector()); break;
    default: break;
    }
}

namespace {
// A transform seen as a map: points forward, lines through the stored
// inverse, vectors by the linear part.
class SymTransformMap : public SymGeometryMap {
public:
    // The map owns its transform, so it stays valid after the caller's transform is gone.
    explicit SymTransformMap(SymTransform transform) : m_transform(std::move(transform)) {}
    SymPoint MapPoint(SymPoint const& p) const override { return m_transform * p; }
    SymLine MapLine(SymLine const& l) const override { return m_transform * l; }
    SymVector MapVector(SymVector const& v) const override { return m_transform * v; }
    SymScalar Scale() const override { return m_transform.scale(); }
    std::unique_ptr<SymGeometryMap> Inverse() const override {
        // The inversion works on a copy because invert changes the transform in place.
        SymTransform inverse(m_transform);
        inverse.invert();
        return std::make_unique<SymTransformMap>(std::move(inverse));
    }

private:
    SymTransform m_transform;
};
} // namespace

void SymBasicGeomObj::ApplySymTransform(SymTransform const& transform) { ApplyMapping(SymTransformMap(transform)); }

void SymBasicGeomObj::UpdateTransformedObject(SymBasicGeomObj* target, SymTransform const& transform, int inverse,
                                              int orientation) const {
    UpdateMappedObject(target, SymTransformMap(transform), inverse, orientation);
}

// ---- checks ----

bool SymBasicGeomObj::operator==(SymBasicGeomObj const& other) const {
    // Two different symbolic terms count as equal when their cached doubles are exactly equal,
    // with no tolerance. Kinds not listed in the switch compare unequal.
    if (m_type != other.m_type) return false;
    auto same = [&](int i) { return m_value[i].RealValue().AsDouble() == other.m_value[i].RealValue().AsDouble(); };
    switch (m_type) {
    case kTypeCircle:
    case kTypeLine: return same(2) && same(0) && same(1);
    case kTypePoint:
    case kTypeVector: return same(0) && same(1);
    default: return false;
    }
}

bool SymBasicGeomObj::Verify(s_point const& p) const {
    s_point q = AsPoint().RealPoint();
    s_vector d = q - p;
    return std::fmax(std::fabs(d.x.AsDouble()), std::fabs(d.y.AsDouble())) < 1e-6;
}

// The centre is allowed 1e-6 per coordinate, the radius a tighter 1e-8.
bool SymBasicGeomObj::Verify(s_circle const& c) const {
    if (!Verify(c.centre)) return false;
    return std::fabs(Radius().RealValue().AsDouble() - c.radius.AsDouble()) < 1e-8;
}

// The symbolic line is scaled to a unit normal before comparing: normal (3, 4) with constant 10
// becomes (0.6, 0.8) with constant 2. Orientation counts, so the same line with its normal
// reversed fails.
bool SymBasicGeomObj::Verify(s_line const& l) const {
    SymLine line = AsLine();
    double a = line.normal.x().RealValue().AsDouble(), b = line.normal.y().RealValue().AsDouble();
    double length = std::hypot(a, b);
    if (length > 0) {
        a /= length;
        b /= length;
    }
    if (std::fmax(std::fabs(a - l.normal.x.AsDouble()), std::fabs(b - l.normal.y.AsDouble())) >= 1e-6) return false;
    // A zero normal cannot scale the constant, so the constant is not compared.
    if (!(length > 0)) return true;
    return std::fabs(line.constant.RealValue().AsDouble() / length - l.c.AsDouble()) < 1e-6;
}
