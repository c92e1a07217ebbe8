#pragma once

// Storage of expression nodes (RValue::operator new and delete) and of the
// short operand rows of nodes: each thread carves blocks of up to
// kLargestNodeBlock bytes, in size classes of 16 bytes, out of pages of its
// own; larger blocks come from the heap.

#include <cstddef>

// The largest block served from the pages.
inline constexpr size_t kLargestNodeBlock = 512;
// The bytes of one page.
inline constexpr size_t kNodePageBytes = size_t(64) << 10;

// The pages the calling thread holds now, and the blocks handed out of them
// that are not given back yet.
size_t HeldNodePages();
size_t NodeBlocksInUse();

// A block of at least bytes.
void* TakeNodeBlock(size_t bytes);
// Gives back a block from TakeNodeBlock with the same byte count; any thread
// may give it back, one thread at a time.
void GiveNodeBlock(void* block, size_t bytes) noexcept;

// Under the address sanitizer a block given back on its own thread waits,
// poisoned, in a quarantine before it serves a node again, so that a use of a
// freed node is reported. Off, the quarantine is emptied and a freed block
// serves the next node of its size, as in other builds; code that checks that
// reuse turns it off for its thread. Returns whether it was on (always false
// without the sanitizer).
bool SetNodeQuarantine(bool on) noexcept;
