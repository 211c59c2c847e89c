/*
 * Builds the head of an answer from single lines: a status line starts afresh, header lines are
 * collected in order, and the empty line settles whether the head is final.
 */
#include "core/net/HttpAnswerHead.h"

bool HttpAnswerHead::add(const QByteArray &line)
{
    if (line.startsWith("HTTP/")) { // an answer begins
        const QByteArray statusLine = line.trimmed();
        const qsizetype codeStart = statusLine.indexOf(' ');
        // "HTTP/1.1 404 Not Found" gives positions 8 and 12, so code 404 and reason "Not Found".
        // "HTTP/2 200" has no second space and leaves the reason empty.
        const qsizetype codeEnd = codeStart < 0 ? -1 : statusLine.indexOf(' ', codeStart + 1);
        clear();
        m_status =
            codeStart < 0 ? 0 : statusLine.mid(codeStart + 1, codeEnd < 0 ? -1 : codeEnd - codeStart - 1).toInt();
        m_reason = codeEnd < 0 ? QByteArray() : statusLine.mid(codeEnd + 1).trimmed();
        return false;
    }
    if (m_complete)
        return false;
    const QByteArray text = line.trimmed();
    if (text.isEmpty()) {
        // A 1xx status leaves the head open for the answer that follows; a status that could not
        // be read is 0 and counts as final.
        m_complete = m_status < 100 || m_status >= 200;
        return m_complete;
    }
    if ((line.startsWith(' ') || line.startsWith('\t')) && !m_headers.isEmpty()) {
        m_headers.last().second += ' ' + text; // a folded line goes on with the header before
        return false;
    }
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0)
        return false;
    const QByteArray name = text.left(colon).trimmed();
    const QByteArray value = text.mid(colon + 1).trimmed();
    for (auto &header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            // Cookie dates contain commas, so joining cookies with ", " would make them
            // inseparable.
            header.second += (name.compare("Set-Cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ") + value;
            return false;
        }
    }
    m_headers.append({name, value});
    return false;
}

void HttpAnswerHead::dropLengthOfDecodedBody()
{
    // Repeated codings such as "gzip, br" match none of these names and keep the length.
    const QByteArray coding = value("Content-Encoding").trimmed().toLower();
    if (coding == "gzip" || coding == "x-gzip" || coding == "deflate" || coding == "br" || coding == "zstd") {
        m_headers.removeIf([](const QPair<QByteArray, QByteArray> &header) {
            return header.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
        });
    }
}

QByteArray HttpAnswerHead::valueIn(const Headers &headers, const QByteArray &name)
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    }
    return QByteArray();
}
