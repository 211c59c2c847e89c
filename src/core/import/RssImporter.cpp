#include "core/import/RssImporter.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/XmlEscape.h"
#include "core/common/XmlInputLimits.h"
#include "core/import/FeedConversion.h"
#include "core/import/FeedFiles.h"
#include "core/net/HttpClient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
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

    void startElement(QStringView name, const QXmlStreamAttributes &attributes)
    {
        const QByteArray text = utf8Name(name);
        note(text);
        if (m_frames.empty()) { // the root element
            keepDeclarations(attributes);
            m_frames.push_back({nullptr, false, false});
            return;
        }
        if (m_frames.size() >= size_t(RssImporter::kMaxDepth))
            m_tooDeep = true;
        if (m_frames.size() == 1 && ChannelText::equalsIgnoringCase(text, "channel")) {
            m_sawChannel = true;
            keepDeclarations(attributes); // some feeds declare their prefixes here
            m_frames.push_back({nullptr, false, false});
            return;
        }
        ChannelNode *node = append(text);
        bool marked = false;
        if (node && !attributes.isEmpty()) {
            ChannelDataBlock block;
            block.element = true;
            for (const QXmlStreamAttribute &attribute : attributes) {
                QByteArray attributeName = attribute.qualifiedName().toUtf8();
                // A name a namespace-aware reader would refuse cannot be written back.
                if (ChannelDataBlock::isQualifiedName(attributeName))
                    block.attributes.append({std::move(attributeName), attribute.value().toUtf8()});
            }
            if (!block.attributes.isEmpty()) {
                m_tree.setData(node, block.encode());
                marked = true;
            }
        }
        m_frames.push_back({node, node == nullptr, marked});
    }

    void endElement()
    {
        const Frame frame = m_frames.back();
        m_frames.pop_back();
        // An empty element where a text could stand is marked, or it would read back as text.
        if (frame.target && !frame.marked && frame.target->childCount() == 0
            && !ChannelAttributes::isElement(*frame.target)) {
            ChannelDataBlock block;
            block.element = true;
            m_tree.setData(frame.target, block.encode());
        }
    }

    // True inside an element below the channel's children and items, where comments and
    // processing instructions are left out so that the text around them stays whole.
    bool insideValue() const
    {
        if (m_frames.size() < 3)
            return false;
        const ChannelNode *target = m_frames.back().target;
        return !target || target->parent() || !ChannelText::upperContains(target->text(), "ITEM");
    }

    const QList<NamespaceDeclaration> &declarations() const { return m_declarations; }

    // A part that makes a leaf node; at the top level (outside the root) none is kept.
    // `resolved`: the text holds no reference left unresolved, so an "&" in it is a character.
    void leaf(const QByteArray &text, bool resolved = true)
    {
        note(text);
        if (m_frames.empty())
            return;
        ChannelNode *node = append(text);
        // A text with "&" that reads like a reference ("&amp;" in a CDATA section) would be
        // taken for one when written; it is marked so that it is written as the feed had it.
        if (node && resolved && XmlEscape::hasReference(text)) {
            ChannelDataBlock block;
            block.literal = true;
            m_tree.setData(node, block.encode());
        }
    }

private:
    struct Frame
    {
        ChannelNode *target; // where this element's children go; nullptr: the top level
        bool dropped;        // inside a subtree that is left out
        bool marked;         // the node has a data block
    };

    void keepDeclarations(const QXmlStreamAttributes &attributes)
    {
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringView name = attribute.qualifiedName();
            QByteArray prefix;
            if (name.startsWith(u"xmlns:"))
                prefix = name.mid(6).toUtf8();
            else if (name != u"xmlns")
                continue;
            if (!prefix.isEmpty() && !ChannelDataBlock::isNcName(prefix))
                continue;
            const bool known = std::any_of(m_declarations.cbegin(), m_declarations.cend(),
                                           [&](const NamespaceDeclaration &d) { return d.prefix == prefix; });
            if (!known)
                m_declarations.append({prefix, attribute.value().toUtf8()});
        }
    }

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
    QList<NamespaceDeclaration> m_declarations;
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
    // Atom 1.0 and RSS 1.0 come in converted into an RSS 2.0 channel.
    if (const FeedConversion::Kind kind = FeedConversion::detect(feed); kind != FeedConversion::Kind::None) {
        QString reason;
        if (!FeedConversion::convert(feed, kind, tree, kMaxDepth, &reason)) {
            tree.clear();
            if (error)
                *error = tr("%1 is not well-formed XML: %2.").arg(sourceName, reason);
            return false;
        }
        if (tree.isEmpty()) { // RDF that is no RSS 1.0 channel
            if (error)
                *error = invalidRssMessage();
            return false;
        }
        if (status)
            status(FeedConversion::convertedMessage(kind));
        return true;
    }
    TreeBuilder builder(tree);
    // Read through a device: the reader then decodes block by block instead of the whole feed at once.
    QBuffer device;
    device.setData(feed);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    // Element names are taken as written, prefix included; an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);

    // Character data, as UTF-8, is gathered until another part comes. A value that is only
    // CDATA is kept as written; any other text is trimmed and its white space folded.
    QByteArray pendingText;
    QByteArray pendingCdata;
    bool hasPendingText = false;
    bool hasPlainText = false; // text outside CDATA that is not all white space
    bool hasCdata = false;
    bool hasEntityReference = false;
    const auto flushText = [&] {
        if (!hasPendingText)
            return;
        if (hasCdata && !hasPlainText) {
            builder.leaf(pendingCdata);
        } else {
            foldWhiteSpace(pendingText);
            if (!pendingText.isEmpty())
                builder.leaf(pendingText, !hasEntityReference);
        }
        pendingText = QByteArray();
        pendingCdata = QByteArray();
        hasPendingText = hasPlainText = hasCdata = hasEntityReference = false;
    };

    while (!reader.atEnd() && !builder.tooDeep()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Characters) {
            const QByteArray text = reader.text().toUtf8();
            if (reader.isCDATA()) {
                pendingCdata.append(text);
                hasCdata = true;
            } else if (!reader.isWhitespace()) {
                hasPlainText = true;
            } else if (!hasPendingText) {
                continue; // white space before anything else is never kept
            }
            pendingText.append(text);
            hasPendingText = true;
            continue;
        }
        if (token == QXmlStreamReader::EntityReference) {
            // An entity that a document type declares but the reader cannot resolve stays as written.
            pendingText.append('&' + reader.name().toUtf8() + ';');
            hasPendingText = hasPlainText = hasEntityReference = true;
            continue;
        }
        if ((token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction)
            && builder.insideValue())
            continue;
        flushText();
        switch (token) {
        case QXmlStreamReader::StartElement:
            builder.startElement(reader.qualifiedName(), reader.attributes());
            break;
        case QXmlStreamReader::EndElement:
            builder.endElement();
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
    ChannelAttributes::setNamespaces(tree, builder.declarations());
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

QString RssImporter::freeDocumentPathFor(const QString &sourcePath)
{
    const QString path = documentPathFor(sourcePath);
    if (!QFileInfo::exists(path))
        return path;
    const QString base = path.left(path.size() - 4); // without ".rds"
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char('-') + QString::number(n) + QLatin1String(".rds");
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString RssImporter::importFile(const QString &sourcePath, QString *error, const StatusOutlet &status,
                                const QString &chosenPath)
{
    if (status)
        status(tr("Parsing RSS file"));
    QByteArray feed;
    if (!FeedFiles::readFile(sourcePath, kMaxFileSize, &feed, error))
        return QString();
    ChannelTree tree;
    if (!buildChannelTree(feed, tree, QDir::toNativeSeparators(sourcePath), error, status))
        return QString();
    const FeedConversion::Kind converted = FeedConversion::detect(feed);
    feed = QByteArray(); // the document is written from the tree alone

    const QString documentPath = chosenPath.isEmpty() ? documentPathFor(sourcePath) : chosenPath;
    if (status)
        status(tr("Saving resulting file to disk..."));
    if (!ChannelDocumentFile().SaveTreeToFile(tree, documentPath, error))
        return QString();
    if (status) {
        QString done = tr("%1 retrieved and parsed succesfully").arg(QFileInfo(documentPath).fileName());
        if (converted != FeedConversion::Kind::None)
            done += QLatin1Char(' ') + FeedConversion::convertedMessage(converted);
        status(done);
    }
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
