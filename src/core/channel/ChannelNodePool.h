#pragma once

#include <cstddef>
#include <vector>

class ChannelNode;

// Storage for the nodes of one tree: nodes are placed side by side in blocks that grow with
// the tree instead of each taking an allocation of its own, which keeps a loaded document
// small and quick to build and to release. A destroyed node's slot is reused by the next node
// created; the blocks themselves are given back when the pool is cleared or dies. Nodes
// never move.
class ChannelNodePool
{
public:
    ChannelNodePool() = default;
    // Every node must have been destroyed by then.
    ~ChannelNodePool();
    ChannelNodePool(const ChannelNodePool &) = delete;
    ChannelNodePool &operator=(const ChannelNodePool &) = delete;

    ChannelNode *create();
    void destroy(ChannelNode *node);
    // Gives back every block at once; the caller has already destroyed every node in them.
    void clear();
    void swap(ChannelNodePool &other) noexcept;

    // Blocks double from this size (a small tree stays small) up to the largest, which takes
    // memory laid out for huge pages.
    static constexpr size_t kFirstBlockBytes = 1024;
    static constexpr size_t kLargestBlockBytes = 2 * 1024 * 1024;
    // Blocks from this size on get their pages set up in one go rather than one page fault
    // at a time: they are about to be filled (fresh memory is what a large load spends most
    // of its time on).
    static constexpr size_t kPrefaultBytes = 64 * 1024;

private:
    struct Block
    {
        std::byte *bytes;
        size_t size;
    };
    void addBlock();
    static Block allocateBlock(size_t size);
    static void freeBlock(const Block &block);

    std::vector<Block> m_blocks;
    std::byte *m_next = nullptr; // unused part of the newest block
    std::byte *m_end = nullptr;
    size_t m_nextBlockBytes = kFirstBlockBytes;
    std::vector<ChannelNode *> m_freeSlots;
};
