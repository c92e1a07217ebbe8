/*
 * Supplies the default behaviour of an expression node, together with the node machinery that the
 * kinds share. The defaults treat a node as an atom: algebraic transforms return the node itself,
 * splits yield a factor or exponent of one, and predicates mostly answer no. Several defaults call
 * another virtual member instead of answering directly, so a kind that overrides one operation
 * changes those built on it. Control otherwise passes through file-wide state: the evaluation pass
 * counter, the queue of nodes awaiting deletion, and two copy tables that must be opened by a
 * scope before operands are cloned.
 */
#include "algebra/RValue.h"

#include <vector>

#include "algebra/AlgebraWork.h"
#include "algebra/LongInteger.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"
#include "base/namegen.h"

#include <unordered_map>
#include <vector>

int64_t RValue::m_current_evaluation = 0;
constinit NameGeneratorSlot RValue::m_name_generator;

// A new node is stamped one pass behind, so it is not current and the first Refresh computes its
// value: during pass 0 it starts at -1.
RValue::RValue() : m_evaluation(m_current_evaluation - 1) {}

RValue::~RValue() = default;

void DestroyRValue(RValue* node) {
    // Single-threaded: one drain loop at a time, entered by the outermost release.
    // The stack is never destroyed: handles with static storage release their
    // last nodes during exit, possibly after any function-local object is gone.
    static std::vector<RValue*>& pending = *new std::vector<RValue*>;
    static bool draining = false;
    pending.push_back(node);
    // A release made from inside a destructor stops here and leaves its node to the loop below.
    // For a chain a-b-c, deleting a queues b, and deleting b queues c, so the call depth stays
    // constant.
    if (draining) return;
    draining = true;
    while (!pending.empty()) {
        // The node is taken off before the delete because its destructor may push operands, which
        // changes the back of the vector and may move its storage.
        RValue* next = pending.back();
        pending.pop_back();
        delete next;
    }
    draining = false;
}

// ---- stream ----

void RValue::Write(SCWriteFile& file) {
    int code = type();
    // A node without a kind writes its zero code twice, giving 0, 0, sign, where other kinds write
    // code, sign.
    if (code == 0) file.WriteInt(0);
    file.WriteInt(code);
    file.WriteInt(m_sign);
}

// Takes up only the sign, so whatever Write put ahead of it has to be consumed before this call.
void RValue::Read(SCReadFile& file) { m_sign = file.ReadInt(); }

int RValue::type() const { return rv_none; }
int RValue::Precedence() const { return 10; }

// ---- numeric ----

SCReal RValue::AsSCReal() const { return SCReal(0); }
void RValue::ComputeTempReal() const { m_temp_real = AsSCReal(); }
void RValue::SetRealValue(SCReal const&) {}
void RValue::SetRealValueOnDrag(SCReal const&) {}
void RValue::RefreshRealValue() {}

// ---- algebra ----

SymScalar RValue::Negative() const {
    // Builds the product of -1 and this node without normalising it; the new handle gets the
    // negated value at once, so no evaluation is needed to know it.
    SymScalarList operands;
    operands.add(SymScalar(-1));
    operands.add(Self());
    return SymScalar(new ProductRValue(operands), -AsSCReal());
}

SymScalar RValue::Derivative(SymScalar&) { return SymScalar(0); }

// The node counts as x when the canonical comparison finds no difference, not only when it is the
// same object: x gives 1, and a different atom gives 0.
SymScalar RValue::PolynomialDerivative(SymScalar& x) {
    return SymScalar(Compare(x.GetRValue(), CanonicalComparison()) == 0 ? 1 : 0);
}

unsigned short RValue::PolynomialDegree(SymScalar const& x) const {
    return Compare(x.GetRValue(), CanonicalComparison()) == 0 ? 1 : 0;
}

SymScalar RValue::EvaluateAt(SymScalar&, SymScalar&, bool) { return SymScalar(this); }
SCReal RValue::EvaluateAtReal(SymScalar const&, SCReal) const { return AsSCReal(); }
SymScalar RValue::EvaluateNode() { return SymScalar(this); }

SymScalar RValue::Evaluate() {
    // Operands go first because EvaluateNode expects them evaluated. The local handle also keeps a
    // rebuilt node alive during the call.
    SymScalar children = EvaluateChildren();
    return children->EvaluateNode();
}

SymScalar RValue::EvaluateChildren() { return SymScalar(this); }
SymScalar RValue::DoEvaluation() { return SymScalar(this); }
bool RValue::HaveEvaluationTransform() const { return false; }

bool RValue::IsMinusOne() const { return false; }
bool RValue::IsOne() const { return false; }
bool RValue::IsZero() const { return false; }
bool RValue::IsHalf() const { return false; }
bool RValue::IsMinusHalf() const { return false; }
bool RValue::IsVector() const { return false; }
void RValue::MakeVector(SymVector&) const {}
void RValue::MakeRealVector(s_vector&) const {}
bool RValue::IsSqrt() const { return false; }
void RValue::MakeConstant(SymScalar const&) {}
void RValue::UndoMakeConstant() {}
void RValue::MakeZero() { MakeConstant(SymScalar(0)); }
void RValue::UndoMakeZero() { UndoMakeConstant(); }
bool RValue::IsBasicArithmeticNode() const { return false; }
bool RValue::CanExpand() const { return false; }
bool RValue::IsFullyExpanded() const { return true; }
int RValue::IsExactlySatisfied() const { return 0; }
bool RValue::IsCondition() const { return false; }
void RValue::ApplyFunctionalToChildren(SymScalarFunctional*) {}

// ---- ordering ----

int RValue::ReverseCompareAgainst(RValue const* other) const {
    int answer = other->CanonicalCompareNodes(this);
    return answer == 0 ? 0 : 3 - answer;
}

// Answers 2 when this node comes first, 1 when the other does, and 0 when the kinds are equal.
// Zero here says nothing about the operands or values of the two nodes.
int RValue::CanonicalCompareNodes(RValue const* other) const {
    int mine = type();
    int theirs = other->type();
    // Products and powers get to decide their own order against other kinds. Requiring this node
    // to be neither keeps the question from being handed back and forth endlessly.
    if (mine != rv_product && mine != rv_power && (theirs == rv_product || theirs == rv_power))
        return ReverseCompareAgainst(other);
    if (mine < theirs) return 2;
    if (mine > theirs) return 1;
    return 0;
}

int RValue::Compare(RValue const* other, SymScalarComparison const& comparison) const {
    // Comparisons made through this entry count as algebra work, including those that find a
    // difference at once.
    ++t_algebra_work;
    return comparison.CompareNodes(this, other);
}

int RValue::CompareChildren(RValue const*, SymScalarComparison const&) const { return 0; }
bool RValue::IsNumericType() const { return false; }

// ---- structure ----

SymScalar RValue::First() const { return Self(); }
// Each accessor falls back on an earlier one, so a kind that overrides only First returns that
// operand for Second, Third, Fourth and Last too. A non-null answer is therefore no proof that a
// separate operand exists; Length has to tell.
SymScalar RValue::Second() const { return First(); }
SymScalar RValue::Third() const { return Second(); }
SymScalar RValue::Fourth() const { return Third(); }
SymScalar* RValue::FirstPtr() { return nullptr; }
SymScalar* RValue::SecondPtr() { return FirstPtr(); }
SymScalar RValue::Last() const { return Second(); }
SymScalar* RValue::LastPtr() { return SecondPtr(); }
SymScalar RValue::CoefficientOfLast() const { return SymScalar(1); }
SymScalar RValue::LastFactor() const { return Self(); }
int RValue::Length() const { return 1; }
bool RValue::IsVariable() const { return false; }
bool RValue::IsNonIntermediateVariable() const { return false; }

// ---- term splitting and algebra ----

SymScalar RValue::GetNumericMultiplier() const { return SymScalar(1); }

// Keeps the rule that the returned number times rest equals the node, here 1 * node.
// SplitNumericPower does the same with base to the power 1.
SymScalar RValue::SplitNumericMultiplier(SymScalar& rest) const {
    rest = Self();
    return SymScalar(1);
}

SymScalar RValue::SplitNumericPower(SymScalar& base) const {
    base = Self();
    return SymScalar(1);
}

SymScalar RValue::GetNumericPower() const { return SymScalar(1); }

SymScalar RValue::CombineLikeTerms(bool&) { return SymScalar(this); }

SymScalar RValue::Distribute(SymScalar const& factor) {
    // A sum has to spread its own terms, so the roles are swapped. This relies on sums overriding
    // Distribute: with this default, two sums would call each other without end.
    if (factor.type() == rv_sum) return factor->Distribute(SymScalar(this));
    SymScalar product = MakeProduct(SymScalar(this), factor);
    SymScalar result = product->EvaluateNode();
    if (result->CanExpand()) result = result->Expand();
    return result;
}

SymScalar RValue::Expand() { return SymScalar(this); }
SymScalar RValue::ExpandNumDen() { return Expand(); }
SymScalar RValue::Collect(SymScalar const&) { return SymScalar(this); }
void RValue::Sort(SymScalarComparison const&) {}

// Returns this node with the common factor removed, and rewrites other and gcd to match, so that
// each original equals its remainder times gcd.
SymScalar RValue::RemoveGCD(SymScalar& other, SymScalar& gcd, bool flag) {
    int code = other.type();
    if (code == rv_sum || code == rv_product || (code == rv_power && other->IsPolynomialOperator())) {
        SymScalar self(this);
        // The composite operand does the search, with this node in the role of other. Its return
        // value is what remains of other, while self is rewritten through the reference and
        // becomes the result here.
        other = other->RemoveGCD(self, gcd, flag);
        return self;
    }
    // Two atoms share either everything or nothing: x and y give gcd 1 and stay as they are, while
    // x and x give gcd x and leave 1 and 1.
    if (Compare(other.GetRValue(), CanonicalComparison()) != 0) {
        gcd = SymScalar(1);
        return SymScalar(this);
    }
    gcd = SymScalar(this);
    other = SymScalar(1);
    return SymScalar(1);
}

LongInteger RValue::NumericDenominatorLCM() const { return LongInteger(1); }
LongInteger RValue::IntegerCoefficientGCD() const { return LongInteger(1); }
bool RValue::IsPolynomialOperator() const { return false; }
bool RValue::IsRationalOperator() const { return IsPolynomialOperator(); }
bool RValue::IsPositiveIntegerPowerOfX(SymScalar const&) const { return false; }
bool RValue::IsInCanonicalOrder() const { return true; }
void RValue::PutInCanonicalOrder() {}
SymScalar RValue::EasySimplify() { return SymScalar(this); }
bool RValue::IsRationalMultipleOfPi(short&, short&) const { return false; }
SymScalar RValue::Clone() const { return Self(CachedValue()); }
SymScalar RValue::DeepClone() const { return Self(CachedValue()); }

namespace {
// Copies made so far in the current structural copy, by original node. The
// handles keep every copy alive until the scope ends, even one that a parent
// dropped while normalising.
struct CloneMemo {
    std::unordered_map<RValue const*, SymScalar> copies;
    // Copies of nodes met once, held as the map holds the others.
    std::vector<SymScalar> single;
    int depth = 0;
};
// Indexed by the deep flag: slot 0 for Clone, slot 1 for DeepClone. They stay apart because a
// shallow copy may share variable leaves that a deep copy must duplicate.
CloneMemo g_clone_memo[2];
} // namespace

// Nested scopes of the same depth flag share one table; only the outermost one, bringing the count
// back to zero, empties it.
RValue::CloneScope::CloneScope(bool deep) : m_deep(deep) { ++g_clone_memo[deep].depth; }

RValue::CloneScope::~CloneScope() {
    CloneMemo& memo = g_clone_memo[m_deep];
    // clear() would wipe every bucket the largest copy ever needed, at each
    // later copy however small: a fresh table costs what was inserted.
    if (--memo.depth != 0) return;
    if (!memo.copies.empty()) std::unordered_map<RValue const*, SymScalar>().swap(memo.copies);
    memo.single.clear();
}

size_t RValue::CloneMemoBuckets() {
    return g_clone_memo[0].copies.bucket_count() + g_clone_memo[1].copies.bucket_count();
}

SymScalar RValue::CloneOperand(SymScalar const& operand, bool deep) {
    CloneMemo& memo = g_clone_memo[deep];
    RValue const* node = operand.GetRValue();
    // A node only its parent holds is met once in this copy: no memo entry.
    if (node->ReferenceCount() <= 1) {
        // The recursive clone finishes before the push, so operands copied on the way sit below
        // and back() is this node's copy. Until the scope ends the table's handle adds a
        // reference, so a fresh copy does not look privately held.
        memo.single.push_back(deep ? node->DeepClone() : node->Clone());
        return SymScalar(memo.single.back().GetRValue(), operand.RealValue());
    }
    auto found = memo.copies.find(node);
    // The recursive clone may insert entries and rehash the table, so the iterator is taken from
    // emplace afterwards. The value comes from the operand's handle rather than the stored copy,
    // since two handles on one node can carry different values.
    if (found == memo.copies.end()) found = memo.copies.emplace(node, deep ? node->DeepClone() : node->Clone()).first;
    return SymScalar(found->second.GetRValue(), operand.RealValue());
}

// ---- sign ----

bool RValue::IsPositive() const {
    int sign = Sign();
    return sign == rv_sign_positive || sign == rv_sign_angle_0_pi;
}

bool RValue::IsNegative() const { return Sign() == rv_sign_negative; }
bool RValue::IsAngleBetween0AndPi() const { return Sign() == rv_sign_angle_0_pi; }
int RValue::Sign() const { return m_sign; }
bool RValue::IsShort() const { return false; }
SymScalar RValue::PutOverCommonDenominator() { return RationalSimplify(); }

// Keeps numerator / denominator equal to the node by answering node / 1.
void RValue::ExtractNumeratorDenominator(SymScalar& numerator, SymScalar& denominator, bool) {
    numerator = SymScalar(this);
    denominator = SymScalar(1);
}

int RValue::LeadingCoefficientSign() const { return 1; }
SymScalar RValue::DegreeTrigToRadianTrig() { return SymScalar(this); }
SymScalar RValue::RadianTrigToDegreeTrig() { return SymScalar(this); }
SymScalar RValue::RationalSimplify() { return SymScalar(this); }
SymScalar RValue::TrigCombine() { return SymScalar(this); }
SymScalar RValue::ExpCombine() { return SymScalar(this); }

bool RValue::TermIsMinus(SymScalar& term) const {
    term = Self();
    return false;
}

bool RValue::IsNumeric() const { return IsNumericType(); }
bool RValue::IsInfiniteNumber() const { return false; }
// Marks the node independent without looking at x, replacing a mark left by an earlier question; a
// kind that can contain x has to override this.
void RValue::SetDependsOn(SymScalar&) const { m_depends_on = rv_depends_no; }
bool RValue::CheckArguments() const { return true; }
void RValue::UseThisOnName(bool) {}
