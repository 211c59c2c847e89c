/*
 * Reads feed addresses out of an OPML outline and fetches them one after another into files.
 * readEntries() yields queued entries, each with the folder its headings give. start() keeps a
 * pointer to the caller's list, which must stay alive and unchanged in size and order until the
 * done callback. fetchNext() begins the fetch at m_index; fetched() writes the body or records the
 * error in the entry, then queues the next step. A run closes through end(), which clears that
 * pointer so that a later result is ignored.
 */
#include "core/import/OpmlImporter.h"

#include "core/common/XmlInputLimits.h"
#include "core/import/FeedFiles.h"
#include "core/net/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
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
    QList<OpmlEntry> entries;
    if (!readEntries(opml, sourceName, &entries, error))
        return false;
    // Cleared only after the whole document was read, so on failure the caller's list keeps what
    // it held.
    addresses->clear();
    for (const OpmlEntry &entry : std::as_const(entries))
        addresses->append(entry.address);
    return true;
}

bool OpmlImporter::readEntries(const QByteArray &opml, const QString &sourceName, QList<OpmlEntry> *entries,
                               QString *error)
{
    if (const QString refusal = XmlInputLimits::refusal(opml, sourceName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // Folders deeper than this are kept as the outermost ones: a path stays short enough for any disk.
    constexpr int kMaxFolderDepth = 8;
    QList<OpmlEntry> found;
    QStringList folders; // one per open outline; empty for an outline that names no folder
    QXmlStreamReader reader(opml);
    // Names are compared as written, and a prefix without a declaration does not make the document
    // fail.
    reader.setNamespaceProcessing(false);
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.qualifiedName() != QLatin1String("outline"))
            continue;
        if (token == QXmlStreamReader::EndElement) {
            if (!folders.isEmpty())
                folders.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        QString folder;
        if (attributes.hasAttribute(QLatin1String("xmlUrl"))) {
            OpmlEntry entry{attributes.value(QLatin1String("xmlUrl")).toString().trimmed(), OpmlEntry::State::Queue,
                            QString(), QString(), QString()};
            // Outlines without a usable name are skipped, so open outlines "News", "" and "Tech"
            // give "News/Tech". With ten named ones, the first eight make the path.
            QStringList path;
            for (const QString &name : std::as_const(folders))
                if (!name.isEmpty() && path.size() < kMaxFolderDepth)
                    path.append(name);
            entry.folder = path.join(QLatin1Char('/'));
            found.append(entry);
        } else {
            // An outline without a feed is a heading: the feeds inside it are in its folder.
            const QStringView text = attributes.hasAttribute(QLatin1String("text"))
                                         ? attributes.value(QLatin1String("text"))
                                         : attributes.value(QLatin1String("title"));
            folder = folderName(text.toString());
        }
        // A feed outline pushes an empty name too, because each outline's end tag removes one
        // entry. Without it, the feed's end tag would take away the folder around it.
        folders.append(folder);
    }
    // The reader also stops at an error, so this is checked after the loop. Feeds found before the
    // error are dropped and `entries` stays as it was.
    if (reader.hasError()) {
        if (error)
            *error = tr("%1 is not a well-formed OPML file: %2 (line %3, column %4).")
                         .arg(sourceName, reader.errorString())
                         .arg(reader.lineNumber())
                         .arg(reader.columnNumber());
        return false;
    }
    *entries = found;
    return true;
}

// Turns a heading into a single folder name, or an empty string when no usable name is left; its
// feeds then go to the folder around it. For example, " ..News/Tech " becomes "..News_Tech" once
// the slash is replaced and the ends are trimmed, then "News_Tech" without the leading dots.
QString OpmlImporter::folderName(const QString &text)
{
    QString name;
    for (const QChar c : text) {
        // Tested first, because tabs and line breaks are control characters as well and would
        // otherwise become underscores.
        if (c.isSpace())
            name += QLatin1Char(' ');
        else if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control
                 || c.category() == QChar::Other_Format || c.isNull())
            name += QLatin1Char('_');
        else
            name += c;
    }
    name = name.simplified();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimmed again, since the cut at 64 characters can leave a blank at the end.
    name = name.left(64).trimmed();
    return FeedFiles::isSafeFileName(name) ? name : QString();
}

void OpmlImporter::prepareClient(HttpClient &client)
{
    client.setHeader("User-Agent", "none");
    client.setHeader("From", "Wendmoor RSS import module");
    client.setHeader("Referer", "none");
}

// Names are counted up within `used`: a second "feed.xml" becomes "feed-2.xml", a third
// "feed-3.xml". The query plays no part, so "feed.xml?a=1" and "feed.xml?a=2" meet in the same
// name.
QString OpmlImporter::uniqueFileName(const QString &address, QSet<QString> &used)
{
    const QString name = FeedFiles::nameAfterLast(FeedFiles::withoutQuery(address), QStringLiteral("/:"));
    // An unusable name goes back unchanged and unrecorded; writeFile() then refuses it with a
    // message that names the address.
    if (!FeedFiles::isSafeFileName(name))
        return name;
    QString candidate = name;
    // A dot at the very start does not begin an extension: a second ".rss" becomes ".rss-2".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int number = 2; used.contains(candidate); ++number)
        candidate = QStringLiteral("%1-%2%3").arg(base).arg(number).arg(extension);
    used.insert(candidate);
    return candidate;
}

OpmlRunSummary OpmlImporter::summary(const QList<OpmlEntry> &entries)
{
    OpmlRunSummary summary;
    summary.total = int(entries.size());
    // Queued entries and one still being fetched both count as waiting, so the three counts add up
    // to the total.
    for (const OpmlEntry &entry : entries) {
        if (entry.state == OpmlEntry::State::Done)
            ++summary.imported;
        else if (entry.state == OpmlEntry::State::Error)
            ++summary.failed;
        else
            ++summary.waiting;
    }
    return summary;
}

QString OpmlImporter::summaryText(const OpmlRunSummary &summary)
{
    QString text =
        tr("%1 of %2 feeds imported, %3 failed").arg(summary.imported).arg(summary.total).arg(summary.failed);
    // With 10 feeds, 3 imported, 1 failed and 6 waiting, this gives "Import stopped: 3 of 10 feeds
    // imported, 1 failed, 6 not fetched".
    if (summary.waiting > 0)
        text = tr("Import stopped: %1, %2 not fetched").arg(text).arg(summary.waiting);
    return text;
}

void OpmlImporter::cancel()
{
    // Set before the abort, so that fetched() sees the flag however soon the client reports the
    // end.
    m_cancelled = true;
    m_client.abort(); // a fetch under way ends, and the run with it; otherwise before the next
}

void OpmlImporter::start(QList<OpmlEntry> &entries, const QString &folder, const OpmlRunOutlets &outlets, RunDone done)
{
    m_cancelled = false;
    m_entries = &entries;
    m_folder = folder;
    m_outlets = outlets;
    m_done = std::move(done);
    m_index = 0;
    m_usedNames.clear();
    // A connection left from an earlier run is removed first; with two, each result would be
    // handled twice and feeds would be skipped.
    QObject::disconnect(&m_client, &HttpClient::finished, &m_context, nullptr);
    QObject::connect(&m_client, &HttpClient::finished, &m_context,
                     [this](const HttpClient::Result &result) { fetched(result); });
    fetchNext();
}

void OpmlImporter::fetchNext()
{
    if (m_cancelled) {
        end(false, tr("The import was stopped."));
        return;
    }
    if (m_index >= m_entries->size()) {
        end(true, QString());
        return;
    }
    OpmlEntry &entry = (*m_entries)[m_index];
    entry.state = OpmlEntry::State::Http;
    // The callback may call cancel() while no fetch is running yet, which is why the flag is
    // tested again below.
    if (m_outlets.entryChanged)
        m_outlets.entryChanged(m_index);
    if (m_cancelled) {
        // Stopped as it began: the feed waits again, with the others.
        entry.state = OpmlEntry::State::Queue;
        if (m_outlets.entryChanged)
            m_outlets.entryChanged(m_index);
        end(false, tr("The import was stopped."));
        return;
    }
    m_lookedUpAgain = false;
    m_client.get(entry.address);
}

void OpmlImporter::fetched(const HttpClient::Result &result)
{
    if (!m_entries)
        return;
    OpmlEntry &entry = (*m_entries)[m_index];
    const int index = m_index;
    const auto report = [this, index] {
        if (m_outlets.entryChanged)
            m_outlets.entryChanged(index);
    };
    // A host that was not found is looked up once more before the run gives up.
    if (result.outcome == HttpClient::Outcome::HostNotFound && !m_cancelled && !m_lookedUpAgain) {
        // The entry stays in its Http state and m_index does not move, so the second answer comes
        // back to the same entry. fetchNext() resets the flag, giving each feed its own second
        // try.
        m_lookedUpAgain = true;
        m_client.get(entry.address);
        return;
    }
    // Tested before the outcome: once the run is cancelled, even a body that arrived whole is not
    // written.
    if (m_cancelled) {
        // The feed that was being fetched waits again, with the others.
        entry.state = OpmlEntry::State::Queue;
        entry.message.clear();
        report();
        end(false, tr("The import was stopped."));
        return;
    }
    switch (result.outcome) {
    case HttpClient::Outcome::Success: {
        if (m_outlets.status)
            m_outlets.status(tr("Saving file to disk.."));
        // Used names are kept for each folder, so "feed.xml" can stand in two folders, while a
        // second one in the same folder is numbered.
        const QString name = uniqueFileName(entry.address, m_usedNames[entry.folder]);
        QString message;
        const QString target = entry.folder.isEmpty() ? m_folder : QDir(m_folder).filePath(entry.folder);
        if (!entry.folder.isEmpty() && !QDir().mkpath(target)) {
            entry.state = OpmlEntry::State::Error;
            entry.message = tr("Cannot make the folder %1.").arg(QDir::toNativeSeparators(target));
        } else if (FeedFiles::writeFile(target, name, result.body, entry.address, nullptr, &message)) {
            entry.state = OpmlEntry::State::Done;
            entry.fileName = entry.folder.isEmpty() ? name : entry.folder + QLatin1Char('/') + name;
        } else {
            entry.state = OpmlEntry::State::Error;
            entry.message = message;
        }
        report();
        break;
    }
    case HttpClient::Outcome::Failure:
    case HttpClient::Outcome::ConnectionFailed:
    case HttpClient::Outcome::HostNotFound:
        // One dead feed does not stop the others.
        entry.state = OpmlEntry::State::Error;
        entry.message = result.message;
        report();
        break;
    }
    // Counted from zero and told for failed feeds too: a full run over ten feeds reports 0 to 9.
    if (m_outlets.progressPosition)
        m_outlets.progressPosition(index);
    ++m_index;
    // The next fetch starts from the event loop, not from inside this one's end.
    QMetaObject::invokeMethod(
        &m_context,
        [this] {
            // If cancel() came while this call was queued, fetchNext() finds the flag and ends the
            // run without another fetch.
            if (m_entries)
                fetchNext();
        },
        Qt::QueuedConnection);
}

void OpmlImporter::end(bool completed, const QString &error)
{
    QObject::disconnect(&m_client, &HttpClient::finished, &m_context, nullptr);
    m_entries = nullptr;
    // The callback is moved out and the run's state cleared before it is called, so it may start a
    // new run without that run's callback or list being overwritten here.
    const RunDone done = std::move(m_done);
    m_done = {};
    if (done)
        done(completed, error);
}
