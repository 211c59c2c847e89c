#include "OpmlImporter.h"

#include "FeedFiles.h"
#include "common/XmlInputLimits.h"
#include "net/HttpClient.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("OpmlImporter", text);
}

} // namespace

bool OpmlImporter::readAddresses(const QByteArray &opml, const QString &sourceName, QStringList *addresses,
                                 QString *error)
{
    if (const QString refusal = XmlInputLimits::refusal(opml, sourceName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    QStringList found;
    QXmlStreamReader reader(opml);
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.qualifiedName() != QLatin1String("outline"))
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        if (attributes.hasAttribute(QLatin1String("xmlUrl")))
            found.append(attributes.value(QLatin1String("xmlUrl")).toString().trimmed());
    }
    if (reader.hasError()) {
        if (error)
            *error = tr("%1 is not a well-formed OPML file: %2 (line %3, column %4).")
                         .arg(sourceName, reader.errorString())
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber());
        return false;
    }
    *addresses = found;
    return true;
}

void OpmlImporter::prepareClient(HttpClient &client)
{
    client.setHeader("User-Agent", "none");
    client.setHeader("From", "Wendmoor RSS import module");
    client.setHeader("Referer", "none");
}

QString OpmlImporter::uniqueFileName(const QString &address, QSet<QString> &used)
{
    const QString name = FeedFiles::nameAfterLast(address, QStringLiteral("/:"));
    if (!FeedFiles::isSafeFileName(name))
        return name;
    QString candidate = name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2; used.contains(candidate); ++number)
        candidate = QStringLiteral("%1-%2%3").arg(base).arg(number).arg(extension);
    used.insert(candidate);
    return candidate;
}

void OpmlImporter::cancel()
{
    m_cancelled = true;
    m_client.abort();
}

bool OpmlImporter::processurls(QList<OpmlEntry> &entries, const QString &folder, const OpmlRunOutlets &outlets,
                               QString *error)
{
    m_cancelled = false;
    QSet<QString> usedNames;
    const auto report = [&](int index) {
        if (outlets.entryChanged)
            outlets.entryChanged(index);
    };
    for (int index = 0; index < entries.size(); ++index) {
        OpmlEntry &entry = entries[index];
        entry.state = OpmlEntry::State::Http;
        report(index);

        HttpClient::Result result = m_client.fetch(entry.address);
        // A host that was not found is looked up once more before the run gives up.
        if (result.outcome == HttpClient::Outcome::HostNotFound && !m_cancelled)
            result = m_client.fetch(entry.address);
        if (m_cancelled) {
            if (error)
                *error = tr("The import was stopped.");
            return false;
        }

        switch (result.outcome) {
        case HttpClient::Outcome::Success: {
            if (outlets.status)
                outlets.status(tr("Saving file to disk.."));
            const QString name = uniqueFileName(entry.address, usedNames);
            QString message;
            if (FeedFiles::writeFile(folder, name, result.body, entry.address, nullptr, &message)) {
                entry.state = OpmlEntry::State::Done;
                entry.fileName = name;
            } else {
                entry.state = OpmlEntry::State::Error;
                entry.message = message;
            }
            report(index);
            break;
        }
        case HttpClient::Outcome::Failure:
            entry.message = result.message; // stays "Http"
            report(index);
            break;
        case HttpClient::Outcome::ConnectionFailed:
        case HttpClient::Outcome::HostNotFound:
            entry.message = result.message;
            report(index);
            if (error)
                *error = result.message;
            return false;
        }
        if (outlets.progressPosition)
            outlets.progressPosition(index);
    }
    return true;
}
