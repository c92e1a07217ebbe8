/*
 * Folds a node's kind and then its operands' hashes, left to right, into 32 bits, descending
 * through StructuralHash itself. Variables and numbers end the descent: LeafHash computes their
 * hash once and leaves it in the node, where 0 means that nothing is stored yet. HashesTellApart
 * reads only such leaf hashes, so it walks no tree and gives up on a node with operands.
 */
#include "algebra/StructuralHash.h"

#include "algebra/RValueBases.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueVariables.h"
#include "base/CEString.h"
#include "base/SCName.h"

namespace {

uint32_t Mix(uint32_t hash, uint32_t value) {
    // The multiplication carries differences only towards the high bits; the shift brings them
    // back down. The result depends on the order of the calls, so swapping two unlike operands
    // normally changes it.
    hash = (hash ^ value) * 0x01000193u;
    return hash ^ (hash >> 15);
}

// Never 0, which stands for no cached hash.
uint32_t Finish(uint32_t hash) { return hash == 0 ? 1 : hash; }

uint32_t KindHash(int kind) { return Mix(0x811C9DC5u, static_cast<uint32_t>(kind)); }

// A variable and a dimension variable of the same name compare equal, so
// both kinds hash as variables.
uint32_t VariableHash(RVVariable const* variable) {
    uint32_t hash = KindHash(rv_variable);
    AbstractName const* name = variable->Name().GetAbstractName();
    if (!name) return Finish(hash);
    int kind = name->Type();
    hash = Mix(hash, static_cast<uint32_t>(kind));
    // Other kinds of name enter by their kind alone.
    if (kind == 0)
        for (wchar_t c : As<StringName>(name)->m_text) hash = Mix(hash, static_cast<uint32_t>(c));
    return Finish(hash);
}

bool IsVariableKind(int kind) { return kind == rv_variable || kind == rv_string_dimension_variable; }

// Leaves whose compared data is fixed once they are built.
bool IsCachedLeafKind(int kind) {
    return IsVariableKind(kind) || kind == rv_integer || kind == rv_rational || kind == rv_real;
}

uint32_t LeafHash(RValue const* node, int kind) {
    if (uint32_t cached = node->StructuralHashCache()) return cached;
    // Numbers get the hash of their kind alone, so the integers 3 and 5 share one hash and only a
    // full comparison separates them.
    uint32_t hash = IsVariableKind(kind) ? VariableHash(As<RVVariable>(node)) : Finish(KindHash(kind));
    node->SetStructuralHashCache(hash);
    return hash;
}

template <int N>
bool OperandsHash(RValue const* node, uint32_t& hash) {
    auto const* fixed = dynamic_cast<FixedArityRValue<N> const*>(node);
    if (!fixed) return false;
    for (int i = 0; i < N; ++i) hash = Mix(hash, StructuralHash(fixed->Operand(i).GetRValue()));
    return true;
}

} // namespace

uint32_t StructuralHash(RValue const* node) {
    int kind = node->type();
    if (IsCachedLeafKind(kind)) return LeafHash(node, kind);
    uint32_t hash = KindHash(kind);
    if (auto const* nary = dynamic_cast<NaryRValue const*>(node)) {
        SymScalarListIterator it(nary->Operands());
        for (SymScalar* operand = it.Head(); operand; operand = it.Next())
            hash = Mix(hash, StructuralHash(operand->GetRValue()));
    } else if (!OperandsHash<1>(node, hash) && !OperandsHash<2>(node, hash) && !OperandsHash<3>(node, hash)) {
        // A node of none of these arities adds nothing and keeps the hash of its kind.
        OperandsHash<4>(node, hash);
    }
    return Finish(hash);
}

bool HashesTellApart(RValue const* a, RValue const* b) {
    int kind_a = a->type();
    int kind_b = b->type();
    if (!IsCachedLeafKind(kind_a) || !IsCachedLeafKind(kind_b)) return false;
    return LeafHash(a, kind_a) != LeafHash(b, kind_b);
}
