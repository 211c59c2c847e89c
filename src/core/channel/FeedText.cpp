/*
 * Manages the growing byte buffer behind the feed's text and the optional list of line-end
 * offsets. Appends go through grow when room runs out, and grow picks either the ordinary heap or
 * large-page memory by size. The capacity alone tells later which of the two a buffer came from,
 * so release has to see the exact value that was allocated.
 */
#include "core/channel/FeedText.h"

#include "core/common/PageHints.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace {

constexpr qsizetype kFirstCapacity = 4 * 1024;

bool isLarge(qsizetype capacity)
{
    return size_t(capacity) >= PageHints::kLargeBytes;
}

} // namespace

FeedText::~FeedText()
{
    release();
}

// The source is left with no buffer and capacity 0, so its destructor does not free the memory
// taken over here.
FeedText::FeedText(FeedText &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_lineEnds(std::move(other.m_lineEnds)),
      m_noteLineEnds(other.m_noteLineEnds)
{
}

FeedText &FeedText::operator=(FeedText &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_lineEnds = std::move(other.m_lineEnds);
        m_noteLineEnds = other.m_noteLineEnds;
    }
    return *this;
}

void FeedText::endLine()
{
    // The offset is noted before CR LF is appended, so it marks the end of the text itself.
    if (m_noteLineEnds)
        m_lineEnds.push_back(m_size);
    append("\r\n", 2);
}

void FeedText::reserve(qsizetype size)
{
    if (size > m_capacity)
        grow(size);
}

void FeedText::append(const FeedText &other)
{
    // Offsets are shifted by the old m_size, so this must precede the append: an end at 2 added to
    // a 10-byte text becomes 12.
    for (const qsizetype end : other.m_lineEnds)
        m_lineEnds.push_back(m_size + end);
    append(other.m_data, other.m_size);
}

QByteArrayList FeedText::lines() const
{
    QByteArrayList lines;
    lines.reserve(qsizetype(m_lineEnds.size()));
    qsizetype start = 0;
    for (const qsizetype end : m_lineEnds) {
        lines << QByteArray(m_data + start, end - start);
        // Skips CR LF: for "ab\r\ncd\r\n" the ends are 2 and 6, and the second line starts at 4.
        start = end + 2;
    }
    return lines;
}

void FeedText::grow(qsizetype needed)
{
    // At least doubles, to keep repeated appends cheap: with 4096 full and 5000 needed, 8192 is
    // requested.
    qsizetype capacity = std::max({needed, 2 * m_capacity, kFirstCapacity});
    char *data = nullptr;
    if (isLarge(capacity)) {
        capacity = qsizetype(PageHints::largeSize(size_t(capacity)));
        data = static_cast<char *>(PageHints::allocateLarge(size_t(capacity)));
    } else {
        data = static_cast<char *>(std::malloc(size_t(capacity)));
    }
    if (!data)
        throw std::bad_alloc();
    if (m_size > 0)
        std::memcpy(data, m_data, size_t(m_size));
    // release() zeroes the size, so it is kept aside here.
    const qsizetype size = m_size;
    release();
    m_data = data;
    m_size = size;
    m_capacity = capacity;
}

void FeedText::release()
{
    if (isLarge(m_capacity))
        PageHints::freeLarge(m_data, size_t(m_capacity));
    else
        std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
}
