/*
 * A list whose capacity says which union member is live: at 1 the pointer sits in place, above 1
 * in a heap array, so each change of storage must update m_capacity with it.
 */
#include "core/channel/ChannelChildList.h"

#include <algorithm>
#include <cstring>
#include <utility>

void ChannelChildList::reserve(size_t capacity)
{
    if (capacity <= m_capacity)
        return;
    auto **grown = new ChannelNode *[capacity];
    std::memcpy(grown, items(), m_size * sizeof(ChannelNode *));
    // Runs after the copy and before m_storage.many is replaced, because it reads the old capacity
    // and the old array pointer.
    release();
    m_storage.many = grown;
    m_capacity = quint32(capacity);
}

void ChannelChildList::insert(size_t index, ChannelNode *node)
{
    if (m_size == m_capacity)
        reserve(std::max<size_t>(4, size_t(m_capacity) * 2));
    // Fetched only after reserve(), which may have moved the entries.
    ChannelNode **list = items();
    std::memmove(list + index + 1, list + index, (m_size - index) * sizeof(ChannelNode *));
    list[index] = node;
    ++m_size;
}

void ChannelChildList::erase(size_t index)
{
    ChannelNode **list = items();
    std::memmove(list + index, list + index + 1, (m_size - index - 1) * sizeof(ChannelNode *));
    --m_size;
}

void ChannelChildList::clear()
{
    release();
    m_storage.one = nullptr;
    m_size = 0;
    m_capacity = 1;
}

void ChannelChildList::swap(ChannelChildList &other) noexcept
{
    std::swap(m_storage, other.m_storage);
    std::swap(m_size, other.m_size);
    std::swap(m_capacity, other.m_capacity);
}

void ChannelChildList::release()
{
    if (m_capacity > 1)
        delete[] m_storage.many;
}
