/*
 * Hands out memory for channel nodes from large blocks, so that nodes never move and creating one
 * is cheap. create() reuses a freed slot first, then cuts the next one from the newest block, and
 * adds a block when that is used up. destroy() ends a node but keeps its slot for reuse; memory
 * goes back only in clear().
 */
#include "core/channel/ChannelNodePool.h"

#include "core/channel/ChannelNode.h"
#include "core/common/PageHints.h"

#include <algorithm>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__) // gcc
#define POOL_UNDER_ASAN 1
#elif defined(__has_feature) // clang
#if __has_feature(address_sanitizer)
#define POOL_UNDER_ASAN 1
#endif
#endif

#if defined(POOL_UNDER_ASAN)
#include <sanitizer/asan_interface.h>
// Unused and freed slots stay poisoned, so a view that holds on to a removed node is caught.
#define POOL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define POOL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define POOL_POISON(address, size) ((void)(address), (void)(size))
#define POOL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

ChannelNodePool::~ChannelNodePool()
{
    clear();
}

ChannelNode *ChannelNodePool::create()
{
    void *slot;
    if (!m_freeSlots.empty()) {
        slot = m_freeSlots.back();
        m_freeSlots.pop_back();
    } else {
        // Both pointers are null before the first block, so the difference is 0 and the first call
        // lands here too.
        if (size_t(m_end - m_next) < sizeof(ChannelNode))
            addBlock();
        slot = m_next;
        m_next += sizeof(ChannelNode);
    }
    POOL_UNPOISON(slot, sizeof(ChannelNode));
    return new (slot) ChannelNode;
}

void ChannelNodePool::destroy(ChannelNode *node)
{
    node->~ChannelNode();
    POOL_POISON(node, sizeof(ChannelNode));
    m_freeSlots.push_back(node);
}

// Frees the blocks without running node destructors, so nodes that own text or data must go
// through destroy() first.
void ChannelNodePool::clear()
{
    for (const Block &block : m_blocks)
        freeBlock(block);
    m_blocks.clear();
    m_next = m_end = nullptr;
    m_nextBlockBytes = kFirstBlockBytes;
    m_freeSlots.clear();
    m_freeSlots.shrink_to_fit();
}

// Blocks change owner without moving, so node addresses stay valid.
void ChannelNodePool::swap(ChannelNodePool &other) noexcept
{
    std::swap(m_blocks, other.m_blocks);
    std::swap(m_next, other.m_next);
    std::swap(m_end, other.m_end);
    std::swap(m_nextBlockBytes, other.m_nextBlockBytes);
    std::swap(m_freeSlots, other.m_freeSlots);
}

void ChannelNodePool::addBlock()
{
    m_blocks.reserve(m_blocks.size() + 1); // so that a failure below leaks nothing
    const Block block = allocateBlock(m_nextBlockBytes);
    m_blocks.push_back(block);
    m_next = block.bytes;
    m_end = block.bytes + block.size;
    POOL_POISON(block.bytes, block.size);
    // Doubling keeps the number of blocks small for big trees, up to the cap.
    m_nextBlockBytes = std::min(m_nextBlockBytes * 2, kLargestBlockBytes);
}

ChannelNodePool::Block ChannelNodePool::allocateBlock(size_t size)
{
    // Plain new[] guarantees no more than this alignment.
    static_assert(alignof(ChannelNode) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static_assert(kLargestBlockBytes >= PageHints::kLargeBytes);
    std::byte *bytes = nullptr;
    if (size >= PageHints::kLargeBytes) {
        bytes = static_cast<std::byte *>(PageHints::allocateLarge(size));
        if (!bytes)
            throw std::bad_alloc();
    } else {
        bytes = new std::byte[size];
    }
    if (size >= kPrefaultBytes)
        PageHints::prefault(bytes, size);
    return {bytes, size};
}

void ChannelNodePool::freeBlock(const Block &block)
{
    POOL_UNPOISON(block.bytes, block.size);
    // Must be the same size test as in allocateBlock(), so that each block returns to the
    // allocator it came from.
    if (block.size >= PageHints::kLargeBytes)
        PageHints::freeLarge(block.bytes, block.size);
    else
        delete[] block.bytes;
}
