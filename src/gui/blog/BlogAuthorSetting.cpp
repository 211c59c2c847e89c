#include "BlogAuthorSetting.h"

#include <QSettings>

QString readBlogAuthorName()
{
    // The per-user settings ("quillmoor"/"marrowby"), read directly until the shared settings
    // store offers text() and textReadable().
    const QSettings settings(QStringLiteral("quillmoor"), QStringLiteral("marrowby"));
    const QVariant value = settings.value(QStringLiteral("name"));
    if (!value.isValid())
        return QString();
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return QStringLiteral("Undefined");
    return value.toString();
}
