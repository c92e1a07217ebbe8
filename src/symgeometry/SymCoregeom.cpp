/*
 * Implements plane vectors and points with symbolic components, stored as cartesian, unit or polar
 * pairs. A vector forwards most work to the one representation it owns, and the representation
 * builds new expression trees or updates its two scalars in place. Cached numeric values travel
 * beside the trees: they decide branches such as which component is larger, and can be set or
 * refreshed without changing the expressions. Arithmetic between vectors reads x and y and gives
 * cartesian results, while the dot and cross products keep to lengths and angles when both
 * operands are polar. Copies clone the representation, so changing one vector's representation
 * leaves the other's in place.
 */
#include "symgeometry/SymCoregeom.h"

#include "algebra/SymExpression.h"
#include "algebra/SymScalarList.h"
#include "base/SCFile.h"
#include "geometry/coregeom.h"

namespace {

SymScalar HalfPi() { return SymPi() / SymScalar(2); }

// Components are stored without names or tags, so ReadComponents must take them in this same
// order.
void WriteComponents(SCWriteFile& file, SymScalar& first, SymScalar& second) {
    first.Write(file);
    second.Write(file);
}

void ReadComponents(SCReadFile& file, SymScalar& first, SymScalar& second) {
    first.Read(file);
    second.Read(file);
}

} // namespace

// ---- cartesian and unit representations ----

void SymCartesianVector::OwnContents() {
    x_component.OwnContents();
    y_component.OwnContents();
}

void SymCartesianVector::DeepOwnContents() {
    x_component.DeepOwnContents();
    y_component.DeepOwnContents();
}

void SymCartesianVector::ApplyFunctional(SymScalarFunctional& functional) {
    x_component.ApplyFunctional(functional);
    y_component.ApplyFunctional(functional);
}

SymScalar SymCartesianVector::length() const { return sqrt(x() * x() + y() * y()); }
SymScalar SymCartesianVector::length_squared() const { return x() * x() + y() * y(); }
SymScalar SymCartesianVector::angle() const { return atan2(y(), x()); }

// The length is taken once, before either component changes; computed again after x was replaced,
// it would be wrong for y. (3, 4) has length 5 and becomes (0.6, 0.8). The length must not be
// zero, as it is not tested here.
void SymCartesianVector::normalise() {
    SymScalar l = length();
    x_component = x() / l;
    y_component = y() / l;
}

SymVector SymCartesianVector::perpendicular() const { return SymVector(-y(), x(), false); }
SymVector SymCartesianVector::negative() const { return SymVector(-x(), -y(), false); }
SymBaseVector* SymCartesianVector::clone() const { return new SymCartesianVector(x_component, y_component); }

// Both new components are computed before either is stored, since each needs the old x and y. (1,
// 0) turned by pi/2 becomes (0, 1).
void SymCartesianVector::rotate(SymScalar const& angle) {
    SymScalar c = cos(angle);
    SymScalar s = sin(angle);
    SymScalar new_x = x() * c - y() * s;
    SymScalar new_y = x() * s + y() * c;
    x_component = new_x;
    y_component = new_y;
}

void SymCartesianVector::GetBasicGeomObj(SymScalar* components, int& form) const {
    components[0] = x_component;
    components[1] = y_component;
    // The type call is virtual, so a unit vector using this inherited method reports 1 and not 0.
    form = type();
}

void SymCartesianVector::EvaluateSelf() {
    x_component = x_component->Evaluate();
    y_component = y_component->Evaluate();
}

void SymCartesianVector::VarList(OrderedSymScalarSet* set) {
    x_component.VarList(set);
    y_component.VarList(set);
}

void SymCartesianVector::DoEvaluationsNumericInSelf() {
    x_component.RefreshRealValue();
    y_component.RefreshRealValue();
}

void SymCartesianVector::Read(SCReadFile& file) { ReadComponents(file, x_component, y_component); }
void SymCartesianVector::Write(SCWriteFile& file) { WriteComponents(file, x_component, y_component); }

void SymCartesianVector::PrepareForWriting() {
    x_component.PrepareForWriting();
    y_component.PrepareForWriting();
}

// Changes the cached numbers and leaves the expressions alone. A unit vector inherits this and
// does not scale the numbers, so the caller must supply a pair of length 1.
void SymCartesianVector::setrealxy(SCReal const& x, SCReal const& y) {
    x_component.SetRealValue(x);
    y_component.SetRealValue(y);
}

// Without this override a copied unit vector would become a plain cartesian one and lose its
// constant length of 1 and its empty normalise.
SymBaseVector* SymUnitVector::clone() const { return new SymUnitVector(x_component, y_component); }

// ---- polar representation ----

void SymPolarVector::OwnContents() {
    magnitude.OwnContents();
    polar_angle.OwnContents();
}

void SymPolarVector::DeepOwnContents() {
    magnitude.DeepOwnContents();
    polar_angle.DeepOwnContents();
}

void SymPolarVector::ApplyFunctional(SymScalarFunctional& functional) {
    magnitude.ApplyFunctional(functional);
    polar_angle.ApplyFunctional(functional);
}

SymScalar SymPolarVector::x() const { return magnitude * cos(polar_angle); }
SymScalar SymPolarVector::y() const { return magnitude * sin(polar_angle); }
SymScalar SymPolarVector::length_squared() const { return pow(magnitude, SymScalar(2)); }
void SymPolarVector::normalise() { magnitude = SymScalar(1); }

// A quarter turn only adds pi/2 to the angle, so no sines or cosines enter the tree. The sum is
// not reduced: an angle of 3pi/2 becomes 2pi.
SymVector SymPolarVector::perpendicular() const {
    return SymVector(new SymPolarVector(magnitude, polar_angle + HalfPi()));
}

SymVector SymPolarVector::negative() const {
    // Keeps an angle in [0, 2pi] there; exactly the double nearest pi adds pi.
    bool above_pi = polar_angle.RealValue().AsDouble() > SCPrimitiveReal::pi;
    SymScalar turned = above_pi ? polar_angle - SymPi() : polar_angle + SymPi();
    return SymVector(new SymPolarVector(magnitude, turned));
}

SymBaseVector* SymPolarVector::clone() const { return new SymPolarVector(magnitude, polar_angle); }
void SymPolarVector::rotate(SymScalar const& angle) { polar_angle = polar_angle + angle; }

void SymPolarVector::GetBasicGeomObj(SymScalar* components, int& form) const {
    components[0] = magnitude;
    components[1] = polar_angle;
    form = type();
}

void SymPolarVector::EvaluateSelf() {
    magnitude = magnitude->Evaluate();
    polar_angle = polar_angle->Evaluate();
}

void SymPolarVector::VarList(OrderedSymScalarSet* set) {
    polar_angle.VarList(set);
    magnitude.VarList(set);
}

void SymPolarVector::DoEvaluationsNumericInSelf() {
    magnitude.RefreshRealValue();
    polar_angle.RefreshRealValue();
}

void SymPolarVector::Read(SCReadFile& file) { ReadComponents(file, magnitude, polar_angle); }
void SymPolarVector::Write(SCWriteFile& file) { WriteComponents(file, magnitude, polar_angle); }

void SymPolarVector::PrepareForWriting() {
    magnitude.PrepareForWriting();
    polar_angle.PrepareForWriting();
}

void SymPolarVector::setrealxy(SCReal const& x, SCReal const& y) {
    magnitude.SetRealValue(s_vector(x, y).length());
    SCReal direction = atan2(y, x);
    // atan2 gives negative angles below the x axis; adding a full turn brings them into the range
    // from 0 to 2pi. For (0, -1) the result -pi/2 becomes 3pi/2.
    if (direction < SCReal(0)) direction = direction + SCReal(SCPrimitiveReal::two_pi);
    polar_angle.SetRealValue(direction);
}

// ---- vectors: construction and copying ----

SymVector::SymVector(SymBaseVector* representation) : m_representation(representation) {}

SymVector::SymVector(SymScalar const& x, SymScalar const& y, bool unit)
    : m_representation(unit ? new SymUnitVector(x, y) : new SymCartesianVector(x, y)) {}

// The new vector starts with a null constructor pointer, because the SymGeometry base is built by
// its default constructor and not copied.
SymVector::SymVector(SymVector const& other)
    : SymGeometry(), SymExpressionObject(other), m_representation(other.m_representation->clone()) {}

// Only the representation is replaced. The constructor pointer of the assigned vector keeps its
// value.
SymVector& SymVector::operator=(SymVector const& other) {
    // Cloned first, so assigning a vector to itself is safe.
    SymBaseVector* copy = other.m_representation->clone();
    delete m_representation;
    m_representation = copy;
    return *this;
}

SymVector::~SymVector() { delete m_representation; }

// ---- components and geometry ----

SymScalar SymVector::component(int index) const {
    if (index == 0) return x();
    if (index == 1) return y();
    return SymScalar(0);
}

SymVector SymVector::perpendicular() const {
    SymVector result = m_representation->perpendicular();
    // The turned vector of a unit representation comes back as a cartesian one, so this step
    // divides by a symbolic length even there. It changes only the temporary result, never this
    // vector.
    result.m_representation->normalise();
    return result;
}

// Same direction as this vector, scaled to length 1; it is not the perpendicular. The clone keeps
// the class, so a polar vector just gets magnitude 1.
SymVector SymVector::normalvector() const {
    SymVector result(m_representation->clone());
    result.m_representation->normalise();
    return result;
}

// Equal magnitudes give 0 here and in maxcomponent, so the two indices need not differ: (3, 3)
// gives 0 and 0, while (2, -5) gives 0 here and 1 there.
int SymVector::mincomponent() const { return fabs(y().RealValue()) < fabs(x().RealValue()) ? 1 : 0; }

int SymVector::maxcomponent() const { return fabs(y().RealValue()) > fabs(x().RealValue()) ? 1 : 0; }

SymScalar SymVector::infinitynorm() const {
    SymScalar abs_x = fabs(x());
    SymScalar abs_y = fabs(y());
    // The comparison uses current cached values and returns one of the two expressions, not a
    // symbolic maximum. If the values change later, the returned expression may no longer be the
    // larger.
    return abs_y.RealValue() > abs_x.RealValue() ? abs_y : abs_x;
}

void SymVector::setxy(SymScalar const& x, SymScalar const& y) {
    // The new components are held before the old representation goes: they
    // may be its own handles.
    SymBaseVector* replacement = new SymCartesianVector(x, y);
    delete m_representation;
    m_representation = replacement;
}

// Goes through setxy, so a unit or polar vector becomes cartesian, which is needed because the sum
// need not keep length 1.
void SymVector::Offset(SymVector const& v) { setxy(x() + v.x(), y() + v.y()); }

SymVector SymVector::operator-() const { return m_representation->negative(); }

// ---- the expression-object interface ----

SymExpression SymVector::EvaluateAsExpression() {
    // Evaluation works in place, so it runs on a clone and this vector keeps its unevaluated
    // components. CreateSameType then takes over the clone and, being virtual, makes a point from
    // a point.
    SymBaseVector* copy = m_representation->clone();
    copy->EvaluateSelf();
    return CreateSameType(copy);
}

void SymVector::VarList(OrderedSymScalarSet* set) { m_representation->VarList(set); }

SymExpression SymVector::RealExpression() {
    return SymExpression(SymVector(SymScalar(x().RealValue()), SymScalar(y().RealValue()), false));
}

SymExpression SymVector::DoEvaluationsNumeric() {
    // The refresh must come first, because RealExpression only reads cached values and would
    // otherwise return the old ones.
    m_representation->DoEvaluationsNumericInSelf();
    return RealExpression();
}

void SymVector::ApplyFunctional(SymScalarFunctional& functional) { m_representation->ApplyFunctional(functional); }

SymVector SymVector::AsVector() const { return SymVector(m_representation->clone()); }

SymExpression SymVector::Clone() const { return SymExpression(new SymVector(*this)); }
void SymVector::OwnContents() { m_representation->OwnContents(); }
void SymVector::DeepOwnContents() { m_representation->DeepOwnContents(); }

void SymVector::Write(SCWriteFile& file) {
    // The type code goes before the components because Read needs it to choose the class that
    // interprets them: the same two scalars mean x and y, or length and angle.
    file.WriteInt(m_representation->type());
    m_representation->Write(file);
}

void SymVector::Read(SCReadFile& file) {
    SymBaseVector* replacement = nullptr;
    switch (file.ReadInt()) {
    case 0: replacement = new SymCartesianVector(); break;
    case 1: replacement = new SymUnitVector(); break;
    case 2: replacement = new SymPolarVector(); break;
    default:
        // An unknown code reads into the current representation.
        break;
    }
    if (replacement) {
        delete m_representation;
        m_representation = replacement;
    }
    m_representation->Read(file);
}

void SymVector::PrepareForWriting() { m_representation->PrepareForWriting(); }

SymExpression SymVector::CreateSameType(SymScalar const& x, SymScalar const& y) const {
    return SymExpression(new SymVector(x, y, false));
}

SymExpression SymVector::CreateSameType(SymBaseVector* representation) const {
    return SymExpression(new SymVector(representation));
}

// ---- points ----

SymPoint::SymPoint(SymScalar const& x, SymScalar const& y) : SymVector(x, y, false) {}

SymPoint::SymPoint(SymVector const& vector) : SymVector(vector.representation()->clone()) {}

s_point SymPoint::RealPoint() const { return s_point(x().RealValue(), y().RealValue()); }

s_vector SymVector::RealVector() const { return s_vector(x().RealValue(), y().RealValue()); }

SymExpression SymPoint::Clone() const { return SymExpression(new SymPoint(*this)); }

SymExpression SymPoint::CreateSameType(SymScalar const& x, SymScalar const& y) const {
    return SymExpression(new SymPoint(x, y));
}

SymExpression SymPoint::CreateSameType(SymBaseVector* representation) const {
    // The local vector takes ownership of the representation, the new point clones it, and the
    // original is deleted on return. The caller must not use or delete the pointer afterwards.
    SymVector given(representation);
    return SymExpression(new SymPoint(given));
}

// ---- operators ----

namespace {

bool BothPolar(SymVector const& a, SymVector const& b) {
    return a.representation()->type() == 2 && b.representation()->type() == 2;
}

} // namespace

// Polar operands are converted through x() and y(), so their sines and cosines enter the result.
SymVector operator+(SymVector const& a, SymVector const& b) { return SymVector(a.x() + b.x(), a.y() + b.y(), false); }
SymVector operator-(SymVector const& a, SymVector const& b) { return SymVector(a.x() - b.x(), a.y() - b.y(), false); }
SymVector operator*(SymScalar const& k, SymVector const& v) { return SymVector(k * v.x(), k * v.y(), false); }
SymVector operator*(SymVector const& v, SymScalar const& k) { return SymVector(k * v.x(), k * v.y(), false); }
SymVector operator/(SymVector const& v, SymScalar const& k) { return SymVector(v.x() / k, v.y() / k, false); }

SymScalar operator*(SymVector const& a, SymVector const& b) {
    if (BothPolar(a, b)) {
        SymBaseVector* p = a.representation();
        SymBaseVector* q = b.representation();
        // Uses |p||q|cos of the angle between them, which needs one cosine instead of the four
        // trigonometric factors of the component form. Lengths 2 and 3 at angles 0 and pi/3 give 6
        // * 0.5 = 3.
        return (p->length() * q->length()) * cos(q->angle() - p->angle());
    }
    return a.x() * b.x() + a.y() * b.y();
}

SymScalar operator^(SymVector const& a, SymVector const& b) {
    if (BothPolar(a, b)) {
        SymBaseVector* p = a.representation();
        SymBaseVector* q = b.representation();
        // The angle runs from a to b, so the product is positive when b lies anticlockwise of a,
        // as in the component form: (1, 0) ^ (0, 1) = 1. Swapping the operands changes the sign.
        return (p->length() * q->length()) * sin(q->angle() - p->angle());
    }
    return a.x() * b.y() - a.y() * b.x();
}

int operator+=(SymVector& a, SymVector const& b) {
    // Both sums are complete before setxy replaces the representation, so a and b may be the same
    // vector.
    a.setxy(a.x() + b.x(), a.y() + b.y());
    return 1;
}

int operator-=(SymVector& a, SymVector const& b) {
    a.setxy(a.x() - b.x(), a.y() - b.y());
    return 1;
}

int operator*=(SymVector& a, SymScalar const& k) {
    a.setxy(a.x() * k, a.y() * k);
    return 1;
}

bool operator==(SymVector const& a, SymVector const& b) {
    // Values alone, compared as doubles: a NaN is unequal to everything.
    auto same = [](SymScalar const& p, SymScalar const& q) {
        SCPrimitiveReal u = p.RealValue().Value();
        SCPrimitiveReal v = q.RealValue().Value();
        // Kinds must match and indeterminate values are refused before the doubles are compared,
        // with no tolerance. Different expressions with the same cached values count as equal.
        return u.Kind() == v.Kind() && u.Kind() != nt_indeterminate && u.Value() == v.Value();
    };
    return same(a.x(), b.x()) && same(a.y(), b.y());
}
