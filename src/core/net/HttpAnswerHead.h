#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

// The head of one HTTP answer as libcurl hands it over, a line at a time: the status line,
// the headers (a repeated one joined into one value list) and the empty line that ends them.
// An interim answer ("100 Continue") gives way to the one after it; lines after the end
// (a chunked body's trailers) are not kept.
class HttpAnswerHead
{
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    // Takes one line, line end included; true when it ended the head of a final answer.
    bool add(const QByteArray &line);
    void clear() { *this = HttpAnswerHead(); }

    bool isComplete() const { return m_complete; }
    int status() const { return m_status; }
    const QByteArray &reason() const { return m_reason; }
    const Headers &headers() const { return m_headers; }
    QByteArray value(const QByteArray &name) const { return valueIn(m_headers, name); }
    // Content-Length counts the coded body, not the body libcurl decodes: it is dropped then.
    void dropLengthOfDecodedBody();

    // The value of a header (names compared ignoring case); empty when absent.
    static QByteArray valueIn(const Headers &headers, const QByteArray &name);

private:
    int m_status = 0;
    QByteArray m_reason;
    Headers m_headers;
    bool m_complete = false;
};
