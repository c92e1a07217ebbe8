#include "base/SCList.h"

#include <cassert>
#include <utility>

slink* SCList::NewLink(void* item) {
    slink* link = new slink;
    link->m_item = item;
    link->m_next = link;
    ++m_count;
    return link;
}

// Unlinks and frees the link after prev; prev must be in the list.
void SCList::RemoveAfter(slink* prev) {
    slink* victim = prev->m_next;
    if (victim == prev) {
        m_tail = nullptr;
    } else {
        prev->m_next = victim->m_next;
        if (victim == m_tail) m_tail = prev;
    }
    delete victim;
    --m_count;
}

SCList::~SCList() { Clear(); }

void SCList::Insert(void* item) {
    if (!item) return;
    slink* link = NewLink(item);
    if (!m_tail) {
        m_tail = link;
    } else {
        link->m_next = m_tail->m_next;
        m_tail->m_next = link;
    }
}

void SCList::Append(void* item) {
    if (!item) return;
    slink* link = NewLink(item);
    if (m_tail) {
        link->m_next = m_tail->m_next;
        m_tail->m_next = link;
    }
    m_tail = link;
}

void SCList::InsertBefore(void* existing, void* item) {
    if (!item) return;
    if (!existing) {
        Append(item);
        return;
    }
    if (m_tail) {
        slink* prev = m_tail;
        do {
            if (prev->m_next->m_item == existing) {
                slink* link = NewLink(item);
                link->m_next = prev->m_next;
                prev->m_next = link;
                return;
            }
            prev = prev->m_next;
        } while (prev != m_tail);
    }
    Insert(item);
}

bool SCList::InsertAfter(void* existing, void* item) {
    if (!item) return false;
    if (!existing) {
        Insert(item);
        return false;
    }
    if (m_tail) {
        slink* at = m_tail->m_next;
        while (true) {
            if (at->m_item == existing) {
                const bool was_tail = (at == m_tail);
                InsertAfter(at, item);
                return was_tail;
            }
            if (at == m_tail) break;
            at = at->m_next;
        }
    }
    Append(item);
    return true;
}

void SCList::InsertAfter(slink* link, void* item) {
    if (!item) return;
    if (!link || !m_tail) {
        Append(item);
        return;
    }
    slink* fresh = NewLink(item);
    fresh->m_next = link->m_next;
    link->m_next = fresh;
    if (link == m_tail) m_tail = fresh;
}

void SCList::InsertAfterCircular(slink* link, void* item) {
    if (!item) return;
    if (!link || !m_tail) {
        Append(item);
        return;
    }
    slink* fresh = NewLink(item);
    fresh->m_next = link->m_next;
    link->m_next = fresh;
}

void* SCList::Head() const { return m_tail ? m_tail->m_next->m_item : nullptr; }

void* SCList::Tail() const { return m_tail ? m_tail->m_item : nullptr; }

void* SCList::Get() {
    if (!m_tail) return nullptr;
    void* item = m_tail->m_next->m_item;
    RemoveAfter(m_tail);
    return item;
}

void* SCList::Pop() {
    if (!m_tail) return nullptr;
    void* item = m_tail->m_item;
    Remove(item);
    return item;
}

void SCList::Remove(void* item) {
    if (!m_tail) return;
    slink* prev = m_tail;
    do {
        if (prev->m_next->m_item == item) {
            RemoveAfter(prev);
            return;
        }
        prev = prev->m_next;
    } while (prev != m_tail);
}

void SCList::Clear() {
    if (m_tail) {
        slink* link = m_tail->m_next;
        m_tail->m_next = nullptr;
        while (link) {
            slink* next = link->m_next;
            delete link;
            link = next;
        }
    }
    m_tail = nullptr;
    m_count = 0;
}

bool SCList::Replace(void* old_item, void* replacement) {
    if (!old_item || !replacement || !m_tail) return false;
    if (m_tail->m_item == old_item) {
        m_tail->m_item = replacement;
        return true;
    }
    for (slink* at = m_tail->m_next; at != m_tail; at = at->m_next) {
        if (at->m_item == old_item) {
            at->m_item = replacement;
            return true;
        }
    }
    return false;
}

void SCList::SwapLocations(int i, int j) {
    if (!m_tail || i == j) return;
    if (i > j) std::swap(i, j);
    if (i < 0 || j >= m_count) return;
    if (m_count == 2) {
        m_tail = m_tail->m_next;
        return;
    }
    slink* prev_i = m_tail;
    for (int k = 0; k < i; ++k) prev_i = prev_i->m_next;
    slink* link_i = prev_i->m_next;
    slink* prev_j = link_i;
    for (int k = i + 1; k < j; ++k) prev_j = prev_j->m_next;
    slink* link_j = prev_j->m_next;
    const bool j_was_tail = (link_j == m_tail);

    if (j == i + 1) {
        slink* after_j = link_j->m_next;
        prev_i->m_next = link_j;
        link_j->m_next = link_i;
        link_i->m_next = after_j;
    } else if (i == 0 && j == m_count - 1) {
        // link_j is the tail and precedes link_i across the wrap.
        link_j->m_next = link_i->m_next;
        prev_j->m_next = link_i;
        link_i->m_next = link_j;
    } else {
        prev_i->m_next = link_j;
        prev_j->m_next = link_i;
        std::swap(link_i->m_next, link_j->m_next);
    }
    if (j_was_tail) m_tail = link_i;
}

void* SCList::operator[](int i) const {
    if (!m_tail) return nullptr;
    slink* at = m_tail->m_next;
    if (i <= 0) return at->m_item;
    // Walking i steps around a circle of m_count links.
    for (int k = i % m_count; k > 0; --k) at = at->m_next;
    return at->m_item;
}

bool SCList::Contains(void* item) const {
    if (!m_tail) return false;
    slink* at = m_tail;
    do {
        if (at->m_item == item) return true;
        at = at->m_next;
    } while (at != m_tail);
    return false;
}

void SCList::Sort(EntityComparison* cmp) {
    if (m_count < 2 || !cmp) return;
    slink* first = m_tail->m_next;
    slink* last = m_tail;
    QuickSort(first, last, m_count, cmp);
    m_tail = last;
    last->m_next = first;
}

bool SCList::IsSorted(slink* first, slink* last, EntityComparison* cmp) {
    if (!last || first == last) return true;
    for (slink* at = first; at && at != last; at = at->m_next) {
        if (cmp->Compare(at->m_item, at->m_next->m_item) == 1) return false;
    }
    return true;
}

bool SCList::AllCompareCorrectly(slink* first, slink* last, void* pivot, EntityComparison* cmp, int expected) {
    if (!last) return true;
    for (slink* at = first; at; at = at->m_next) {
        const int c = cmp->Compare(at->m_item, pivot);
        if (c != 0 && c != expected) return false;
        if (at == last) break;
    }
    return true;
}

slink* SCList::GetLinkOffset(slink*& link, int n) {
    if (n < 0) return nullptr;
    slink* at = link;
    for (int k = 0; k < n && at; ++k) at = at->m_next;
    return at;
}

slink* SCList::FindFirstWhichCompares(void* pivot, slink*& start, slink*& end, EntityComparison* cmp, int wanted,
                                      slink*& previous) {
    if (!start || !end) return nullptr;
    for (slink* at = start; at; at = at->m_next) {
        if (cmp->Compare(at->m_item, pivot) == wanted) return at;
        if (at == end) return nullptr;
        previous = at;
    }
    return nullptr;
}

bool SCList::SingleBubblePass(slink*& first, slink*& last, int n, EntityComparison* cmp) {
    bool exchanged = false;
    slink* at = first;
    for (int k = 0; k < n && at && at != last; ++k) {
        slink* next = at->m_next;
        if (cmp->Compare(at->m_item, next->m_item) == 1) {
            std::swap(at->m_item, next->m_item);
            exchanged = true;
        }
        at = next;
    }
    return exchanged;
}

void SCList::BubbleSort(slink*& first, slink*& last, int n, EntityComparison* cmp) {
    if (!first || !last || first == last) return;
    if (last == first->m_next) {
        if (cmp->Compare(first->m_item, last->m_item) == 1) std::swap(first->m_item, last->m_item);
        return;
    }
    for (int k = n - 1; k >= 1; --k) {
        if (!SingleBubblePass(first, last, k, cmp)) break;
    }
}

void SCList::QuickSort(slink*& first, slink*& last, int n, EntityComparison* cmp) {
    if (n <= 1) return;
    if (n < 150) {
        BubbleSort(first, last, n, cmp);
        return;
    }

    const int h = n / 2;
    slink* l_first = first;
    slink* l_last = GetLinkOffset(first, h - 1);
    slink* pivot_link = l_last->m_next;
    void* pivot = pivot_link->m_item;
    slink* r_first = pivot_link->m_next;
    slink* r_last = last;
    int left_count = h;
    int right_count = n - h - 1;

    // Exchange phase: cursors walk each part; *_prev is the link before the cursor
    // (the link before a part's first link is outside the part: the pivot on the right).
    slink* l_cur = l_first;
    slink* l_prev = nullptr;
    slink* r_cur = r_first;
    slink* r_prev = pivot_link;
    bool left_failed = false;
    bool right_failed = false;
    while (l_cur && r_cur) {
        slink* l_found = FindFirstWhichCompares(pivot, l_cur, l_last, cmp, 1, l_prev);
        if (!l_found) {
            left_failed = true;
            break;
        }
        slink* r_found = FindFirstWhichCompares(pivot, r_cur, r_last, cmp, 2, r_prev);
        if (!r_found) {
            right_failed = true;
            // The left cursor stays on its candidate so that step 5 sees it.
            l_cur = l_found;
            break;
        }
        std::swap(l_found->m_item, r_found->m_item);
        l_prev = l_found;
        l_cur = (l_found == l_last) ? nullptr : l_found->m_next;
        r_prev = r_found;
        r_cur = (r_found == r_last) ? nullptr : r_found->m_next;
    }

    const bool do_right = (left_failed || !l_cur) && r_cur && !right_failed;
    const bool do_left = (right_failed || !r_cur) && l_cur && !left_failed;

    if (do_right) {
        // Move every remaining right link that belongs before the pivot to the front of the left part.
        slink* prev = r_prev;
        slink* at = r_cur;
        slink* end = r_last;
        while (at) {
            slink* next = (at == end) ? nullptr : at->m_next;
            if (cmp->Compare(at->m_item, pivot) == 2) {
                prev->m_next = at->m_next;
                if (at == r_first) r_first = at->m_next;
                if (at == r_last) r_last = prev;
                at->m_next = l_first;
                l_first = at;
                ++left_count;
                --right_count;
            } else {
                prev = at;
            }
            at = next;
        }
        if (right_count == 0) {
            r_first = nullptr;
            r_last = nullptr;
        }
    } else if (do_left) {
        // Move every remaining left link that belongs after the pivot behind the right part.
        slink* prev = l_prev;
        slink* at = l_cur;
        slink* end = l_last;
        while (at) {
            slink* next = (at == end) ? nullptr : at->m_next;
            if (cmp->Compare(at->m_item, pivot) == 1) {
                if (prev) prev->m_next = at->m_next;
                if (at == l_first) l_first = at->m_next;
                if (at == l_last) l_last = prev;
                r_last->m_next = at;
                r_last = at;
                ++right_count;
                --left_count;
            } else {
                prev = at;
            }
            at = next;
        }
        if (left_count == 0) {
            l_first = nullptr;
            l_last = nullptr;
        }
    }

    if (left_count > 0) QuickSort(l_first, l_last, left_count, cmp);
    if (right_count > 0) QuickSort(r_first, r_last, right_count, cmp);

    if (left_count > 0) l_last->m_next = pivot_link;
    pivot_link->m_next = (right_count > 0) ? r_first : pivot_link;
    first = (left_count > 0) ? l_first : pivot_link;
    last = (right_count > 0) ? r_last : pivot_link;
}

void* SCListIterator::Head() {
    if (!m_current) return nullptr;
    if (!m_list || !m_list->m_tail) {
        m_current = nullptr;
        return nullptr;
    }
    m_current = m_list->m_tail->m_next;
    void* item = m_current->m_item;
    if (m_current == m_list->m_tail) m_current = nullptr;
    return item;
}

void* SCListIterator::Next() {
    if (!m_current || !m_list || !m_list->m_tail) return nullptr;
    m_current = m_current->m_next;
    void* item = m_current->m_item;
    if (m_current == m_list->m_tail) m_current = nullptr;
    return item;
}
