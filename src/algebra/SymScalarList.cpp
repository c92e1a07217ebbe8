#include "algebra/SymScalarList.h"

#include <utility>

#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/SymScalarFunctionalBase.h"
#include "base/CEString.h"
#include "base/SCFile.h"
#include "base/SCName.h"

// ---- orderings ----

namespace {
bool IsProductOrPower(RValue const* node) {
    int code = node->type();
    return code == rv_product || code == rv_power;
}
} // namespace

int CanonicalComparison::CompareNodes(RValue const* a, RValue const* b) const {
    int k = a->CanonicalCompareNodes(b);
    if (k == 0) return a->CompareChildren(b, *this);
    if (a->IsNumericType()) return k;
    int tb = b->type();
    int ta = a->type();
    if (tb == rv_product || (tb == rv_power && ta != rv_product)) return CompareUsingFirst(a, b);
    if ((tb == rv_power && ta == rv_product) || (IsProductOrPower(a) && !b->IsNumericType()))
        return 3 - CompareUsingFirst(b, a);
    return k;
}

int CanonicalComparison::CompareUsingFirst(RValue const* p, RValue const* q) const {
    SymScalar first = q->First();
    int answer = CompareNodes(p, first.GetRValue());
    return answer == 0 ? 2 : answer;
}

int ReverseCanonicalComparison::CompareNodes(RValue const* a, RValue const* b) const {
    int k = a->CanonicalCompareNodes(b);
    if (k == 0) return a->CompareChildren(b, *this);
    // A number is placed by its kind alone, as in the canonical order: placed
    // by the base of a power of a number instead, the order would not be
    // antisymmetric, and a product's coefficient could sort before such a power.
    if (a->IsNumericType()) return 3 - k;
    int tb = b->type();
    int ta = a->type();
    if (tb == rv_product || (tb == rv_power && ta != rv_product)) return ReverseCompareUsingFirst(a, b);
    if ((tb == rv_power && ta == rv_product) || (IsProductOrPower(a) && !b->IsNumericType()))
        return 3 - ReverseCompareUsingFirst(b, a);
    return 3 - k;
}

int ReverseCanonicalComparison::ReverseCompareUsingFirst(RValue const* p, RValue const* q) const {
    SymScalar first = q->First();
    int answer = CompareNodes(p, first.GetRValue());
    return answer == 0 ? 1 : answer;
}

int OutputComparison::CompareNodes(RValue const* a, RValue const* b) const {
    CanonicalComparison canonical;
    int c = canonical.CompareNodes(a, b);
    if (a->type() != rv_variable || b->type() != rv_variable || c == 0) return c;
    SCName const& na = As<RVVariable>(a)->Name();
    SCName const& nb = As<RVVariable>(b)->Name();
    SCName x(CEString("X"));
    SCName y(CEString("Y"));
    if (na == x) return 2;
    if (nb == x) return 1;
    if (na == y) return 2;
    if (nb == y) return 1;
    return c;
}

int CollectComparison::CompareNodes(RValue const* a, RValue const* b) const {
    if (a->type() == rv_product) {
        SymScalar last_a = a->Last();
        if (b->type() == rv_product) {
            SymScalar last_b = b->Last();
            return CompareNodes(last_a.GetRValue(), last_b.GetRValue());
        }
        return CompareNodes(last_a.GetRValue(), b);
    }
    if (b->type() == rv_product) {
        int r = CompareNodes(b, a);
        return r == 0 ? 0 : 3 - r;
    }
    bool a_power = a->IsPositiveIntegerPowerOfX(m_x);
    bool b_power = b->IsPositiveIntegerPowerOfX(m_x);
    CanonicalComparison canonical;
    if (a_power && b_power) return a->Compare(b, canonical);
    if (a_power) return 1;
    if (b_power) return 2;
    RValue* x = m_x.GetRValue();
    bool a_is_x = canonical.CompareNodes(a, x) == 0;
    bool b_is_x = canonical.CompareNodes(b, x) == 0;
    if (!a_is_x) return b_is_x ? 2 : 0;
    return b_is_x ? 0 : 1;
}

int PolynomialDegreeComparison::CompareNodes(RValue const* a, RValue const* b) const {
    unsigned short da = a->PolynomialDegree(m_x);
    unsigned short db = b->PolynomialDegree(m_x);
    if (da > db) return 1;
    if (da < db) return 2;
    return 0;
}

int SymScalarAsEntityComparison::Compare(void* a, void* b) {
    return static_cast<SymScalar*>(a)->Compare(*static_cast<SymScalar*>(b), *m_comparison);
}

// ---- list ----

SymScalarList::SymScalarList(SymScalar* items, int count) {
    for (int i = 0; i < count; ++i) add(items[i]);
}

SymScalarList::SymScalarList(SymScalarList const& other) : SCList() { *this += other; }

SymScalarList& SymScalarList::operator=(SymScalarList const& other) {
    if (this == &other) return *this;
    DropTraversal();
    DeleteItems();
    *this += other;
    return *this;
}

SymScalarList& SymScalarList::operator+=(SymScalarList const& other) {
    // Count first: appending to the list itself must not run forever.
    int n = other.Count();
    slink* link = other.FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) add(*static_cast<SymScalar*>(link->m_item));
    return *this;
}

SymScalarList::~SymScalarList() {
    DropTraversal();
    DeleteItems();
}

void SymScalarList::DeleteItems() {
    while (Count() > 0) delete static_cast<SymScalar*>(Get());
}

void SymScalarList::DropTraversal() {
    delete m_traversal;
    m_traversal = nullptr;
}

void SymScalarList::add(SymScalar const& item) { Append(new SymScalar(item)); }

void SymScalarList::Swap(SymScalarList& other) {
    DropTraversal();
    other.DropTraversal();
    std::swap(m_tail, other.m_tail);
    std::swap(m_count, other.m_count);
}

void SymScalarList::clear() { DeleteItems(); }

SymScalar* SymScalarList::head() {
    DropTraversal();
    m_traversal = new SymScalarListIterator(*this);
    return m_traversal->Head();
}

SymScalar* SymScalarList::next() { return m_traversal ? m_traversal->Next() : nullptr; }

bool SymScalarList::pop(SymScalar& out) {
    if (Count() == 0) return false;
    auto* item = static_cast<SymScalar*>(Pop());
    out = *item;
    delete item;
    return true;
}

bool SymScalarList::get(SymScalar& out) {
    if (Count() == 0) return false;
    auto* item = static_cast<SymScalar*>(Get());
    out = *item;
    delete item;
    return true;
}

SymScalar SymScalarList::Element(int index) const { return *at(index); }

SymScalar SymScalarList::ExtractElement(int index) {
    int n = Count();
    if (n == 0) return SymScalar(0);
    int position = index <= 0 ? 0 : index % n;
    SymScalar* item = at(position);
    SymScalar result = *item;
    Remove(item);
    delete item;
    return result;
}

bool SymScalarList::contains(SymScalar const& item) const {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next)
        if (static_cast<SymScalar*>(link->m_item)->GetRValue() == item.GetRValue()) return true;
    return false;
}

bool SymScalarList::contains_identical_entity(SymScalar const& item) const {
    SymScalar found;
    return contains_identical_entity(item, found);
}

bool SymScalarList::contains_identical_entity(SymScalar const& item, SymScalar& found) const {
    CanonicalComparison canonical;
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) {
        auto* candidate = static_cast<SymScalar*>(link->m_item);
        if (candidate->Compare(item, canonical) == 0) {
            found = *candidate;
            return true;
        }
    }
    return false;
}

bool SymScalarList::ContainsType(int code) const {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next)
        if (static_cast<SymScalar*>(link->m_item)->type() == code) return true;
    return false;
}

SymScalarList SymScalarList::remove_identical_entities(SymScalar const& item) const {
    CanonicalComparison canonical;
    SymScalarList kept;
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) {
        auto* candidate = static_cast<SymScalar*>(link->m_item);
        if (candidate->Compare(item, canonical) != 0) kept.add(*candidate);
    }
    return kept;
}

void SymScalarList::SetAdd(SymScalarList& other) {
    int n = other.Count();
    slink* link = other.FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) {
        auto* candidate = static_cast<SymScalar*>(link->m_item);
        if (!contains(*candidate)) add(*candidate);
    }
}

void SymScalarList::RecursiveApplyFunctional(SymScalarFunctional& functional) {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) functional.ApplyRecursive(*static_cast<SymScalar*>(link->m_item));
}

void SymScalarList::OwnContents() {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) static_cast<SymScalar*>(link->m_item)->OwnContents();
}

void SymScalarList::DeepOwnContents() {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) static_cast<SymScalar*>(link->m_item)->DeepOwnContents();
}

CEString SymScalarList::AsString(int format) {
    CEString text("{");
    bool first_item = true;
    for (SymScalar* item = head(); item; item = next()) {
        if (!first_item) text += CEString(",");
        text += item->AsString(format);
        first_item = false;
    }
    text += CEString("}");
    return text;
}

bool SymScalarList::IsSorted(SymScalarComparison const& comparison) const {
    int n = Count();
    if (n < 2) return true;
    slink* link = FirstLink();
    for (int i = 0; i + 1 < n; ++i, link = link->m_next) {
        auto* a = static_cast<SymScalar*>(link->m_item);
        auto* b = static_cast<SymScalar*>(link->m_next->m_item);
        if (a->Compare(*b, comparison) == 1) return false;
    }
    return true;
}

void SymScalarList::Sort(SymScalarComparison const& comparison) {
    if (IsSorted(comparison)) return;
    SymScalarAsEntityComparison adapter(&comparison);
    SCList::Sort(&adapter);
}

bool SymScalarList::SingleBubblePass(int n, SymScalarComparison const& comparison) {
    bool swapped = false;
    slink* link = FirstLink();
    for (int i = 0; link && i < n && i + 1 < Count(); ++i, link = link->m_next) {
        auto* a = static_cast<SymScalar*>(link->m_item);
        auto* b = static_cast<SymScalar*>(link->m_next->m_item);
        if (a->Compare(*b, comparison) == 1) {
            link->m_item = b;
            link->m_next->m_item = a;
            swapped = true;
        }
    }
    return swapped;
}

void SymScalarList::BubbleSort(SymScalarComparison const& comparison) {
    int n = Count();
    if (n < 2) return;
    for (int k = n - 1; k >= 1; --k)
        if (!SingleBubblePass(k, comparison)) break;
}

void SymScalarList::Read(SCReadFile& file) {
    int n = file.ReadInt();
    for (int i = 0; i < n && !file.Failed(); ++i) {
        SymScalar item;
        item.Read(file);
        if (!item.GetRValue()) break;
        add(item);
    }
}

void SymScalarList::Write(SCWriteFile& file) const {
    int n = Count();
    file.WriteInt(n);
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) static_cast<SymScalar*>(link->m_item)->Write(file);
}

// ---- iterators ----

SymScalar* IgnoreNumbersListIterator::SkipNumbers(SymScalar* item) {
    while (item && (*item)->IsNumericType()) item = SymScalarListIterator::Next();
    return item;
}

SymScalar* IgnoreNumbersListIterator::Head() { return SkipNumbers(SymScalarListIterator::Head()); }
SymScalar* IgnoreNumbersListIterator::Next() { return SkipNumbers(SymScalarListIterator::Next()); }

// ---- ordered lists and sets ----

OrderedSymScalarList::OrderedSymScalarList() : m_comparison(new CanonicalComparison) {}

OrderedSymScalarList::OrderedSymScalarList(SymScalarComparison* comparison) : m_comparison(comparison) {}

OrderedSymScalarList::OrderedSymScalarList(OrderedSymScalarList const& other)
    : SymScalarList(other), m_comparison(other.m_comparison->clone()) {}

OrderedSymScalarList& OrderedSymScalarList::operator=(OrderedSymScalarList const& other) {
    if (this == &other) return *this;
    SymScalarList::operator=(other);
    delete m_comparison;
    m_comparison = other.m_comparison->clone();
    return *this;
}

OrderedSymScalarList::~OrderedSymScalarList() { delete m_comparison; }

void OrderedSymScalarList::add(SymScalar const& item) {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) {
        auto* existing = static_cast<SymScalar*>(link->m_item);
        if (item.Compare(*existing, *m_comparison) == 2) {
            InsertBefore(existing, new SymScalar(item));
            return;
        }
    }
    SymScalarList::add(item);
}

void OrderedSymScalarSet::add(SymScalar const& item) {
    int n = Count();
    slink* link = FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) {
        auto* existing = static_cast<SymScalar*>(link->m_item);
        int answer = item.Compare(*existing, *m_comparison);
        if (answer == 0) return;
        if (answer == 2) {
            InsertBefore(existing, new SymScalar(item));
            return;
        }
    }
    SymScalarList::add(item);
}

void OrderedSymScalarSet::add(SymScalarList* items) {
    int n = items->Count();
    slink* link = items->FirstLink();
    for (int i = 0; i < n; ++i, link = link->m_next) add(*static_cast<SymScalar*>(link->m_item));
}

SymScalar OrderedSymScalarSet::CommonMember(OrderedSymScalarSet& other) {
    SymScalarListIterator mine(*this);
    SymScalarListIterator theirs(other);
    SymScalar* a = mine.Head();
    SymScalar* b = theirs.Head();
    while (a && b) {
        int answer = a->Compare(*b, *m_comparison);
        if (answer == 0) return *a;
        if (answer == 1) b = theirs.Next();
        else a = mine.Next();
    }
    return SymScalar(new RVError());
}

void OrderedSymScalarSet::CommonMembers(OrderedSymScalarSet& other, OrderedSymScalarSet& out) {
    SymScalarListIterator mine(*this);
    SymScalarListIterator theirs(other);
    SymScalar* a = mine.Head();
    SymScalar* b = theirs.Head();
    while (a && b) {
        int answer = a->Compare(*b, *m_comparison);
        if (answer == 0) {
            out.add(*a);
            a = mine.Next();
            b = theirs.Next();
        } else if (answer == 1) {
            b = theirs.Next();
        } else {
            a = mine.Next();
        }
    }
}

// ---- use counts ----

bool SymScalarListWithUseCounts::Unpack(SymScalar* entry, SymScalar& item, int& count) {
    if (!entry) return false;
    auto* counted = As<RVScalarPlusCount>(entry->GetRValue());
    item = counted->First();
    count = counted->Count();
    return true;
}

void SymScalarListWithUseCounts::add(SymScalar const& item) {
    SymScalarListIterator it(m_entries);
    for (SymScalar* entry = it.Head(); entry; entry = it.Next()) {
        auto* counted = As<RVScalarPlusCount>(entry->GetRValue());
        if (counted->Operand(0).GetRValue() == item.GetRValue()) {
            // Counting nodes belong to this list alone.
            counted->SetCount(counted->Count() + 1);
            return;
        }
    }
    m_entries.add(SymScalar(new RVScalarPlusCount(item, 1)));
}

bool SymScalarListWithUseCounts::head(SymScalar& item, int& count) { return Unpack(m_entries.head(), item, count); }
bool SymScalarListWithUseCounts::next(SymScalar& item, int& count) { return Unpack(m_entries.next(), item, count); }

int SymScalarListWithUseCounts::count(SymScalar const& item) {
    SymScalar entry;
    int n = 0;
    for (bool more = head(entry, n); more; more = next(entry, n))
        if (entry.GetRValue() == item.GetRValue()) return n;
    return 0;
}
