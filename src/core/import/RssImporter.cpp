#include "RssImporter.h"

#include "FeedFiles.h"
#include "channel/ChannelDocumentFile.h"
#include "channel/ChannelText.h"
#include "channel/ChannelTree.h"
#include "net/HttpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RssImporter", text);
}

bool isFoldedSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// Trims the text and replaces every run of blanks, tabs and line ends by one blank. Other
// white space (a no-break space) is text.
QString foldWhiteSpace(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    bool pendingBlank = false;
    for (const QChar c : text) {
        if (isFoldedSpace(c)) {
            pendingBlank = !folded.isEmpty();
            continue;
        }
        if (pendingBlank)
            folded.append(QLatin1Char(' '));
        pendingBlank = false;
        folded.append(c);
    }
    return folded;
}

// Builds the channel tree while the document is read, so that the import tree is never
// held whole: the root element and the channel element make no node, the channel's
// children (and any other child of the root) land at the top level.
class TreeBuilder
{
public:
    explicit TreeBuilder(ChannelTree &tree) : m_tree(tree) {}

    bool sawRss() const { return m_sawRss; }
    bool sawChannel() const { return m_sawChannel; }
    bool tooDeep() const { return m_tooDeep; }
    int depth() const { return int(m_frames.size()); }

    void startElement(const QString &name)
    {
        const QByteArray text = name.toUtf8();
        note(text);
        if (m_frames.empty()) { // the root element
            m_frames.push_back({nullptr, false});
            return;
        }
        if (m_frames.size() >= size_t(RssImporter::kMaxDepth))
            m_tooDeep = true;
        if (m_frames.size() == 1 && ChannelText::equalsIgnoringCase(text, "channel")) {
            m_sawChannel = true;
            m_frames.push_back({nullptr, false}); // its children go to the top level
            return;
        }
        ChannelNode *node = append(text);
        m_frames.push_back({node, node == nullptr});
    }

    void endElement() { m_frames.pop_back(); }

    // A part that makes a leaf node; at the top level (outside the root) none is kept.
    void leaf(const QByteArray &text)
    {
        note(text);
        if (!m_frames.empty())
            append(text);
    }

private:
    struct Frame
    {
        ChannelNode *target; // where this element's children go; nullptr: the top level
        bool dropped;        // inside a subtree that is left out
    };

    void note(const QByteArray &text)
    {
        if (!m_sawRss && ChannelText::equalsIgnoringCase(text, "rss"))
            m_sawRss = true;
    }

    // Appends a node for a part at the current depth; nullptr when the part is left out.
    ChannelNode *append(const QByteArray &text)
    {
        const Frame &parent = m_frames.back();
        if (parent.dropped)
            return nullptr;
        // The channel's own generator and build date are not kept (an item's are).
        if (m_frames.size() == 2
            && (ChannelText::equalsIgnoringCase(text, "generator")
                || ChannelText::equalsIgnoringCase(text, "lastBuildDate")))
            return nullptr;
        return m_tree.appendNode(parent.target, text);
    }

    ChannelTree &m_tree;
    std::vector<Frame> m_frames;
    bool m_sawRss = false;
    bool m_sawChannel = false;
    bool m_tooDeep = false;
};

// Items are named after their title: "item - " and the text of the title's first child;
// the last title wins, an item without a titled title keeps its name. Case-sensitive.
void nameItems(ChannelTree &tree)
{
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *item = tree.topLevel(row);
        if (item->text() != "item" || item->childCount() == 0)
            continue;
        QByteArray title;
        bool titled = false;
        for (int i = 0; i < item->childCount(); ++i) {
            const ChannelNode *child = item->child(i);
            if (child->text() == "title" && child->childCount() > 0) {
                title = child->firstChild()->text();
                titled = true;
            }
        }
        if (titled)
            tree.setText(item, "item - " + title);
    }
}

} // namespace

QString RssImporter::invalidRssMessage()
{
    return tr("This does not seem to be a valid RSS file");
}

bool RssImporter::buildChannelTree(const QByteArray &feed, ChannelTree &tree, const QString &sourceName, QString *error,
                                   const StatusOutlet &status)
{
    tree.clear();
    TreeBuilder builder(tree);
    QXmlStreamReader reader(feed);
    // Element names are taken as written, prefix included; an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);

    QString pendingText; // character data is gathered until another part comes
    bool hasPendingText = false;
    const auto flushText = [&] {
        if (!hasPendingText)
            return;
        const QString folded = foldWhiteSpace(pendingText);
        if (!folded.isEmpty())
            builder.leaf(folded.toUtf8());
        pendingText.clear();
        hasPendingText = false;
    };

    while (!reader.atEnd() && !builder.tooDeep()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
            pendingText.append(reader.text());
            hasPendingText = true;
            continue;
        }
        if (token == QXmlStreamReader::EntityReference) {
            // An entity that a document type declares but the reader cannot resolve stays as written.
            pendingText.append(QLatin1Char('&'));
            pendingText.append(reader.name());
            pendingText.append(QLatin1Char(';'));
            hasPendingText = true;
            continue;
        }
        flushText();
        switch (token) {
        case QXmlStreamReader::StartElement:
            builder.startElement(reader.qualifiedName().toString());
            break;
        case QXmlStreamReader::EndElement:
            builder.endElement();
            break;
        case QXmlStreamReader::Characters: // CDATA: unchanged
            builder.leaf(reader.text().toUtf8());
            break;
        case QXmlStreamReader::Comment:
            builder.leaf("Comment");
            break;
        case QXmlStreamReader::ProcessingInstruction:
            builder.leaf((reader.processingInstructionTarget().toString() + QLatin1Char(' ')
                          + reader.processingInstructionData().toString())
                             .toUtf8());
            break;
        default: // the declaration and a document type declaration stand before the root
            break;
        }
    }

    QString message;
    if (builder.tooDeep()) {
        message = tr("%1 is nested more than %2 levels deep and cannot be imported.").arg(sourceName).arg(kMaxDepth);
    } else if (reader.hasError() && feed.trimmed().isEmpty()) {
        message = invalidRssMessage();
    } else if (reader.hasError()) {
        message = tr("%1 is not well-formed XML: %2 (line %3, column %4).")
                      .arg(sourceName, reader.errorString())
                      .arg(reader.lineNumber())
                      .arg(reader.columnNumber());
    } else {
        if (status)
            status(tr("Parsing done, cleaning up"));
        if (!builder.sawRss() || !builder.sawChannel())
            message = invalidRssMessage();
    }
    if (!message.isEmpty()) {
        tree.clear();
        if (error)
            *error = message;
        return false;
    }
    nameItems(tree);
    return true;
}

QString RssImporter::documentPathFor(const QString &sourcePath)
{
    const QFileInfo source(sourcePath);
    QString name = source.fileName();
    name.remove(QLatin1Char(','));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    return QDir(source.absolutePath()).filePath(name + QLatin1String(".rds"));
}

QString RssImporter::importFile(const QString &sourcePath, QString *error, const StatusOutlet &status)
{
    if (status)
        status(tr("Parsing RSS file"));
    QByteArray feed;
    if (!FeedFiles::readFile(sourcePath, kMaxFileSize, &feed, error))
        return QString();
    ChannelTree tree;
    if (!buildChannelTree(feed, tree, QDir::toNativeSeparators(sourcePath), error, status))
        return QString();
    feed = QByteArray(); // the document is written from the tree alone

    const QString documentPath = documentPathFor(sourcePath);
    if (status)
        status(tr("Saving resulting file to disk..."));
    if (!ChannelDocumentFile().SaveTreeToFile(tree, documentPath, error))
        return QString();
    if (status)
        status(tr("%1 retrieved and parsed succesfully").arg(QFileInfo(documentPath).fileName()));
    return documentPath;
}

RssImporter::AddressCheck RssImporter::checkAddress(const QString &address, const QStringList &unsupportedHosts)
{
    if (address.isEmpty() || address.compare(QLatin1String("http://"), Qt::CaseInsensitive) == 0)
        return AddressCheck::Incomplete;
    if (FeedFiles::isUnsupportedAddress(address, unsupportedHosts))
        return AddressCheck::Unsupported;
    return AddressCheck::Ok;
}

QString RssImporter::incompleteAddressMessage()
{
    return tr("Please fill in complete url of file to be retrieved");
}

QString RssImporter::unsupportedAddressMessage()
{
    return tr("Feeds from this service are not supported at this time.");
}

void RssImporter::prepareClient(HttpClient &client)
{
    client.setHeader("From", "Wendmoor RSS import module");
}

QString RssImporter::storeFetchedFeed(const QString &address, const QByteArray &body, QString *error)
{
    QString path;
    const QString name = FeedFiles::nameAfterLast(address, QStringLiteral("/\\:"));
    if (!FeedFiles::writeFile(FeedFiles::dataFolder(), name, body, address, &path, error))
        return QString();
    return path;
}
