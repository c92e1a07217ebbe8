#pragma once

// An expression of any kind (scalar, list, vector, point) as one value. The
// handle owns its object alone and clones it when copied; a scalar's clone
// shares the scalar's tree, so copying a scalar expression is cheap.

#include <cstdint>

class CEString;
class PRefCountObject;
class SCReadFile;
class SCWriteFile;
class SymExpressionObject;
class SymScalar;
class SymScalarFunctional;
class SymVector;
struct MathSimplifyProfile;
enum SimplifyPhase : int;

class SymExpression {
public:
    // The empty expression.
    SymExpression() = default;
    // Hold a clone of the value; a point stays a point.
    SymExpression(SymScalar const& scalar);
    SymExpression(SymVector const& vector);
    // Takes over a heap object (null gives the empty expression).
    explicit SymExpression(SymExpressionObject* object) : m_object(object) {}

    SymExpression(SymExpression const& other);
    SymExpression(SymExpression&& other) noexcept;
    SymExpression& operator=(SymExpression const& other);
    SymExpression& operator=(SymExpression&& other) noexcept;
    virtual ~SymExpression();

    // Deletes the held object; the expression becomes empty.
    void DeleteObject();

    // The held object, owned by the expression; null when empty.
    SymExpressionObject* GetObject() const { return m_object; }
    bool IsEmpty() const { return m_object == nullptr; }
    // The held object's kind (1 scalar, 2 vector, 5 point), 0 when empty.
    int ExpressionType() const;

    // The held object's plain text in the number format; empty text when
    // the expression is empty.
    CEString AsString(int format) const;

    void ApplyFunctional(SymScalarFunctional& functional);

    // A new expression holding the held object's simplified copy; an
    // expansion past its term limit gives an unchanged copy instead.
    SymExpression Simplify(MathSimplifyProfile profile, SimplifyPhase phase) const;
    // In place: every expression with assumptions becomes its bare
    // expression. Trees shared with other expressions are not changed.
    void StripAssumptions();

    // A list (a scalar whose node is a new list node) of this scalar alone;
    // a copy for any other kind.
    SymExpression MakeList() const;
    // Appends the item's scalar, in place, to this scalar's list node (seen
    // by every sharer of the node), when both are scalars and this one is a
    // list. Always returns a copy of this expression.
    SymExpression AppendToList(SymExpression const& item);

    // One expression record: the kind, then the held object's own record.
    void Write(SCWriteFile& file);
    // Reads one expression record; an unknown kind leaves the expression
    // empty after consuming only the kind, and fails the stream.
    void Read(SCReadFile& file);
    // The whole expression in a counted memory buffer (header and record).
    PRefCountObject Serialize();
    // Replaces the expression by the one read from a buffer of Serialize.
    void FromSerialization(unsigned char const* data);
    // The same, never reading beyond size bytes: false (and the expression
    // unchanged) when the buffer cannot be read back whole.
    bool FromSerialization(unsigned char const* data, int64_t size);

private:
    SymExpressionObject* m_object = nullptr;
};

// Combine two scalar expressions; any other pairing of kinds gives a copy of
// the first operand. The operands are not changed.
SymExpression operator+(SymExpression const& a, SymExpression const& b);
SymExpression operator-(SymExpression const& a, SymExpression const& b);
SymExpression operator*(SymExpression const& a, SymExpression const& b);
SymExpression operator/(SymExpression const& a, SymExpression const& b);
SymExpression pow(SymExpression const& base, SymExpression const& exponent);
// The cartesian vector (x, y) of two scalar expressions; otherwise a copy of x.
SymExpression CreateVector(SymExpression const& x, SymExpression const& y);
// The negated scalar; a copy for any other kind.
SymExpression operator-(SymExpression const& a);

// The parts that need the vector types are defined with them, in the
// symbolic geometry layer: the constructor from a vector, CreateVector, the
// default SymExpressionObject::AsVector, and this factory for Read: a new
// zero vector (kind 2) or point (kind 5) to read into.
SymExpression NewVectorObject(int kind);
