#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Reads a local file for an upload. In ASCII type the lines are handed over with LF endings
// (CR LF and a lone CR become LF): on the wire every LF becomes CR LF, and the server then
// writes its own line ends. In image type the bytes go unchanged.
class FtpClientUploadSource
{
public:
    FtpClientUploadSource(const QString &path, bool ascii);

    bool open();
    // Why open() or read() failed.
    QString errorString() const { return m_failure.isEmpty() ? m_file.errorString() : m_failure; }
    bool shrank() const { return !m_failure.isEmpty(); }
    // Size in bytes when known in advance (image type), else -1.
    qint64 knownSize() const;
    // Fills up to `maximum` bytes; 0 at the end, -1 on a read error or when the file ended
    // before the size it had when it was opened (it shrank during the upload).
    qint64 read(char *buffer, qint64 maximum);
    // Moves to a byte offset (image type only: a resumed store); false otherwise.
    bool seek(qint64 offset);

private:
    bool fill();

    QFile m_file;
    bool m_ascii;
    qint64 m_openedSize = 0;
    QString m_failure;
    bool m_pendingCr = false;
    bool m_atEnd = false;
    QByteArray m_converted;
    qsizetype m_convertedPos = 0;
};
