// The n-ary base: flattening, folding of numbers, merging of like operands,
// member extraction, element-wise derivatives, the ordering that ignores
// numbers.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "algebra/RValueArithmetic.h"
#include "algebra/RValueBases.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueSorting.h"
#include "algebra/RValueVariables.h"
#include "algebra/StructuralHash.h"
#include "algebra/polynomial.h"
#include "base/CEString.h"

NaryRValue::NaryRValue(CEString const& numbers) {
    std::string piece;
    auto flush = [&] {
        m_operands.add(SymScalar(SCReal(std::strtod(piece.c_str(), nullptr))));
        piece.clear();
    };
    for (wchar_t c : numbers) {
        if (c == L',') flush();
        else if (c > 0 && c < 128) piece += static_cast<char>(c);
    }
    flush();
}

SymScalar NaryRValue::NumericCombine(SymScalar const& a, SymScalar const&) { return a; }
SymScalar NaryRValue::MakeCombinedTerm(SymScalar&, SymScalar&) { return SymScalar(this); }

void NaryRValue::Flatten() {
    int own = type();
    bool any = false;
    SymScalarListIterator probe(m_operands);
    for (SymScalar* operand = probe.Head(); operand && !any; operand = probe.Next()) any = operand->type() == own;
    if (!any) return;
    m_spliced.reset();
    if (own == rv_sum && Length() == 2) {
        SymScalar* inner = m_operands.Item(m_operands.Item(0)->type() == own ? 0 : 1);
        SymScalar* other = m_operands.Item(inner == m_operands.Item(0) ? 1 : 0);
        // One level only: a marked node never keeps a hint of its own.
        if (other->type() != own && (*inner)->NormalMark() != 0 && !As<NaryRValue>(inner->GetRValue())->m_spliced)
            m_spliced = std::make_unique<SymScalar>(*inner);
    }
    // The other operands first, then the spliced ones: each handle copied once.
    int count = 0;
    SymScalarListIterator size(m_operands);
    for (SymScalar* operand = size.Head(); operand; operand = size.Next())
        count += operand->type() == own ? As<NaryRValue>(operand->GetRValue())->Length() : 1;
    SymScalarList flat;
    flat.Reserve(count);
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        if (operand->type() != own) flat.add(*operand);
    SymScalarListIterator again(m_operands);
    for (SymScalar* operand = again.Head(); operand; operand = again.Next())
        if (operand->type() == own) flat += As<NaryRValue>(operand->GetRValue())->m_operands;
    m_operands.Swap(flat);
}

namespace {

// A number as m*10^e with at most fifteen significant digits: a decimal a user writes,
// which a double holds closely enough to give its digits back. A computed number
// needs all seventeen digits and has no such form.
bool ShortDecimal(SymScalar const& number, std::int64_t& mantissa, int& exponent) {
    if (number.type() != rv_real && number.type() != rv_integer) return false;
    SCReal const value = number->AsSCReal();
    if (!value.Value().IsFinite()) return false;
    char buffer[64];
    auto const written = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble(), std::chars_format::scientific);
    if (written.ec != std::errc()) return false;
    std::string const text(buffer, written.ptr);
    std::size_t const e = text.find('e');
    std::string digits;
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] >= '0' && text[i] <= '9') digits += text[i];
    if (digits.size() > 15) return false;
    std::from_chars(digits.data(), digits.data() + digits.size(), mantissa);
    if (text[0] == '-') mantissa = -mantissa;
    exponent = std::atoi(text.c_str() + e + 1) - static_cast<int>(digits.size()) + 1;
    return true;
}

// Whether the numbers of a sum, each read as the decimal it is written as, add up to
// exactly 0 where their doubles leave a rounding: 0.1+0.2-0.3.
bool DecimalsCancel(SymScalarList const& operands) {
    std::vector<std::pair<std::int64_t, int>> decimals;
    SymScalarListIterator it(operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        if (!(*operand)->IsNumericType()) continue;
        std::int64_t mantissa = 0;
        int exponent = 0;
        if (!ShortDecimal(*operand, mantissa, exponent)) return false;
        if (mantissa != 0) decimals.emplace_back(mantissa, exponent);
    }
    if (decimals.size() < 2 || decimals.size() > 64) return false;
    int lowest = decimals.front().second;
    for (auto const& [mantissa, exponent] : decimals) lowest = std::min(lowest, exponent);
    // Below 10^15 * 10^20 * 64 the scaled sum stays inside 128 bits.
    __int128 sum = 0;
    for (auto const& [mantissa, exponent] : decimals) {
        if (exponent - lowest > 20) return false;
        __int128 scaled = mantissa;
        for (int k = lowest; k < exponent; ++k) scaled *= 10;
        sum += scaled;
    }
    return sum == 0;
}

} // namespace

SymScalar NaryRValue::CombineNumerics() {
    if (Length() < 2) return SymScalar(CreateSameType(m_operands));
    // Nothing to fold: no number, or one integer already in its place that
    // neither absorbs the node nor is its unit. The result would have the
    // receiver's operands.
    int numbers = 0;
    SymScalar* number = nullptr;
    SymScalarListIterator probe(m_operands);
    for (SymScalar* operand = probe.Head(); operand && numbers < 2; operand = probe.Next()) {
        if ((*operand)->IsNumericType()) {
            ++numbers;
            number = operand;
        }
    }
    if (numbers == 0) return SymScalar(this);
    if (numbers == 1 && number->type() == rv_integer && !IsZeroOperand(*number) && !IsUnitOperand(*number) &&
        number == (NumbersInFront() ? m_operands.first() : LastPtr()))
        return SymScalar(this);
    SymScalar accumulator = UnitOperand();
    // The other operands go straight into the result node's list.
    std::unique_ptr<NaryRValue> node = CreateSameType(SymScalarList());
    SymScalarList& others = node->m_operands;
    bool absorbed = false;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        if ((*operand)->IsNumericType()) {
            absorbed = absorbed || (IsZeroOperand(*operand) && (*operand)->AsSCReal().AsDouble() == 0);
            accumulator = NumericCombine(accumulator, *operand);
        } else {
            others.add(*operand);
        }
    }
    // Numbers alone, none of them an exact absorbing zero, fold to their value however
    // small it is: 1.5*10^(-11) and 3*10^(-13) are those numbers. Beside other operands a
    // tiny coefficient still counts as the absorbing zero.
    if (others.Count() == 0 && !absorbed) {
        if (type() == rv_sum && accumulator.type() == rv_real && accumulator->AsSCReal().AsDouble() != 0 &&
            DecimalsCancel(m_operands))
            return SymScalar(0);
        return accumulator;
    }
    if (IsZeroOperand(accumulator)) return SymScalar(0);
    if (accumulator->IsInfiniteNumber() || others.Count() == 0) return accumulator;
    if (!IsUnitOperand(accumulator)) {
        if (NumbersInFront()) others.prepend(accumulator);
        else others.add(accumulator);
    }
    if (others.Count() == 1) return *others.first();
    return SymScalar(std::move(node));
}

namespace {
// The sum of two parts of a run. Numbers are folded at once: the merged
// term is evaluated anyway, and a long run then costs no growing sum.
SymScalar AddParts(SymScalar const& accumulator, SymScalar const& part) {
    if (accumulator->IsNumericType() && part->IsNumericType())
        return As<RVNumeric>(part.GetRValue())->NumericPlus(accumulator);
    return accumulator + part;
}
} // namespace

SymScalar NaryRValue::CombineTerms(TermDecomposer* decomposer, bool& changed) {
    if (m_operands.ContainsType(rv_error)) return SymScalar(new RVError());
    changed = false;
    int n = Length();
    if (n == 0) return SymScalar(0);
    if (n == 1) return *m_operands.first();
    // Up to the first pair of like neighbours nothing merges; without such a
    // pair the result has exactly the receiver's operands.
    SymScalarListIterator it(m_operands);
    SymScalar* previous = it.Head();
    SymScalar* next = it.Next();
    for (; next; next = it.Next()) {
        if (decomposer->CanCombineTerms(*previous, *next)) break;
        previous = next;
    }
    if (!next) return SymScalar(this);
    std::unique_ptr<NaryRValue> node = CreateSameType(SymScalarList());
    SymScalarList& result = node->m_operands;
    SymScalarListIterator before(m_operands);
    for (SymScalar* operand = before.Head(); operand != previous; operand = before.Next()) result.add(*operand);
    SymScalar accumulator(0);
    SymScalar common(0);
    bool open = false;
    bool last_alike = true;
    auto close_run = [&] {
        SymScalar combined = MakeCombinedTerm(accumulator, common);
        combined = combined->Evaluate();
        changed = true;
        if (!combined.IsZero()) result.add(combined);
        open = false;
    };
    // previous and next are alike: the walk goes on from that pair.
    while (next) {
        if (last_alike) {
            if (!open) accumulator = decomposer->SplitTerm(*previous, common);
            accumulator = AddParts(accumulator, decomposer->GetVariablePart(*next));
            open = true;
        } else if (open) {
            close_run();
        } else {
            result.add(*previous);
        }
        previous = next;
        next = it.Next();
        if (next) last_alike = decomposer->CanCombineTerms(*previous, *next);
    }
    if (last_alike) close_run();
    else result.add(*previous);
    if (result.Count() == 0) return SymScalar(0);
    if (result.Count() == 1) return *result.first();
    return SymScalar(std::move(node));
}

SymScalar NaryRValue::ExtractMember(int index, SymScalar& rest) const {
    int n = Length();
    if (n == 2) {
        if (index == 0) {
            rest = Operand(1);
            return Operand(0);
        }
        rest = Operand(0);
        return Operand(1);
    }
    SymScalar member = Operand(index);
    SymScalarList remaining;
    SymScalarListIterator it(m_operands);
    int i = 0;
    for (SymScalar* operand = it.Head(); operand; operand = it.Next(), ++i)
        if (i != index) remaining.add(*operand);
    rest = SymScalar(CreateSameType(remaining));
    return member;
}

int NaryRValue::CountVectors() const {
    int count = 0;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        if ((*operand)->IsVector()) ++count;
    return count;
}

void NaryRValue::DifferentiateElement(int index, SymScalar& x) {
    if (index < 0 || index >= Length()) return;
    SymScalar element = m_operands.ExtractElement(index);
    m_operands.add(element->Derivative(x));
}

void NaryRValue::PolynomialDifferentiateElement(int index, SymScalar& x) {
    if (index < 0 || index >= Length()) return;
    SymScalar element = m_operands.ExtractElement(index);
    m_operands.add(element->PolynomialDerivative(x));
}

SymScalar NaryRValue::Derivative(SymScalar& x) {
    if (DependsOnMark() == rv_depends_no) return SymScalar(0);
    // A sum leaves out the terms marked free of x; other kinds keep every
    // position.
    bool sum = type() == rv_sum;
    // An expanded integer polynomial is differentiated term by term on its
    // packed form and built once, in normal form.
    SymScalar packed;
    if (sum && DifferentiateIntegerPolynomial(SymScalar(this, CachedValue()), x, packed)) return packed;
    SymScalarList derivatives;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next()) {
        if (sum && (*operand)->DependsOnMark() == rv_depends_no) continue;
        derivatives.add((*operand)->Derivative(x));
    }
    if (sum && derivatives.Count() == 0) return SymScalar(0);
    return SymScalar(CreateSameType(derivatives));
}

SymScalar NaryRValue::PolynomialDerivative(SymScalar& x) {
    SymScalarList derivatives;
    SymScalarListIterator it(m_operands);
    for (SymScalar* operand = it.Head(); operand; operand = it.Next())
        derivatives.add((*operand)->PolynomialDerivative(x));
    return SymScalar(CreateSameType(derivatives));
}

int NaryRValue::CompareIgnoringNumbers(RValue const* other, SymScalarComparison const& comparison) const {
    if (other->type() == type()) {
        IgnoreNumbersListIterator mine(m_operands);
        IgnoreNumbersListIterator theirs(As<NaryRValue>(other)->m_operands);
        return CompareOperands(mine, theirs, comparison);
    }
    if (Length() == 2 && (*OperandPtr(1))->IsNumericType())
        return comparison.CompareNodes(OperandPtr(0)->GetRValue(), other);
    return comparison.CompareNodes(this, other);
}

// ---- decomposers ----

SymScalar NumberTimesExpressionDecomposer::SplitTerm(SymScalar const& term, SymScalar& common) {
    return term->SplitNumericMultiplier(common);
}

SymScalar NumberTimesExpressionDecomposer::GetVariablePart(SymScalar const& term) {
    return term->GetNumericMultiplier();
}

bool NumberTimesExpressionDecomposer::CanCombineTerms(SymScalar& a, SymScalar& b) {
    CanonicalComparison canonical;
    if (a.type() == rv_product)
        return As<NaryRValue>(a.GetRValue())->CompareIgnoringNumbers(b.GetRValue(), canonical) == 0;
    if (b.type() == rv_product)
        return As<NaryRValue>(b.GetRValue())->CompareIgnoringNumbers(a.GetRValue(), canonical) == 0;
    if (HashesTellApart(a.GetRValue(), b.GetRValue())) return false;
    return a.Compare(b, canonical) == 0;
}

SymScalar NumericPowerDecomposer::SplitTerm(SymScalar const& term, SymScalar& common) {
    return term->SplitNumericPower(common);
}

SymScalar NumericPowerDecomposer::GetVariablePart(SymScalar const& term) { return term->GetNumericPower(); }

bool NumericPowerDecomposer::CanCombineTerms(SymScalar& a, SymScalar& b) {
    CanonicalComparison canonical;
    if (a.type() == rv_power) {
        if (b.type() == rv_integer) return false;
        return As<PowerRValue>(a.GetRValue())->CompareIgnoringNumericExponent(b.GetRValue(), canonical) == 0;
    }
    if (b.type() == rv_power) {
        if (a.type() == rv_integer) return false;
        return As<PowerRValue>(b.GetRValue())->CompareIgnoringNumericExponent(a.GetRValue(), canonical) == 0;
    }
    if (HashesTellApart(a.GetRValue(), b.GetRValue())) return false;
    return a.Compare(b, canonical) == 0;
}

SymScalar CollectDecomposer::SplitTerm(SymScalar const& term, SymScalar& common) {
    common = term->LastFactor();
    return term->CoefficientOfLast();
}

SymScalar CollectDecomposer::GetVariablePart(SymScalar const& term) { return term->CoefficientOfLast(); }

bool CollectDecomposer::CanCombineTerms(SymScalar& a, SymScalar& b) {
    if (m_comparison.CompareNodes(a.GetRValue(), b.GetRValue()) != 0) return false;
    SymScalar last = a->LastFactor();
    return last->IsPositiveIntegerPowerOfX(m_x) || last.Compare(m_x, CanonicalComparison()) == 0;
}

SymScalar CollectDecomposer::Coefficient(SymScalar const& term, int& degree) {
    SymScalar f = term->LastFactor();
    if (f.Compare(m_x, CanonicalComparison()) == 0) {
        degree = 1;
        return term->CoefficientOfLast();
    }
    if (f->IsPositiveIntegerPowerOfX(m_x)) {
        SymScalar exponent = f->Last();
        LongInteger const& value = As<RVInteger>(exponent.GetRValue())->Value();
        if (value.GetLength() == 1) {
            degree = value.GetDigit(0);
            return term->CoefficientOfLast();
        }
    }
    degree = 0;
    return term;
}

// ---- sorting ----

namespace {

// Whether the ordering is one of the canonical orders, which are total and
// consistent, so that a sorted run may be searched by halving.
bool IsCanonicalOrder(SymScalarComparison const& comparison) {
    auto const& kind = typeid(comparison);
    return kind == typeid(CanonicalComparison) || kind == typeid(ReverseCanonicalComparison);
}

// std::merge of the sorted runs [a, a_end) and [b, b_end) into out, taking
// from the second run only what comes before; when one run is much shorter,
// its items are placed by halving the other run.
template <class Before>
void MergeRuns(void** a, void** a_end, void** b, void** b_end, void** out, Before const& before, bool halving) {
    size_t left = static_cast<size_t>(a_end - a);
    size_t right = static_cast<size_t>(b_end - b);
    if (!halving || (left < 8 * right && right < 8 * left)) {
        std::merge(a, a_end, b, b_end, out, before);
        return;
    }
    if (right <= left) {
        // Each item of the short second run goes after the items of the first
        // that it does not come before.
        for (; b != b_end; ++b) {
            void** stop = std::partition_point(a, a_end, [&](void* x) { return !before(*b, x); });
            out = std::copy(a, stop, out);
            *out++ = *b;
            a = stop;
        }
        std::copy(a, a_end, out);
        return;
    }
    // Each item of the short first run goes after the items of the second
    // that come before it.
    for (; a != a_end; ++a) {
        void** stop = std::partition_point(b, b_end, [&](void* y) { return before(y, *a); });
        out = std::copy(b, stop, out);
        *out++ = *a;
        b = stop;
    }
    std::copy(b, b_end, out);
}

// A plain variable placed by its name's text: the first six code points
// packed (each plus one, so that the end of a shorter name sorts first) decide
// most comparisons without reaching the text.
struct VariableSortKey {
    uint64_t head;
    uint64_t tail;
    CEString const* text;
    int index;
};

constexpr int kKeyPointsPerWord = 3;
constexpr wchar_t kKeyPointLimit = (1 << 21) - 1;

// False unless the node is a plain variable with a plain name whose first code
// points fit the packing.
bool MakeVariableSortKey(RValue const* node, int index, VariableSortKey& key) {
    if (node->type() != rv_variable) return false;
    AbstractName const* name = As<RVVariable>(node)->Name().GetAbstractName();
    if (!name || name->Type() != 0) return false;
    CEString const& text = As<StringName>(name)->m_text;
    wchar_t const* points = text.data();
    uint64_t words[2] = {0, 0};
    size_t length = text.size();
    for (size_t i = 0; i < size_t(2 * kKeyPointsPerWord); ++i) {
        uint64_t point = 0;
        if (i < length) {
            wchar_t c = points[i];
            if (c < 0 || c >= kKeyPointLimit) return false;
            point = uint64_t(c) + 1;
        }
        words[i / kKeyPointsPerWord] = words[i / kKeyPointsPerWord] << 21 | point;
    }
    key = VariableSortKey{words[0], words[1], &text, index};
    return true;
}

// The keys of the items, in canonical order with ties in list order, when
// every item is a plain variable the packing reads and, with current, evaluates
// to the very handle that holds it; false otherwise. One walk over the nodes.
bool SortedVariableKeys(SymScalarList const& list, bool current, std::vector<VariableSortKey>& keys) {
    int n = list.Count();
    keys.resize(static_cast<size_t>(n));
    // The nodes and names of a long list lie anywhere in memory: each is
    // asked for some items ahead, the name once its node has arrived.
    constexpr int kNodeAhead = 16;
    constexpr int kNameAhead = 8;
    for (int i = 0; i < n; ++i) {
        if (i + kNodeAhead < n) __builtin_prefetch(list.Item(i + kNodeAhead)->GetRValue());
        if (i + kNameAhead < n) {
            RValue const* ahead = list.Item(i + kNameAhead)->GetRValue();
            if (ahead->type() == rv_variable) __builtin_prefetch(As<RVVariable>(ahead)->Name().GetAbstractName());
        }
        SymScalar const& item = *list.Item(i);
        RValue const* node = item.GetRValue();
        if (!MakeVariableSortKey(node, i, keys[static_cast<size_t>(i)])) return false;
        if (current) {
            auto const* variable = As<RVVariable>(node);
            if (variable->IsConstant() || item.HasOwnRange() || !SameValueBits(variable->Value(), item.RealValue()))
                return false;
        }
    }
    auto before = [](VariableSortKey const& a, VariableSortKey const& b) {
        if (a.head != b.head) return a.head < b.head;
        if (a.tail != b.tail) return a.tail < b.tail;
        if (int c = a.text->compare(*b.text)) return c < 0;
        return a.index < b.index;
    };
    if (!std::is_sorted(keys.begin(), keys.end(), before)) std::sort(keys.begin(), keys.end(), before);
    return true;
}

// Canonical order of plain variables (their names' order), ties kept in
// list order: the order the merge sort below gives them.
bool SortVariablesByName(SymScalarList& list) {
    std::vector<VariableSortKey> keys;
    if (!SortedVariableKeys(list, false, keys)) return false;
    std::vector<int> order(keys.size());
    bool moved = false;
    for (size_t i = 0; i < keys.size(); ++i) {
        order[i] = keys[i].index;
        moved = moved || order[i] != static_cast<int>(i);
    }
    if (moved) list.Permute(order.data());
    return true;
}

} // namespace

bool CopyVariablesInCanonicalOrder(SymScalarList const& list, SymScalarList& out, SCReal& sum, bool& copied) {
    std::vector<VariableSortKey> keys;
    if (!SortedVariableKeys(list, true, keys)) return false;
    copied = false;
    for (size_t i = 0; i < keys.size() && !copied; ++i) copied = keys[i].index != static_cast<int>(i);
    if (!copied) return true;
    out.Reserve(out.Count() + list.Count());
    constexpr size_t kAhead = 8;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i + kAhead < keys.size()) {
            char const* ahead = reinterpret_cast<char const*>(list.Item(keys[i + kAhead].index));
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + sizeof(SymScalar) - 1);
        }
        SymScalar const& item = *list.Item(keys[i].index);
        sum = sum + item.RealValue();
        out.add(item);
    }
    return true;
}

void SortOperandList(SymScalarList& list, SymScalarComparison const& comparison) {
    int n = list.Count();
    if (n < 2) return;
    if (typeid(comparison) == typeid(CanonicalComparison) && SortVariablesByName(list)) return;
    auto before = [&](void* a, void* b) {
        return comparison.CompareNodes(static_cast<SymScalar*>(a)->GetRValue(),
                                       static_cast<SymScalar*>(b)->GetRValue()) == 2;
    };
    // A natural merge sort: the ascending runs already present (a distributed
    // sum is a concatenation of sorted sums, a sum with one term added is one
    // run and a single item) are merged pairwise. One run: already sorted.
    std::vector<void*> items;
    items.reserve(static_cast<size_t>(n));
    std::vector<size_t> starts;
    starts.push_back(0);
    for (int i = 0; i < n; ++i) {
        void* item = list.Item(i);
        if (i > 0 && before(item, items.back())) starts.push_back(items.size());
        items.push_back(item);
    }
    if (starts.size() == 1) return;
    starts.push_back(items.size());
    bool halving = IsCanonicalOrder(comparison);
    std::vector<void*> buffer(items.size());
    while (starts.size() > 2) {
        std::vector<size_t> merged;
        size_t r = 0;
        for (; r + 2 < starts.size(); r += 2) {
            MergeRuns(items.data() + starts[r], items.data() + starts[r + 1], items.data() + starts[r + 1],
                      items.data() + starts[r + 2], buffer.data() + starts[r], before, halving);
            merged.push_back(starts[r]);
        }
        if (r + 1 < starts.size()) {
            std::copy(items.begin() + static_cast<long>(starts[r]), items.begin() + static_cast<long>(starts[r + 1]),
                      buffer.begin() + static_cast<long>(starts[r]));
            merged.push_back(starts[r]);
        }
        merged.push_back(items.size());
        items.swap(buffer);
        starts.swap(merged);
    }
    std::vector<int> order(items.size());
    SymScalar* base = list.Item(0);
    for (size_t i = 0; i < items.size(); ++i) order[i] = static_cast<int>(static_cast<SymScalar*>(items[i]) - base);
    list.Permute(order.data());
}
