#pragma once

#include <QtGlobal>

#include <cstddef>

class ChannelNode;

// The children of one channel node, in order, as plain pointers (the tree's node pool owns
// the nodes). Most nodes of a channel have no child or exactly one (an element and its
// value), so a single child is kept in place and only longer lists take an array of their own.
class ChannelChildList
{
public:
    ChannelChildList() = default;
    ~ChannelChildList() { release(); }
    ChannelChildList(const ChannelChildList &) = delete;
    ChannelChildList &operator=(const ChannelChildList &) = delete;

    int size() const { return int(m_size); }
    bool empty() const { return m_size == 0; }
    ChannelNode *operator[](size_t index) const { return items()[index]; }
    ChannelNode *front() const { return items()[0]; }
    ChannelNode *const *begin() const { return items(); }
    ChannelNode *const *end() const { return items() + m_size; }

    void reserve(size_t capacity);
    void insert(size_t index, ChannelNode *node);
    void erase(size_t index);
    // Keeps the first `size` entries.
    void truncate(size_t size) { m_size = qMin(m_size, quint32(size)); }
    void set(size_t index, ChannelNode *node) { items()[index] = node; }
    // Forgets every entry and gives back the storage.
    void clear();
    void swap(ChannelChildList &other) noexcept;

private:
    ChannelNode *const *items() const { return m_capacity > 1 ? m_storage.many : &m_storage.one; }
    ChannelNode **items() { return m_capacity > 1 ? m_storage.many : &m_storage.one; }
    void release();

    union Storage {
        ChannelNode *one = nullptr; // capacity 1: the child itself
        ChannelNode **many;         // capacity > 1: an array of its own
    } m_storage;
    quint32 m_size = 0;
    quint32 m_capacity = 1;
};
