#pragma once

// Lists of symbolic scalars that own their handles, their iterators, ordered
// lists and sets, a list that counts uses, and the orderings of expression
// nodes on which sorting, set membership and structural equality rest.
//
// Orderings answer 0 when two nodes are equal, 1 when the first comes after
// the second and 2 when it comes before.

#include <new>

#include "algebra/SymScalar.h"
#include "base/SCList.h"

class CEString;
class MathDisplayStyle;
class SCMUIObject;
class RValue;
class SCReadFile;
class SCWriteFile;
class SymScalarFunctional;

class SymScalarComparison {
public:
    virtual ~SymScalarComparison() = default;
    virtual int CompareNodes(RValue const* a, RValue const* b) const = 0;
    // A new heap copy of the same kind, owned by the caller.
    virtual SymScalarComparison* clone() const = 0;
};

// The canonical order; Compare giving 0 under it is the system's test of
// structural equality.
class CanonicalComparison : public SymScalarComparison {
public:
    int CompareNodes(RValue const* a, RValue const* b) const override;
    SymScalarComparison* clone() const override { return new CanonicalComparison; }

protected:
    // Compares p with q's first operand (first factor, base); a tie is 2.
    int CompareUsingFirst(RValue const* p, RValue const* q) const;
};

// The canonical order reversed, recursively.
class ReverseCanonicalComparison : public CanonicalComparison {
public:
    int CompareNodes(RValue const* a, RValue const* b) const override;
    SymScalarComparison* clone() const override { return new ReverseCanonicalComparison; }

private:
    // As CompareUsingFirst, but a tie is 1.
    int ReverseCompareUsingFirst(RValue const* p, RValue const* q) const;
};

// Canonical, except that of two variables "X" comes first, then "Y".
class OutputComparison : public SymScalarComparison {
public:
    int CompareNodes(RValue const* a, RValue const* b) const override;
    SymScalarComparison* clone() const override { return new OutputComparison; }
};

// Terms free of x first (all equal), then the powers of x in canonical order;
// a product is placed by its last factor.
class CollectComparison : public SymScalarComparison {
public:
    explicit CollectComparison(SymScalar const& x) : m_x(x) {}
    int CompareNodes(RValue const* a, RValue const* b) const override;
    SymScalarComparison* clone() const override { return new CollectComparison(m_x); }

private:
    SymScalar m_x;
};

// By polynomial degree in x, lowest first.
class PolynomialDegreeComparison : public SymScalarComparison {
public:
    explicit PolynomialDegreeComparison(SymScalar const& x) : m_x(x) {}
    int CompareNodes(RValue const* a, RValue const* b) const override;
    SymScalarComparison* clone() const override { return new PolynomialDegreeComparison(m_x); }

private:
    SymScalar m_x;
};

// Adapts a scalar ordering (not owned) to the list's sort.
class SymScalarAsEntityComparison : public EntityComparison {
public:
    explicit SymScalarAsEntityComparison(SymScalarComparison const* comparison) : m_comparison(comparison) {}
    int Compare(void* a, void* b) override;

private:
    SymScalarComparison const* m_comparison;
};

// The handles of a list side by side, with room kept at both ends so that
// putting an item first costs as little as appending one.
class SymScalarRow {
public:
    SymScalarRow() = default;
    SymScalarRow(SymScalarRow const& other);
    SymScalarRow(SymScalarRow&& other) noexcept { swap(other); }
    SymScalarRow& operator=(SymScalarRow const&) = delete;
    SymScalarRow& operator=(SymScalarRow&&) = delete;
    ~SymScalarRow() { clear(); }

    size_t size() const { return static_cast<size_t>(m_size); }
    bool empty() const { return m_size == 0; }
    SymScalar* data() const { return m_store + m_begin; }
    SymScalar* begin() const { return data(); }
    SymScalar* end() const { return data() + m_size; }
    SymScalar& operator[](size_t i) const { return data()[i]; }
    SymScalar& front() const { return data()[0]; }
    SymScalar& back() const { return data()[m_size - 1]; }

    void reserve(size_t count);
    // Copied straight into place when there is room (no item moves then).
    void push_back(SymScalar const& item) {
        if (m_begin + m_size == m_capacity) return push_back(SymScalar(item));
        new (data() + m_size) SymScalar(item);
        ++m_size;
    }
    void push_back(SymScalar&& item);
    void push_front(SymScalar&& item);
    void pop_back();
    // Inserts before position (0 to size()); erases the item at position.
    void insert(size_t position, SymScalar&& item);
    void erase(size_t position);
    void swap(SymScalarRow& other) noexcept;
    void clear();

private:
    // Moves the items into new storage with the given room before and after them.
    void Regrow(int room_before, int room_after);

    SymScalar* m_store = nullptr;
    int m_begin = 0;
    int m_size = 0;
    int m_capacity = 0;
};

class SymScalarListIterator;

// A list of SymScalar handles that it owns, stored side by side. Putting an
// expression in stores a new handle copied from the given one (sharing its
// node). Adding or removing an item may move the others: a pointer to an item
// holds only while the list does not change its length.
class SymScalarList {
public:
    SymScalarList() = default;
    SymScalarList(SymScalar* items, int count);
    SymScalarList(SymScalarList const& other);
    SymScalarList(SymScalarList&& other) noexcept;
    SymScalarList& operator=(SymScalarList const& other);
    SymScalarList& operator=(SymScalarList&& other) noexcept;
    SymScalarList& operator+=(SymScalarList const& other);
    virtual ~SymScalarList();

    int Count() const { return static_cast<int>(m_items.size()); }
    // Room for count items without moving them again.
    void Reserve(int count) { m_items.reserve(static_cast<size_t>(count)); }

    // Appends a copy of the handle.
    void add(SymScalar const& item) { m_items.push_back(item); }
    void add(SymScalar&& item);
    // Puts a copy of the handle first.
    void prepend(SymScalar const& item);
    // Puts a copy of the handle at a 0-based position (0 to Count()).
    void InsertAt(int index, SymScalar const& item);
    // Exchanges the items of the two lists without copying a handle.
    void Swap(SymScalarList& other);
    void clear();
    // The list's own traversal: head() restarts it.
    SymScalar* head();
    SymScalar* next();
    // Items at positions 0 to 3 counted circularly; null when empty.
    SymScalar* first() const { return at(0); }
    SymScalar* second() const { return at(1); }
    SymScalar* third() const { return at(2); }
    SymScalar* fourth() const { return at(3); }
    SymScalar* tail() const { return m_items.empty() ? nullptr : Item(Count() - 1); }
    SymScalar* Tail() const { return tail(); }
    // Counted circularly as first(); null when empty.
    SymScalar* operator[](int index) const { return at(index); }
    bool pop(SymScalar& out);
    bool get(SymScalar& out);
    // Copy of the item at a 0-based index counted circularly; the list must
    // not be empty.
    SymScalar Element(int index) const;
    SymScalar ExtractElement(int index);
    // The item at a 0-based index in 0 to Count() - 1, unchecked.
    SymScalar* Item(int index) const { return const_cast<SymScalar*>(&m_items[static_cast<size_t>(index)]); }

    // Some item holds the very node of the handle.
    bool contains(SymScalar const& item) const;
    // Some item is canonically equal to it.
    bool contains_identical_entity(SymScalar const& item) const;
    bool contains_identical_entity(SymScalar const& item, SymScalar& found) const;
    bool ContainsType(int code) const;
    SymScalarList remove_identical_entities(SymScalar const& item) const;
    // Appends the items of the other list whose node no item holds yet.
    void SetAdd(SymScalarList& other);
    void RecursiveApplyFunctional(SymScalarFunctional& functional);
    void OwnContents();
    void DeepOwnContents();

    CEString AsString(int format);
    // The equations of the items (intermediate variables), one row each.
    SCMUIObject IVsAsMUIObjectArray(MathDisplayStyle const& style);
    bool IsSorted(SymScalarComparison const& comparison) const;
    void Sort(SymScalarComparison const& comparison);
    void BubbleSort(SymScalarComparison const& comparison);
    bool SingleBubblePass(int n, SymScalarComparison const& comparison);
    // Puts the items in the order of a permutation of 0 to Count() - 1:
    // position i receives the item that stood at order[i].
    void Permute(int const* order);

    void Read(SCReadFile& file);
    void Write(SCWriteFile& file) const;

protected:
    // Counted circularly from the front; null when empty.
    SymScalar* at(int index) const;
    void DropTraversal();
    // The first item canonically equal to item, or null.
    SymScalar const* FindIdenticalEntity(SymScalar const& item) const;

    SymScalarRow m_items;
    SymScalarListIterator* m_traversal = nullptr;
};

// Walks a list front to back. An item added before the walk has passed the
// last one is visited too; once past the last one it stays done.
class SymScalarListIterator {
public:
    explicit SymScalarListIterator(SymScalarList const& list)
        : m_list(&list), m_index(list.Count() == 0 ? kDone : -1) {}
    virtual ~SymScalarListIterator() = default;
    virtual SymScalar* Next() { return Step(m_index == kDone ? kDone : m_index + 1); }
    virtual SymScalar* Head() { return Step(m_index == kDone ? kDone : 0); }
    void RemoveCurrent() {}

private:
    static constexpr int kDone = -2;
    SymScalar* Step(int index) {
        if (index == kDone || index >= m_list->Count()) {
            m_index = kDone;
            return nullptr;
        }
        SymScalar* item = m_list->Item(index);
        m_index = index + 1 == m_list->Count() ? kDone : index;
        return item;
    }

    SymScalarList const* m_list;
    int m_index;
};

// Skips the items that are numbers.
class IgnoreNumbersListIterator : public SymScalarListIterator {
public:
    using SymScalarListIterator::SymScalarListIterator;
    SymScalar* Next() override;
    SymScalar* Head() override;

private:
    SymScalar* SkipNumbers(SymScalar* item);
};

// A list kept in the order of its comparison (canonical by default).
class OrderedSymScalarList : public SymScalarList {
public:
    OrderedSymScalarList();
    // Takes ownership of the comparison.
    explicit OrderedSymScalarList(SymScalarComparison* comparison);
    OrderedSymScalarList(OrderedSymScalarList const& other);
    OrderedSymScalarList& operator=(OrderedSymScalarList const& other);
    ~OrderedSymScalarList() override;

    // Inserts before the first item it comes before; equal items keep it after them.
    void add(SymScalar const& item);
    SymScalarComparison const& Comparison() const { return *m_comparison; }

protected:
    SymScalarComparison* m_comparison;
};

// An ordered list without duplicates under its comparison.
class OrderedSymScalarSet : public OrderedSymScalarList {
public:
    using OrderedSymScalarList::OrderedSymScalarList;

    void add(SymScalar const& item);
    void add(SymScalarList* items);
    // The first item both sets hold, or an error node.
    SymScalar CommonMember(OrderedSymScalarSet& other);
    void CommonMembers(OrderedSymScalarSet& other, OrderedSymScalarSet& out);
};

// Expressions with the number of times each was added (identity of nodes).
class SymScalarListWithUseCounts {
public:
    void add(SymScalar const& item);
    bool head(SymScalar& item, int& count);
    bool next(SymScalar& item, int& count);
    int count(SymScalar const& item);

private:
    bool Unpack(SymScalar* entry, SymScalar& item, int& count);

    SymScalarList m_entries;
};
