/*
 * Turns the map of uploaded files into record text and back, and derives the names and ids that go
 * with it. parse() replays the lines in order, so the last line for a name wins; that is what lets
 * a run append storedLine() and deletedLine() to a local copy instead of rewriting it. toBytes()
 * writes the compact form, with one stored line per remaining file and no deletions.
 */
#include "core/upload/FtpUploadRecord.h"

#include <QDir>
#include <QStringList>

#include <sodium.h>

#include <algorithm>

namespace {

constexpr char kHeader[] = "tallowmere-upload 1";

// A remote name in the record: one file in the folder, no way out of it.
bool isPlainName(QStringView name)
{
    // Refusing characters below 0x20 also keeps out tab and newline, which separate fields and
    // lines in the record.
    return !name.isEmpty() && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
           && name != QLatin1String("..")
           && std::none_of(name.cbegin(), name.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

// A file of the site: a plain name, or plain names joined by "/" (a page in a subfolder); never
// one that leaves the folder.
bool isRecordName(const QString &name)
{
    // Empty parts are kept by the split and then refused, so "", "/a", "a/" and "a//b" all fail,
    // as does "a/../b".
    const auto parts = QStringView(name).split(QLatin1Char('/'));
    return std::all_of(parts.cbegin(), parts.cend(), isPlainName);
}

} // namespace

QString FtpUploadRecord::remoteFileName()
{
    return QStringLiteral(".tallowmere-upload");
}

QByteArray FtpUploadRecord::siteOf(const QString &server, const QString &user, const QString &remotePath)
{
    static const bool ready = sodium_init() >= 0;
    Q_UNUSED(ready);
    // The zero bytes keep the three parts apart: user "ab" with path "c" hashes differently from
    // "a" with "bc". Only the server ignores case and outer spaces.
    const QByteArray key = server.trimmed().toLower().toUtf8() + '\0' + user.toUtf8() + '\0' + remotePath.toUtf8();
    unsigned char hash[16];
    crypto_generichash(hash, sizeof hash, reinterpret_cast<const unsigned char *>(key.constData()), quint64(key.size()),
                       nullptr, 0);
    return QByteArray(reinterpret_cast<const char *>(hash), sizeof hash).toHex();
}

QString FtpUploadRecord::localPath(const QString &folder, const QString &server, const QString &user,
                                   const QString &remotePath)
{
    return folder + QLatin1Char('/') + QString::fromLatin1(siteOf(server, user, remotePath)) + QStringLiteral(".txt");
}

QByteArray FtpUploadRecord::newGeneration()
{
    unsigned char bytes[8];
    // 8 random bytes become 16 hex digits.
    randombytes_buf(bytes, sizeof bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex();
}

bool FtpUploadRecord::parse(const QByteArray &bytes)
{
    // Cleared first, so a refused input leaves an empty record rather than the previous one.
    m_files.clear();
    m_generation.clear();
    m_site.clear();
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < 2 || lines.at(0) != kHeader || !lines.at(1).startsWith("generation "))
        return false;
    m_generation = lines.at(1).mid(11);
    for (qsizetype i = 2; i < lines.size(); ++i) {
        // A site line counts only directly after the generation line.
        if (i == 2 && lines.at(i).startsWith("site ")) {
            m_site = lines.at(i).mid(5);
            continue;
        }
        // Lines that fit neither form are skipped, including the empty piece after the final
        // newline and a last line cut short before its name.
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() == 2 && fields.at(0) == "-") {
            m_files.remove(QString::fromUtf8(fields.at(1)));
        } else if (fields.size() == 3) {
            const QString name = QString::fromUtf8(fields.at(2));
            bool ok = false;
            const qint64 size = fields.at(1).toLongLong(&ok);
            if (ok && isRecordName(name))
                m_files.insert(name, {size, fields.at(0)});
        }
    }
    return true;
}

QByteArray FtpUploadRecord::toBytes() const
{
    QByteArray bytes = QByteArray(kHeader) + "\ngeneration " + m_generation + '\n';
    if (!m_site.isEmpty())
        bytes += "site " + m_site + '\n';
    // QHash has no stable order; sorting gives equal records equal bytes.
    QStringList names = m_files.keys();
    names.sort();
    for (const QString &name : std::as_const(names))
        bytes += storedLine(name, m_files.value(name));
    return bytes;
}

QByteArray FtpUploadRecord::storedLine(const QString &name, const File &file)
{
    return file.hash + '\t' + QByteArray::number(file.size) + '\t' + name.toUtf8() + '\n';
}

QByteArray FtpUploadRecord::deletedLine(const QString &name)
{
    return "-\t" + name.toUtf8() + '\n';
}
