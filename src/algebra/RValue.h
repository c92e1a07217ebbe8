#pragma once

// The abstract expression node. Nodes form shared directed acyclic graphs and
// are reached only through SymScalar handles, which count references. Every
// kind overrides the handful of operations that concern it; the defaults here
// are the safe answers for a leaf: no, unchanged, the node itself, one.
//
// A shared node is never changed in place except for its caches (cached value,
// evaluation stamp, sign code, dependency mark, stream index): anything else
// first takes a private copy through SymScalar::OwnContents. Queries are const
// and the caches mutable. The members that change a node in place say so
// ("in place"): they run on a node held privately, except that a variable made
// constant is seen so by every sharer, on purpose.

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "algebra/SCPrimitiveReal.h"
#include "base/Downcast.h"
#include "base/SCFile.h"

class CEString;
class CodeGenerator;
class IntegerVisitor;
class LongInteger;
class MathDisplayStyle;
class MathMLWriter;
class NameGeneratorSlot;
struct PrintContext;
class SCMUIObject;
class SymScalar;
class SymScalarComparison;
class SymScalarFunctional;
class SymVector;
class TrigExpander;
class s_vector;

// Visual Basic dialect of the printers: 0 VB, 1 VBA.
enum VBStyle : int;
// Which multiple of pi RemovePi took out of an angle (RValueArithmetic.h).
enum remove_pi_result : int32_t;

// Type codes of the node kinds. They order kinds canonically (smaller first)
// and tag nodes in the byte stream.
enum rv_type : int {
    rv_none = 0,
#define LUMBRA_RV_KIND(code, name, Class) rv_##name = code,
#include "algebra/RValueKindList.h"
#undef LUMBRA_RV_KIND
};

// The name of the kind with that code ("sum", "minus_infinity"), or null for
// a code without a kind.
char const* RValueKindName(int code);

// Sign codes of a node.
enum : int { rv_sign_unknown = 0, rv_sign_positive = 1, rv_sign_negative = 2, rv_sign_angle_0_pi = 3 };

// Dependency marks of a node for the variable last asked about.
enum : int { rv_depends_unknown = 0, rv_depends_yes = 1, rv_depends_no = 2 };

class RValue : public SCSequenceableObject {
public:
    RValue();
    RValue(RValue const&) = delete;
    RValue& operator=(RValue const&) = delete;

    // Nodes are carved from per-thread pages (RValueAllocation.cpp) instead
    // of a heap call for each one.
    static void* operator new(size_t size);
    static void operator delete(void* block, size_t size) noexcept;

    // ---- virtual operations, in slot order ----
    ~RValue() override;
    void Write(SCWriteFile& file) override;
    void Read(SCReadFile& file) override;
    virtual int type() const;
    virtual int Precedence() const;

    virtual SCReal AsSCReal() const;
    // Recomputes the cached value from the operands' refreshed caches.
    virtual void ComputeTempReal() const;
    virtual void SetRealValue(SCReal const& value);
    virtual void SetRealValueOnDrag(SCReal const& value);
    virtual void RefreshRealValue();

    // Appends the node to the context's buffer in the context's notation
    // (the kind's PrintNode). One printing call stays within the bounds of
    // RValuePrint.h: past them it throws AlgebraException, so that a shared
    // tree printed as a tree cannot run away.
    void Print(PrintContext const& context) const;
    // The kind's own printer. The base prints nothing as plain text or MathML
    // and otherwise prints as the notation's fallback (WordsOf) does.
    virtual void PrintNode(PrintContext const& context) const;

    virtual SymScalar Negative() const;
    virtual SymScalar Derivative(SymScalar& x);
    virtual SymScalar PolynomialDerivative(SymScalar& x);
    virtual unsigned short PolynomialDegree(SymScalar const& x) const;
    virtual SymScalar EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates);
    virtual SCReal EvaluateAtReal(SymScalar const& x, SCReal value) const;
    // The normal form of the node, its operands being evaluated. Sums and
    // products first flatten and sort their own operands in place, which
    // leaves a node already in normal form as it is: any other one must be
    // held privately (Evaluate and the builders make such nodes).
    virtual SymScalar EvaluateNode();
    virtual SymScalar Evaluate();
    virtual SymScalar EvaluateChildren();
    virtual SymScalar DoEvaluation();
    virtual bool HaveEvaluationTransform() const;

    virtual bool IsMinusOne() const;
    virtual bool IsOne() const;
    virtual bool IsZero() const;
    virtual bool IsHalf() const;
    virtual bool IsMinusHalf() const;
    virtual bool IsVector() const;
    virtual void MakeVector(SymVector& vector) const;
    virtual void MakeRealVector(s_vector& vector) const;
    virtual bool IsSqrt() const;
    // In place: a variable fixed to a value (seen by every sharer) and freed.
    virtual void MakeConstant(SymScalar const& value);
    virtual void UndoMakeConstant();
    virtual void MakeZero();
    virtual void UndoMakeZero();
    virtual bool IsBasicArithmeticNode() const;
    virtual bool CanExpand() const;
    virtual bool IsFullyExpanded() const;
    // Whether a condition certainly holds: 2 it holds, 1 it fails, 0 it
    // cannot be decided (every node that is not a condition).
    virtual int IsExactlySatisfied() const;
    virtual bool IsCondition() const;
    // Hands the operand handles to the functional, which may replace them in
    // place: unless it only reads, the node must be held privately.
    virtual void ApplyFunctionalToChildren(SymScalarFunctional* functional);

    virtual int CanonicalCompareNodes(RValue const* other) const;
    virtual int Compare(RValue const* other, SymScalarComparison const& comparison) const;
    virtual int CompareChildren(RValue const* other, SymScalarComparison const& comparison) const;
    virtual bool IsNumericType() const;

    virtual SymScalar First() const;
    virtual SymScalar Second() const;
    virtual SymScalar Third() const;
    virtual SymScalar Fourth() const;
    // The operand handles themselves (FirstPtr, SecondPtr, LastPtr), to
    // replace in place on a node held privately; null for a leaf.
    virtual SymScalar* FirstPtr();
    virtual SymScalar* SecondPtr();
    virtual SymScalar Last() const;
    virtual SymScalar* LastPtr();
    virtual SymScalar CoefficientOfLast() const;
    virtual SymScalar LastFactor() const;
    virtual int Length() const;
    virtual bool IsVariable() const;
    virtual bool IsNonIntermediateVariable() const;

    virtual SymScalar GetNumericMultiplier() const;
    virtual SymScalar SplitNumericMultiplier(SymScalar& rest) const;
    virtual SymScalar SplitNumericPower(SymScalar& base) const;
    virtual SymScalar GetNumericPower() const;
    virtual SymScalar CombineLikeTerms(bool& changed);
    virtual SymScalar Distribute(SymScalar const& factor);
    virtual SymScalar Expand();
    virtual SymScalar ExpandNumDen();
    virtual SymScalar Collect(SymScalar const& x);
    // In place: the operands in the comparison's order.
    virtual void Sort(SymScalarComparison const& comparison);
    virtual SymScalar RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag);
    virtual LongInteger NumericDenominatorLCM() const;
    virtual LongInteger IntegerCoefficientGCD() const;
    // Hands the node's integer coefficients to the visitor, which may change
    // them in place; the base has none.
    virtual void VisitIntegerCoefficients(IntegerVisitor& visitor);
    virtual bool IsPolynomialOperator() const;
    virtual bool IsRationalOperator() const;
    virtual bool IsPositiveIntegerPowerOfX(SymScalar const& x) const;
    virtual bool IsInCanonicalOrder() const;
    // In place: the operands sorted into the kind's canonical order.
    virtual void PutInCanonicalOrder();
    virtual SymScalar EasySimplify();
    virtual bool IsRationalMultipleOfPi(short& numerator, short& denominator) const;
    // A copy under a new handle that caches this node's cached value. Clone
    // copies every node with operands and shares the leaves, which are never
    // changed in place; DeepClone copies the variable leaves too. A node met
    // along several paths is copied once, so the copy keeps the sharing.
    virtual SymScalar Clone() const;
    virtual SymScalar DeepClone() const;

    virtual bool IsPositive() const;
    virtual bool IsNegative() const;
    virtual bool IsAngleBetween0AndPi() const;
    virtual int Sign() const;
    virtual bool IsShort() const;
    virtual SymScalar PutOverCommonDenominator();
    virtual void ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool flag);
    virtual int LeadingCoefficientSign() const;
    virtual SymScalar DegreeTrigToRadianTrig();
    virtual SymScalar RadianTrigToDegreeTrig();
    virtual SymScalar RationalSimplify();
    virtual SymScalar TrigCombine();
    virtual SymScalar ExpCombine();
    // ---- angles: removal of quarter turns and trigonometric expansion ----
    // The angle without whole multiples of pi/2; the kind removed goes to removed.
    virtual SymScalar RemovePi(remove_pi_result& removed);
    // The expander's function of this node taken as an angle, expanded by the
    // node's shape (a sum by the angle-sum rule, an integer multiple by the
    // multiple-angle rule); the default does not expand.
    virtual SymScalar TrigExpand(TrigExpander& expander);
    // ---- end of angles ----
    virtual bool TermIsMinus(SymScalar& term) const;
    virtual SCMUIObject AsMUIObject(MathDisplayStyle const& style);
    virtual bool IsNumeric() const;
    virtual bool IsInfiniteNumber() const;
    // Sets the dependency marks of the node and the nodes below it for x.
    virtual void SetDependsOn(SymScalar& x) const;
    virtual bool CheckArguments() const;
    virtual void UseThisOnName(bool flag);

    // ---- printing: the named notations of Print ----
    CEString AsString(int format) const;
    CEString AsMathematicaString(bool index_form) const;
    CEString AsJavaString(bool index_form) const;
    CEString AsCString() const;
    CEString AsCodeString(CodeGenerator& generator) const;
    CEString AsCSharpString() const;
    CEString AsVBString(VBStyle style) const;
    CEString AsMapleString(bool index_form) const;
    CEString AsMupadString(bool index_form) const;
    CEString AsDeriveString(bool index_form) const;
    CEString AsMaximaString(bool index_form) const;
    CEString AsNSpireString(bool index_form) const;
    CEString AsMathML(MathMLWriter* writer) const;
    // The plain text as a C or Java comment, and as Basic.
    CEString AsC() const;
    CEString AsBasic() const;
    CEString AsJava() const;

    // ---- class functions ----
    static CEString Parenthesize(CEString const& text);

    // A handle on this node. Handles share nodes, and whatever changes a node
    // through a handle first makes it private (OwnContents), so a const query
    // may hand one out.
    SymScalar Self() const;
    // The same with the given value cached in the handle.
    SymScalar Self(SCReal const& value) const;

    // ---- shared fields ----
    // Reference count: the number of SymScalar handles holding the node.
    int ReferenceCount() const { return m_reference_count; }
    // type() without a virtual call once a handle has held the node (the kind
    // of a node never changes after construction).
    int Kind() const {
        assert(m_kind == rv_none || m_kind == type());
        return m_kind != rv_none ? m_kind : type();
    }
    // Records type() for Kind(); called by the handles that first hold a
    // node, never from a constructor.
    void RecordKind() const {
        if (m_kind == rv_none) m_kind = type();
    }
    void AddReference() { ++m_reference_count; }
    // Releases one reference; returns true when the caller must delete the node
    // (it was the last one).
    bool DropReference() {
        // Only a handle releases, and every handle took a reference.
        assert(m_reference_count >= 1);
        if (m_reference_count <= 1) return true;
        --m_reference_count;
        return false;
    }

    // The caches below are mutable: const queries may refresh them.
    int SignCode() const { return m_sign; }
    void SetSignCode(int sign) const { m_sign = sign; }

    SCReal const& CachedValue() const { return m_temp_real; }
    void SetCachedValue(SCReal const& value) const { m_temp_real = value; }

    int64_t EvaluationStamp() const { return m_evaluation; }
    void SetEvaluationStamp(int64_t stamp) const { m_evaluation = stamp; }
    bool IsCurrent() const { return m_evaluation == m_current_evaluation; }
    void MarkCurrent() const { m_evaluation = m_current_evaluation; }
    // Brings the cached value up to the current pass (once per pass).
    void Refresh() const {
        if (m_evaluation != m_current_evaluation) {
            ComputeTempReal();
            m_evaluation = m_current_evaluation;
        }
    }

    int DependsOnMark() const { return m_depends_on; }
    void SetDependsOnMark(int mark) const { m_depends_on = mark; }

    // The "already normal" mark (algebra/NormalMark.h): a cache like the
    // dependency mark, set and checked there only; 0 when unmarked.
    uint64_t NormalMark() const { return m_normal_mark; }
    void SetNormalMark(uint64_t mark) const { m_normal_mark = mark; }

    // The structural hash of a leaf (algebra/StructuralHash.h), cached there
    // only; 0 when not computed.
    uint32_t StructuralHashCache() const { return m_structural_hash; }
    void SetStructuralHashCache(uint32_t hash) const { m_structural_hash = hash; }

    int StreamIndex() const { return m_index; }
    // Clears the index of the last write pass; a shared constant keeps its mark.
    void ResetStreamIndex() const {
        if (m_index > 0) m_index = 0;
    }

    // The stream index that marks a shared constant: a leaf made once for the
    // whole process (SharedIntegerLeaf, SharedHalfLeaf) and held by every
    // handle that asks for its value. It is never changed in place, not even
    // when one handle seems to hold it alone, and the byte stream writes it in
    // full wherever it is met, as the separate leaf each meeting used to be.
    static constexpr int32_t kSharedConstantIndex = -1;
    bool IsSharedConstant() const { return m_index == kSharedConstantIndex; }
    // Makes a new leaf a shared constant, holding it for good.
    void MakeSharedConstant() {
        AddReference();
        RecordKind();
        m_index = kSharedConstantIndex;
    }

    // Buckets held by the copy tables of structural copies between copies.
    static size_t CloneMemoBuckets();

    // The global evaluation pass counter: raising it makes every cache stale.
    // 64 bits so that it never wraps.
    static int64_t m_current_evaluation;
    // Names fresh intermediate variables; installed by the geometry engine.
    // Empties itself when the generator is destroyed.
    static NameGeneratorSlot m_name_generator;

protected:
    // Answers 3 - the other node's answer about this one, keeping 0.
    int ReverseCompareAgainst(RValue const* other) const;

    // One structural copy (Clone or DeepClone of a root) opens a scope; inside
    // it CloneOperand copies a node met again along another path only once, so
    // copying a shared graph is linear in its distinct nodes and the copy keeps
    // the original's inner sharing.
    class CloneScope {
    public:
        explicit CloneScope(bool deep);
        ~CloneScope();
        CloneScope(CloneScope const&) = delete;
        CloneScope& operator=(CloneScope const&) = delete;

    private:
        bool m_deep;
    };
    // The copy of an operand in the open scope, under a handle that keeps the
    // operand's value.
    static SymScalar CloneOperand(SymScalar const& operand, bool deep);

private:
    mutable int32_t m_sign = rv_sign_unknown;
    mutable SCReal m_temp_real;
    mutable int64_t m_evaluation;
    mutable uint64_t m_normal_mark = 0;
    mutable int32_t m_depends_on = rv_depends_unknown;
    mutable uint32_t m_structural_hash = 0;
    // Last, next to the first fields of the kinds: a walk over many leaves
    // (copying handles, checking a marked sum's variables) reads one place
    // of each.
    int32_t m_reference_count = 0;
    mutable int32_t m_kind = rv_none;
};

// Deletes a node whose last reference went. Operands released by the node's
// destructor are deleted by the same loop, not by nested calls, so freeing a
// deeply nested tree does not exhaust the stack.
void DestroyRValue(RValue* node);

// Releases a node held by a handle: deletes it at the last reference.
inline void ReleaseRValue(RValue* node) {
    if (node && node->DropReference()) DestroyRValue(node);
}
