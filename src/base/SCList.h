#pragma once

// Circular singly linked list of untyped, non-owning item pointers.

struct slink {
    slink* m_next;
    void* m_item;
};

// Three-valued comparison: 1 when a belongs after b, 2 when a belongs before b,
// 0 when neither comes first. Any other result counts as 0.
class EntityComparison {
public:
    virtual int Compare(void* a, void* b) = 0;
    virtual ~EntityComparison() = default;
};

class SCListIterator;

class SCList {
    friend class SCListIterator;

public:
    SCList() = default;
    SCList(const SCList&) = delete;
    SCList& operator=(const SCList&) = delete;

    virtual void Insert(void* item);
    virtual ~SCList();

    void Append(void* item);
    void InsertBefore(void* existing, void* item);
    bool InsertAfter(void* existing, void* item);
    void InsertAfter(slink* link, void* item);
    void InsertAfterCircular(slink* link, void* item);

    void* Head() const;
    void* Tail() const;
    void* Get();
    void* Pop();
    void Remove(void* item);
    void Clear();
    bool Replace(void* old_item, void* replacement);
    void SwapLocations(int i, int j);

    int Count() const { return m_count; }
    void* operator[](int i) const;
    bool Contains(void* item) const;

    // Link access for code that walks the list itself.
    slink* FirstLink() const { return m_tail ? m_tail->m_next : nullptr; }
    slink* TailLink() const { return m_tail; }

    void Sort(EntityComparison* cmp);
    bool IsSorted(slink* first, slink* last, EntityComparison* cmp);
    bool AllCompareCorrectly(slink* first, slink* last, void* pivot, EntityComparison* cmp, int expected);

    // Sorting steps on a run of n links from first to last.
    void QuickSort(slink*& first, slink*& last, int n, EntityComparison* cmp);
    void BubbleSort(slink*& first, slink*& last, int n, EntityComparison* cmp);
    bool SingleBubblePass(slink*& first, slink*& last, int n, EntityComparison* cmp);
    slink* GetLinkOffset(slink*& link, int n);
    slink* FindFirstWhichCompares(void* pivot, slink*& start, slink*& end, EntityComparison* cmp, int wanted,
                                  slink*& previous);

protected:
    slink* m_tail = nullptr;
    int m_count = 0;

private:
    slink* NewLink(void* item);
    void RemoveAfter(slink* prev);
};

// Walks a list front to back. Typed iterators derive from it.
class SCListIterator {
public:
    explicit SCListIterator(const SCList& list) : m_current(list.m_tail), m_list(&list) {}
    explicit SCListIterator(const SCList* list) : m_current(list ? list->m_tail : nullptr), m_list(list) {}

    void* Head();
    void* Next();

    slink* m_current;
    const SCList* m_list;
};
