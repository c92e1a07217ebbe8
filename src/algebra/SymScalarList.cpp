/*
 * Orders expressions and stores them in lists. A comparison answers 0 for equal, 1 when its first
 * argument belongs after the second and 2 when it belongs before; sorting, ordered insertion and
 * the merge walks of the sets rely on that. SymScalarList keeps its handles in a SymScalarRow, one
 * block with spare room at either end, whose storage is chosen by its capacity. Ordered lists and
 * sets insert by a comparison they own, and the use-count list wraps each item in a counting node.
 * A list has one head/next traversal, so nested loops over it need their own iterators.
 */
#include "algebra/SymScalarList.h"

#include <algorithm>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "algebra/RValueAllocation.h"
#include "algebra/RValueKinds.h"
#include "algebra/RValueLeaves.h"
#include "algebra/RValueVariables.h"
#include "algebra/StructuralHash.h"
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
    // Two variables are ordered by their names alone, and a leaf's children
    // compare equal.
    if (a->type() == rv_variable && b->type() == rv_variable) return a->CanonicalCompareNodes(b);
    // An answer of 0 means only that the nodes themselves agree; their operands, compared by this
    // same ordering, then decide.
    int k = a->CanonicalCompareNodes(b);
    if (k == 0) return a->CompareChildren(b, *this);
    if (a->IsNumericType()) return k;
    int tb = b->type();
    int ta = a->type();
    // A product or power is placed by its first operand, so that x, x^2 and x·y come to stand
    // together instead of being grouped by node kind.
    if (tb == rv_product || (tb == rv_power && ta != rv_product)) return CompareUsingFirst(a, b);
    // The mirrored case: the arguments are exchanged and 3 - answer turns 1 into 2 and back. This
    // works because CompareUsingFirst has no answer 0. For x^2 against x it gets 2 for x against
    // x^2, and so returns 1: x^2 goes after x.
    if ((tb == rv_power && ta == rv_product) || (IsProductOrPower(a) && !b->IsNumericType()))
        return 3 - CompareUsingFirst(b, a);
    return k;
}

int CanonicalComparison::CompareUsingFirst(RValue const* p, RValue const* q) const {
    SymScalar first = q->First();
    int answer = CompareNodes(p, first.GetRValue());
    // A tie with the first operand puts the plain expression before the product or power built on
    // it, so x precedes x^2. Returning 0 here would declare the two equal.
    return answer == 0 ? 2 : answer;
}

int ReverseCanonicalComparison::CompareNodes(RValue const* a, RValue const* b) const {
    int k = a->CanonicalCompareNodes(b);
    // Operands are compared in the reversed order as well, since *this is passed down.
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
    // The opposite tie-break to the canonical order: x goes after x^2. The answer is again never
    // 0, which the 3 - answer in CompareNodes needs.
    return answer == 0 ? 1 : answer;
}

int OutputComparison::CompareNodes(RValue const* a, RValue const* b) const {
    CanonicalComparison canonical;
    int c = canonical.CompareNodes(a, b);
    // The special places of X and Y apply only when both nodes compared are variables. Equal
    // variables have left by c == 0, so the tests below cannot meet X against X.
    if (a->type() != rv_variable || b->type() != rv_variable || c == 0) return c;
    SCName const& na = As<RVVariable>(a)->Name();
    SCName const& nb = As<RVVariable>(b)->Name();
    SCName x(CEString("X"));
    SCName y(CEString("Y"));
    // X goes before every other variable and Y before all but X; the remaining names keep the
    // canonical order. A, Y, X, B is put out as X, Y, A, B.
    if (na == x) return 2;
    if (nb == x) return 1;
    if (na == y) return 2;
    if (nb == y) return 1;
    return c;
}

// Sorts terms for collecting in m_x: those recognised as powers of it go after those that are not,
// and two terms free of it compare equal. A product is judged by its last factor alone, so 5·x^2
// counts as x^2 when that factor stands last.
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
        // An answer of 0 must pass unchanged, because 3 - 0 is no valid answer.
        return r == 0 ? 0 : 3 - r;
    }
    bool a_power = a->IsPositiveIntegerPowerOfX(m_x);
    bool b_power = b->IsPositiveIntegerPowerOfX(m_x);
    CanonicalComparison canonical;
    // Two powers of x are told apart by the canonical order.
    if (a_power && b_power) return a->Compare(b, canonical);
    if (a_power) return 1;
    if (b_power) return 2;
    RValue* x = m_x.GetRValue();
    bool a_is_x = canonical.CompareNodes(a, x) == 0;
    bool b_is_x = canonical.CompareNodes(b, x) == 0;
    // Neither node is a recognised power here, so x itself is looked for by comparison and placed
    // last like the powers.
    if (!a_is_x) return b_is_x ? 2 : 0;
    return b_is_x ? 0 : 1;
}

// Orders by ascending degree in m_x; two different expressions of one degree compare equal, so
// this order cannot serve as a test of identity.
int PolynomialDegreeComparison::CompareNodes(RValue const* a, RValue const* b) const {
    unsigned short da = a->PolynomialDegree(m_x);
    unsigned short db = b->PolynomialDegree(m_x);
    if (da > db) return 1;
    if (da < db) return 2;
    return 0;
}

// Lets the list sort, which knows only untyped items, compare them as handles; each item must
// point to a SymScalar.
int SymScalarAsEntityComparison::Compare(void* a, void* b) {
    return static_cast<SymScalar*>(a)->Compare(*static_cast<SymScalar*>(b), *m_comparison);
}

// ---- row of handles ----

namespace {

// Long rows are kept for reuse when they are let go: the system hands a new
// block of that size out as untouched pages, and the first touch of each page
// costs more than filling it. Only a few blocks of bounded size are kept, the
// largest ones.
constexpr int kKeptRowMinimum = 4096;
constexpr int kKeptRowMaximum = 1 << 17;
constexpr int kKeptRowSlots = 4;
// Rows of up to this many handles (those of most nodes) share the pages of
// the nodes.
constexpr int kSmallRow = int(kLargestNodeBlock / sizeof(SymScalar));

// A null store marks a free slot. The capacity left behind in a free slot is stale and must not be
// read.
struct KeptRow {
    SymScalar* store;
    int capacity;
};

// Each thread keeps its own rows and frees them when it ends; rows let go
// after that (static destruction) go straight back to the heap.
thread_local bool t_kept_rows_closed = false;

struct KeptRows {
    KeptRow rows[kKeptRowSlots] = {};
    KeptRows() = default;
    KeptRows(KeptRows const&) = delete;
    KeptRows& operator=(KeptRows const&) = delete;
    ~KeptRows() {
        // Set before the blocks are freed, so that a row let go later on this thread no longer
        // turns to this array.
        t_kept_rows_closed = true;
        for (KeptRow& kept : rows)
            if (kept.store)
                std::allocator<SymScalar>().deallocate(std::exchange(kept.store, nullptr), size_t(kept.capacity));
    }
};
thread_local KeptRows t_kept_rows;

// Storage for count handles or more; capacity receives how many.
SymScalar* AllocateHandles(int count, int& capacity) {
    // The storage is raw: no handle is constructed in it. The caller must hand the capacity
    // received here back to FreeHandles unchanged, since it decides where the block returns to and
    // with what size.
    capacity = count;
    if (count <= 0) return nullptr;
    if (count <= kSmallRow) return static_cast<SymScalar*>(TakeNodeBlock(size_t(count) * sizeof(SymScalar)));
    if (count >= kKeptRowMinimum && count <= kKeptRowMaximum && !t_kept_rows_closed) {
        // The smallest kept block that holds count, if it is not twice as large.
        KeptRow* best = nullptr;
        // For a count of 5000 a kept block of 5000 to 10001 handles will do; one of 10002 is
        // passed over, as its half, 5001, exceeds the count.
        for (KeptRow& kept : t_kept_rows.rows)
            if (kept.store && kept.capacity >= count && kept.capacity / 2 <= count &&
                (!best || kept.capacity < best->capacity))
                best = &kept;
        if (best) {
            // The true size of the block, not the count asked for, so that it is later freed or
            // kept with the size it was allocated with.
            capacity = best->capacity;
            return std::exchange(best->store, nullptr);
        }
    }
    return std::allocator<SymScalar>().allocate(size_t(count));
}

// The handles in the block must have been destroyed already; only the storage is given up here.
void FreeHandles(SymScalar* store, int capacity) {
    if (!store) return;
    if (capacity <= kSmallRow) return GiveNodeBlock(store, size_t(capacity) * sizeof(SymScalar));
    if (capacity >= kKeptRowMinimum && capacity <= kKeptRowMaximum && !t_kept_rows_closed) {
        KeptRow* slot = &t_kept_rows.rows[0];
        for (KeptRow& kept : t_kept_rows.rows) {
            if (!kept.store) {
                slot = &kept;
                break;
            }
            if (kept.capacity < slot->capacity) slot = &kept;
        }
        // A free slot, else the smallest kept block when this one is larger.
        if (!slot->store || slot->capacity < capacity) {
            // After the exchange, store and capacity describe the block that was pushed out, and
            // it is freed below. With kept blocks of 5000, 8000, 9000 and 20000, a returning block
            // of 6000 takes the place of the 5000 one.
            std::swap(slot->store, store);
            std::swap(slot->capacity, capacity);
            if (!store) return;
        }
    }
    std::allocator<SymScalar>().deallocate(store, size_t(capacity));
}

} // namespace

SymScalarRow::SymScalarRow(SymScalarRow const& other) {
    // Room for the items alone: the spare room of the other row is not copied.
    m_store = AllocateHandles(other.m_size, m_capacity);
    for (SymScalar const& item : other) {
        new (m_store + m_size) SymScalar(item);
        ++m_size;
    }
}

// Moves the items to a new block with the given free room before and after them. Pointers and
// references to items are invalid afterwards.
void SymScalarRow::Regrow(int room_before, int room_after) {
    int capacity = 0;
    SymScalar* store = AllocateHandles(room_before + m_size + room_after, capacity);
    SymScalar* from = data();
    for (int i = 0; i < m_size; ++i) {
        new (store + room_before + i) SymScalar(std::move(from[i]));
        // A moved-from handle is still an object and has to be destroyed before its raw storage is
        // given back.
        from[i].~SymScalar();
    }
    FreeHandles(m_store, m_capacity);
    m_store = store;
    m_begin = room_before;
    m_capacity = capacity;
}

void SymScalarRow::reserve(size_t count) {
    int wanted = static_cast<int>(count);
    // Room in front of m_begin does not count, since appending cannot use it; it is carried over
    // into the new block.
    if (wanted > m_capacity - m_begin) Regrow(m_begin, wanted - m_size);
}

void SymScalarRow::push_back(SymScalar&& item) {
    // Growth by the present size keeps repeated appending cheap: a full row of 8 gets room for 8
    // more, an empty one for 2. The item must not be a handle of this row, because Regrow would
    // move it away before it is taken.
    if (m_begin + m_size == m_capacity) Regrow(m_begin, std::max(m_size, 2));
    new (data() + m_size) SymScalar(std::move(item));
    ++m_size;
}

void SymScalarRow::push_front(SymScalar&& item) {
    // Free room is made in front in the same proportion, and the room behind the items is kept. On
    // an empty row this gives room for 2, and the first item takes the second place.
    if (m_begin == 0) Regrow(std::max(m_size, 2), m_capacity - m_size);
    --m_begin;
    new (data()) SymScalar(std::move(item));
    ++m_size;
}

// The row must not be empty.
void SymScalarRow::pop_back() {
    back().~SymScalar();
    --m_size;
}

void SymScalarRow::insert(size_t position, SymScalar&& item) {
    int at = static_cast<int>(position);
    if (at == 0) return push_front(std::move(item));
    if (at == m_size) return push_back(std::move(item));
    if (m_begin + m_size == m_capacity) Regrow(m_begin, std::max(m_size, 2));
    SymScalar* items = data();
    // The place past the end is raw storage, so the last item is move-constructed there; the
    // others are assigned over live handles. Inserting at 1 in a, b, c first builds c at 3, then
    // assigns b to 2 and the new item to 1.
    new (items + m_size) SymScalar(std::move(items[m_size - 1]));
    for (int i = m_size - 1; i > at; --i) items[i] = std::move(items[i - 1]);
    items[at] = std::move(item);
    ++m_size;
}

void SymScalarRow::erase(size_t position) {
    int at = static_cast<int>(position);
    SymScalar* items = data();
    if (at == 0) {
        items[0].~SymScalar();
        // Removing the first item moves nothing: its place becomes free room in front, which
        // push_front can use again. Taking items from the front one by one therefore stays cheap.
        ++m_begin;
        --m_size;
        return;
    }
    for (int i = at; i + 1 < m_size; ++i) items[i] = std::move(items[i + 1]);
    pop_back();
}

void SymScalarRow::swap(SymScalarRow& other) noexcept {
    std::swap(m_store, other.m_store);
    std::swap(m_begin, other.m_begin);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

void SymScalarRow::clear() {
    // Detached first: releasing an item may reach this row again.
    SymScalar* store = std::exchange(m_store, nullptr);
    int begin = std::exchange(m_begin, 0);
    int size = std::exchange(m_size, 0);
    int capacity = std::exchange(m_capacity, 0);
    for (int i = 0; i < size; ++i) store[begin + i].~SymScalar();
    FreeHandles(store, capacity);
}

// ---- list ----

SymScalarList::SymScalarList(SymScalar* items, int count) {
    Reserve(count);
    for (int i = 0; i < count; ++i) add(items[i]);
}

SymScalarList::SymScalarList(SymScalarList const& other) : m_items(other.m_items) {}

SymScalarList::SymScalarList(SymScalarList&& other) noexcept : m_items(std::move(other.m_items)) {
    // The items have left the other list, so a traversal begun over them ends here.
    other.DropTraversal();
}

SymScalarList& SymScalarList::operator=(SymScalarList const& other) {
    if (this == &other) return *this;
    // Copied before the old items go: other may live inside one of them.
    SymScalarRow copy(other.m_items);
    DropTraversal();
    m_items.swap(copy);
    return *this;
}

SymScalarList& SymScalarList::operator=(SymScalarList&& other) noexcept {
    if (this == &other) return *this;
    // The new items are held apart before the old ones go. The old items are released only when
    // taken leaves scope, and by then this list already holds its new contents.
    SymScalarRow taken(std::move(other.m_items));
    other.m_items.clear();
    other.DropTraversal();
    DropTraversal();
    m_items.swap(taken);
    return *this;
}

SymScalarList& SymScalarList::operator+=(SymScalarList const& other) {
    // Count first: appending to the list itself must not run forever.
    int n = other.Count();
    // Room for exactly the new items only when they outnumber the old ones:
    // a long list that grows a few items at a time doubles its room instead,
    // as push_back does, rather than being copied whole at every append.
    if (static_cast<size_t>(n) > m_items.size()) m_items.reserve(m_items.size() + static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) m_items.push_back(other.m_items[static_cast<size_t>(i)]);
    return *this;
}

SymScalarList::~SymScalarList() { DropTraversal(); }

void SymScalarList::DropTraversal() {
    delete m_traversal;
    m_traversal = nullptr;
}

SymScalar* SymScalarList::at(int index) const {
    int n = Count();
    if (n == 0) return nullptr;
    // A negative index means the first item and one past the end wraps round: index 5 in a list of
    // 3 gives item 2. Only an empty list yields null.
    return Item(index <= 0 ? 0 : index % n);
}

void SymScalarList::add(SymScalar&& item) { m_items.push_back(std::move(item)); }

void SymScalarList::prepend(SymScalar const& item) { m_items.push_front(SymScalar(item)); }

void SymScalarList::InsertAt(int index, SymScalar const& item) {
    // Copied first: item may be one of the handles that move.
    SymScalar copy(item);
    m_items.insert(static_cast<size_t>(index), std::move(copy));
}

void SymScalarList::Swap(SymScalarList& other) {
    DropTraversal();
    other.DropTraversal();
    m_items.swap(other.m_items);
}

void SymScalarList::clear() {
    SymScalarRow old;
    // The list is already empty while the old items are released at the end of the scope.
    old.swap(m_items);
}

// Starts the one traversal of the list, discarding one already under way. An inner loop over the
// same list by head and next would therefore cut its outer loop short; such loops need their own
// SymScalarListIterator.
SymScalar* SymScalarList::head() {
    DropTraversal();
    m_traversal = new SymScalarListIterator(*this);
    return m_traversal->Head();
}

SymScalar* SymScalarList::next() { return m_traversal ? m_traversal->Next() : nullptr; }

bool SymScalarList::pop(SymScalar& out) {
    if (m_items.empty()) return false;
    SymScalar item = std::move(m_items.back());
    m_items.pop_back();
    // The item has left the list before out is assigned, so whatever the old value of out releases
    // finds the list already shortened.
    out = std::move(item);
    return true;
}

// Takes from the front where pop takes from the back; out is left untouched when the list is
// empty.
bool SymScalarList::get(SymScalar& out) {
    if (m_items.empty()) return false;
    SymScalar item = std::move(m_items.front());
    m_items.erase(0);
    out = std::move(item);
    return true;
}

// The list must not be empty, as at then returns null.
SymScalar SymScalarList::Element(int index) const { return *at(index); }

SymScalar SymScalarList::ExtractElement(int index) {
    int n = Count();
    if (n == 0) return SymScalar(0);
    // The index is wrapped as in at, so an index past the end still removes an item.
    int position = index <= 0 ? 0 : index % n;
    SymScalar result = std::move(m_items[static_cast<size_t>(position)]);
    m_items.erase(static_cast<size_t>(position));
    return result;
}

// Tests for the same node, not for an equal expression: a separately built x + y is not found.
// FindIdenticalEntity compares by structure.
bool SymScalarList::contains(SymScalar const& item) const {
    for (SymScalar const& candidate : m_items)
        if (candidate.GetRValue() == item.GetRValue()) return true;
    return false;
}

SymScalar const* SymScalarList::FindIdenticalEntity(SymScalar const& item) const {
    CanonicalComparison canonical;
    RValue const* wanted = item.GetRValue();
    for (SymScalar const& candidate : m_items) {
        // Differing hashes rule out equality without walking both trees. Equal hashes prove
        // nothing, so the full comparison still follows.
        if (HashesTellApart(candidate.GetRValue(), wanted)) continue;
        // The pointer refers into the row and is valid only until the list changes.
        if (candidate.Compare(item, canonical) == 0) return &candidate;
    }
    return nullptr;
}

bool SymScalarList::contains_identical_entity(SymScalar const& item) const { return FindIdenticalEntity(item); }

bool SymScalarList::contains_identical_entity(SymScalar const& item, SymScalar& found) const {
    SymScalar const* candidate = FindIdenticalEntity(item);
    // On a miss, found keeps its earlier value.
    if (candidate) found = *candidate;
    return candidate != nullptr;
}

bool SymScalarList::ContainsType(int code) const {
    for (SymScalar const& candidate : m_items)
        if (candidate.type() == code) return true;
    return false;
}

// Builds a new list in the old order; this list stays as it is.
SymScalarList SymScalarList::remove_identical_entities(SymScalar const& item) const {
    CanonicalComparison canonical;
    SymScalarList kept;
    for (SymScalar const& candidate : m_items)
        if (candidate.Compare(item, canonical) != 0) kept.add(candidate);
    return kept;
}

void SymScalarList::SetAdd(SymScalarList& other) {
    int n = other.Count();
    for (int i = 0; i < n; ++i) {
        SymScalar const& candidate = other.m_items[static_cast<size_t>(i)];
        // Membership goes by node, so two equal expressions held in different nodes both end up in
        // the list.
        if (!contains(candidate)) add(SymScalar(candidate));
    }
}

void SymScalarList::RecursiveApplyFunctional(SymScalarFunctional& functional) {
    for (int i = 0; i < Count(); ++i) functional.ApplyRecursive(*Item(i));
}

void SymScalarList::OwnContents() {
    for (SymScalar& item : m_items) item.OwnContents();
}

void SymScalarList::DeepOwnContents() {
    for (SymScalar& item : m_items) item.DeepOwnContents();
}

CEString SymScalarList::AsString(int format) {
    CEString text("{");
    bool first_item = true;
    // Uses the traversal of the list itself, so a call made inside a head/next loop over this list
    // ends that loop's position.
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
    // Neighbours that compare equal count as sorted; only an answer of 1 breaks the order.
    for (int i = 0; i + 1 < n; ++i)
        if (Item(i)->Compare(*Item(i + 1), comparison) == 1) return false;
    return true;
}

void SymScalarList::Sort(SymScalarComparison const& comparison) {
    // A list already in order is left untouched, which also keeps its equal items in their places.
    if (IsSorted(comparison)) return;
    // A quicksort of the item pointers through the list sort, kept for the
    // order it gives to items that compare equal.
    SCList pointers;
    for (SymScalar& item : m_items) pointers.Append(&item);
    SymScalarAsEntityComparison adapter(&comparison);
    pointers.Sort(&adapter);
    std::vector<int> order;
    order.reserve(m_items.size());
    // The sorted pointers still point into the row, so their distance from its start is the old
    // position of each item. The row must not change before order is complete.
    SymScalar* base = m_items.data();
    slink* link = pointers.FirstLink();
    for (int i = 0; i < Count(); ++i, link = link->m_next)
        order.push_back(static_cast<int>(static_cast<SymScalar*>(link->m_item) - base));
    Permute(order.data());
}

// order[i] is the old position of the item that goes to i, and order must hold each position
// exactly once, or a cycle would not close. With 2, 0, 1 the items a, b, c become c, a, b: a is
// set aside, c moves to 0, b to 2, and a fills 1.
void SymScalarList::Permute(int const* order) {
    // In place, one cycle of the permutation at a time: a long list needs no
    // second row of handles.
    size_t n = m_items.size();
    std::vector<bool> placed(n, false);
    for (size_t start = 0; start < n; ++start) {
        if (placed[start] || static_cast<size_t>(order[start]) == start) continue;
        SymScalar first(std::move(m_items[start]));
        size_t to = start;
        for (;;) {
            placed[to] = true;
            size_t from = static_cast<size_t>(order[to]);
            // The item wanted here is the one set aside at the start, whose place has been
            // overwritten since.
            if (from == start) break;
            m_items[to] = std::move(m_items[from]);
            to = from;
        }
        m_items[to] = std::move(first);
    }
}

bool SymScalarList::SingleBubblePass(int n, SymScalarComparison const& comparison) {
    bool swapped = false;
    for (int i = 0; i < n && i + 1 < Count(); ++i) {
        SymScalar& a = m_items[static_cast<size_t>(i)];
        SymScalar& b = m_items[static_cast<size_t>(i + 1)];
        // Only an answer of 1 swaps, so equal items keep their relative order.
        if (a.Compare(b, comparison) == 1) {
            std::swap(a, b);
            swapped = true;
        }
    }
    return swapped;
}

void SymScalarList::BubbleSort(SymScalarComparison const& comparison) {
    int n = Count();
    if (n < 2) return;
    // Pass k compares the first k pairs and leaves the last of those items at position k, so each
    // pass can be one pair shorter. A pass without a swap ends the sort. From c, b, a the passes
    // give b, a, c and then a, b, c.
    for (int k = n - 1; k >= 1; --k)
        if (!SingleBubblePass(k, comparison)) break;
}

// Reads what Write produces: the count, then the items. Items are appended to those present, and a
// failed file or an item without a node ends the reading with what was read so far.
void SymScalarList::Read(SCReadFile& file) {
    int n = file.ReadInt();
    for (int i = 0; i < n && !file.Failed(); ++i) {
        SymScalar item;
        item.Read(file);
        if (!item.GetRValue()) break;
        add(std::move(item));
    }
}

void SymScalarList::Write(SCWriteFile& file) const {
    int n = Count();
    file.WriteInt(n);
    for (int i = 0; i < n; ++i) Item(i)->Write(file);
}

// ---- iterators ----

SymScalar* IgnoreNumbersListIterator::SkipNumbers(SymScalar* item) {
    while (item && (*item)->IsNumericType()) item = SymScalarListIterator::Next();
    // Null when nothing but numbers was left.
    return item;
}

// The base class steps are called by name, as this class's own Next would skip numbers again. The
// list 2, x, 3 yields x and then null.
SymScalar* IgnoreNumbersListIterator::Head() { return SkipNumbers(SymScalarListIterator::Head()); }
SymScalar* IgnoreNumbersListIterator::Next() { return SkipNumbers(SymScalarListIterator::Next()); }

// ---- ordered lists and sets ----

OrderedSymScalarList::OrderedSymScalarList() : m_comparison(new CanonicalComparison) {}

// Takes ownership of the comparison: the destructor deletes it, so it must come from new and not
// be shared.
OrderedSymScalarList::OrderedSymScalarList(SymScalarComparison* comparison) : m_comparison(comparison) {}

OrderedSymScalarList::OrderedSymScalarList(OrderedSymScalarList const& other)
    : SymScalarList(other), m_comparison(other.m_comparison->clone()) {}

OrderedSymScalarList& OrderedSymScalarList::operator=(OrderedSymScalarList const& other) {
    // Without this test a self-assignment would delete the comparison and then clone it.
    if (this == &other) return *this;
    SymScalarList::operator=(other);
    delete m_comparison;
    m_comparison = other.m_comparison->clone();
    return *this;
}

OrderedSymScalarList::~OrderedSymScalarList() { delete m_comparison; }

void OrderedSymScalarList::add(SymScalar const& item) {
    int n = Count();
    for (int i = 0; i < n; ++i) {
        // The item goes before the first one it must precede, hence after those equal to it. This
        // relies on the list being in order already.
        if (item.Compare(*Item(i), *m_comparison) == 2) {
            InsertAt(i, item);
            return;
        }
    }
    SymScalarList::add(item);
}

void OrderedSymScalarSet::add(SymScalar const& item) {
    int n = Count();
    for (int i = 0; i < n; ++i) {
        int answer = item.Compare(*Item(i), *m_comparison);
        // In a sorted set an equal item is met before one that belongs later, so a single scan
        // settles both whether and where to insert. Equal means whatever m_comparison calls equal.
        if (answer == 0) return;
        if (answer == 2) {
            InsertAt(i, item);
            return;
        }
    }
    SymScalarList::add(item);
}

void OrderedSymScalarSet::add(SymScalarList* items) {
    int n = items->Count();
    // Copied first: items may be this set.
    for (int i = 0; i < n; ++i) add(SymScalar(*items->Item(i)));
}

// Walks both sets once, stepping past the smaller item each time. Both must be sorted by the order
// of this set's comparison, or common items may be missed. For a, c and b, c it drops a, then b,
// and returns c; with nothing in common the result is an error node.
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
            // The member added is this set's own node, not the equal one of the other set.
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
    // At the end of the traversal item and count keep their previous values.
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
        // Uses are counted by node: an equal expression in another node gets an entry of its own.
        if (counted->Operand(0).GetRValue() == item.GetRValue()) {
            // Counting nodes belong to this list alone.
            counted->SetCount(counted->Count() + 1);
            return;
        }
    }
    m_entries.add(SymScalar(new RVScalarPlusCount(item, 1)));
}

// Runs on the traversal of m_entries, so only one such loop over the counts can be under way at a
// time.
bool SymScalarListWithUseCounts::head(SymScalar& item, int& count) { return Unpack(m_entries.head(), item, count); }
bool SymScalarListWithUseCounts::next(SymScalar& item, int& count) { return Unpack(m_entries.next(), item, count); }

int SymScalarListWithUseCounts::count(SymScalar const& item) {
    SymScalar entry;
    int n = 0;
    // Restarts that shared traversal, so calling count inside a head/next loop over this list
    // loses the loop's position. An item never added gives 0.
    for (bool more = head(entry, n); more; more = next(entry, n))
        if (entry.GetRValue() == item.GetRValue()) return n;
    return 0;
}
