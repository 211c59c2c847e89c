/*
 * Feeds a local file to an upload in pieces of the size the caller asks for. Image type reads
 * straight from the file; ASCII type goes through a buffer that fill() refills with converted text
 * and read() drains. The object moves forward through the file, and only image type can seek.
 */
#include "core/net/FtpClientUploadSource.h"

#include <QCoreApplication>

#include <cstring>

namespace {
constexpr qint64 kChunkSize = 64 * 1024;
}

FtpClientUploadSource::FtpClientUploadSource(const QString &path, bool ascii) : m_file(path), m_ascii(ascii) {}

bool FtpClientUploadSource::open()
{
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_openedSize = m_file.size();
    return true;
}

qint64 FtpClientUploadSource::knownSize() const
{
    // Conversion can shorten the text (CR LF becomes one LF), so the file's size would be a wrong
    // announcement in ASCII type.
    return m_ascii ? -1 : m_file.size();
}

qint64 FtpClientUploadSource::read(char *buffer, qint64 maximum)
{
    if (!m_ascii)
        return m_file.read(buffer, maximum);
    // A loop, because a chunk holding just a CR converts to nothing yet; returning 0 then would
    // end the upload early.
    while (m_convertedPos >= m_converted.size()) {
        if (m_atEnd)
            return 0;
        if (!fill())
            return -1;
    }
    const qint64 count = qMin(maximum, qint64(m_converted.size() - m_convertedPos));
    std::memcpy(buffer, m_converted.constData() + m_convertedPos, size_t(count));
    m_convertedPos += count;
    return count;
}

// Converts the next chunk of the file; a CR at a chunk's end waits for the next byte.
bool FtpClientUploadSource::fill()
{
    QByteArray raw(kChunkSize, Qt::Uninitialized);
    const qint64 got = m_file.read(raw.data(), kChunkSize);
    if (got < 0)
        return false;
    m_converted.clear();
    m_convertedPos = 0;
    if (got == 0) {
        // In image type the announced size tells the server; here only the count does.
        if (m_file.pos() < m_openedSize) {
            m_failure =
                QCoreApplication::translate("FtpClient", "the file shrank from %1 to %2 bytes while it was sent")
                    .arg(m_openedSize)
                    .arg(m_file.pos());
            return false;
        }
        m_atEnd = true;
        // A CR as the file's last byte has no successor to wait for, so its LF is written here.
        if (m_pendingCr)
            m_converted.append('\n');
        m_pendingCr = false;
        return true;
    }
    // One byte extra for the LF owed by a CR held over from the previous chunk.
    m_converted.reserve(got + 1);
    for (qint64 i = 0; i < got; ++i) {
        const char ch = raw.at(i);
        // "a\r\r\nb" gives "a\n\nb": the second CR releases the first as LF, then the LF completes
        // the second.
        if (m_pendingCr) {
            m_pendingCr = false;
            m_converted.append('\n');
            if (ch == '\n')
                continue;
        }
        if (ch == '\r')
            m_pendingCr = true;
        else
            m_converted.append(ch);
    }
    return true;
}

bool FtpClientUploadSource::seek(qint64 offset)
{
    return !m_ascii && offset >= 0 && offset <= m_openedSize && m_file.seek(offset);
}
