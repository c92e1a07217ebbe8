/*
 * Implements a value handle that owns one heap object and forwards to it, answering for the empty
 * handle itself. Arithmetic and list building act only on scalars and hand back a copy of an
 * operand for other kinds. Saving writes a kind number followed by the object's own record, and
 * Read uses that number to create the object that then reads the rest. Serialize runs the same
 * Write twice, first to measure and then to fill, and FromSerialization reads into a temporary so
 * that a failed stream leaves the target as it was.
 */
#include "algebra/SymExpression.h"

#include <unordered_set>
#include <utility>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueReadFactory.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "algebra/SymScalarFunctionalSimplify.h"
#include "algebra/SymScalarList.h"
#include "algebra/simplify.h"
#include "base/CEString.h"
#include "base/SCFile.h"

// ---- defaults of the expression-object interface ----

CEString SymExpressionObject::AddMathMLForIVs(CEString& text, MathMLWriter*) { return text; }

SymExpression SymExpressionObject::ConvertTrigsToDegrees() { return Clone(); }
SymExpression SymExpressionObject::ConvertTrigsToRadians() { return Clone(); }

// ---- construction, copying, destruction ----

SymExpression::SymExpression(SymScalar const& scalar) : SymExpression(scalar.Clone()) {}

// Clone() returns a handle by value, so either branch yields a temporary whose object is taken
// over; no second copy is made.
SymExpression::SymExpression(SymExpression const& other)
    : SymExpression(other.m_object ? other.m_object->Clone() : SymExpression()) {}

// The source is left empty, so its destructor has nothing to delete and the object keeps a single
// owner.
SymExpression::SymExpression(SymExpression&& other) noexcept : m_object(std::exchange(other.m_object, nullptr)) {}

SymExpression& SymExpression::operator=(SymExpression const& other) {
    if (this == &other) return *this;
    // Cloned before the own object goes: other's object may belong to it.
    SymExpression copy(other);
    // The swap leaves the old object in copy, whose destructor deletes it on return.
    std::swap(m_object, copy.m_object);
    return *this;
}

SymExpression& SymExpression::operator=(SymExpression&& other) noexcept {
    if (this == &other) return *this;
    delete m_object;
    m_object = std::exchange(other.m_object, nullptr);
    return *this;
}

SymExpression::~SymExpression() { DeleteObject(); }

void SymExpression::DeleteObject() {
    delete m_object;
    m_object = nullptr;
}

int SymExpression::ExpressionType() const { return m_object ? m_object->ExpressionType() : 0; }

CEString SymExpression::AsString(int format) const { return m_object ? m_object->AsString(format) : CEString(); }

void SymExpression::ApplyFunctional(SymScalarFunctional& functional) {
    if (m_object) m_object->ApplyFunctional(functional);
}

// ---- simplification and assumptions ----

SymExpression SymExpression::Simplify(MathSimplifyProfile profile, SimplifyPhase phase) const {
    if (!m_object) return SymExpression();
    try {
        // An AlgebraException thrown during the simplification ends here, so the caller gets the
        // unsimplified expression instead; other exceptions pass through.
        return m_object->Simplify(profile, phase);
    } catch (AlgebraException const&) {
        return *this;
    }
}

namespace {

// Strips the assumptions of every scalar it is applied to. A tree holding
// any is first made private: its nodes may be shared with other expressions.
class RecursiveStripAssumptionsFunctional : public SymScalarFunctional {
public:
    void ApplyRecursive(SymScalar& handle) override {
        // The search comes before the copying: a tree without assumptions stays shared and pays
        // for no copy.
        if (!handle.Contains(rv_expression_with_assumptions)) return;
        handle.DeepOwnContents();
        m_strip.ApplyRecursive(handle);
    }
    void Apply(SymScalar&) override {}

private:
    StripAssumptionsFunctional m_strip;
};

} // namespace

void SymExpression::StripAssumptions() {
    RecursiveStripAssumptionsFunctional strip;
    ApplyFunctional(strip);
}

// ---- arithmetic ----

namespace {

bool IsScalar(SymExpression const& e) { return e.ExpressionType() == 1; }

template <class Operation>
SymExpression Combine(SymExpression const& a, SymExpression const& b, Operation operation) {
    // The empty expression has kind 0 and counts as no scalar: empty + 3 gives empty, while 3 +
    // empty gives 3.
    if (!IsScalar(a) || !IsScalar(b)) return a;
    return SymExpression(operation(a.GetObject()->AsScalar(), b.GetObject()->AsScalar()));
}

bool IsListNode(SymScalar const& s) {
    int code = s.type();
    return code == rv_list || code == rv_ode_list;
}

} // namespace

SymExpression operator+(SymExpression const& a, SymExpression const& b) {
    return Combine(a, b, [](SymScalar const& x, SymScalar const& y) { return x + y; });
}

SymExpression operator-(SymExpression const& a, SymExpression const& b) {
    return Combine(a, b, [](SymScalar const& x, SymScalar const& y) { return x - y; });
}

SymExpression operator*(SymExpression const& a, SymExpression const& b) {
    return Combine(a, b, [](SymScalar const& x, SymScalar const& y) { return x * y; });
}

SymExpression operator/(SymExpression const& a, SymExpression const& b) {
    return Combine(a, b, [](SymScalar const& x, SymScalar const& y) { return x / y; });
}

SymExpression pow(SymExpression const& base, SymExpression const& exponent) {
    return Combine(base, exponent, [](SymScalar const& x, SymScalar const& y) { return pow(x, y); });
}

SymExpression operator-(SymExpression const& a) {
    if (!IsScalar(a)) return a;
    return SymExpression(-a.GetObject()->AsScalar());
}

// ---- lists ----

SymExpression SymExpression::MakeList() const {
    if (!IsScalar(*this)) return *this;
    SymScalarList elements;
    elements.add(m_object->AsScalar());
    return SymExpression(SymScalar(new ListRValue(elements)));
}

namespace {

// Whether the tree reaches the node (definitions of intermediate variables
// included).
class ReachesNode : public SymScalarFunctional {
public:
    explicit ReachesNode(RValue* target) : m_target(target) {}
    bool RecurseIntoIntermediateVariables() override { return true; }
    void ApplyRecursive(SymScalar& handle) override {
        RValue* node = handle.GetRValue();
        // Each node is entered once, so a subtree shared by many parents costs one visit and a
        // cycle already present ends the walk. Once the target is found, the remaining calls
        // return at once.
        if (m_found || !node || !m_visited.insert(node).second) return;
        if (node == m_target) {
            m_found = true;
            return;
        }
        node->ApplyFunctionalToChildren(this);
    }
    void Apply(SymScalar&) override {}

    bool m_found = false;

private:
    RValue* m_target;
    // Identity only, never iterated.
    std::unordered_set<RValue*> m_visited;
};

} // namespace

SymExpression SymExpression::AppendToList(SymExpression const& item) {
    if (IsScalar(*this) && IsScalar(item)) {
        SymScalar list = m_object->AsScalar();
        if (IsListNode(list)) {
            // An element reaching the list itself would close a cycle of
            // shared nodes that is never freed and never finishes printing.
            SymScalar element = item.GetObject()->AsScalar();
            // Appending a list to itself is caught at the first node. The test looks for the node,
            // not for equal content, so another list with the same elements can still be added.
            ReachesNode search(list.GetRValue());
            search.ApplyRecursive(element);
            // A refused element is dropped without a sign: the returned copy shows the list as it
            // was.
            if (!search.m_found) As<ListRValue>(list.GetRValue())->Append(element);
        }
    }
    return *this;
}

// ---- byte streams ----

void SymExpression::Write(SCWriteFile& file) {
    if (!m_object) {
        // The lone 0 is a complete record: Read stops after it and stays empty.
        file.WriteInt(0);
        return;
    }
    file.WriteInt(m_object->ExpressionType());
    // Numbering of shared nodes starts afresh in every pass.
    m_object->PrepareForWriting();
    m_object->Write(file);
}

void SymExpression::Read(SCReadFile& file) {
    int kind = file.ReadInt();
    // The old object goes before the kind is examined, so kind 0 and an unknown kind both leave an
    // empty expression.
    DeleteObject();
    switch (kind) {
    // The zero is only there to be read into by the call after the switch.
    case 1: m_object = new SymScalar(0); break;
    case 2:
    case 5: *this = NewVectorObject(kind); break;
    case 0: return;
    default:
        // No writer makes another kind.
        file.Fail();
        return;
    }
    m_object->Read(file);
}

PRefCountObject SymExpression::Serialize() {
    SCMemWriteFile file;
    // The counting pass sizes the buffer; the second pass fills it exactly.
    Write(file);
    file.Realize();
    Write(file);
    return file.Buffer();
}

void SymExpression::FromSerialization(unsigned char const* data) {
    // Declared before the file, which is given its address, so that it is destroyed after the
    // file.
    RValueReadFactory factory;
    SCMemReadFile file(data, &factory);
    SymExpression read;
    read.Read(file);
    if (!file.Failed()) *this = std::move(read);
}

bool SymExpression::FromSerialization(unsigned char const* data, int64_t size) {
    RValueReadFactory factory;
    SCMemReadFile file(data, size, &factory);
    SymExpression read;
    read.Read(file);
    if (file.Failed()) return false;
    *this = std::move(read);
    return true;
}
