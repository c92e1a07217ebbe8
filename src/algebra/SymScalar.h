#pragma once

// The symbolic scalar: a value-type handle on a shared, reference-counted
// expression node, with a cached numeric value (and its two time derivatives)
// and a suggested numeric range. Copying a handle shares the node; an operation
// that changes a tree first takes a private copy (OwnContents, DeepOwnContents).

#include <cstdint>

#include "algebra/RValue.h"
#include "algebra/SCPrimitiveReal.h"

class CEString;
class MathDisplayStyle;
class MathMLWriter;
class PRefCountObject;
class SCMUIObject;
class SCName;
class SCReadFile;
class SCWriteFile;
class SymScalar;
class SymScalarComparison;
class SymScalarFunctional;

// The interface shared by symbolic scalar and vector values.
class SymExpressionObject {
public:
    virtual CEString AsMathML(MathMLWriter* writer) = 0;
    // Kind of value: 1 for a scalar.
    virtual int ExpressionType() const = 0;
    virtual void ApplyFunctional(SymScalarFunctional& functional) = 0;
    virtual void RefreshRealValue() {}
    virtual SymScalar AsScalar() const;
    virtual CEString AsString(int format) const = 0;
    // A new heap copy owned by the caller.
    virtual SymExpressionObject* Clone() const = 0;
    virtual void OwnContents() = 0;
    virtual ~SymExpressionObject() = default;
    virtual void Read(SCReadFile& file) = 0;
    virtual void Write(SCWriteFile& file) = 0;
    virtual void PrepareForWriting() {}

protected:
    SymExpressionObject() = default;
    SymExpressionObject(SymExpressionObject const&) = default;
    SymExpressionObject& operator=(SymExpressionObject const&) = default;
};

class SymScalar : public SymExpressionObject {
public:
    // A new integer leaf 0.
    SymScalar();
    // A new integer leaf.
    SymScalar(int value);
    // A new floating leaf; the value is cached.
    SymScalar(SCReal const& value);
    // Would silently truncate to the integer constructor: say SCReal instead.
    SymScalar(double) = delete;
    // A new variable leaf; the flag marks a parameter of the symbolic model.
    SymScalar(CEString const& name, SCReal value, bool model_parameter);
    SymScalar(SCName const& name, SCReal value, bool model_parameter);
    // Wraps a node (null allowed) and caches its AsSCReal().
    explicit SymScalar(RValue* node);
    // Wraps a non-null node and caches the given value without asking it.
    SymScalar(RValue* node, SCReal const& value);

    SymScalar(SymScalar const& other);
    SymScalar(SymScalar&& other) noexcept;
    SymScalar& operator=(SymScalar const& other);
    SymScalar& operator=(SymScalar&& other) noexcept;
    ~SymScalar() override;

    // Releases the handle's reference; the caller overwrites the pointer.
    void DeleteRValue();

    RValue* GetRValue() const { return m_rvalue; }
    RValue* operator->() const { return m_rvalue; }
    int type() const { return m_rvalue->type(); }
    SCReal const& RealValue() const { return m_value; }

    // ---- SymExpressionObject ----
    CEString AsMathML(MathMLWriter* writer) override;
    int ExpressionType() const override { return 1; }
    void ApplyFunctional(SymScalarFunctional& functional) override;
    void RefreshRealValue() override;
    SymScalar AsScalar() const override { return *this; }
    CEString AsString(int format) const override;
    SymExpressionObject* Clone() const override;
    void OwnContents() override;
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) override;
    void PrepareForWriting() override;
    // Replaces the node by a copy made through the byte stream: every node is
    // new, and sharing inside the tree is kept.
    virtual void DeepOwnContents();

    // ---- cached value, evaluation, range ----
    void SetRealValue(SCReal const& value);
    void SetRealValueOnDrag(SCReal const& value);
    void SetRealValueShallow(SCReal const& value) { m_value = value; }
    SCReal EvaluateAtReal(SymScalar const& variable, SCReal value);
    SCReal EvaluateAtReals(SymScalar* variables, SCReal* values, int count);
    SCReal EvaluateAtRealPreservingVelocity(SymScalar const& variable, SCReal value);
    void SuggestRealRange(SCReal low, SCReal high);
    bool SuggestedRealRange(SCReal& low, SCReal& high) const;

    // ---- delegating queries ----
    bool IsZero() const { return m_rvalue->IsZero(); }
    bool IsOne() const { return m_rvalue->IsOne(); }
    bool IsSqrt() const { return m_rvalue->IsSqrt(); }
    bool IsTrueSqrt() const;
    bool IsSquareRootOfNegative() const;
    void MakeZero() { m_rvalue->MakeZero(); }
    void UndoMakeZero() { m_rvalue->UndoMakeZero(); }
    void MakeConstant(SymScalar const& value) { m_rvalue->MakeConstant(value); }
    void UndoMakeConstant() { m_rvalue->UndoMakeConstant(); }
    // 0 equal, 1 this after the other, 2 this before it.
    int Compare(SymScalar const& other, SymScalarComparison const& comparison) const;
    int CanonicalCompareNodes(SymScalar const& other) const;
    void ApplyFunctionalToChildren(SymScalarFunctional* functional);

    // ---- text ----
    CEString AsRoundedString(int digits) const;

    // ---- printing in every output notation ----
    // Algebra systems: one expression, or with intermediate variables the
    // system's function of an empty name computing it.
    virtual CEString AsMathematica();
    virtual CEString AsMaple();
    virtual CEString AsMupad();
    virtual CEString AsDerive();
    virtual CEString AsMaxima();
    virtual CEString AsNSpire();
    // Source languages: support code, then a function called name (with
    // intermediate variables) or the inline expression.
    virtual CEString AsCString(CEString const& name);
    virtual CEString AsCString();
    virtual CEString AsCppString(CEString const& name);
    virtual CEString AsJavaString(CEString const& name);
    virtual CEString AsJavaString();
    virtual CEString AsVBString(CEString const& name, VBStyle style);
    virtual CEString AsMatlabString(CEString const& name);
    virtual CEString AsPythonString(CEString const& name);
    virtual CEString AsCSharpString(CEString const& name);
    virtual CEString AsLuaString(CEString const& name);
    virtual CEString AsActionScriptString(CEString const& name);
    virtual CEString AsJavaScriptString(CEString const& name);
    // Appends one equation per intermediate variable and wraps text in a
    // list element; text is changed too. Unchanged without them.
    virtual CEString AddMathMLForIVs(CEString& text, MathMLWriter* writer);
    virtual SCMUIObject AsMUIObject(MathDisplayStyle const& style);
    virtual SCMUIObject AsMUIObjectWithIV(MathDisplayStyle const& style);
    // ---- end of printing ----

    // ---- serialised form ----
    // The handle in a counted memory buffer (header, value, node records).
    PRefCountObject Serialize();
    void FromSerialization(unsigned char* data);
    // The same, bounded: false (and the handle unchanged) when the buffer
    // cannot be read back whole.
    bool FromSerialization(unsigned char const* data, int64_t size);

    // Last index handed out for inert marking.
    static int32_t m_inertification_index;

private:
    // Holds node (taking a reference) instead of the current node.
    void Hold(RValue* node);

    RValue* m_rvalue;
    SCReal m_value;
    SCReal m_low;
    SCReal m_high;
};

// The angle in radians x as degrees: 180 * x / pi (kept with its assumptions).
SymScalar RadiansToDegrees(SymScalar const& x);
