/*
 * Builds the web address of an episode's file and the show's identifier from addresses given as
 * text. enclosureAddress() asks mediaAddressProblem() before its own checks, so an address with
 * credentials is refused before its text could be quoted in the other error message. The functions
 * share no changing state and report failure through an unset or empty result.
 */
#include "core/podcast/PodcastAddresses.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUuid>

QString PodcastAddresses::mediaAddressProblem(const QString &mediaAddress)
{
    // An empty address has no user info and passes here; enclosureAddress() is what refuses it.
    const QString base = mediaAddress.trimmed();
    // Every enclosure address starts with the media address, and the feed is public.
    if (!QUrl(base).userInfo().isEmpty())
        return tr("The media address \"%1\" holds a user name or password; every episode's address in the public feed "
                  "would show it. Give the address without them.")
            .arg(QUrl(base).toDisplayString(QUrl::RemoveUserInfo));
    return QString();
}

std::optional<QString> PodcastAddresses::enclosureAddress(const QString &mediaAddress, const QString &fileName,
                                                          QString *error)
{
    const QString base = mediaAddress.trimmed();
    if (const QString problem = mediaAddressProblem(base); !problem.isEmpty()) {
        if (error)
            *error = problem;
        return std::nullopt;
    }
    // Strict mode rejects malformed text that the tolerant mode would repair. A query or fragment
    // is refused below because the file name is appended at the end: after "?k=v" it would become
    // part of the query.
    const QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (base.isEmpty() || !url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.hasQuery()
        || url.hasFragment()) {
        if (error) {
            *error = base.isEmpty() ? tr("The channel has no media address (the web folder its episodes are in).")
                                    : tr("The media address \"%1\" is not an http or https folder address.").arg(base);
        }
        return std::nullopt;
    }
    // Drops the folders: "/a/b/ep 1.mp3" gives "ep 1.mp3", which is encoded below as "ep%201.mp3".
    // A path ending in "/" gives an empty name.
    const QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty()) {
        if (error)
            *error = tr("\"%1\" has no file name.").arg(fileName);
        return std::nullopt;
    }
    QString address = base;
    if (!address.endsWith(QLatin1Char('/')))
        address += QLatin1Char('/');
    return address + QString::fromLatin1(QUrl::toPercentEncoding(name));
}

QString PodcastAddresses::podcastGuid(const QString &feedAddress)
{
    // Part of the hash input: another value would change the identifier of every show.
    static const QUuid kNamespace(QStringLiteral("ead4c236-bf58-58c6-a2c6-a6b28d128cb6"));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    QString name = feedAddress.trimmed();
    name.remove(scheme);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (name.isEmpty())
        return QString();
    return QUuid::createUuidV5(kNamespace, name.toUtf8()).toString(QUuid::WithoutBraces);
}
