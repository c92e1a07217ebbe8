#pragma once

// The symbolic scalar: a value-type handle on a shared, reference-counted
// expression node, with a cached numeric value (and its two time derivatives)
// and a suggested numeric range. Copying a handle shares the node; an operation
// that changes a tree first takes a private copy (OwnContents, DeepOwnContents).

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "algebra/RValue.h"
#include "algebra/SCPrimitiveReal.h"

class CEString;
class MathDisplayStyle;
class MathMLWriter;
class OrderedSymScalarSet;
class PRefCountObject;
class SCMUIObject;
class SCName;
class SCReadFile;
class SCVariableInformation;
class SCWriteFile;
class SymScalar;
class SymScalarComparison;
class SymScalarFunctional;
class SymExpression;
class SymVector;
class SymScalarList;
struct MathSimplifyProfile;
enum SimplifyPhase : int;

// The wrapper of AsTexTop: a math element, $...$, $$...$$; any other value
// (callers use tex_plain) for none.
enum tex_type : int { tex_math_element = 0, tex_inline = 1, tex_display = 2, tex_plain = 3 };

// The interface shared by symbolic scalar, vector and point values: what a
// SymExpression holds.
class SymExpressionObject {
public:
    virtual CEString AsMathML(MathMLWriter* writer) = 0;
    // Algebra-system input.
    virtual CEString AsMathematica() = 0;
    virtual CEString AsMaple() = 0;
    virtual CEString AsMupad() = 0;
    virtual CEString AsDerive() = 0;
    virtual CEString AsMaxima() = 0;
    virtual CEString AsNSpire() = 0;
    // Source code; the forms without a name use the empty name.
    virtual CEString AsCString() = 0;
    virtual CEString AsJavaString() = 0;
    virtual CEString AsCString(CEString const& name) = 0;
    virtual CEString AsCppString(CEString const& name) = 0;
    virtual CEString AsJavaString(CEString const& name) = 0;
    virtual CEString AsCSharpString(CEString const& name) = 0;
    virtual CEString AsLuaString(CEString const& name) = 0;
    virtual CEString AsVBString(CEString const& name, VBStyle style) = 0;
    virtual CEString AsJavaScriptString(CEString const& name) = 0;
    virtual CEString AsPythonString(CEString const& name) = 0;
    virtual CEString AsActionScriptString(CEString const& name) = 0;
    virtual CEString AsMatlabString(CEString const& name) = 0;
    // The text with the definitions of the intermediate variables added;
    // the base adds none.
    virtual CEString AddMathMLForIVs(CEString& text, MathMLWriter* writer);
    virtual SCMUIObject AsMUIObject(MathDisplayStyle const& style) = 0;
    // Kind of value: 1 scalar, 2 vector, 5 point.
    virtual int ExpressionType() const = 0;
    // An evaluated copy.
    virtual SymExpression EvaluateAsExpression() = 0;
    virtual void VarList(OrderedSymScalarSet* set) = 0;
    // The numeric counterpart from the cached values as they are.
    virtual SymExpression RealExpression() = 0;
    // An evaluated copy with the value put for the variable (the flag makes
    // dependent intermediate variables new ones).
    virtual SymExpression EvaluateAsExpressionAt(SymScalar& variable, SymScalar& value, bool into_intermediates) = 0;
    // A copy with the operations written into the expression carried out.
    virtual SymExpression DoEvaluations() = 0;
    // The numeric counterpart after refreshing the cached values.
    virtual SymExpression DoEvaluationsNumeric() = 0;
    virtual void ApplyFunctional(SymScalarFunctional& functional) = 0;
    virtual void RefreshRealValue() {}
    // A value of another kind answers 0, respectively the vector (0, 0).
    virtual SymScalar AsScalar() const;
    virtual SymVector AsVector() const;
    virtual CEString AsString(int format) const = 0;
    // A copy of the value as an expression of its own.
    virtual SymExpression Clone() const = 0;
    virtual void OwnContents() = 0;
    // Copies with the trigonometric functions taking degree, respectively
    // radian, arguments; the base gives a plain copy.
    virtual SymExpression ConvertTrigsToDegrees();
    virtual SymExpression ConvertTrigsToRadians();
    // Every variable equal to the instance becomes that very node.
    virtual void UseVariableInstance(SymScalar const& instance) = 0;
    virtual ~SymExpressionObject() = default;
    virtual void Read(SCReadFile& file) = 0;
    virtual void Write(SCWriteFile& file) = 0;
    virtual void PrepareForWriting() {}
    // ==== simplification ====
    // The simplified value. Default: a copy.
    virtual SymExpression Simplify(MathSimplifyProfile profile, SimplifyPhase phase);
    // ==== end of simplification ====

    // ==== top-level MathML and TeX ====
    // One math element without attributes: presentation MathML, content
    // MathML, or both in a semantics element with the content as its
    // annotation; empty when neither. Characters outside ASCII are entities.
    CEString AsMathMLTop(bool presentation, bool content, MathDisplayStyle const& style);
    // The layout's TeX, characters outside ASCII as commands, wrapped by type.
    CEString AsTexTop(MathDisplayStyle const& style, tex_type type);
    // Copies with every character above 127 that the table has replaced.
    static CEString ConvertMathMLEntities(CEString text);
    static CEString ConvertTexEntities(CEString text);
    // Fill the table on first use.
    static void InitMathMLEntities();
    static void InitTexEntities();

protected:
    SymExpressionObject() = default;
    SymExpressionObject(SymExpressionObject const&) = default;
    SymExpressionObject& operator=(SymExpressionObject const&) = default;
};

// An owning pointer to a node (std::unique_ptr) passed as an rvalue.
template <class Owner>
concept OwnsRValue = !std::is_lvalue_reference_v<Owner> && requires(Owner & owner) {
    { owner.release() } -> std::convertible_to<RValue*>;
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
    // Take over the node an owning pointer (std::unique_ptr) holds, as the two
    // above; only from an rvalue, so that the hand-over is visible.
    template <class Owner>
    requires OwnsRValue<Owner>
    explicit SymScalar(Owner&& owner) : SymScalar(static_cast<RValue*>(owner.release())) {}
    template <class Owner>
    requires OwnsRValue<Owner> SymScalar(Owner&& owner, SCReal const& value)
        : SymScalar(static_cast<RValue*>(owner.release()), value) {}

    SymScalar(SymScalar const& other);
    SymScalar(SymScalar&& other) noexcept;
    SymScalar& operator=(SymScalar const& other);
    SymScalar& operator=(SymScalar&& other) noexcept;
    ~SymScalar() override;

    // Releases the handle's reference; the caller overwrites the pointer.
    void DeleteRValue();

    RValue* GetRValue() const { return m_rvalue; }
    RValue* operator->() const { return m_rvalue; }
    int type() const { return m_rvalue->Kind(); }
    SCReal const& RealValue() const { return m_value; }

    // ---- SymExpressionObject ----
    CEString AsMathML(MathMLWriter* writer) override;
    int ExpressionType() const override { return 1; }
    void ApplyFunctional(SymScalarFunctional& functional) override;
    void RefreshRealValue() override;
    SymScalar AsScalar() const override { return *this; }
    CEString AsString(int format) const override;
    SymExpression Clone() const override;
    void OwnContents() override;
    void Read(SCReadFile& file) override;
    void Write(SCWriteFile& file) override;
    void PrepareForWriting() override;
    SymExpression EvaluateAsExpression() override;
    SymExpression RealExpression() override;
    SymExpression DoEvaluationsNumeric() override;
    SymExpression EvaluateAsExpressionAt(SymScalar& variable, SymScalar& value, bool into_intermediates) override;
    SymExpression DoEvaluations() override;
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
    // EvaluateAtRealPreservingVelocity of this and of second in one pass: the nodes the two share
    // (the intermediate variables of a point's coordinates) are computed once. The same values as
    // two calls.
    void EvaluatePairAtRealPreservingVelocity(SymScalar& second, SymScalar const& variable, SCReal value,
                                              SCReal& first_value, SCReal& second_value);
    // The largest parts of this and of second that do not hold variable (an intermediate
    // variable's definition entered): while every other variable keeps its value, each part keeps
    // the value its last evaluation cached.
    std::vector<RValue const*> PartsWithout(SymScalar& second, SymScalar const& variable);
    // EvaluatePairAtRealPreservingVelocity that takes the parts held as they were cached: the
    // parts PartsWithout gave, every one brought up to date by an evaluation since the other
    // variables last changed.
    void EvaluatePairHoldingParts(SymScalar& second, SymScalar const& variable, std::vector<RValue const*> const& held,
                                  SCReal value, SCReal& first_value, SCReal& second_value);
    void SuggestRealRange(SCReal low, SCReal high);
    bool SuggestedRealRange(SCReal& low, SCReal& high) const;
    // The handle carries a suggested range of its own (not the variable's).
    bool HasOwnRange() const { return m_range != nullptr; }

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
    CEString AsMathematica() override;
    CEString AsMaple() override;
    CEString AsMupad() override;
    CEString AsDerive() override;
    CEString AsMaxima() override;
    CEString AsNSpire() override;
    // Source languages: support code, then a function called name (with
    // intermediate variables) or the inline expression.
    CEString AsCString(CEString const& name) override;
    CEString AsCString() override;
    CEString AsCppString(CEString const& name) override;
    CEString AsJavaString(CEString const& name) override;
    CEString AsJavaString() override;
    CEString AsVBString(CEString const& name, VBStyle style) override;
    CEString AsMatlabString(CEString const& name) override;
    CEString AsPythonString(CEString const& name) override;
    CEString AsCSharpString(CEString const& name) override;
    CEString AsLuaString(CEString const& name) override;
    CEString AsActionScriptString(CEString const& name) override;
    CEString AsJavaScriptString(CEString const& name) override;
    // Appends one equation per intermediate variable and wraps text in a
    // list element; text is changed too. Unchanged without them.
    CEString AddMathMLForIVs(CEString& text, MathMLWriter* writer) override;
    SCMUIObject AsMUIObject(MathDisplayStyle const& style) override;
    virtual SCMUIObject AsMUIObjectWithIV(MathDisplayStyle const& style);
    // ---- end of printing ----

    // ---- serialised form ----
    // The handle in a counted memory buffer (header, value, node records).
    PRefCountObject Serialize();
    // Unchanged when the buffer cannot be read back whole.
    void FromSerialization(unsigned char* data);
    // The same, bounded: false (and the handle unchanged) when the buffer
    // cannot be read back whole.
    bool FromSerialization(unsigned char const* data, int64_t size);

    // Last index handed out for inert marking.
    static int32_t m_inertification_index;

    // ==== symbolic arithmetic (members; the free functions follow the class) ====
    SymScalar operator-() const;
    SymScalar& operator+=(SymScalar const& other);
    SymScalar& operator-=(SymScalar const& other);
    SymScalar& operator*=(SymScalar const& other);
    // 1 / this.
    SymScalar inverse() const;
    // The multiple of pi/2 nearest to an angle in radians (a boundary goes
    // to the lower multiple), as an exact expression.
    static SymScalar SimpleAngle(SCReal angle);
    // Fixes the node to SimpleAngle of the cached value until UndoMakeConstant.
    void MakeAngleSimple();
    // A sum with the common divisor of its terms taken out in front.
    SymScalar FactorContent() const;
    // ==== end of symbolic arithmetic members ====

    // ==== simplification ====
    // A simplified copy under the profile and phase. Expansion past its term
    // limit throws AlgebraException.
    SymExpression Simplify(MathSimplifyProfile profile, SimplifyPhase phase) override;
    // ==== end of simplification ====

    // ==== polynomial algebra, queries and rewrites (members) ====
    // Variables and containment; the receiver is not changed.
    void VarList(OrderedSymScalarSet* set) override;
    void PolyVarList(OrderedSymScalarSet* set);
    void PolyVarListContaining(OrderedSymScalarSet* set, SymScalar const& x);
    bool Contains(SymScalar const& x, bool into_intermediates = false);
    bool PolyContains(SymScalar const& x);
    bool Contains(rv_type code);
    bool PolyContainsType(rv_type code);
    // The first polynomial variable both share, or an error leaf.
    SymScalar CommonVariable(SymScalar& other);
    // In place: products and powers of sums multiplied out through sums,
    // products and powers, then evaluated. Throws AlgebraException when the
    // result has more than kMaxExpansionTerms terms.
    SymScalar ExpandTop();
    // In place: every node reached through sums, products and powers evaluated.
    SymScalar EvaluatePolynomial();
    // This becomes its primitive part in x; the result is the content.
    SymScalar RemoveContent(SymScalar const& x);

    // Polynomial divisors and quotients.
    SymScalar PolynomialGCD(SymScalar& other);
    SymScalar HeuristicPolynomialGCD(SymScalar& other, uint32_t& outcome);
    SymScalar CommonVariableLeastDegree(SymScalar& other);
    SymScalar ExactPolyQuotient(SymScalar& divisor);
    SymScalar SquareFreeFactor(SymScalar x);

    // Taylor approximation and degree tests.
    bool IsLinear(SymScalar const& x);
    bool IsPolynomialSpecificDegree(SymScalar const& x, unsigned short n);
    // ==== end of polynomial algebra, queries and rewrites ====

    // ==== algebra services, further queries, rewrites and substitution ====
    // Variable lists and sizes; the receiver is not changed.
    void VarListContaining(OrderedSymScalarSet* set, SymScalar const& x);
    void VarListExcept(OrderedSymScalarSet* set, SymScalar const& x);
    void IntermediateVarList(SymScalarList* list);
    void IntermediateVarListNoDups(SymScalarList* list);
    // With the flag every kind of variable, else plain and dimension variables.
    void DeepVarList(SymScalarList* list, bool every_kind);
    void DeepVarListContaining(SymScalarList* list, SymScalar const& x);
    int NodeCount() const;
    int Complexity() const;
    // The expression of an expression with assumptions (its assumptions added
    // to the set), or this expression.
    SymScalar RemoveAssumptions(OrderedSymScalarSet& assumptions);

    // Rewrites. In place: they rewrite this handle's tree (every rewrite keeps
    // the value). On a private copy: this handle keeps its structure.
    SymScalar RecursiveExpandTop();  // in place
    SymScalar ExpandNumDenTop();     // in place
    SymScalar RationalSimplifyTop(); // private copy
    // Private copy: non-polynomial parts held inert while every node is
    // rationally simplified.
    SymScalar RecursiveRationalSimplify();
    SymScalar DoTanHalfAngleSubstitution(SymScalar angle);            // in place
    SymScalar SubstituteIntermediateVariables();                      // in place
    SymScalar SubstituteIntermediateVariablesContaining(SymScalar x); // in place
    void RecursiveExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator);
    // Expanded (in place), collected in x, each coefficient rationally simplified.
    SymScalar CollectAndCombine(SymScalar const& x);
    SymScalar RemoveDegreeToRadianWrappers(); // private copy
    SymScalar DegreeTrigsToRadianTrigs();     // private copy
    SymScalar RadianTrigsToDegreeTrigs();     // private copy
    SymExpression ConvertTrigsToRadians() override;
    SymExpression ConvertTrigsToDegrees() override;

    // Substitution: the expression with value put for the variable; nodes that
    // do not depend on the variable stay shared. With the flag, intermediate
    // variables that depend on it become new ones over substituted definitions.
    SymScalar EvaluateAt(SymScalar& variable, SymScalar& value, bool into_intermediates);
    // Every variable equal to the instance becomes that very node (in place).
    void UseVariableInstance(SymScalar const& instance) override;
    // Gives the variables the values of the record by name (a later entry of
    // the same name wins), refreshes the cached values, returns a copy.
    SymScalar EvaluateAtVariables(SCVariableInformation& information, bool deep);

    // Completing squares, tangents, derivatives at the top.
    SymScalar CompleteSquare(SymScalar const& x);
    SymScalar CompleteSquare(SymScalar const& x, SymScalar const& y);
    SymScalar TryToMakeTan();
    // Evaluated, with every intermediate variable's definition evaluated.
    SymScalar Clean() const;
    SymScalar DerivativeTop(SymScalar& variable);
    // A derivative node that differentiates only when evaluated.
    SymScalar DelayedDerivativeTop(SymScalar& variable);

    // Taylor approximations about the current values of the variables.
    // One first-order factor: factor becomes (x - x(p)) * factor, derivative
    // the derivative of f in x; the result is factor * f_x(p).
    SymScalar TaylorTerm(SymScalar const& f, SymScalar const& x, SymScalar& factor, SymScalar& derivative);
    SymScalar Linearize();
    SymScalar Quadraticize();
    // 0: the value as a number; 1 and 2: Linearize, Quadraticize; else a copy.
    SymScalar TaylorSeries(int order);

    // The text of the layout object.
    CEString AsOutputString(MathDisplayStyle const& style);
    // ==== end of algebra services, further queries, rewrites and substitution ====
    // ==== inert marking and square-free factoring of rational forms ====
    // In place: the parts polynomial algorithms must not touch (non-polynomial
    // powers, floating numbers, absolute values, indeterminate values) wrapped
    // in inert nodes of a fresh pass; the result is the pass number.
    int MakeInert();
    // Advances m_inertification_index and returns it; after the largest
    // 32-bit value it starts again at 1 instead of overflowing.
    static int32_t NextInertificationIndex();
    // The same keeping integer powers of either sign visible: only
    // non-integer powers and floating numbers are wrapped.
    int MakeRationalInert();
    // In place: the wrappers of that pass replaced by their contents.
    void RemoveInert(unsigned int index);
    void RemoveRationalInert(unsigned int index);
    // A sum factored square-free. With in_own_variable false, numerator and
    // denominator of its common-denominator form are factored apart; with it
    // true, in the last of its polynomial variables, the content in that
    // variable factored once more unless keep_content is set.
    SymScalar SquareFreeFactor(bool in_own_variable, bool keep_content);
    // ==== end of inert marking and square-free factoring ====
    // ==== trigonometric expansion ====
    // In place: sines and cosines of sums and integer multiples expanded,
    // children first, then evaluated; the result is a copy of the handle.
    SymScalar TrigExpandTop();
    // ==== end of trigonometric expansion ====

private:
    // The suggested range, kept out of line: few handles carry one, and every
    // operand of every node is a handle.
    struct Range {
        SCReal low;
        SCReal high;
    };

    // Holds node (taking a reference) instead of the current node.
    void Hold(RValue* node);
    void CopyRange(Range const* range);
    void DeleteRange();
    // Assignment where either handle carries a range of its own.
    SymScalar& AssignWithRange(SymScalar const& other);

    RValue* m_rvalue;
    SCReal m_value;
    // Null stands for low = high = 0 (no range).
    Range* m_range = nullptr;
};

// Copying and releasing handles is on every path through the operand lists:
// the common handle without a range of its own takes no call.
inline SymScalar::SymScalar(SymScalar const& other)
    : SymExpressionObject(other), m_rvalue(other.m_rvalue), m_value(other.m_value) {
    if (m_rvalue) m_rvalue->AddReference();
    if (other.m_range) CopyRange(other.m_range);
}

inline SymScalar::SymScalar(SymScalar&& other) noexcept
    : SymExpressionObject(other),
      m_rvalue(std::exchange(other.m_rvalue, nullptr)),
      m_value(other.m_value),
      m_range(std::exchange(other.m_range, nullptr)) {}

inline SymScalar& SymScalar::operator=(SymScalar&& other) noexcept {
    if (this == &other) return *this;
    RValue* old = m_rvalue;
    m_rvalue = std::exchange(other.m_rvalue, nullptr);
    m_value = other.m_value;
    if (m_range) DeleteRange();
    m_range = std::exchange(other.m_range, nullptr);
    ReleaseRValue(old);
    return *this;
}

inline SymScalar& SymScalar::operator=(SymScalar const& other) {
    if (m_range || other.m_range) return AssignWithRange(other);
    // Everything is taken from other before the old node is released: other
    // may live inside the tree that the release frees.
    RValue* old = m_rvalue;
    if (other.m_rvalue != old) {
        if (other.m_rvalue) other.m_rvalue->AddReference();
        m_rvalue = other.m_rvalue;
        m_value = other.m_value;
        ReleaseRValue(old);
    } else if (m_rvalue) {
        m_value = other.m_value;
    }
    return *this;
}

inline SymScalar::~SymScalar() {
    ReleaseRValue(m_rvalue);
    if (m_range) DeleteRange();
}

inline SymScalar RValue::Self() const { return SymScalar(const_cast<RValue*>(this)); }
inline SymScalar RValue::Self(SCReal const& value) const { return SymScalar(const_cast<RValue*>(this), value); }

// ==== symbolic arithmetic and elementary functions ====
// Each builds a new node over the arguments' nodes (no normal form; Evaluate
// gives that), after the short-cuts for exact zeros and ones, and caches the
// value computed from the arguments' cached values.

// The comparison of ifcondition: 0 "<", 1 "<=", 2 ">=", 3 ">".
enum condition_type : int {
    condition_less = 0,
    condition_less_equal = 1,
    condition_greater_equal = 2,
    condition_greater = 3
};

SymScalar operator+(SymScalar const& a, SymScalar const& b);
SymScalar operator-(SymScalar const& a, SymScalar const& b);
SymScalar operator*(SymScalar const& a, SymScalar const& b);
SymScalar operator/(SymScalar const& a, SymScalar const& b);
SymScalar pow(SymScalar const& base, SymScalar const& exponent);
SymScalar sqrt(SymScalar const& x);
SymScalar log(SymScalar const& x);
SymScalar exp(SymScalar const& x);
// The flag says that the argument is in degrees.
SymScalar sin(SymScalar const& x, bool degrees = false);
SymScalar cos(SymScalar const& x, bool degrees = false);
SymScalar tan(SymScalar const& x, bool degrees = false);
SymScalar sinh(SymScalar const& x);
SymScalar cosh(SymScalar const& x);
SymScalar tanh(SymScalar const& x);
SymScalar asin(SymScalar const& x);
SymScalar acos(SymScalar const& x);
SymScalar atan(SymScalar const& x);
SymScalar asinh(SymScalar const& x);
SymScalar acosh(SymScalar const& x);
SymScalar atanh(SymScalar const& x);
SymScalar fabs(SymScalar const& x);
SymScalar signum(SymScalar const& x);
SymScalar floor(SymScalar const& x);
SymScalar ceil(SymScalar const& x);
// The ordinate first, as the standard two-argument arc tangent.
SymScalar atan2(SymScalar const& y, SymScalar const& x);
SymScalar SymPi();
// The greatest common divisor of two expressions.
SymScalar GCD(SymScalar const& a, SymScalar const& b);
// The cached value is below 1e-8 in magnitude.
bool istiny(SymScalar const& x);
// then_value where "a comparison b" holds, else else_value.
SymScalar ifcondition(SymScalar const& a, SymScalar const& b, SymScalar const& then_value, SymScalar const& else_value,
                      condition_type comparison);
SymScalar DegreesToRadians(SymScalar const& x);
// ==== end of symbolic arithmetic and elementary functions ====

// The angle in radians x as degrees: 180 * x / pi (kept with its assumptions).
SymScalar RadiansToDegrees(SymScalar const& x);
// The same for an angle whose own trigonometric functions are already written in degrees (the
// argument of a sine being rewritten, inner first): an inverse function there reads degrees.
SymScalar ConvertedRadiansToDegrees(SymScalar const& x);
