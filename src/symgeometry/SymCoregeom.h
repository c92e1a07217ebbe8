#pragma once

// Symbolic geometric values: plane vectors and points whose components are
// symbolic scalars. A vector owns one representation (cartesian, unit or
// polar) and never shares it; the representation's scalars share their
// expression nodes by reference count.

#include "algebra/SymScalar.h"

class OrderedSymScalarSet;
class SymEllipse;
class SymGeomModel;
class SymGeometryConstructor;
class SymVector;
class s_circle;
class s_line;
class s_point;
class s_vector;

// The base of every symbolic geometric value.
class SymGeometry {
public:
    SymGeometry() = default;
    // A copy is not made by the constructor that made the original.
    SymGeometry(SymGeometry const&) {}
    SymGeometry& operator=(SymGeometry const&) { return *this; }
    virtual ~SymGeometry() = default;

    // The construction that made the value; not owned, null when none.
    SymGeometryConstructor* constructor = nullptr;

    // The model of the constructor; null without a constructor.
    SymGeomModel* Model() const;
    // A new intermediate variable of the model for s (stickiness 0), s itself
    // when it is exactly 0 or 1, a copy of s without a model.
    SymScalar CreateIntermediateParameter(SymScalar const& s) const;
};

// The two stored components of a vector and what they compute.
class SymBaseVector {
public:
    virtual ~SymBaseVector() = default;

    virtual void OwnContents() = 0;
    virtual void DeepOwnContents() = 0;
    virtual void ApplyFunctional(SymScalarFunctional& functional) = 0;
    virtual SymScalar x() const = 0;
    virtual SymScalar y() const = 0;
    virtual SymScalar length() const = 0;
    virtual SymScalar length_squared() const = 0;
    virtual SymScalar angle() const = 0;
    // In place: length 1.
    virtual void normalise() = 0;
    // The quarter turn anticlockwise, and the opposite vector.
    virtual SymVector perpendicular() const = 0;
    virtual SymVector negative() const = 0;
    // A new representation of the same class sharing the components' nodes.
    virtual SymBaseVector* clone() const = 0;
    // In place: turned anticlockwise by the angle in radians.
    virtual void rotate(SymScalar const& angle) = 0;
    // The two stored components into components[0] and [1], the type code
    // into form.
    virtual void GetBasicGeomObj(SymScalar* components, int& form) const = 0;
    // 0 cartesian, 1 unit, 2 polar.
    virtual int type() const = 0;
    // Each stored component becomes its evaluated form.
    virtual void EvaluateSelf() = 0;
    // Each stored component becomes a private, evaluated copy.
    virtual void Clean() = 0;
    virtual void VarList(OrderedSymScalarSet* set) = 0;
    // Each stored component with the value put for the variable.
    virtual void EvaluateSelfAt(SymScalar& variable, SymScalar& value, bool into_intermediates) = 0;
    // Carries out the operations written into the stored components; shared
    // nodes are rewritten in place.
    virtual void DoEvaluationsInSelf() = 0;
    // Recomputes the cached values of both stored components.
    virtual void DoEvaluationsNumericInSelf() = 0;
    virtual void UseVariableInstance(SymScalar const& instance) = 0;
    virtual void Read(SCReadFile& file) = 0;
    virtual void Write(SCWriteFile& file) = 0;
    virtual void PrepareForWriting() = 0;
    // Sets the cached values from the numeric cartesian vector (x, y).
    virtual void setrealxy(SCReal const& x, SCReal const& y) = 0;

protected:
    SymBaseVector() = default;
    SymBaseVector(SymBaseVector const&) = default;
    SymBaseVector& operator=(SymBaseVector const&) = default;
};

class SymCartesianVector : public SymBaseVector {
public:
    SymCartesianVector() = default;
    SymCartesianVector(SymScalar const& x, SymScalar const& y) : x_component(x), y_component(y) {}

    void OwnContents() override;
    void DeepOwnContents() override;
    void ApplyFunctional(SymScalarFunctional& functional) override;
    SymScalar x() const override { return x_component; }
    SymScalar y() const override { return y_component; }
    SymScalar length() const override;
    SymScalar length_squared() const override;
    SymScalar angle() const override;
    void normalise() override;
    SymVector perpendicular() const override;
    SymVector negative() const override;
    SymBaseVector* clone() const override;
    void rotate(SymScalar const& angle) override;
    void GetBasicGeomObj(SymScalar* components, int& form) const override;
    int type() const override { return 0; }
    void EvaluateSelf() override;
    void Clean() override;
    void VarList(OrderedSymScalarSet* set) override;
    void EvaluateSelfAt(SymScalar& variable, SymScalar& value, bool into_intermediates) override;
    void DoEvaluationsInSelf() override;
    void DoEvaluationsNumericInSelf() override;
    void UseVariableInstance(SymScalar const& instance) override;
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) override;
    void PrepareForWriting() override;
    void setrealxy(SCReal const& x, SCReal const& y) override;

    SymScalar x_component;
    SymScalar y_component;
};

// Cartesian components asserted, not made, to have length 1.
class SymUnitVector : public SymCartesianVector {
public:
    using SymCartesianVector::SymCartesianVector;

    SymScalar length() const override { return SymScalar(1); }
    SymScalar length_squared() const override { return SymScalar(1); }
    void normalise() override {}
    SymBaseVector* clone() const override;
    int type() const override { return 1; }
};

// Length and direction angle in radians (not reduced to any range).
class SymPolarVector : public SymBaseVector {
public:
    SymPolarVector() = default;
    SymPolarVector(SymScalar const& r, SymScalar const& theta) : magnitude(r), polar_angle(theta) {}

    void OwnContents() override;
    void DeepOwnContents() override;
    void ApplyFunctional(SymScalarFunctional& functional) override;
    SymScalar x() const override;
    SymScalar y() const override;
    SymScalar length() const override { return magnitude; }
    SymScalar length_squared() const override;
    SymScalar angle() const override { return polar_angle; }
    void normalise() override;
    SymVector perpendicular() const override;
    SymVector negative() const override;
    SymBaseVector* clone() const override;
    void rotate(SymScalar const& angle) override;
    void GetBasicGeomObj(SymScalar* components, int& form) const override;
    int type() const override { return 2; }
    void EvaluateSelf() override;
    void Clean() override;
    void VarList(OrderedSymScalarSet* set) override;
    void EvaluateSelfAt(SymScalar& variable, SymScalar& value, bool into_intermediates) override;
    void DoEvaluationsInSelf() override;
    void DoEvaluationsNumericInSelf() override;
    void UseVariableInstance(SymScalar const& instance) override;
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) override;
    void PrepareForWriting() override;
    void setrealxy(SCReal const& x, SCReal const& y) override;

    SymScalar magnitude;
    SymScalar polar_angle;
};

class SymVector : public SymGeometry, public SymExpressionObject {
public:
    // Takes over the representation.
    explicit SymVector(SymBaseVector* representation);
    // Cartesian, or with unit set a unit vector; nothing is normalised.
    SymVector(SymScalar const& x, SymScalar const& y, bool unit);
    SymVector(SymVector const& other);
    SymVector& operator=(SymVector const& other);
    ~SymVector() override;

    SymBaseVector* representation() const { return m_representation; }
    SymScalar x() const { return m_representation->x(); }
    SymScalar y() const { return m_representation->y(); }

    // ---- components and geometry ----
    // x for 0, y for 1, the exact 0 for any other index.
    SymScalar component(int index) const;
    // The quarter turn anticlockwise, of length 1.
    SymVector perpendicular() const;
    SymVector normalvector() const;
    // By the cached values: 1 when |y| < |x| (respectively |y| > |x|), else 0.
    int mincomponent() const;
    int maxcomponent() const;
    // |x|, or |y| when its value is larger.
    SymScalar infinitynorm() const;
    // Replace the representation by a cartesian one.
    void setxy(SymScalar const& x, SymScalar const& y);
    void Offset(SymVector const& v);
    SymVector operator-() const;
    // Sets the cached values of the stored components from numbers.
    void setrealxy(SCReal const& x, SCReal const& y) { m_representation->setrealxy(x, y); }
    // The numeric vector of the components' cached values.
    s_vector RealVector() const;

    // ---- the expression-object interface ----
    CEString AsMathML(MathMLWriter* writer) override;
    CEString AsMathematica() override;
    CEString AsMaple() override;
    CEString AsMupad() override;
    CEString AsDerive() override;
    CEString AsMaxima() override;
    CEString AsNSpire() override;
    CEString AsCString() override;
    CEString AsJavaString() override;
    CEString AsCString(CEString const& name) override;
    CEString AsCppString(CEString const& name) override;
    CEString AsJavaString(CEString const& name) override;
    CEString AsCSharpString(CEString const& name) override;
    CEString AsLuaString(CEString const& name) override;
    CEString AsVBString(CEString const& name, VBStyle style) override;
    CEString AsJavaScriptString(CEString const& name) override;
    CEString AsPythonString(CEString const& name) override;
    CEString AsActionScriptString(CEString const& name) override;
    CEString AsMatlabString(CEString const& name) override;
    CEString AddMathMLForIVs(CEString& text, MathMLWriter* writer) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    int ExpressionType() const override { return 2; }
    SymExpression EvaluateAsExpression() override;
    void VarList(OrderedSymScalarSet* set) override;
    SymExpression RealExpression() override;
    SymExpression DoEvaluationsNumeric() override;
    SymExpression EvaluateAsExpressionAt(SymScalar& variable, SymScalar& value, bool into_intermediates) override;
    SymExpression DoEvaluations() override;
    void ApplyFunctional(SymScalarFunctional& functional) override;
    SymVector AsVector() const override;
    CEString AsString(int format) const override;
    SymExpression Clone() const override;
    void OwnContents() override;
    // Component by component, x first; the results are cartesian, of the
    // same kind (vector or point).
    SymExpression ConvertTrigsToDegrees() override;
    SymExpression ConvertTrigsToRadians() override;
    SymExpression Simplify(MathSimplifyProfile profile, SimplifyPhase phase) override;
    void UseVariableInstance(SymScalar const& instance) override;
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) override;
    void PrepareForWriting() override;

    virtual void DeepOwnContents();
    // New values of the same kind (vector or point).
    virtual SymExpression CreateSameType(SymScalar const& x, SymScalar const& y) const;
    // Takes over the representation.
    virtual SymExpression CreateSameType(SymBaseVector* representation) const;

    // ---- printing ----
    // "{x,y}" or "[x,y]"; the flag selects the systems' subscript form.
    CEString AsMathematicaString(bool index_form) const;
    CEString AsMapleString(bool index_form) const;
    CEString AsMupadString(bool index_form) const;
    CEString AsDeriveString(bool index_form) const;
    CEString AsMaximaString(bool index_form) const;
    CEString AsNSpireString(bool index_form) const;
    // The layout with the equations of the intermediate variables below it.
    SCMUIObject AddIVsToMUIObject(SCMUIObject const& object, MathDisplayStyle const& style) const;
    // "(x,y)" in the number format.
    CEString as_string(int format) const;

protected:
    // The layout of the components, with the flag as a column.
    SCMUIObject ComponentsAsMUIObject(MathDisplayStyle const& style, bool as_column) const;

private:
    SymBaseVector* m_representation;
};

class SymPoint : public SymVector {
public:
    SymPoint(SymScalar const& x, SymScalar const& y);
    // Clones the vector's representation, whatever its class.
    explicit SymPoint(SymVector const& vector);

    // The numeric point of the cached values.
    s_point RealPoint() const;

    CEString AsMathML(MathMLWriter* writer) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    int ExpressionType() const override { return 5; }
    SymExpression Clone() const override;
    SymExpression CreateSameType(SymScalar const& x, SymScalar const& y) const override;
    SymExpression CreateSameType(SymBaseVector* representation) const override;
};

// Vector arithmetic; every result is a plain cartesian vector.
SymVector operator+(SymVector const& a, SymVector const& b);
SymVector operator-(SymVector const& a, SymVector const& b);
SymVector operator*(SymScalar const& k, SymVector const& v);
// k * v as well: the scalar stays on the left.
SymVector operator*(SymVector const& v, SymScalar const& k);
SymVector operator/(SymVector const& v, SymScalar const& k);
// Dot and cross products; of two polar vectors from lengths and angles.
SymScalar operator*(SymVector const& a, SymVector const& b);
SymScalar operator^(SymVector const& a, SymVector const& b);
int operator+=(SymVector& a, SymVector const& b);
int operator-=(SymVector& a, SymVector const& b);
// a becomes (x·k, y·k), the scalar on the right.
int operator*=(SymVector& a, SymScalar const& k);
// The cached values compared exactly, without their time derivatives.
bool operator==(SymVector const& a, SymVector const& b);

// ---- three-component vectors ----

// (x, y, r) of a circle problem, (a, b, c) of a line, or homogeneous
// coordinates. Copies keep the constructor pointer; results of operations
// start without one.
class SymVector3D : public SymGeometry {
public:
    SymVector3D() : x(0), y(0), z(0) {}
    SymVector3D(SymScalar const& x_value, SymScalar const& y_value, SymScalar const& z_value)
        : x(x_value), y(y_value), z(z_value) {}
    SymVector3D(SymVector3D const& other) : SymGeometry(), x(other.x), y(other.y), z(other.z) {
        constructor = other.constructor;
    }
    SymVector3D& operator=(SymVector3D const& other) {
        x = other.x;
        y = other.y;
        z = other.z;
        constructor = other.constructor;
        return *this;
    }

    // x, y, z for 0, 1, 2; the exact 0 for any other index.
    SymScalar component(int index) const;
    // The exact 0 when the cached squared length is at most 1e-12.
    SymScalar length() const;
    // In place; a vector of cached length at most 1e-12 stays as it is.
    void normalise();
    // By the cached absolute values; ties keep the lower index.
    int mincomponent() const;
    int maxcomponent() const;
    SymScalar infinitynorm() const;
    // Of length 1 unless this vector is zero: the axis of the smallest
    // component crossed with this vector.
    SymVector3D perpendicular() const;
    SymVector3D operator-() const;

    SymScalar x;
    SymScalar y;
    SymScalar z;
};

SymVector3D operator+(SymVector3D const& a, SymVector3D const& b);
SymVector3D operator-(SymVector3D const& a, SymVector3D const& b);
// The scalar is the left factor of every product in both orders.
SymVector3D operator*(SymVector3D const& v, SymScalar const& k);
SymVector3D operator*(SymScalar const& k, SymVector3D const& v);
// Dot and cross products.
SymScalar operator*(SymVector3D const& a, SymVector3D const& b);
SymVector3D operator^(SymVector3D const& a, SymVector3D const& b);
int operator+=(SymVector3D& v, SymVector3D const& w);
int operator-=(SymVector3D& v, SymVector3D const& w);
// The component is the left factor.
int operator*=(SymVector3D& v, SymScalar const& k);

// ---- lines ----

// The numeric kernel's style type; only zero is tested.
using LineEquationStyle = int;
enum : int { HomogeneousLineEquation = 0, SlopeInterceptLineEquation = 1 };

// The line normal . P + constant = 0; the normal need not have length 1 and
// keeps whatever representation it was given.
class SymLine : public SymGeometry {
public:
    // x = 0.
    SymLine();
    SymLine(SymScalar const& a, SymScalar const& b, SymScalar const& c, bool unit);
    SymLine(SymVector const& n, SymScalar const& c);
    // Through p.
    SymLine(SymVector const& n, SymPoint const& p);
    explicit SymLine(SymVector3D const& v);
    SymLine(SymLine const& other) : SymGeometry(), normal(other.normal), constant(other.constant) {}
    SymLine& operator=(SymLine const& other) = default;

    // Cached values only; the trees are not touched.
    void SetRealLine(s_line const& line);
    // From the cached values with a unit normal; a zero normal gives
    // non-finite numbers.
    s_line NormalisedRealLine() const;
    // In place; nothing changes when the length is exactly the integer 1.
    void normalise();
    // The opposite orientation, always with a cartesian normal.
    SymLine operator-() const;
    SymPoint point_nearest_origin() const;
    // Travel along (b, -a) from the point nearest the origin.
    void parametric_equations(SymScalar const& t, SymScalar& x, SymScalar& y) const;
    SymScalar homogeneous_equation_as_symscalar() const;
    // Y = m X + k, X = k when b is exactly zero, and a conditional node when
    // b is numerically below 1e-8.
    SymScalar slope_intercept_equation_as_symscalar() const;
    SymScalar equation_as_symscalar(LineEquationStyle style) const;
    CEString homogeneous_equation(int format) const;
    CEString slope_intercept_equation(int format) const;
    CEString equation_as_string(LineEquationStyle style, int format) const;
    void print(char**) const {}

    SymVector normal;
    SymScalar constant;
};

// ---- circles ----

// Centre and radius beside the coefficients of x^2 + y^2 + D x + E y + F = 0;
// the two agree only after one of the derivations ran.
class SymCircle : public SymGeometry {
public:
    SymCircle();
    // Centre (v.x, v.y), radius v.z, coefficients derived.
    explicit SymCircle(SymVector3D const& v);
    SymCircle(SymCircle const& other)
        : SymGeometry(), center(other.center), radius(other.radius), D(other.D), E(other.E), F(other.F) {}
    SymCircle& operator=(SymCircle const& other) = default;

    void ComputeCoefficients();
    // No guard: a negative power of the origin gives the root of a negative.
    void ComputeCenterAndRadius();
    void setcoefficients(SymScalar const& d, SymScalar const& e, SymScalar const& f);
    // The left side of the implicit equation in fresh X and Y.
    SymScalar equation_as_symscalar() const;
    void parametric_equations(SymScalar const& t, SymScalar& x, SymScalar& y) const;
    // Cached values only; the trees are not touched.
    void SetRealCircle(s_circle const& circle);
    s_circle RealCircle() const;
    void print(char**) const {}
    // The circle as a conic: coefficients (1, 1, 0, D/2, E/2, F).
    SymEllipse aSymEllipse(SymGeometryConstructor* constructor) const;

    SymPoint center;
    SymScalar radius;
    SymScalar D;
    SymScalar E;
    SymScalar F;
};

// ---- distances and angles ----
// Where a measure has several forms the cached values choose the one right
// for the current configuration.

SymScalar distance(SymPoint p, SymPoint q);
// Signed, positive on the side the normal points to.
SymScalar distance(SymPoint p, SymLine l);
// m.constant - l.constant after normalising both; parallelism is not tested.
SymScalar distance(SymLine l, SymLine m);
// Gaps: positive apart, zero touching, negative crossing.
SymScalar distance(SymLine l, SymCircle c);
SymScalar distance(SymPoint p, SymCircle c);
SymScalar distance(SymCircle a, SymCircle b);
// p on the segment from q to r within 1e-12 on the sum of distances.
bool between(SymPoint p, SymPoint q, SymPoint r);
// Direction angle, corrected once into [0, 2pi).
SymScalar angle(SymVector v);
SymScalar angle(SymLine l);
// Two polar vectors from their stored angles, else atan2(cross, dot).
SymScalar angle(SymVector a, SymVector b);
SymScalar angle(SymLine l, SymLine m);
// At the vertex q, in [0, pi].
SymScalar angle(SymPoint p, SymPoint q, SymPoint r);
