// Storage of expression nodes and their short operand rows. Evaluation makes
// and drops short-lived nodes by the thousand; a freed block of up to kLargestPooled bytes goes on a
// per-thread list of its size class and serves the next node of that class.
// Each list keeps at most kKeptPerClass blocks, and the lists are freed when
// their thread ends; blocks let go after that (handles with static storage)
// go straight back to the heap. Under the address sanitizer a kept block stays
// poisoned, so a use after free is still reported.

#include <cstddef>
#include <new>

#include "algebra/RValueAllocation.h"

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
#endif

namespace {

constexpr size_t kGrain = 16;
constexpr size_t kClasses = kKeptNodeClasses;
constexpr size_t kLargestPooled = kClasses * kGrain;
constexpr unsigned kKeptPerClass = kKeptNodeBlocksPerClass;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data, so that reaching it takes no per-access initialisation check;
// the closer below frees what it holds.
struct NodeLists {
    FreeBlock* head[kClasses];
    unsigned count[kClasses];
    bool armed;
    bool closed;
};
constinit thread_local NodeLists t_node_lists{};

struct NodeListsCloser {
    NodeListsCloser() = default;
    NodeListsCloser(NodeListsCloser const&) = delete;
    NodeListsCloser& operator=(NodeListsCloser const&) = delete;
    ~NodeListsCloser() {
        NodeLists& lists = t_node_lists;
        lists.closed = true;
        for (size_t c = 0; c < kClasses; ++c) {
            while (FreeBlock* block = lists.head[c]) {
#ifdef LUMBRA_NODE_POISON
                ASAN_UNPOISON_MEMORY_REGION(block, (c + 1) * kGrain);
#endif
                lists.head[c] = block->next;
                ::operator delete(block);
            }
            lists.count[c] = 0;
        }
    }
    // Touching the closer constructs it and registers its destructor.
    void Arm() {}
};
thread_local NodeListsCloser t_node_lists_closer;

size_t ClassOf(size_t size) { return (size + kGrain - 1) / kGrain - 1; }

} // namespace

void* TakeNodeBlock(size_t size) {
    if (size > kLargestPooled) return ::operator new(size);
    const size_t c = ClassOf(size);
    NodeLists& lists = t_node_lists;
    if (FreeBlock* block = lists.head[c]) {
#ifdef LUMBRA_NODE_POISON
        ASAN_UNPOISON_MEMORY_REGION(block, (c + 1) * kGrain);
#endif
        lists.head[c] = block->next;
        --lists.count[c];
        return block;
    }
    return ::operator new((c + 1) * kGrain);
}

// Blocks go back to the heap unsized: not every compiler has sized
// deallocation on by default.
void GiveNodeBlock(void* block, size_t size) noexcept {
    if (!block) return;
    if (size > kLargestPooled) return ::operator delete(block);
    const size_t c = ClassOf(size);
    NodeLists& lists = t_node_lists;
    if (lists.closed || lists.count[c] >= kKeptPerClass) return ::operator delete(block);
    if (!lists.armed) {
        lists.armed = true;
        t_node_lists_closer.Arm();
    }
    FreeBlock* kept = static_cast<FreeBlock*>(block);
    kept->next = lists.head[c];
#ifdef LUMBRA_NODE_POISON
    ASAN_POISON_MEMORY_REGION(kept, (c + 1) * kGrain);
#endif
    lists.head[c] = kept;
    ++lists.count[c];
}

void* RValue::operator new(size_t size) { return TakeNodeBlock(size); }

void RValue::operator delete(void* block, size_t size) noexcept { GiveNodeBlock(block, size); }

size_t KeptNodeBlocks() {
    size_t total = 0;
    for (unsigned count : t_node_lists.count) total += count;
    return total;
}
