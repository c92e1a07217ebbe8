// Storage of expression nodes and their short operand rows. A symbolic run
// builds nodes by the ten thousand and lets the last run's go, so the blocks
// come from pages of 64 KB, one size class per page, carved in address order:
// a run's nodes lie close together, and giving a block back touches only the
// block and its page's header, never the heap's own bins.
//
// Each thread holds its pages. A freed block goes on its page's list and
// serves the next block of that page; a page whose blocks are all given back
// is started afresh, for any size class, and carved in address order again.
// Once a class's page is used up, a page started afresh comes before the
// free blocks of pages still partly in use: a run that lets the last run's
// nodes go all at once then carves its own in address order, where those
// free blocks, given back long ago in no order, would cost a cache miss each.
// Pages are kept until their thread ends, so the memory held is the most the
// thread had in use at once. At its end, a thread frees its empty pages and
// leaves the others to the blocks still in use: such a page is freed when its
// last block is given back, on whatever thread. Blocks taken after that come
// from pages of their own. Under the address sanitizer a free block stays
// poisoned, and a block given back waits until the thread has given back
// kQuarantineRing more before it serves a node again: a stale pointer to a
// freed node then meets poisoned memory, where immediate reuse would hand it
// the next node built and hide the use after free.

#include <cstddef>
#include <cstdint>
#include <new>

#include "algebra/RValueAllocation.h"

#include "algebra/AlgebraWork.h"

#include "algebra/RValue.h"

#if defined(__SANITIZE_ADDRESS__)
#define LUMBRA_NODE_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMBRA_NODE_POISON 1
#endif
#endif
#ifdef LUMBRA_NODE_POISON
#include <sanitizer/asan_interface.h>
#define LUMBRA_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define LUMBRA_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define LUMBRA_POISON(block, bytes) ((void)(block), (void)(bytes))
#define LUMBRA_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace {

constexpr size_t kGrain = 16;
// Blocks held back under the address sanitizer (a few MB of nodes).
constexpr size_t kQuarantineRing = size_t(1) << 14;
constexpr size_t kClasses = kLargestNodeBlock / kGrain;
// A page's block counts fit its 16-bit fields.
static_assert(kNodePageBytes / kGrain < 65536);
constexpr std::align_val_t kPageAlignment{kNodePageBytes};

struct FreeBlock {
    FreeBlock* next;
};

struct NodePool;

// The header at the start of each page; its blocks follow.
struct alignas(64) Page {
    // Null once the owning thread ended.
    NodePool* owner;
    // Every page of the owner.
    Page* prev_held;
    Page* next_held;
    // The owner's pages of one class with free blocks, other than the one
    // being carved; or its empty pages (next only).
    Page* prev;
    Page* next;
    FreeBlock* free;
    uint16_t block_bytes;
    uint16_t capacity;
    // Blocks handed out and not given back.
    uint16_t live;
    // Blocks from this index on were never handed out since the page started.
    uint16_t fresh;
    uint16_t size_class;
    bool listed;
};

constexpr size_t kHeaderBytes = sizeof(Page);
static_assert(kHeaderBytes == 64);

char* FirstBlock(Page* page) { return reinterpret_cast<char*>(page) + kHeaderBytes; }

Page* PageOf(void* block) {
    return reinterpret_cast<Page*>(reinterpret_cast<uintptr_t>(block) & ~uintptr_t(kNodePageBytes - 1));
}

size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }

// Plain data, so that reaching it takes no per-access initialisation check;
// the closer below lets go of what it holds.
struct NodePool {
    // The page each class is carved from.
    Page* current[kClasses];
    // The class's other pages with free blocks.
    Page* with_room[kClasses];
    Page* empty;
    Page* held;
    size_t held_pages;
    size_t in_use;
    bool armed;
    bool closed;
    // Blocks given back and not yet returned to their pages, oldest at
    // quarantine_head; the ring is made on first use.
    void** quarantine;
    size_t quarantine_head;
    size_t quarantine_count;
    bool quarantine_off;
};
constinit thread_local NodePool t_pool{};

// Makes page an empty page of the class, all of its blocks poisoned.
void StartPage(Page* page, size_t c) {
    page->free = nullptr;
    page->block_bytes = uint16_t((c + 1) * kGrain);
    page->capacity = uint16_t((kNodePageBytes - kHeaderBytes) / page->block_bytes);
    page->live = 0;
    page->fresh = 0;
    page->size_class = uint16_t(c);
    page->listed = false;
    LUMBRA_POISON(FirstBlock(page), kNodePageBytes - kHeaderBytes);
}

Page* NewPage(NodePool* owner) {
    Page* page = static_cast<Page*>(::operator new(kNodePageBytes, kPageAlignment));
    page->owner = owner;
    page->prev_held = nullptr;
    page->next_held = nullptr;
    page->prev = nullptr;
    page->next = nullptr;
    return page;
}

void DeletePage(Page* page) {
    LUMBRA_UNPOISON(FirstBlock(page), kNodePageBytes - kHeaderBytes);
    ::operator delete(page, kPageAlignment);
}

void Unlist(NodePool& pool, Page* page) {
    if (page->prev) page->prev->next = page->next;
    else pool.with_room[page->size_class] = page->next;
    if (page->next) page->next->prev = page->prev;
    page->prev = page->next = nullptr;
    page->listed = false;
}

// Returns a block to its page: the page's free list, and the page to the
// lists of pages with room or empty pages.
void ReturnToPage(void* block) noexcept {
    Page* page = PageOf(block);
    // A block from the quarantine is poisoned already.
    LUMBRA_UNPOISON(block, page->block_bytes);
    FreeBlock* kept = static_cast<FreeBlock*>(block);
    kept->next = page->free;
    page->free = kept;
    LUMBRA_POISON(kept, page->block_bytes);
    --page->live;
    NodePool* owner = page->owner;
    if (!owner) {
        if (page->live == 0) DeletePage(page);
        return;
    }
    const size_t c = page->size_class;
    if (page == owner->current[c]) return;
    if (page->live == 0) {
        if (page->listed) Unlist(*owner, page);
        page->next = owner->empty;
        owner->empty = page;
        return;
    }
    if (!page->listed) {
        page->listed = true;
        page->prev = nullptr;
        page->next = owner->with_room[c];
        if (page->next) page->next->prev = page;
        owner->with_room[c] = page;
    }
}

// Returns every quarantined block to its page.
void EmptyQuarantine(NodePool& pool) noexcept {
    while (pool.quarantine_count > 0) {
        void* block = pool.quarantine[pool.quarantine_head];
        pool.quarantine_head = (pool.quarantine_head + 1) % kQuarantineRing;
        --pool.quarantine_count;
        ReturnToPage(block);
    }
}

struct NodePoolCloser {
    NodePoolCloser() = default;
    NodePoolCloser(NodePoolCloser const&) = delete;
    NodePoolCloser& operator=(NodePoolCloser const&) = delete;
    ~NodePoolCloser() {
        NodePool& pool = t_pool;
        EmptyQuarantine(pool);
        delete[] pool.quarantine;
        pool.quarantine = nullptr;
        pool.closed = true;
        Page* page = pool.held;
        while (page) {
            Page* next = page->next_held;
            if (page->live == 0) {
                DeletePage(page);
            } else {
                page->owner = nullptr;
                page->prev_held = page->next_held = page->prev = page->next = nullptr;
                page->listed = false;
            }
            page = next;
        }
        pool = NodePool{};
        pool.closed = true;
    }
    // Touching the closer constructs it and registers its destructor.
    void Arm() {}
};
thread_local NodePoolCloser t_pool_closer;

// The page to carve the class from once its current one is full.
Page* NextPage(NodePool& pool, size_t c) {
    Page* page = pool.empty;
    if (page) {
        pool.empty = page->next;
        page->next = nullptr;
        StartPage(page, c);
    } else if ((page = pool.with_room[c])) {
        Unlist(pool, page);
    } else {
        if (!pool.armed) {
            pool.armed = true;
            t_pool_closer.Arm();
        }
        page = NewPage(&pool);
        page->next_held = pool.held;
        if (pool.held) pool.held->prev_held = page;
        pool.held = page;
        ++pool.held_pages;
        StartPage(page, c);
    }
    pool.current[c] = page;
    return page;
}

void* Carve(Page* page) {
    void* block;
    if (FreeBlock* kept = page->free) {
        LUMBRA_UNPOISON(kept, page->block_bytes);
        page->free = kept->next;
        // The next block of the list was given back long ago as a rule: its
        // line is on its way by the time the class is asked for again.
        if (page->free) __builtin_prefetch(page->free, 1);
        block = kept;
    } else {
        block = FirstBlock(page) + size_t(page->fresh++) * page->block_bytes;
        LUMBRA_UNPOISON(block, page->block_bytes);
    }
    ++page->live;
    return block;
}

} // namespace

void* TakeNodeBlock(size_t size) {
    if (size > kLargestNodeBlock) return ::operator new(size);
    const size_t c = ClassOf(size);
    NodePool& pool = t_pool;
    if (pool.closed) {
        // After the thread's end: a page of its own, freed with the block.
        Page* page = NewPage(nullptr);
        StartPage(page, c);
        return Carve(page);
    }
    Page* page = pool.current[c];
    if (!page || (!page->free && page->fresh == page->capacity)) page = NextPage(pool, c);
    ++pool.in_use;
    return Carve(page);
}

void GiveNodeBlock(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kLargestNodeBlock) return ::operator delete(block);
    NodePool* owner = PageOf(block)->owner;
    if (owner) --owner->in_use;
#ifdef LUMBRA_NODE_POISON
    // Only the thread's own blocks wait: another thread's page is touched
    // when its block is given back, as without the quarantine.
    NodePool& pool = t_pool;
    if (owner == &pool && !pool.quarantine_off && !pool.closed) {
        if (!pool.quarantine) pool.quarantine = new (std::nothrow) void*[kQuarantineRing];
        if (pool.quarantine) {
            LUMBRA_POISON(block, PageOf(block)->block_bytes);
            if (pool.quarantine_count == kQuarantineRing) {
                void* oldest = pool.quarantine[pool.quarantine_head];
                pool.quarantine[pool.quarantine_head] = block;
                pool.quarantine_head = (pool.quarantine_head + 1) % kQuarantineRing;
                ReturnToPage(oldest);
            } else {
                pool.quarantine[(pool.quarantine_head + pool.quarantine_count) % kQuarantineRing] = block;
                ++pool.quarantine_count;
            }
            return;
        }
    }
#endif
    ReturnToPage(block);
}

bool SetNodeQuarantine(bool on) noexcept {
#ifdef LUMBRA_NODE_POISON
    NodePool& pool = t_pool;
    const bool was = !pool.quarantine_off;
    pool.quarantine_off = !on;
    if (!on) EmptyQuarantine(pool);
    return was;
#else
    (void)on;
    return false;
#endif
}

void* RValue::operator new(size_t size) {
    ++t_algebra_work;
    return TakeNodeBlock(size);
}

void RValue::operator delete(void* block, size_t size) noexcept { GiveNodeBlock(block, size); }

size_t HeldNodePages() { return t_pool.held_pages; }

size_t NodeBlocksInUse() { return t_pool.in_use; }
