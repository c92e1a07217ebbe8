#pragma once

// Lists of symbolic scalars that own their handles, their iterators, ordered
// lists and sets, a list that counts uses, and the orderings of expression
// nodes on which sorting, set membership and structural equality rest.
//
// Orderings answer 0 when two nodes are equal, 1 when the first comes after
// the second and 2 when it comes before.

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

class SymScalarListIterator;

// A list of heap SymScalar handles that it owns. Putting an expression in
// stores a new handle copied from the given one (sharing its node).
class SymScalarList : public SCList {
public:
    SymScalarList() = default;
    SymScalarList(SymScalar* items, int count);
    SymScalarList(SymScalarList const& other);
    SymScalarList& operator=(SymScalarList const& other);
    SymScalarList& operator+=(SymScalarList const& other);
    ~SymScalarList() override;

    // Appends a copy of the handle.
    void add(SymScalar const& item);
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
    SymScalar* tail() const { return static_cast<SymScalar*>(Tail()); }
    bool pop(SymScalar& out);
    bool get(SymScalar& out);
    // Copy of the item at a 0-based index counted circularly; the list must
    // not be empty.
    SymScalar Element(int index) const;
    SymScalar ExtractElement(int index);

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

    void Read(SCReadFile& file);
    void Write(SCWriteFile& file) const;

protected:
    SymScalar* at(int index) const { return static_cast<SymScalar*>((*this)[index]); }
    void DeleteItems();
    void DropTraversal();

    SymScalarListIterator* m_traversal = nullptr;
};

class SymScalarListIterator : public SCListIterator {
public:
    explicit SymScalarListIterator(SymScalarList const& list) : SCListIterator(list) {}
    virtual ~SymScalarListIterator() = default;
    virtual SymScalar* Next() { return static_cast<SymScalar*>(SCListIterator::Next()); }
    virtual SymScalar* Head() { return static_cast<SymScalar*>(SCListIterator::Head()); }
    void RemoveCurrent() {}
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
