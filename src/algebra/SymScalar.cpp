#include "algebra/SymScalar.h"

#include <cassert>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueReadFactory.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymExpression.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarFunctionalMaintenance.h"
#include "algebra/SymScalarList.h"
#include "base/CEString.h"
#include "base/SCFile.h"
#include "base/SCName.h"

int32_t SymScalar::m_inertification_index = 0;

SymScalar SymExpressionObject::AsScalar() const { return SymScalar(0); }

// ---- construction and release ----

SymScalar::SymScalar() : SymScalar(0) {}

SymScalar::SymScalar(int value) : m_rvalue(SharedIntegerLeaf(value)), m_value(value) {
    if (m_rvalue) {
        m_rvalue->AddReference();
        return;
    }
    m_rvalue = new RVInteger(value);
    m_rvalue->AddReference();
    m_rvalue->RecordKind();
}

SymScalar::SymScalar(SCReal const& value) : m_rvalue(new RVReal(value)), m_value(value) {
    m_rvalue->AddReference();
    m_rvalue->RecordKind();
}

SymScalar::SymScalar(CEString const& name, SCReal value, bool model_parameter)
    : SymScalar(SCName(name), value, model_parameter) {}

SymScalar::SymScalar(SCName const& name, SCReal value, bool model_parameter)
    : m_rvalue(new RVVariable(name, value, model_parameter)), m_value(value) {
    m_rvalue->AddReference();
    m_rvalue->RecordKind();
}

SymScalar::SymScalar(RValue* node) : m_rvalue(node) {
    if (node) {
        node->AddReference();
        node->RecordKind();
        m_value = node->AsSCReal();
    }
}

SymScalar::SymScalar(RValue* node, SCReal const& value) : m_rvalue(node), m_value(value) {
    assert(node);
    node->AddReference();
    node->RecordKind();
}

void SymScalar::CopyRange(Range const* range) {
    if (range == m_range) return;
    if (!range) {
        delete m_range;
        m_range = nullptr;
    } else if (m_range) {
        *m_range = *range;
    } else {
        m_range = new Range(*range);
    }
}

SymScalar& SymScalar::AssignWithRange(SymScalar const& other) {
    // Everything is taken from other before the old node is released: other
    // may live inside the tree that the release frees.
    RValue* old = m_rvalue;
    if (other.m_rvalue != old) {
        if (other.m_rvalue) other.m_rvalue->AddReference();
        m_rvalue = other.m_rvalue;
        m_value = other.m_value;
        CopyRange(other.m_range);
        ReleaseRValue(old);
    } else {
        if (m_rvalue) m_value = other.m_value;
        CopyRange(other.m_range);
    }
    return *this;
}

void SymScalar::DeleteRange() {
    delete m_range;
    m_range = nullptr;
}

void SymScalar::DeleteRValue() { ReleaseRValue(m_rvalue); }

void SymScalar::Hold(RValue* node) {
    if (node == m_rvalue) return;
    if (node) {
        node->AddReference();
        node->RecordKind();
    }
    DeleteRValue();
    m_rvalue = node;
}

SymExpression SymScalar::Clone() const { return SymExpression(new SymScalar(*this)); }

void SymScalar::OwnContents() {
    if (!m_rvalue) return;
    // The copy's handle takes the old node and releases it as it goes; a leaf
    // clones to itself and so stays.
    SymScalar copy = m_rvalue->Clone();
    std::swap(m_rvalue, copy.m_rvalue);
}

// ---- cached value, evaluation, range ----

void SymScalar::SetRealValue(SCReal const& value) {
    m_value = value;
    m_rvalue->SetRealValue(value);
}

void SymScalar::SetRealValueOnDrag(SCReal const& value) {
    m_value = value;
    m_rvalue->SetRealValueOnDrag(value);
}

SCReal SymScalar::EvaluateAtReal(SymScalar const& variable, SCReal value) {
    if (variable.type() != rv_variable) return SCReal(0);
    auto* x = As<RVVariable>(variable.GetRValue());
    ++RValue::m_current_evaluation;
    x->SetCachedValue(value);
    x->SetCacheRefresh(false);
    x->MarkCurrent();
    m_rvalue->Refresh();
    SCReal result = m_rvalue->CachedValue();
    x->SetCacheRefresh(true);
    return result;
}

SCReal SymScalar::EvaluateAtReals(SymScalar* variables, SCReal* values, int count) {
    ++RValue::m_current_evaluation;
    for (int i = 0; i < count; ++i) {
        RValue* x = variables[i].GetRValue();
        // A shared constant stands for a leaf of its own, which the
        // expression cannot hold.
        if (x->IsSharedConstant()) continue;
        x->SetCachedValue(values[i]);
        x->MarkCurrent();
    }
    m_rvalue->Refresh();
    return m_rvalue->CachedValue();
}

SCReal SymScalar::EvaluateAtRealPreservingVelocity(SymScalar const& variable, SCReal value) {
    SCReal result = EvaluateAtReal(variable, value);
    return result + SCReal(SCPrimitiveReal(0.0), m_value.FirstDerivative(), SCPrimitiveReal(0.0));
}

void SymScalar::EvaluatePairAtRealPreservingVelocity(SymScalar& second, SymScalar const& variable, SCReal value,
                                                     SCReal& first_value, SCReal& second_value) {
    EvaluatePairHoldingParts(second, variable, {}, value, first_value, second_value);
}

namespace {

// Whether each node reached holds the variable, children first, every node once; the parts kept
// are the nodes without it that a node with it (or a root) reaches directly.
class PartsWithoutWalk : public SymScalarFunctional {
public:
    explicit PartsWithoutWalk(RValue const* variable) : m_variable(variable) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    bool RecurseIntoIntermediateVariableNames() override { return false; }

    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (!m_stack.empty()) m_stack.back().children.push_back(node);
        if (m_holds.count(node)) return;
        // Taken to hold the variable while entered: a node met again inside itself is never kept.
        m_holds.emplace(node, true);
        m_stack.push_back({HoldsItself(node), {}});
        node->ApplyFunctionalToChildren(this);
        frame const done = std::move(m_stack.back());
        m_stack.pop_back();
        bool holds = done.holds;
        for (RValue const* child : done.children) holds = holds || m_holds[child];
        m_holds[node] = holds;
        if (holds)
            for (RValue const* child : done.children)
                if (!m_holds[child] && m_kept_set.insert(child).second) m_kept.push_back(child);
    }

    void Apply(SymScalar&) override {}

    void Root(SymScalar& root) {
        ApplyRecursive(root);
        RValue const* node = root.GetRValue();
        if (!m_holds[node] && m_kept_set.insert(node).second) m_kept.push_back(node);
    }

    std::vector<RValue const*> Kept() const { return m_kept; }

private:
    bool HoldsItself(RValue const* node) const {
        return node == m_variable ||
               (node->IsNonIntermediateVariable() &&
                static_cast<RVVariable const*>(node)->SameVariable(static_cast<RVVariable const*>(m_variable)));
    }

    struct frame {
        bool holds;
        std::vector<RValue const*> children;
    };
    RValue const* m_variable;
    std::vector<frame> m_stack;
    // Identity only: never iterated, so their order cannot reach any output.
    std::unordered_map<RValue const*, bool> m_holds;
    std::unordered_set<RValue const*> m_kept_set;
    std::vector<RValue const*> m_kept;
};

} // namespace

std::vector<RValue const*> SymScalar::PartsWithout(SymScalar& second, SymScalar const& variable) {
    if (variable.type() != rv_variable) return {};
    PartsWithoutWalk walk(variable.GetRValue());
    walk.Root(*this);
    walk.Root(second);
    return walk.Kept();
}

void SymScalar::EvaluatePairHoldingParts(SymScalar& second, SymScalar const& variable,
                                         std::vector<RValue const*> const& held, SCReal value, SCReal& first_value,
                                         SCReal& second_value) {
    if (variable.type() != rv_variable) {
        first_value = EvaluateAtRealPreservingVelocity(variable, value);
        second_value = second.EvaluateAtRealPreservingVelocity(variable, value);
        return;
    }
    auto* x = As<RVVariable>(variable.GetRValue());
    ++RValue::m_current_evaluation;
    for (RValue const* part : held) part->MarkCurrent();
    x->SetCachedValue(value);
    x->SetCacheRefresh(false);
    x->MarkCurrent();
    m_rvalue->Refresh();
    first_value =
        m_rvalue->CachedValue() + SCReal(SCPrimitiveReal(0.0), m_value.FirstDerivative(), SCPrimitiveReal(0.0));
    second.m_rvalue->Refresh();
    second_value = second.m_rvalue->CachedValue() +
                   SCReal(SCPrimitiveReal(0.0), second.m_value.FirstDerivative(), SCPrimitiveReal(0.0));
    x->SetCacheRefresh(true);
}

void SymScalar::SuggestRealRange(SCReal low, SCReal high) {
    if (type() == rv_variable) As<RVVariable>(m_rvalue)->SetRange(low, high);
    if (!m_range) m_range = new Range;
    m_range->low = low;
    m_range->high = high;
}

bool SymScalar::SuggestedRealRange(SCReal& low, SCReal& high) const {
    if (type() == rv_variable && As<RVVariable>(m_rvalue)->GetRange(low, high)) return true;
    if (m_range && m_range->high > m_range->low) {
        low = m_range->low;
        high = m_range->high;
        return true;
    }
    return false;
}

namespace {

// Children first, every node once per walk (a shared node is entered once,
// its further handles only take its value), intermediate-variable
// definitions and names included. Every handle reached takes its node's value.
class ReevaluateWalk : public SymScalarFunctional {
public:
    bool RecurseIntoIntermediateVariables() override { return true; }

    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        if (m_entered.insert(node).second) {
            node->ApplyFunctionalToChildren(this);
            if (node->type() == rv_intermediate_variable) {
                auto* iv = As<RVIntermediateVariable>(node);
                SymScalar name = iv->NameVariable();
                ApplyRecursive(name);
                iv->SetNameVariable(name);
            }
        }
        Apply(handle);
    }

    void Apply(SymScalar& handle) override { handle.SetRealValue(handle->AsSCReal()); }

private:
    // Identity only: never iterated, so its order cannot reach any output.
    std::unordered_set<RValue*> m_entered;
};

} // namespace

void SymScalar::RefreshRealValue() {
    // A number has no children: its own value is all the walk would set.
    if (m_rvalue->IsNumericType()) {
        SetRealValue(m_rvalue->AsSCReal());
        return;
    }
    ReevaluateWalk walk;
    walk.ApplyRecursive(*this);
}

// ---- delegating queries ----

bool SymScalar::IsTrueSqrt() const { return type() == rv_power && m_rvalue->Second()->IsHalf(); }

bool SymScalar::IsSquareRootOfNegative() const {
    if (type() != rv_power) return false;
    SymScalar exponent = m_rvalue->Second();
    if (!exponent->IsHalf() && !exponent->IsMinusHalf()) return false;
    return m_rvalue->First().RealValue() < SCReal(0);
}

int SymScalar::Compare(SymScalar const& other, SymScalarComparison const& comparison) const {
    return m_rvalue->Compare(other.m_rvalue, comparison);
}

int SymScalar::CanonicalCompareNodes(SymScalar const& other) const {
    return m_rvalue->CanonicalCompareNodes(other.m_rvalue);
}

void SymScalar::ApplyFunctional(SymScalarFunctional& functional) { functional.ApplyRecursive(*this); }

void SymScalar::ApplyFunctionalToChildren(SymScalarFunctional* functional) {
    m_rvalue->ApplyFunctionalToChildren(functional);
}

// ---- text ----

CEString SymScalar::AsString(int format) const { return m_rvalue->AsString(format); }
CEString SymScalar::AsMathML(MathMLWriter* writer) { return m_rvalue->AsMathML(writer); }

CEString SymScalar::AsRoundedString(int digits) const {
    if (!m_rvalue->IsNumeric()) return CEString();
    return m_rvalue->AsSCReal().AsString(digits);
}

// ---- serialised form ----

void SymScalar::Write(SCWriteFile& file) {
    m_value.Write(file);
    if (m_rvalue && m_rvalue->IsSharedConstant()) {
        // Written in full under a new index at every meeting, as a leaf of
        // its own would be; the mark comes back afterwards.
        struct Remark {
            RValue* leaf;
            ~Remark() { leaf->m_index = RValue::kSharedConstantIndex; }
        } remark{m_rvalue};
        m_rvalue->m_index = 0;
        file.WriteObject(m_rvalue);
        return;
    }
    file.WriteObject(m_rvalue);
}

void SymScalar::Read(SCReadFile& file) {
    m_value.Read(file);
    // The stream's factory makes only nodes. A handle is never empty, and a
    // tree never holds itself: where the stream has no node, or refers back to
    // a node still being read, the read fails and an error leaf holds the
    // place, so that what was read so far can still be freed.
    RValue* node = As<RValue>(file.ReadObject());
    if (!node || file.IsBeingRead(node)) {
        file.Fail();
        node = new RVError();
    }
    Hold(node);
}

void SymScalar::PrepareForWriting() {
    ZeroIndexesFunctional zero;
    zero.ApplyRecursive(*this);
}

PRefCountObject SymScalar::Serialize() {
    SCMemWriteFile file;
    PrepareForWriting();
    Write(file);
    file.Realize();
    PrepareForWriting();
    Write(file);
    return file.Buffer();
}

void SymScalar::FromSerialization(unsigned char* data) {
    RValueReadFactory factory;
    SCMemReadFile file(data, &factory);
    SymScalar read;
    read.Read(file);
    if (!file.Failed()) *this = std::move(read);
}

bool SymScalar::FromSerialization(unsigned char const* data, int64_t size) {
    RValueReadFactory factory;
    SCMemReadFile file(data, size, &factory);
    SymScalar read;
    read.Read(file);
    if (file.Failed()) return false;
    *this = std::move(read);
    return true;
}

void SymScalar::DeepOwnContents() {
    if (!m_rvalue) return;
    SymScalar copy(*this);
    PRefCountObject buffer = copy.Serialize();
    auto* bytes = As<SCBufObject>(buffer.GetObject());
    // A tree the stream cannot carry (deeper than it allows, or with a kind its
    // factory does not know) stays as it is, shared.
    SymScalar read;
    if (bytes && read.FromSerialization(bytes->m_data, bytes->m_size)) Hold(read.m_rvalue);
}
