/*
 * Implements what the operand-carrying node kinds need to be stored, copied, compared, evaluated
 * numerically and named. To load a node, the factory turns a type code into an empty object, whose
 * Read takes the base class's data first and its own members after, in the order Write put them.
 * The kind list header is included three times, for the code table, the factory and the names, so
 * one entry there feeds all three. Where a kind has flags or codes of its own, CreateSameType
 * hands them to the new node along with the operands.
 */
#include "algebra/RValueKinds.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueFunctionApplication.h"
#include "algebra/RValueIntegral.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueUnevaluatedSum.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctional.h"
#include "base/CEString.h"

// ---- builders ----

SymScalar MakeSum(SymScalar const& a, SymScalar const& b) { return a + b; }
SymScalar MakeProduct(SymScalar const& a, SymScalar const& b) { return a * b; }
SymScalar MakePower(SymScalar const& base, SymScalar const& exponent) { return pow(base, exponent); }

// ---- members of kinds ----

namespace {
// Stored as an int, 1 or 0, to match ReadFlag; both sides must change together or every later
// field is read from the wrong place.
void WriteFlag(SCWriteFile& file, bool flag) { file.WriteInt(flag ? 1 : 0); }
// Only exactly 1 reads as true.
bool ReadFlag(SCReadFile& file) { return file.ReadInt() == 1; }
} // namespace

void RVAssumption::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    file.WriteInt(m_code);
}

void RVAssumption::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    m_code = file.ReadInt();
}

// Orders two assumptions by code alone: 2 means this node has the smaller code, 1 the larger, 0
// the same. Code 0 against code 1 gives 2. The type test must come first, because the cast below
// is valid only for another assumption.
int RVAssumption::CanonicalCompareNodes(RValue const* other) const {
    if (other->type() != rv_assumption) return RValue::CanonicalCompareNodes(other);
    int theirs = As<RVAssumption>(other)->m_code;
    if (m_code < theirs) return 2;
    if (m_code > theirs) return 1;
    return 0;
}

void RVExpressionWithAssumptions::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    // The list follows the operand in the stream, and Read depends on that order.
    m_assumptions.Write(file);
}

void RVExpressionWithAssumptions::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    m_assumptions.Read(file);
}

// The expression and every assumption copied as Clone (deep false) or
// DeepClone (deep true) copy operands: the copy can be changed in place
// without touching the original.
SymScalar RVExpressionWithAssumptions::CloneWithAssumptions(bool deep) const {
    // Opened before the first CloneOperand call, so that the expression and the assumptions are
    // all copied within one scope.
    CloneScope scope(deep);
    SymScalar expression = CloneOperand(m_operand[0], deep);
    SymScalarList copies;
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next())
        copies.add(CloneOperand(*assumption, deep));
    // The cached value goes along with the copy, which stands for the same expression.
    return SymScalar(new RVExpressionWithAssumptions(expression, copies), CachedValue());
}

SymScalar RVExpressionWithAssumptions::Clone() const { return CloneWithAssumptions(false); }
SymScalar RVExpressionWithAssumptions::DeepClone() const { return CloneWithAssumptions(true); }

// The assumptions live in a list outside m_operand, so a pass over the operands alone would miss
// them. The functional receives the stored handles themselves, not copies, and can therefore
// replace them in place.
void RVExpressionWithAssumptions::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    functional->ApplyRecursive(m_operand[0]);
    SymScalarListIterator it(m_assumptions);
    for (SymScalar* assumption = it.Head(); assumption; assumption = it.Next()) {
        // Checked once per assumption, so a long list can be interrupted between entries; those
        // already handled keep their changes.
        AlgebraCancel::Check();
        functional->ApplyRecursive(*assumption);
    }
}

void RVScalarPlusCount::PrintNode(PrintContext const& context) const {
    // Plain text shows the operand alone, without the count; the other notations use the general
    // one-operand form.
    if (context.notation == Notation::Text) m_operand[0]->Print(context);
    else UnaryRValue::PrintNode(context);
}

void RVScalarPlusCount::Write(SCWriteFile& file) {
    UnaryRValue::Write(file);
    file.WriteInt(m_count);
}

void RVScalarPlusCount::Read(SCReadFile& file) {
    UnaryRValue::Read(file);
    m_count = file.ReadInt();
}

void EqualRValue::Write(SCWriteFile& file) {
    BinaryRValue::Write(file);
    // The two flags look alike in the stream, so swapping these lines without swapping those in
    // Read would exchange their meanings unnoticed.
    WriteFlag(file, m_ellipse_flag);
    WriteFlag(file, m_whole_equation);
}

void EqualRValue::Read(SCReadFile& file) {
    BinaryRValue::Read(file);
    m_ellipse_flag = ReadFlag(file);
    m_whole_equation = ReadFlag(file);
}

void InequalityRValue::Write(SCWriteFile& file) {
    BinaryRValue::Write(file);
    file.WriteInt(m_relation);
}

void InequalityRValue::Read(SCReadFile& file) {
    BinaryRValue::Read(file);
    m_relation = file.ReadInt();
}

// Both the ASCII and the single-character spellings are accepted. Since 0 is also the code of "<",
// a caller cannot tell unrecognised text from a real less-than sign.
int InequalityRValue::InequalityType(CEString const& text) {
    if (text == L">") return 3;
    if (text == L"<=" || text == L"\u2264") return 1;
    if (text == L">=" || text == L"\u2265") return 2;
    return 0;
}

SCReal InequalityRValue::EvaluateNodeReal(SCReal const& a, SCReal const& b) const {
    bool holds = false;
    // The codes are those InequalityType returns. With both sides equal to 2, codes 1 and 2 give
    // 1.0 while 0 and 3 give 0.0; a code outside the four leaves holds false.
    switch (m_relation) {
    case 0: holds = a < b; break;
    case 1: holds = a <= b; break;
    case 2: holds = a >= b; break;
    case 3: holds = a > b; break;
    default: break;
    }
    return SCReal(holds ? 1.0 : 0.0);
}

void IfZeroRValue::Write(SCWriteFile& file) {
    TernaryRValue::Write(file);
    file.WriteDouble(m_zero_size);
    WriteFlag(file, m_exact_zero_test);
}

void IfZeroRValue::Read(SCReadFile& file) {
    TernaryRValue::Read(file);
    m_zero_size = file.ReadDouble();
    // Written as a negated comparison so that NaN is caught too, since every comparison with NaN
    // is false. Zero, negative and infinite sizes are also replaced by 1.0, which keeps the
    // threshold in EvaluateNodeReal positive and finite.
    if (!(m_zero_size > 0.0) || !std::isfinite(m_zero_size)) m_zero_size = 1.0;
    m_exact_zero_test = ReadFlag(file);
}

SCReal IfZeroRValue::EvaluateNodeReal(SCReal const& a, SCReal const& b, SCReal const& c) const {
    // The bound scales with the size and is strict. With size 1 a test value of 5e-9 picks b and
    // 2e-8 picks c; with size 100 the bound is 1e-6, so 2e-8 picks b. Both branches have been
    // computed by the time this runs.
    return fabs(a) < SCReal(1e-8 * m_zero_size) ? b : c;
}

// ---- content-MathML element names ----

CEString PiecewiseRValue::MathMLTag() const { return CEString("piecewise"); }
CEString RVAssumption::MathMLTag() const { return CEString("list"); }
CEString RVExpressionWithAssumptions::MathMLTag() const { return CEString("list"); }
CEString EqualRValue::MathMLTag() const { return CEString("eq"); }
// The inert and delayed derivative kinds inherit this name, as they declare none of their own.
CEString DerivativeRValue::MathMLTag() const { return CEString("diff"); }
CEString SolveRValue::MathMLTag() const { return CEString("Solve"); }
CEString IfZeroRValue::MathMLTag() const { return CEString("IfZero"); }

CEString InequalityRValue::MathMLTag() const {
    // Indexed by the relation code, so the order must stay less, at most, at least, greater. The
    // range test below guards the lookup, since Read accepts any integer, and gives an empty name
    // for other codes.
    static char const* const names[] = {"lt", "leq", "geq", "gt"};
    return m_relation >= 0 && m_relation < 4 ? CEString(names[m_relation]) : CEString();
}

CEString ExpandRValue::MathMLTag() const { return CEString("expand"); }
CEString ExpandRValue::FunctionName() const { return CEString("expand"); }
CEString LogicalNotRValue::MathMLTag() const { return CEString("not"); }
CEString OtherwiseRValue::MathMLTag() const { return CEString("otherwise"); }
CEString LogicalAndRValue::MathMLTag() const { return CEString("and"); }
CEString LogicalOrRValue::MathMLTag() const { return CEString("or"); }
CEString PieceRValue::MathMLTag() const { return CEString("piece"); }
CEString ImplicitizeRValue::MathMLTag() const { return CEString("Implicitize"); }

// ---- factory and kind names ----

namespace {

// Codes must be listed once each, in ascending order: a repeated code would
// give two kinds one stream tag.
constexpr int kKindCodes[] = {
#define LUMBRA_RV_KIND(code, name, Class) code,
#include "algebra/RValueKindList.h"
#undef LUMBRA_RV_KIND
};

// Runs at compile time. Comparing neighbours is enough to rule out duplicates anywhere: 4, 5, 5
// fails at the second pair. Once the order holds, testing the first code against rv_none covers
// the rest.
constexpr bool CodesAscend() {
    for (std::size_t i = 1; i < std::size(kKindCodes); ++i)
        if (kKindCodes[i - 1] >= kKindCodes[i]) return false;
    return kKindCodes[0] > rv_none;
}
static_assert(CodesAscend(), "kind codes are listed once each, in ascending order");

// An empty node of the kind; the stream reader fills it.
template <class Kind>
RValue* NewKind(int) {
    // Needs a default constructor in every listed kind. The result is a raw pointer that the
    // caller must take over.
    return new Kind();
}

// Codes 5 and 6 share the class: 6 is the minus-infinity leaf.
template <>
RValue* NewKind<RVInfiniteNumber>(int code) {
    return new RVInfiniteNumber(code == rv_minus_infinity ? -1 : 1);
}

} // namespace

// Each list entry becomes one case. Inside the macro, code is the entry's own constant, which
// hides the function's parameter of that name. The macro is undefined after the include so that
// the next use of the list can define it differently.
SCSequenceableObject* RValueFactory::CreateObjectOfType(int code) {
    switch (code) {
#define LUMBRA_RV_KIND(code, name, Class) \
    case code:                            \
        return NewKind<Class>(code);
#include "algebra/RValueKindList.h"
#undef LUMBRA_RV_KIND
    default: return nullptr;
    }
}

// The names are the list's own tokens turned into string literals, so they stay valid for the
// whole run and must not be freed. A code that is not listed gives null, which callers must check
// before printing.
char const* RValueKindName(int code) {
    switch (code) {
#define LUMBRA_RV_KIND(code, name, Class) \
    case code:                            \
        return #name;
#include "algebra/RValueKindList.h"
#undef LUMBRA_RV_KIND
    default: return nullptr;
    }
}

std::unique_ptr<NaryRValue> PiecewiseRValue::CreateSameType(SymScalarList const& operands) const {
    return std::make_unique<PiecewiseRValue>(operands);
}

std::unique_ptr<RValue> RVAssumption::CreateSameType(SymScalar const& a) const {
    // Without m_code the copy would lose its sense: e < 0 has code 1, and a default of 0 would
    // make it e > 0.
    return std::make_unique<RVAssumption>(a, m_code);
}

std::unique_ptr<RValue> RVExpressionWithAssumptions::CreateSameType(SymScalar const& a) const {
    // Only the expression is replaced; the assumptions are handed over as they stand, without
    // CloneOperand. Clone and DeepClone go through CloneWithAssumptions for that reason.
    return std::make_unique<RVExpressionWithAssumptions>(a, m_assumptions);
}

std::unique_ptr<RValue> RVScalarPlusCount::CreateSameType(SymScalar const& a) const {
    return std::make_unique<RVScalarPlusCount>(a, m_count);
}

std::unique_ptr<RValue> EqualRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    // Both flags have default arguments, so leaving them out would still compile but reset them to
    // false and true.
    return std::make_unique<EqualRValue>(a, b, m_ellipse_flag, m_whole_equation);
}

std::unique_ptr<RValue> InequalityRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<InequalityRValue>(a, b, m_relation);
}

std::unique_ptr<RValue> DerivativeRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<DerivativeRValue>(a, b);
}

std::unique_ptr<RValue> InertDerivativeRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    // Needed although the operands are the same as the base class's: the inherited version would
    // build a plain derivative, which evaluation differentiates.
    return std::make_unique<InertDerivativeRValue>(a, b);
}

std::unique_ptr<RValue> DelayedEvaluationDerivativeRValue::CreateSameType(SymScalar const& a,
                                                                          SymScalar const& b) const {
    return std::make_unique<DelayedEvaluationDerivativeRValue>(a, b);
}

std::unique_ptr<RValue> SolveRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<SolveRValue>(a, b);
}

std::unique_ptr<RValue> IfZeroRValue::CreateSameType(SymScalar const& a, SymScalar const& b, SymScalar const& c) const {
    // The constructor takes the flag before the size, whereas the stream holds the size first.
    // Both convert implicitly to each other's type, so a swap would compile.
    return std::make_unique<IfZeroRValue>(a, b, c, m_exact_zero_test, m_zero_size);
}

std::unique_ptr<RValue> InertRValue::CreateSameType(SymScalar const& a) const {
    // Keeps the number of the marking pass, so a rebuilt wrapper still belongs to the pass that
    // made it.
    return std::make_unique<InertRValue>(a, m_index);
}

std::unique_ptr<RValue> ExpandRValue::CreateSameType(SymScalar const& a) const {
    return std::make_unique<ExpandRValue>(a);
}

SymScalar ExpandRValue::EvaluateNode() {
    if (!CheckArguments()) return SymScalar(this);
    SymScalar expanded = m_operand[0];
    // The handle starts out sharing the operand, so it takes contents of its own before the
    // expansion works on it.
    expanded.OwnContents();
    // An expansion past its limit cannot be reported from here: the request
    // stays as it was written.
    try {
        return expanded.ExpandTop();
    } catch (AlgebraException const&) {
        // Covers AlgebraException only; an unrelated exception type passes through to the caller.
        return SymScalar(this);
    }
}

std::unique_ptr<RValue> LogicalNotRValue::CreateSameType(SymScalar const& a) const {
    // From here to the end the kinds have no members of their own, so the operands alone rebuild
    // them. A member added to one of them must also be passed here, or copies will lose it.
    return std::make_unique<LogicalNotRValue>(a);
}

std::unique_ptr<RValue> OtherwiseRValue::CreateSameType(SymScalar const& a) const {
    return std::make_unique<OtherwiseRValue>(a);
}

std::unique_ptr<RValue> EvaluateAtRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<EvaluateAtRValue>(a, b);
}

std::unique_ptr<RValue> EitherOrRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<EitherOrRValue>(a, b);
}

std::unique_ptr<RValue> LogicalAndRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<LogicalAndRValue>(a, b);
}

std::unique_ptr<RValue> LogicalOrRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    return std::make_unique<LogicalOrRValue>(a, b);
}

std::unique_ptr<RValue> PieceRValue::CreateSameType(SymScalar const& a, SymScalar const& b) const {
    // Operand order carries meaning: the value comes first, then its condition.
    return std::make_unique<PieceRValue>(a, b);
}

std::unique_ptr<RValue> ImplicitizeRValue::CreateSameType(SymScalar const& a, SymScalar const& b,
                                                          SymScalar const& c) const {
    return std::make_unique<ImplicitizeRValue>(a, b, c);
}
