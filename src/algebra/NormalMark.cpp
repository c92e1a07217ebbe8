#include "algebra/NormalMark.h"

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SCPrimitiveReal.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

namespace {

class Fingerprint {
public:
    explicit Fingerprint(int type) : m_hash(Start(type)) {}

    static uint64_t Start(int type) { return 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(type); }
    static void MixInto(uint64_t& hash, uint64_t value) {
        hash = (hash ^ value) * 0xFF51AFD7ED558CCDull;
        hash ^= hash >> 33;
    }
    // The whole value: a shared leaf reused at the same address must not pass.
    template <class Mixer>
    static void MixIntegerInto(Mixer& f, RValue const* node) {
        LongInteger const& v = As<RVInteger>(node)->Value();
        unsigned length = v.GetLength();
        f.Mix(uint64_t(length) << 8 | v.GetFlags());
        for (unsigned i = 0; i < length; i += 4)
            f.Mix(uint64_t(v.GetDigit(i)) | uint64_t(v.GetDigit(i + 1)) << 16 | uint64_t(v.GetDigit(i + 2)) << 32 |
                  uint64_t(v.GetDigit(i + 3)) << 48);
    }
    // Never 0, which stands for no mark.
    static uint64_t Final(uint64_t hash) { return hash | 1; }

    void Mix(uint64_t value) { MixInto(m_hash, value); }
    void MixVariable(RValue const* node) { Mix(reinterpret_cast<uintptr_t>(node)); }
    void MixInteger(RValue const* node) { MixIntegerInto(*this, node); }
    uint64_t Value() const { return Final(m_hash); }

private:
    uint64_t m_hash;
};

bool IsPlainVariable(RValue const* node) { return node->Kind() == rv_variable && !As<RVVariable>(node)->IsConstant(); }

// The powers one check has found to match, by address. Nothing changes
// during a check, so a power shared by many terms is looked at once.
class CheckedPowers {
public:
    bool Contains(RValue const* node) const { return m_slots[Slot(node)] == node; }
    void Add(RValue const* node) { m_slots[Slot(node)] = node; }

private:
    static size_t Slot(RValue const* node) { return (reinterpret_cast<uintptr_t>(node) >> 4) % kSlots; }
    static constexpr size_t kSlots = 64;
    RValue const* m_slots[kSlots] = {};
};

bool MatchesMark(RValue const* node, CheckedPowers* checked);

// Mixes one operand of a sum or product into the fingerprints; false when it
// does not qualify. With a check, a nested power or product counts only
// while its own mark matches; without one (marking, bottom up) its mark is
// taken as set.
template <class Mixer>
bool MixOperand(Mixer& f, RValue const* operand, bool sum, CheckedPowers* checked) {
    int type = operand->Kind();
    if (type == rv_integer) {
        f.MixInteger(operand);
    } else if (type == rv_variable) {
        if (!IsPlainVariable(operand)) return false;
        f.MixVariable(operand);
    } else if (type == rv_power || (sum && type == rv_product)) {
        if (checked && !MatchesMark(operand, checked)) return false;
        f.Mix(operand->NormalMark());
    } else {
        return false;
    }
    return true;
}

// Fingerprint states fed the same operands.
class FingerprintPair {
public:
    FingerprintPair(uint64_t& a, uint64_t& b) : m_a(a), m_b(b) {}
    void Mix(uint64_t value) {
        Fingerprint::MixInto(m_a, value);
        Fingerprint::MixInto(m_b, value);
    }
    void MixVariable(RValue const* node) { Mix(reinterpret_cast<uintptr_t>(node)); }
    void MixInteger(RValue const* node) { Fingerprint::MixIntegerInto(*this, node); }

private:
    uint64_t& m_a;
    uint64_t& m_b;
};

// One fingerprint state.
class FingerprintRef {
public:
    explicit FingerprintRef(uint64_t& hash) : m_hash(hash) {}
    void Mix(uint64_t value) { Fingerprint::MixInto(m_hash, value); }
    void MixVariable(RValue const* node) { Mix(reinterpret_cast<uintptr_t>(node)); }
    void MixInteger(RValue const* node) { Fingerprint::MixIntegerInto(*this, node); }

private:
    uint64_t& m_hash;
};

// The fingerprint of a node whose operands qualify, 0 otherwise.
uint64_t FingerprintOf(RValue const* node, CheckedPowers* checked) {
    Fingerprint f(node->Kind());
    switch (node->Kind()) {
    case rv_power: {
        auto const* power = As<PowerRValue>(node);
        RValue const* base = power->Operand(0).GetRValue();
        RValue const* exponent = power->Operand(1).GetRValue();
        if (!IsPlainVariable(base) || exponent->Kind() != rv_integer) return 0;
        f.MixVariable(base);
        f.MixInteger(exponent);
        return f.Value();
    }
    case rv_product:
    case rv_sum: {
        bool sum = node->Kind() == rv_sum;
        SymScalarListIterator it(As<NaryRValue>(node)->Operands());
        for (SymScalar* o = it.Head(); o; o = it.Next())
            if (!MixOperand(f, o->GetRValue(), sum, checked)) return 0;
        return f.Value();
    }
    default: return 0;
    }
}

bool MatchesMark(RValue const* node, CheckedPowers* checked) {
    uint64_t mark = node->NormalMark();
    if (mark == 0) return false;
    bool power = node->Kind() == rv_power;
    if (power && checked->Contains(node)) return true;
    if (FingerprintOf(node, checked) != mark) return false;
    if (power) checked->Add(node);
    return true;
}

void SetMark(RValue const* node, uint64_t fingerprint) {
    node->SetNormalMark(fingerprint);
#ifndef NDEBUG
    // What is marked must be what evaluation would leave as it is.
    int type = node->Kind();
    if (fingerprint == 0) return;
    if (type == rv_sum) assert(As<SumRValue>(node)->IsNormalised() && As<SumRValue>(node)->FlatAndInCanonicalOrder());
    if (type == rv_product)
        assert(As<ProductRValue>(node)->IsNormalised() && As<ProductRValue>(node)->FlatAndInCanonicalOrder());
    if (type == rv_power) assert(!node->Second()->IsZero() && !node->Second()->IsOne());
#endif
}

bool NaryIsCurrent(RValue const* node, CurrentPowers& powers, SCReal& value);

// A marked power whose base and exponent evaluate to themselves: its value
// from them, else null.
SCReal const* CurrentPower(RValue const* node, CurrentPowers& powers) {
    if (SCReal const* known = powers.Find(node)) return known;
    uint64_t mark = node->NormalMark();
    if (mark == 0) return nullptr;
    auto const* power = As<PowerRValue>(node);
    SymScalar const& base = power->Operand(0);
    SymScalar const& exponent = power->Operand(1);
    RValue const* variable = base.GetRValue();
    RValue const* integer = exponent.GetRValue();
    if (!IsPlainVariable(variable) || integer->Kind() != rv_integer) return nullptr;
    Fingerprint f(rv_power);
    f.MixVariable(variable);
    f.MixInteger(integer);
    if (f.Value() != mark || base.HasOwnRange() || exponent.HasOwnRange() ||
        !SameValueBits(As<RVVariable>(variable)->Value(), base.RealValue()) ||
        !SameValueBits(integer->AsSCReal(), exponent.RealValue()))
        return nullptr;
    return powers.Add(node, node->AsSCReal());
}

// Mixes the handle's operand into the fingerprints as MixOperand does, and
// checks that evaluating the handle gives it back: false when either fails.
template <class Mixer>
[[gnu::always_inline]] inline bool MixCurrentOperand(Mixer& f, SymScalar const& handle, bool sum,
                                                     CurrentPowers& powers) {
    if (handle.HasOwnRange()) return false;
    RValue const* node = handle.GetRValue();
    switch (node->Kind()) {
    case rv_integer: f.MixInteger(node); return SameValueBits(node->AsSCReal(), handle.RealValue());
    case rv_variable: {
        auto const* variable = As<RVVariable>(node);
        if (variable->IsConstant()) return false;
        f.MixVariable(node);
        return SameValueBits(variable->Value(), handle.RealValue());
    }
    case rv_power: {
        SCReal const* value = CurrentPower(node, powers);
        if (!value) return false;
        f.Mix(node->NormalMark());
        return SameValueBits(*value, handle.RealValue());
    }
    case rv_product: {
        SCReal value;
        if (!sum || !NaryIsCurrent(node, powers, value)) return false;
        f.Mix(node->NormalMark());
        return SameValueBits(value, handle.RealValue());
    }
    default: return false;
    }
}

// The mark of a sum or product matches, its operands evaluate to
// themselves, and value is its AsSCReal: the operands' values folded from
// the unit in order.
bool NaryIsCurrent(RValue const* node, CurrentPowers& powers, SCReal& value) {
    uint64_t mark = node->NormalMark();
    int type = node->Kind();
    if (mark == 0 || (type != rv_sum && type != rv_product)) return false;
    bool sum = type == rv_sum;
    Fingerprint f(type);
    SymScalarListIterator it(As<NaryRValue>(node)->Operands());
    value = SCReal(sum ? 0 : 1);
    for (SymScalar* o = it.Head(); o; o = it.Next()) {
        if (!MixCurrentOperand(f, *o, sum, powers)) return false;
        value = sum ? value + o->RealValue() : value * o->RealValue();
    }
    return f.Value() == mark;
}
} // namespace

void MarkBuiltNode(RValue const* node) { SetMark(node, FingerprintOf(node, nullptr)); }

void MarkCheckedNode(RValue const* node) {
    CheckedPowers checked;
    SetMark(node, FingerprintOf(node, &checked));
}

bool IsMarkedNormal(RValue const* node) {
    if (node->NormalMark() == 0) return false;
    CheckedPowers checked;
    return MatchesMark(node, &checked);
}

bool EvaluatesToItselfMarked(RValue const* node, SCReal& value) {
    if (node->NormalMark() == 0) return false;
    CurrentPowers powers;
    return NaryIsCurrent(node, powers, value);
}

MarkInsertionWalk::MarkInsertionWalk(RValue const* marked)
    : m_mark(marked->NormalMark()),
      m_old(Fingerprint::Start(marked->Kind())),
      m_new(m_old),
      m_sum(marked->Kind() == rv_sum) {
    if (!m_sum && marked->Kind() != rv_product) m_mark = 0;
}

bool MarkInsertionWalk::HeldTerms(SymScalar const* copies, SymScalar const* terms, int count, SymScalarList& out,
                                  SCReal& value) {
    assert(m_sum);
    // Local states: the fingerprints and the value stay in registers while
    // the handles are appended.
    uint64_t old_hash = m_old;
    uint64_t new_hash = m_new;
    FingerprintPair both(old_hash, new_hash);
    SCReal sum = value;
    for (int i = 0; i < count; ++i) {
        SymScalar const& copy = copies[i];
        if (copy.GetRValue() != terms[i].GetRValue() || !MixCurrentOperand(both, copy, true, m_powers)) return false;
        sum = sum + copy.RealValue();
        out.add(copy);
    }
    m_old = old_hash;
    m_new = new_hash;
    value = sum;
    return true;
}

void MarkInsertionWalk::Added(RValue const* node) {
    CheckedPowers checked;
    FingerprintRef f(m_new);
    m_added_qualifies = MixOperand(f, node, m_sum, &checked);
}

bool MarkInsertionWalk::OldMarkMatches() const { return m_mark != 0 && Fingerprint::Final(m_old) == m_mark; }

void MarkInsertionWalk::MarkBuilt(RValue const* built) const {
    SetMark(built, m_added_qualifies ? Fingerprint::Final(m_new) : 0);
}
