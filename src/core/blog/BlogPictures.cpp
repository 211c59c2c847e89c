/*
 * Brings a picture from the disk into the template folder. copyIntoTemplate checks the name, the
 * file, its size and the folder in turn, and returns early for a picture that already lies there.
 * Otherwise it takes the name from safeFileName and tries it and its numbered variants until one
 * is free or already holds the same bytes.
 */
#include "core/blog/BlogPictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BlogPictures {

namespace {

// Pictures larger than this are refused: a blog page would not show them sensibly either.
constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;
// Name clashes tried before giving up.
constexpr int kMaxNumberedNames = 10000;

QString tr(const char *text)
{
    return QCoreApplication::translate("BlogPictures", text);
}

bool sameBytes(const QString &a, const QString &b)
{
    QFile first(a);
    QFile second(b);
    // Different sizes settle the matter without opening either file. A file that cannot be opened
    // counts as different, so the caller tries the next name rather than reusing it.
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd()) {
        const QByteArray chunk = first.read(64 * 1024);
        // An empty chunk before the end means a failed read; without this test the loop could go
        // on forever.
        if (chunk.isEmpty() || chunk != second.read(chunk.size()))
            return false;
    }
    return true;
}

} // namespace

bool isPictureName(const QString &name)
{
    static const QStringList kinds{QStringLiteral("png"), QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                   QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("svg"),
                                   QStringLiteral("bmp"), QStringLiteral("ico"),  QStringLiteral("avif")};
    // Only the part after the last dot counts, in any case: "a.PNG" is taken, "a.png.txt" is not.
    return kinds.contains(QFileInfo(name).suffix().toLower());
}

QString safeFileName(const QString &name)
{
    QString safe;
    safe.reserve(name.size());
    for (const QChar ch : name) {
        // Each UTF-16 unit outside the set becomes one "-", so "My photo é.png" turns into
        // "My-photo--.png". Different names can end up the same; the numbering in copyIntoTemplate
        // keeps them apart.
        const bool keep = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')
                          || ch == u'.' || ch == u'-' || ch == u'_';
        safe.append(keep ? ch : QChar(u'-'));
    }
    // No hidden files: ".png" becomes "picture.png".
    if (safe.isEmpty() || safe.startsWith(u'.'))
        safe.prepend(QStringLiteral("picture"));
    return safe;
}

std::optional<QString> copyIntoTemplate(const QString &sourcePath, const QString &templateFolder, QString *error)
{
    const auto fail = [error](const QString &text) -> std::optional<QString> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const QFileInfo source(sourcePath);
    if (!isPictureName(source.fileName()))
        return fail(tr("%1 is not a picture (PNG, JPEG, GIF, WebP, SVG, BMP, ICO or AVIF).")
                        .arg(QDir::toNativeSeparators(sourcePath)));
    if (!source.isFile())
        return fail(tr("The picture %1 cannot be read: it is not a file.").arg(QDir::toNativeSeparators(sourcePath)));
    if (source.size() > kMaxPictureBytes)
        return fail(tr("The picture %1 is larger than %2 MB.")
                        .arg(QDir::toNativeSeparators(sourcePath))
                        .arg(kMaxPictureBytes / (1024 * 1024)));
    const QDir pictures(templateFolder);
    // Resolves links, as canonicalFilePath does for the source below, so that the two paths can be
    // compared. It is empty when the folder does not exist.
    const QString rootPath = pictures.canonicalPath();
    if (rootPath.isEmpty())
        return fail(tr("The template folder %1 does not exist.").arg(QDir::toNativeSeparators(templateFolder)));

    // Already in the template folder: the publisher finds it there.
    if (QFileInfo(source.canonicalFilePath()).path() == rootPath)
        return source.fileName();

    const QString name = safeFileName(source.fileName());
    const QFileInfo parts(name);
    // Splits at the last dot, so the number goes before the file type: "a.b.png" is followed by
    // "a.b-2.png".
    const QString base = parts.completeBaseName();
    const QString suffix = QLatin1Char('.') + parts.suffix();
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const QString candidate = number == 1 ? name : base + QLatin1Char('-') + QString::number(number) + suffix;
        const QString target = pictures.filePath(candidate);
        const QFileInfo existing(target);
        // exists() follows links and is false for one whose target is gone, hence the second
        // question. A link counts as a taken name and is neither compared nor reused.
        if (existing.exists() || existing.isSymLink()) {
            if (existing.isFile() && !existing.isSymLink() && sameBytes(sourcePath, target))
                return candidate;
            continue;
        }
        QFile file(sourcePath);
        // QFile::copy does not overwrite: a file that takes the name after the check above is
        // kept, and the copy fails with an error.
        if (!file.copy(target))
            return fail(
                tr("The picture %1 cannot be copied to %2: %3")
                    .arg(QDir::toNativeSeparators(sourcePath), QDir::toNativeSeparators(target), file.errorString()));
        return candidate;
    }
    return fail(
        tr("The folder %1 holds too many pictures named %2.").arg(QDir::toNativeSeparators(pictures.path()), name));
}

} // namespace BlogPictures
