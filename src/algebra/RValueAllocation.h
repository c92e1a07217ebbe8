#pragma once

// Reuse of freed node blocks (RValue::operator new and delete, and the short
// operand rows of nodes): each thread keeps a bounded list per size class of
// 16 bytes, up to 256-byte blocks.

#include <cstddef>

// The most blocks a thread keeps of one size class.
inline constexpr unsigned kKeptNodeBlocksPerClass = 256;
// The number of size classes that are kept.
inline constexpr size_t kKeptNodeClasses = 16;

// The blocks the calling thread keeps now, over all size classes.
size_t KeptNodeBlocks();

// A block of at least bytes, from the calling thread's list when one of its
// size class is kept; larger blocks come from the heap.
void* TakeNodeBlock(size_t bytes);
// Gives back a block from TakeNodeBlock with the same byte count.
void GiveNodeBlock(void* block, size_t bytes) noexcept;
