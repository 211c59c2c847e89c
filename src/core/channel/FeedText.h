#pragma once

#include <QByteArrayList>
#include <QByteArrayView>

#include <algorithm>

#include <vector>

// The feed's text as the writer builds it: lines ended with CR LF, one after another in one
// buffer. Where the lines end is noted only when asked for (for RssWriter::rssLines()). A
// large feed's buffer lives in memory laid out for huge pages (PageHints): filling fresh pages
// is most of what building a large feed costs.
class FeedText
{
public:
    explicit FeedText(bool noteLineEnds) : m_noteLineEnds(noteLineEnds) {}
    ~FeedText();
    FeedText(FeedText &&other) noexcept;
    FeedText &operator=(FeedText &&other) noexcept;
    FeedText(const FeedText &) = delete;
    FeedText &operator=(const FeedText &) = delete;

    FeedText &operator<<(QByteArrayView piece)
    {
        append(piece.data(), piece.size());
        return *this;
    }
    FeedText &operator<<(char c)
    {
        append(&c, 1);
        return *this;
    }
    void endLine();
    void line(QByteArrayView text)
    {
        *this << text;
        endLine();
    }
    // `value` is already escaped.
    void tagLine(const char *indent, QByteArrayView name, QByteArrayView value)
    {
        *this << indent << '<' << name << '>' << value << "</" << name << '>';
        endLine();
    }
    void reserve(qsizetype size);
    void append(const FeedText &other);

    QByteArrayView bytes() const { return QByteArrayView(m_data, m_size); }
    QByteArrayList lines() const;

private:
    void append(const char *bytes, qsizetype size)
    {
        if (m_capacity - m_size < size)
            grow(m_size + size);
        std::copy_n(bytes, size, m_data + m_size);
        m_size += size;
    }
    void grow(qsizetype needed);
    void release();

    char *m_data = nullptr;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
    std::vector<qsizetype> m_lineEnds;
    bool m_noteLineEnds;
};
