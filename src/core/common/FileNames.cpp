/*
 * Checks and renders raw file name bytes, and finds out why a path cannot be read by trying it on
 * the system. The two byte functions use stateless decoders, so a sequence cut short counts as an
 * error instead of waiting for more input.
 */
#include "core/common/FileNames.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileNames {

bool isUtf8(const QByteArray &name)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    // decode() returns a lazy result; converting it to QString runs the decoding, without which
    // hasError() has nothing to report.
    const QString text = decoder.decode(name);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString shown(const QByteArray &name)
{
    QString text;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
    for (qsizetype i = 0; i < name.size();) {
        // The longest run from here that is UTF-8 text, else one byte shown as its value.
        const int lead = uchar(name.at(i));
        // The lead byte only proposes a length; the decoder decides. In "\xe9.t", e9 proposes 3,
        // decoding fails, "\xe9" is written and the scan resumes at ".".
        const int length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 0;
        if (length > 0 && i + length <= name.size()) {
            const QByteArray part = name.mid(i, length);
            const QString decoded = decoder.decode(part);
            if (!decoder.hasError()) {
                text += decoded;
                i += length;
                continue;
            }
            // The error flag sticks, so without this every later run would be shown as bytes.
            decoder.resetState();
        }
        text += QStringLiteral("\\x%1").arg(lead, 2, 16, QLatin1Char('0'));
        ++i;
    }
    return text;
}

QString unreadableReason(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat info = {};
    // Must precede open(), which succeeds on a folder when only reading.
    if (::stat(bytes.constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return QCoreApplication::translate("FileNames", "it is a folder");
    const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        // A null string means the file could be opened.
        return S_ISREG(info.st_mode) ? QString() : QCoreApplication::translate("FileNames", "it is not a plain file");
    }
    // Saved at once, since later calls may overwrite errno.
    const int error = errno;
    // U+FFFD stands for bytes that were not UTF-8 text when the name was read.
    if (error == ENOENT && path.contains(QChar::ReplacementCharacter))
        return QCoreApplication::translate("FileNames",
                                           "the name was given in bytes that are not UTF-8 text, and the program "
                                           "reads file names as UTF-8; rename the file");
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace FileNames
