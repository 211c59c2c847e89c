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
    QString errorString() const { return m_file.errorString(); }
    // Size in bytes when known in advance (image type), else -1.
    qint64 knownSize() const;
    // Fills up to `maximum` bytes; 0 at the end, -1 on a read error.
    qint64 read(char *buffer, qint64 maximum);

private:
    bool fill();

    QFile m_file;
    bool m_ascii;
    bool m_pendingCr = false;
    bool m_atEnd = false;
    QByteArray m_converted;
    qsizetype m_convertedPos = 0;
};
