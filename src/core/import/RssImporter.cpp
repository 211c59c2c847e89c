#include "RssImporter.h"

#include "FeedFiles.h"
#include "channel/ChannelDocumentFile.h"
#include "channel/ChannelText.h"
#include "channel/ChannelTree.h"
#include "common/XmlInputLimits.h"
#include "net/HttpClient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <deque>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("RssImporter", text);
}

bool isFoldedSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Trims the text and replaces every run of blanks, tabs and line ends by one blank, in
// place. Other white space (a no-break space) is text. Works on UTF-8: the folded
// characters are ASCII and never part of a longer sequence.
void foldWhiteSpace(QByteArray &text)
{
    char *out = text.data();
    const char *in = out;
    const char *end = in + text.size();
    char *start = out;
    bool pendingBlank = false;
    for (; in != end; ++in) {
        if (isFoldedSpace(*in)) {
            pendingBlank = out != start;
            continue;
        }
        if (pendingBlank)
            *out++ = ' ';
        pendingBlank = false;
        *out++ = *in;
    }
    text.truncate(out - start);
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

    void startElement(QStringView name)
    {
        const QByteArray text = utf8Name(name);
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

    // Element names repeat; nodes share one copy of each.
    QByteArray utf8Name(QStringView name)
    {
        const auto found = m_names.constFind(name);
        if (found != m_names.constEnd())
            return *found;
        QByteArray text = name.toUtf8();
        if (m_names.size() < 4096) {
            m_nameStore.push_back(name.toString());
            m_names.insert(QStringView(m_nameStore.back()), text);
        }
        return text;
    }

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
    std::deque<QString> m_nameStore; // keeps the keys of m_names alive and in place
    QHash<QStringView, QByteArray> m_names;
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
    // Entities expanded many times over and crowded attributes make the parser take minutes
    // and gigabytes: refused before it starts.
    if (const QString refusal = XmlInputLimits::refusal(feed, sourceName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    TreeBuilder builder(tree);
    // Read through a device: the reader then decodes block by block instead of the whole feed at once.
    QBuffer device;
    device.setData(feed);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    // Element names are taken as written, prefix included; an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);

    QByteArray pendingText; // character data, as UTF-8, is gathered until another part comes
    bool hasPendingText = false;
    const auto flushText = [&] {
        if (!hasPendingText)
            return;
        foldWhiteSpace(pendingText);
        if (!pendingText.isEmpty())
            builder.leaf(pendingText);
        pendingText = QByteArray();
        hasPendingText = false;
    };

    while (!reader.atEnd() && !builder.tooDeep()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters && !reader.isCDATA()) {
            if (!reader.isWhitespace() || hasPendingText) {
                if (hasPendingText)
                    pendingText.append(reader.text().toUtf8());
                else
                    pendingText = reader.text().toUtf8();
                hasPendingText = true;
            }
            continue;
        }
        if (token == QXmlStreamReader::EntityReference) {
            // An entity that a document type declares but the reader cannot resolve stays as written.
            pendingText.append('&' + reader.name().toUtf8() + ';');
            hasPendingText = true;
            continue;
        }
        flushText();
        switch (token) {
        case QXmlStreamReader::StartElement:
            builder.startElement(reader.qualifiedName());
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
    const QString name = FeedFiles::nameAfterLast(FeedFiles::withoutQuery(address), QStringLiteral("/\\:"));
    if (!FeedFiles::writeFile(FeedFiles::dataFolder(), name, body, address, &path, error))
        return QString();
    return path;
}
