/*
 * Judges artwork by format and pixel size, collecting one sentence per broken rule.
 */
#include "core/podcast/ArtworkRules.h"

QStringList ArtworkRules::problems(const QByteArray &format, const QSize &size)
{
    QStringList found;
    const QByteArray kind = format.toLower();
    if (kind != "jpeg" && kind != "jpg" && kind != "png")
        found << tr("The picture is %1, not JPEG or PNG.")
                     .arg(kind.isEmpty() ? tr("of an unknown kind") : QString::fromLatin1(kind.toUpper()));
    // Without a usable size only the format can be judged.
    if (!size.isValid() || size.isEmpty())
        return found;
    if (size.width() != size.height())
        found << tr("The picture is %1 × %2 pixels, not square.").arg(size.width()).arg(size.height());
    // At most one of the two size sentences is given: 1000 × 4000 is reported as not square and
    // too small, not also as too large.
    const int side = std::max(size.width(), size.height());
    if (std::min(size.width(), size.height()) < kMinSide)
        found << tr("The picture is smaller than %1 pixels a side.").arg(kMinSide);
    else if (side > kMaxSide)
        found << tr("The picture is larger than %1 pixels a side.").arg(kMaxSide);
    return found;
}
