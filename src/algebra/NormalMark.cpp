#include "algebra/NormalMark.h"

#include <cassert>
#include <cstddef>
#include <cstdint>

#include "algebra/LongInteger.h"
#include "algebra/RValueArithmetic.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalar.h"
#include "algebra/SymScalarList.h"

namespace {

class Fingerprint {
public:
    explicit Fingerprint(int type) : m_hash(0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(type)) {}

    void Mix(uint64_t value) {
        m_hash = (m_hash ^ value) * 0xFF51AFD7ED558CCDull;
        m_hash ^= m_hash >> 33;
    }
    void MixVariable(RValue const* node) { Mix(reinterpret_cast<uintptr_t>(node)); }
    // The whole value: a shared leaf reused at the same address must not pass.
    void MixInteger(RValue const* node) {
        LongInteger const& v = As<RVInteger>(node)->Value();
        unsigned length = v.GetLength();
        Mix(uint64_t(length) << 8 | v.GetFlags());
        for (unsigned i = 0; i < length; i += 4)
            Mix(uint64_t(v.GetDigit(i)) | uint64_t(v.GetDigit(i + 1)) << 16 | uint64_t(v.GetDigit(i + 2)) << 32 |
                uint64_t(v.GetDigit(i + 3)) << 48);
    }
    // Never 0, which stands for no mark.
    uint64_t Value() const { return m_hash | 1; }

private:
    uint64_t m_hash;
};

bool IsPlainVariable(RValue const* node) { return node->type() == rv_variable && !As<RVVariable>(node)->IsConstant(); }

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
    int type = operand->type();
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

// Two fingerprints fed the same operands.
class FingerprintPair {
public:
    FingerprintPair(Fingerprint& a, Fingerprint& b) : m_a(a), m_b(b) {}
    void Mix(uint64_t value) {
        m_a.Mix(value);
        m_b.Mix(value);
    }
    void MixVariable(RValue const* node) { Mix(reinterpret_cast<uintptr_t>(node)); }
    void MixInteger(RValue const* node) {
        m_a.MixInteger(node);
        m_b.MixInteger(node);
    }

private:
    Fingerprint& m_a;
    Fingerprint& m_b;
};

// The fingerprint of a node whose operands qualify, 0 otherwise.
uint64_t FingerprintOf(RValue const* node, CheckedPowers* checked) {
    Fingerprint f(node->type());
    switch (node->type()) {
    case rv_power: {
        auto const* power = As<PowerRValue>(node);
        RValue const* base = power->Operand(0).GetRValue();
        RValue const* exponent = power->Operand(1).GetRValue();
        if (!IsPlainVariable(base) || exponent->type() != rv_integer) return 0;
        f.MixVariable(base);
        f.MixInteger(exponent);
        return f.Value();
    }
    case rv_product:
    case rv_sum: {
        bool sum = node->type() == rv_sum;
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
    bool power = node->type() == rv_power;
    if (power && checked->Contains(node)) return true;
    if (FingerprintOf(node, checked) != mark) return false;
    if (power) checked->Add(node);
    return true;
}

void SetMark(RValue const* node, uint64_t fingerprint) {
    node->SetNormalMark(fingerprint);
#ifndef NDEBUG
    // What is marked must be what evaluation would leave as it is.
    int type = node->type();
    if (fingerprint == 0) return;
    if (type == rv_sum) assert(As<SumRValue>(node)->IsNormalised() && As<SumRValue>(node)->FlatAndInCanonicalOrder());
    if (type == rv_product)
        assert(As<ProductRValue>(node)->IsNormalised() && As<ProductRValue>(node)->FlatAndInCanonicalOrder());
    if (type == rv_power) assert(!node->Second()->IsZero() && !node->Second()->IsOne());
#endif
}
} // namespace

void MarkBuiltNode(RValue const* node) { SetMark(node, FingerprintOf(node, nullptr)); }

void MarkCheckedNode(RValue const* node) {
    CheckedPowers checked;
    SetMark(node, FingerprintOf(node, &checked));
}

bool MarkWithInsertedOperand(RValue const* marked, RValue const* built, int position) {
    uint64_t mark = marked->NormalMark();
    int type = marked->type();
    if (mark == 0 || (type != rv_sum && type != rv_product)) return false;
    bool sum = type == rv_sum;
    SymScalarList const& operands = As<NaryRValue>(marked)->Operands();
    int n = operands.Count();
    CheckedPowers checked;
    Fingerprint old_print(type);
    Fingerprint new_print(type);
    FingerprintPair both(old_print, new_print);
    // The built node qualifies while its inserted operand does.
    bool qualifies = true;
    auto insert = [&] {
        if (built)
            qualifies =
                MixOperand(new_print, As<NaryRValue>(built)->Operands().Item(position)->GetRValue(), sum, &checked);
    };
    for (int i = 0; i < n; ++i) {
        if (i == position) insert();
        if (!MixOperand(both, operands.Item(i)->GetRValue(), sum, &checked)) return false;
    }
    if (position == n) insert();
    if (old_print.Value() != mark) return false;
    if (built) SetMark(built, qualifies ? new_print.Value() : 0);
    return true;
}

bool IsMarkedNormal(RValue const* node) {
    if (node->NormalMark() == 0) return false;
    CheckedPowers checked;
    return MatchesMark(node, &checked);
}
