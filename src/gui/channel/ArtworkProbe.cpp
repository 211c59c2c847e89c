#include "gui/channel/ArtworkProbe.h"

#include "core/podcast/ArtworkRules.h"

#include <QDir>
#include <QImageReader>

QStringList ArtworkProbe::problems(const QString &path)
{
    QImageReader reader(path);
    // The kind is read from the content: a PNG named ".jpg" is still a PNG.
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid())
        return {tr("Cannot read %1 as a picture: %2").arg(QDir::toNativeSeparators(path), reader.errorString())};
    return ArtworkRules::problems(reader.format(), size);
}
