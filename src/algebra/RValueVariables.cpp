/*
 * Implements the plain and intermediate variables of the expression tree: storage, evaluation,
 * differentiation, substitution and comparison. Plain variables match by name, intermediate ones
 * by node address, and in both a set constant flag makes the constant value answer first.
 * Derivative and the symbolic EvaluateAt of an intermediate variable read the dependence mark that
 * SetDependsOn leaves, so marking comes before them if unrelated definitions are to be skipped. A
 * substitution also leaves its result in the node, to be cleared before a different substitution
 * starts. Numeric evaluation can share results through a per-thread memo that lives as long as its
 * outermost scope.
 */
#include "algebra/RValueVariables.h"

#include <bit>
#include <cstdint>
#include <map>
#include <tuple>

#include "algebra/MathMLWriter.h"
#include "algebra/RValueLeaves.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarList.h"
#include "base/Downcast.h"
#include "base/SCFile.h"
#include "base/namegen.h"

namespace {
void WriteFlag(SCWriteFile& file, bool flag) { file.WriteInt(flag ? 1 : 0); }
// Any nonzero value reads as true.
bool ReadFlag(SCReadFile& file) { return file.ReadInt() != 0; }

// The constant value of a variable that never had one: the integer 0, as a
// handle that lives as long as the program.
SymScalar const& NoConstantValue() {
    // Allocated once and never deleted, so the reference stays valid even while other statics are
    // being destroyed. Being one shared node, it also lets ApplyFunctionalToChildren tell by
    // pointer whether a functional replaced it.
    static SymScalar const& zero = *new SymScalar();
    return zero;
}

// A value read from a stream is kept when it can matter: when the variable
// is constant or the value is not the 0 written for "none".
bool KeepReadValue(bool constant, SymScalar const& value) { return constant || !value.IsZero(); }
} // namespace

// ---- variables ----

struct RVVariable::Extra {
    // Must be present whenever m_constant is set: the evaluating methods dereference m_extra on
    // that flag alone.
    SymScalar constant_value;
    SCReal range_low;
    SCReal range_high;
    // Tells a range that was set from bounds that merely exist because a constant value created
    // this block.
    bool range_set = false;
};

RVVariable::Extra& RVVariable::GetExtra() {
    if (!m_extra) m_extra = std::make_unique<Extra>();
    return *m_extra;
}

// The reference points into the extras or at the shared 0, so it should not be held across a call
// that changes the constant value.
SymScalar const& RVVariable::ConstantValue() const { return m_extra ? m_extra->constant_value : NoConstantValue(); }

RVVariable::RVVariable() = default;

RVVariable::RVVariable(SCName const& name, SCReal const& value, bool model_parameter)
    : m_value(value), m_model_parameter(model_parameter), m_name(name) {}

// The base is default-constructed rather than copied, so the sign code and dependence mark are
// carried over by hand in the body. The extras get a block of their own, so a later MakeConstant
// on one copy leaves the other's constant value alone.
RVVariable::RVVariable(RVVariable const& other)
    : RValue(),
      m_value(other.m_value),
      m_constant(other.m_constant),
      m_drag_locked(other.m_drag_locked),
      m_cache_refresh(true),
      m_constant_parameter(other.m_constant_parameter),
      m_model_parameter(other.m_model_parameter),
      m_use_this(false),
      m_non_global(other.m_non_global),
      m_name(other.m_name),
      m_extra(other.m_extra ? std::make_unique<Extra>(*other.m_extra) : nullptr) {
    SetSignCode(other.SignCode());
    SetDependsOnMark(other.DependsOnMark());
}

// Defined here because Extra is only declared in the header, and destroying the unique_ptr needs
// the complete type.
RVVariable::~RVVariable() = default;

// Read takes the fields back in exactly this order, so a change here needs the same change there.
// The suggested range, the this-prefix and the cache flag are not stored.
void RVVariable::Write(SCWriteFile& file) {
    RValue::Write(file);
    WriteFlag(file, m_constant);
    WriteFlag(file, m_constant_parameter);
    WriteFlag(file, m_drag_locked);
    WriteFlag(file, m_non_global);
    WriteFlag(file, m_model_parameter);
    // A variable without extras writes the shared 0, so the slot is present in the stream for
    // every variable.
    SymScalar constant_value = ConstantValue();
    constant_value.Write(file);
    m_name.Write(file);
    m_value.Write(file);
}

void RVVariable::Read(SCReadFile& file) {
    RValue::Read(file);
    m_constant = ReadFlag(file);
    m_constant_parameter = ReadFlag(file);
    m_drag_locked = ReadFlag(file);
    m_non_global = ReadFlag(file);
    m_model_parameter = ReadFlag(file);
    SymScalar constant_value;
    constant_value.Read(file);
    // A flag of 1 with value 0 still creates the extras, since a constant variable must have them.
    // A flag of 0 with value 0 creates none, and only resets a value left from before the read.
    if (KeepReadValue(m_constant, constant_value)) GetExtra().constant_value = constant_value;
    else if (m_extra) m_extra->constant_value = SymScalar();
    m_name.Read(file);
    m_value.Read(file);
}

SCReal RVVariable::AsSCReal() const { return m_constant ? m_extra->constant_value->AsSCReal() : m_value; }

// The constant value overrides even a cleared refresh flag. Otherwise a cleared flag leaves the
// cache as it is, which keeps a substituted number in place.
void RVVariable::ComputeTempReal() const {
    if (m_constant) SetCachedValue(m_extra->constant_value->AsSCReal());
    else if (m_cache_refresh) SetCachedValue(m_value);
}

void RVVariable::SetRealValueOnDrag(SCReal const& value) {
    if (!m_drag_locked) m_value = value;
}

// The kind is checked before the downcast, so an intermediate variable never matches here. Two
// separate nodes with the same name count as the same variable.
bool RVVariable::IsSameAs(RValue const* x) const {
    return x->IsNonIntermediateVariable() && SameVariable(As<RVVariable>(x));
}

bool RVVariable::SameVariable(RVVariable const* other) const { return m_name == other->m_name; }

// For a variable named a, the derivative by a is 1 and by b is 0; once a is constant, both are 0.
SymScalar RVVariable::Derivative(SymScalar& x) { return SymScalar(!m_constant && IsSameAs(x.GetRValue()) ? 1 : 0); }

// The constant test comes first, so a constant variable gives its constant value even when x is
// that very variable.
SymScalar RVVariable::EvaluateAt(SymScalar& x, SymScalar& value, bool) {
    if (m_constant) return m_extra->constant_value;
    if (IsSameAs(x.GetRValue())) return value;
    return SymScalar(this);
}

SCReal RVVariable::EvaluateAtReal(SymScalar const& x, SCReal value) const {
    if (m_constant) return m_extra->constant_value->AsSCReal();
    if (IsSameAs(x.GetRValue())) return value;
    return AsSCReal();
}

SymScalar RVVariable::EvaluateNode() { return m_constant ? m_extra->constant_value->EvaluateNode() : SymScalar(this); }

bool RVVariable::IsZero() const { return m_constant && m_extra->constant_value.IsZero(); }

// The value is evaluated before the flag goes up, so an expression that mentions this variable
// still sees it as not constant.
void RVVariable::MakeConstant(SymScalar const& value) {
    GetExtra().constant_value = value->Evaluate();
    m_constant = true;
}

// The constant value stays stored, but only the flag makes it count. The cache still holds the
// constant's number, so it is recomputed at once; with the refresh flag cleared it stays as it
// was.
void RVVariable::UndoMakeConstant() {
    m_constant = false;
    ComputeTempReal();
}

void RVVariable::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    if (m_extra) {
        functional->ApplyRecursive(m_extra->constant_value);
        return;
    }
    // The walk meets the 0 that stands for "none", as in any variable; what
    // it puts in its place is kept.
    SymScalar none = NoConstantValue();
    functional->ApplyRecursive(none);
    // Nodes are compared, not values: a functional that leaves the handle alone creates no extras,
    // while one that puts in a different node gets it stored, even if that node is also 0.
    if (none.GetRValue() != NoConstantValue().GetRValue()) GetExtra().constant_value = none;
}

// Both plain kinds order by name alone, whatever their values; every other kind is left to the
// base ordering.
int RVVariable::CanonicalCompareNodes(RValue const* other) const {
    int code = other->type();
    if (code == rv_variable || code == rv_string_dimension_variable)
        return m_name.Compare(As<RVVariable>(other)->m_name);
    return RValue::CanonicalCompareNodes(other);
}

// The variable counts as x to the first power, so only x itself qualifies.
bool RVVariable::IsPositiveIntegerPowerOfX(SymScalar const& x) const {
    return CanonicalCompareNodes(x.GetRValue()) == 0;
}

bool RVVariable::IsRationalMultipleOfPi(short& numerator, short& denominator) const {
    return m_constant && m_extra->constant_value->IsRationalMultipleOfPi(numerator, denominator);
}

SymScalar RVVariable::DeepClone() const { return SymScalar(new RVVariable(*this), CachedValue()); }

void RVVariable::SetDependsOn(SymScalar& x) const {
    SetDependsOnMark(IsSameAs(x.GetRValue()) ? rv_depends_yes : rv_depends_no);
}

// When no range was set, low and high are left untouched, so the caller must look at the result
// before using them.
bool RVVariable::GetRange(SCReal& low, SCReal& high) const {
    if (!m_extra || !m_extra->range_set) return false;
    low = m_extra->range_low;
    high = m_extra->range_high;
    return true;
}

void RVVariable::SetRange(SCReal const& low, SCReal const& high) {
    Extra& extra = GetExtra();
    extra.range_low = low;
    extra.range_high = high;
    extra.range_set = true;
}

// ---- dimension variables ----

RVStringDimensionVariable::RVStringDimensionVariable(SCName const& name, SCReal const& value, CEString const& dimension)
    : RVVariable(name, value), m_dimension(dimension) {}

// The text follows the base fields, so Read must finish the base part before taking it.
void RVStringDimensionVariable::Write(SCWriteFile& file) {
    RVVariable::Write(file);
    file.WriteString(m_dimension);
}

void RVStringDimensionVariable::Read(SCReadFile& file) {
    RVVariable::Read(file);
    m_dimension = file.ReadString();
}

// Keeps its kind and text: a plain variable copy would lose the code text.
SymScalar RVStringDimensionVariable::DeepClone() const {
    return SymScalar(new RVStringDimensionVariable(*this), CachedValue());
}

// ---- intermediate variables ----

RVIntermediateVariable::Extra& RVIntermediateVariable::GetExtra() {
    if (!m_extra) m_extra = std::make_unique<Extra>();
    return *m_extra;
}

SymScalar const& RVIntermediateVariable::ConstantValue() const {
    return m_extra ? m_extra->constant_value : NoConstantValue();
}

// Stores the value without setting the constant flag; MakeConstant is the call that makes
// evaluation use it.
void RVIntermediateVariable::SetConstantValue(SymScalar const& value) { GetExtra().constant_value = value; }

RVIntermediateVariable::RVIntermediateVariable() = default;

// The name variable receives the definition's current number as its value, but evaluation of this
// node reads the definition.
RVIntermediateVariable::RVIntermediateVariable(CEString const& name, SymScalar const& definition)
    : m_name_variable(SCName(name), definition.RealValue(), false), m_definition(definition) {}

RVIntermediateVariable::RVIntermediateVariable(SymScalar const& name_variable, SymScalar const& definition,
                                               int stickiness)
    : m_name_variable(name_variable), m_definition(definition), m_stickiness(stickiness) {}

RVIntermediateVariable::~RVIntermediateVariable() = default;

// The constant value and the full stickiness are stored, so that a deep copy
// keeps what the variable stands for and how strongly it resists substitution.
void RVIntermediateVariable::Write(SCWriteFile& file) {
    RValue::Write(file);
    WriteFlag(file, m_constant);
    file.WriteInt(m_stickiness);
    m_name_variable.Write(file);
    m_definition.Write(file);
    SymScalar constant_value = ConstantValue();
    constant_value.Write(file);
}

void RVIntermediateVariable::Read(SCReadFile& file) {
    RValue::Read(file);
    m_constant = ReadFlag(file);
    m_stickiness = file.ReadInt();
    m_name_variable.Read(file);
    m_definition.Read(file);
    SymScalar constant_value;
    constant_value.Read(file);
    if (KeepReadValue(m_constant, constant_value)) GetExtra().constant_value = constant_value;
    else if (m_extra) m_extra->constant_value = SymScalar();
}

SCReal RVIntermediateVariable::AsSCReal() const {
    return m_constant ? m_extra->constant_value->AsSCReal() : m_definition.RealValue();
}

// The definition is refreshed before its cached number is copied; without that step this node
// would take over a stale value.
void RVIntermediateVariable::ComputeTempReal() const {
    if (m_constant) {
        SetCachedValue(m_extra->constant_value->AsSCReal());
        return;
    }
    RValue* definition = m_definition.GetRValue();
    definition->Refresh();
    SetCachedValue(definition->CachedValue());
}

SCName RVIntermediateVariable::OwnName() const {
    if (m_name_variable->IsNonIntermediateVariable()) return As<RVVariable>(m_name_variable.GetRValue())->Name();
    // Only a damaged stream leaves something else in place of the name.
    return SCName(m_name_variable.AsString(15));
}

// When one plain variable replaces another, the name is rewritten if it contains the old one, and
// the counter does not move. Otherwise the name comes from the generator, or without one from the
// own name indexed by the counter: 0 for the first such copy, then 1.
SCName RVIntermediateVariable::FreshName(SymScalar const* x, SymScalar const* value) {
    SCName own = OwnName();
    if (x && value && x->type() == rv_variable && value->type() == rv_variable) {
        SCName renamed(own);
        SCName const& from = As<RVVariable>(x->GetRValue())->Name();
        SCName const& to = As<RVVariable>(value->GetRValue())->Name();
        if (renamed.GetAbstractName()->ReplaceName(from, to)) return renamed;
    }
    SCName fresh =
        m_name_generator ? m_name_generator->CreateName() : SCName(new IndexedName(own, m_substitution_count));
    ++m_substitution_count;
    return fresh;
}

SymScalar RVIntermediateVariable::Derivative(SymScalar& x) {
    if (m_constant || DependsOnMark() == rv_depends_no) return SymScalar(0);
    if (IsSameAs(x)) return SymScalar(1);
    SymScalar derivative = m_definition->Derivative(x);
    // The naming step below needs a plain variable's name, so a derivative by an intermediate
    // variable is returned as a bare expression.
    if (!x->IsNonIntermediateVariable()) return derivative;
    SCName own = OwnName();
    SCName const& by = As<RVVariable>(x.GetRValue())->Name();
    SCName name =
        m_name_generator ? m_name_generator->CreateName() : SCName(own.GetAbstractName()->CreateDerivativeName(by));
    // The 0 is only a placeholder in the name variable; the new node takes its number from the
    // derivative expression.
    SymScalar name_variable(name, SCReal(0), false);
    return SymScalar(new RVIntermediateVariable(name_variable, derivative, 0));
}

// The checks run from cheapest to costliest, and with into_intermediates false the definition is
// never entered: the node itself is returned unless x is this node or an earlier answer applies.
SymScalar RVIntermediateVariable::EvaluateAt(SymScalar& x, SymScalar& value, bool into_intermediates) {
    if (m_constant) return m_extra->constant_value;
    if (DependsOnMark() == rv_depends_no) return SymScalar(this);
    // Lets two uses of one subexpression share a single new variable instead of each making its
    // own. The stored result is returned without looking at x or value, so
    // ClearCorrespondingVariable must run before substituting something else.
    if (m_extra && m_extra->has_corresponding) return m_extra->corresponding;
    if (IsSameAs(x)) return value;
    if (!into_intermediates) return SymScalar(this);
    // The name is drawn before the definition is walked, so with a generator the outer variable
    // takes its name ahead of the variables nested inside it.
    SCName name = FreshName(&x, &value);
    SymScalar definition = m_definition->EvaluateAt(x, value, true);
    SymScalar name_variable(name, SCReal(0), false);
    SymScalar result(new RVIntermediateVariable(name_variable, definition, 0));
    Extra& extra = GetExtra();
    extra.corresponding = result;
    extra.has_corresponding = true;
    return result;
}

namespace {
// The node, the variable and the value's number, kind and rates, bit for bit. Looked up only,
// never walked, so the pointers decide no order that reaches an output.
using IntermediateRealKey = std::tuple<RValue const*, RValue const*, std::uint64_t, int, std::uint64_t, std::uint64_t>;

// The depth counts the open scopes on this thread; while it is 0 nothing is looked up or stored.
struct IntermediateRealValues {
    int depth = 0;
    std::map<IntermediateRealKey, SCReal> values;
};

IntermediateRealValues& TheIntermediateRealValues() {
    thread_local IntermediateRealValues memo;
    return memo;
}
} // namespace

IntermediateRealMemo::IntermediateRealMemo() { ++TheIntermediateRealValues().depth; }

// An inner scope ending takes depth from 2 to 1 and keeps the values; the outer one takes it to 0
// and empties the map.
IntermediateRealMemo::~IntermediateRealMemo() {
    IntermediateRealValues& memo = TheIntermediateRealValues();
    if (--memo.depth == 0) memo.values.clear();
}

// With ten nested definitions that each use the one below twice, the innermost would be walked
// 1024 times without a scope; with one open, each definition is walked once per key.
SCReal RVIntermediateVariable::EvaluateAtReal(SymScalar const& x, SCReal value) const {
    if (m_constant) return m_extra->constant_value->AsSCReal();
    if (IsSameAs(x)) return value;
    IntermediateRealValues& memo = TheIntermediateRealValues();
    if (memo.depth == 0) return m_definition->EvaluateAtReal(x, value);
    // Comparing bits keeps 0.0 apart from -0.0 and lets a NaN find its own entry, which ordinary
    // floating-point comparison would not do. The pointers are bare, so the nodes must stay alive
    // until the outermost scope ends.
    IntermediateRealKey key{this,
                            x.GetRValue(),
                            std::bit_cast<std::uint64_t>(value.AsDouble()),
                            static_cast<int>(value.Kind()),
                            std::bit_cast<std::uint64_t>(value.FirstDerivative().Value()),
                            std::bit_cast<std::uint64_t>(value.SecondDerivative().Value())};
    if (auto found = memo.values.find(key); found != memo.values.end()) return found->second;
    SCReal result = m_definition->EvaluateAtReal(x, value);
    memo.values.emplace(key, result);
    return result;
}

SymScalar RVIntermediateVariable::EvaluateNode() {
    return m_constant ? m_extra->constant_value->EvaluateNode() : SymScalar(this);
}

bool RVIntermediateVariable::IsZero() const { return m_constant && m_extra->constant_value.IsZero(); }

void RVIntermediateVariable::MakeConstant(SymScalar const& value) {
    GetExtra().constant_value = value->Evaluate();
    m_constant = true;
}

void RVIntermediateVariable::UndoMakeConstant() {
    m_constant = false;
    ComputeTempReal();
}

// Only the definition is offered, and only if the functional asks to enter it; the name and
// constant value are not visited.
void RVIntermediateVariable::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    if (functional->RecurseIntoIntermediateVariables()) functional->ApplyRecursive(m_definition);
}

int RVIntermediateVariable::CanonicalCompareNodes(RValue const* other) const {
    int code = other->type();
    if (code == rv_product || code == rv_power) return ReverseCompareAgainst(other);
    // Two intermediate variables are ordered by their name variables; their definitions play no
    // part.
    if (code == rv_intermediate_variable)
        return m_name_variable.Compare(As<RVIntermediateVariable>(other)->m_name_variable, CanonicalComparison());
    return RValue::CanonicalCompareNodes(other);
}

bool RVIntermediateVariable::IsRationalMultipleOfPi(short& numerator, short& denominator) const {
    return m_constant && m_extra->constant_value->IsRationalMultipleOfPi(numerator, denominator);
}

// The local handles are given contents of their own before the new node is built, so changing the
// clone's name or definition does not reach this node.
SymScalar RVIntermediateVariable::DeepClone() const {
    SymScalar name_variable = m_name_variable;
    name_variable.DeepOwnContents();
    SymScalar definition = m_definition;
    definition.DeepOwnContents();
    return SymScalar(new RVIntermediateVariable(name_variable, definition, 0), CachedValue());
}

void RVIntermediateVariable::SetDependsOn(SymScalar& x) const {
    if (m_constant) {
        SetDependsOnMark(rv_depends_no);
        return;
    }
    // A known mark ends the walk, so a shared definition is marked once. It also means the marks
    // must be back at unknown before asking about another x, or the old answer stands.
    if (DependsOnMark() != rv_depends_unknown) return;
    if (IsSameAs(x)) {
        SetDependsOnMark(rv_depends_yes);
        return;
    }
    m_definition->SetDependsOn(x);
    SetDependsOnMark(m_definition->DependsOnMark());
}

void RVIntermediateVariable::ClearCorrespondingVariable() {
    if (!m_extra) return;
    // Overwriting the handle drops this node's hold on the substituted variable.
    m_extra->corresponding = SymScalar(0);
    m_extra->has_corresponding = false;
}

// ---- function-export intermediate variables ----

RVIntermediateVariableForFunctionExport::RVIntermediateVariableForFunctionExport(SymScalar const& name_variable,
                                                                                 SymScalar const& definition,
                                                                                 SymScalar const& argument)
    : RVIntermediateVariable(name_variable, definition, 0), m_argument(argument) {}

RVIntermediateVariableForFunctionExport::~RVIntermediateVariableForFunctionExport() = default;

namespace {

// Walks an expression until something in it proves not to be a number; after that, each further
// call returns at once.
class LockedNumberWalk : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& s) override {
        // Counted before any early return, because the caller compares the count to learn whether
        // a node had operands at all.
        ++m_visited;
        if (!m_number) return;
        RValue* node = s.GetRValue();
        if (!node || node->IsNumeric()) return;
        if (node->type() == rv_variable) {
            m_number = As<RVVariable>(node)->DragLocked();
            return;
        }
        // An intermediate or dimension variable is refused outright, without looking at its
        // definition.
        if (node->IsVariable()) {
            m_number = false;
            return;
        }
        // An operation is a number when its operands are; a leaf that is none is not.
        int const before = m_visited;
        node->ApplyFunctionalToChildren(this);
        // For a locked a in a + 2, the count goes from 1 at the sum to 3 after its operands, so
        // the answer stands. A leaf that is neither numeric nor a variable leaves the count at 1
        // and is refused.
        if (m_visited == before) m_number = false;
    }
    void Apply(SymScalar&) override {}
    bool m_number = true;

private:
    int m_visited = 0;
};

} // namespace

// An empty handle is no number. The walk takes a modifiable handle, so it is given a copy; it
// replaces nothing in the expression.
bool IsLockedNumber(SymScalar const& s) {
    if (!s.GetRValue()) return false;
    if (s->IsNumeric()) return true;
    LockedNumberWalk walk;
    SymScalar copy = s;
    walk.ApplyRecursive(copy);
    return walk.m_number;
}
