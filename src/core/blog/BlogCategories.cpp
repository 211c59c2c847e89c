#include "core/blog/BlogCategories.h"

#include "core/common/AppFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace BlogCategories {

// A category list is a few lines; a larger file is read only this far.
constexpr qint64 kReadLimit = 1024 * 1024;

QString filePath()
{
    return AppFolder::filePath(QStringLiteral("blogcats.dat"));
}

std::optional<QStringList> load(const QString &path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringList();
    static const QRegularExpression lineEnds(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromLocal8Bit(file.read(kReadLimit)).split(lineEnds);
    lines.removeAll(QString());
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

} // namespace BlogCategories
