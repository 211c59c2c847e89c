/*
 * Reads the bytes of a feed into a channel tree and saves that tree as a document. importFile()
 * loads the file and hands it to importFeed(), which writes the document only when
 * buildChannelTree() has succeeded. Atom and RSS 1.0 feeds go through a converter; for other feeds
 * one of two XML readers makes the same calls on a ChannelTreeBuilder, so the later checks need
 * not know which one ran. Nothing is kept between calls, and a failure comes back as a false or
 * empty result with its text in `error`.
 */
#include "core/import/RssImporter.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/Utf8XmlReader.h"
#include "core/common/XmlInputLimits.h"
#include "core/import/ChannelTreeBuilder.h"
#include "core/import/FeedConversion.h"
#include "core/import/FeedFiles.h"
#include "core/net/HttpClient.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <QXmlStreamReader>

#include <optional>

namespace {

// RssImporter is no QObject and has no tr() of its own; this one looks texts up under the context
// "RssImporter", so changing that string loses the translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("RssImporter", text);
}

// The quick reader's parts, handed to the builder.
class QuickReading : public Utf8XmlReader::Handler
{
public:
    explicit QuickReading(ChannelTreeBuilder &builder) : m_builder(builder) {}

    // `attributes` alternates names and values up to a null pointer: {"url", "a", "length", "5",
    // null} gives two passes and two pairs. The pointer itself may be null, for no attributes.
    void startElement(QByteArrayView name, const char *const *attributes) override
    {
        ChannelDataBlock::AttributeViews kept;
        for (; attributes && *attributes; attributes += 2) {
            const QByteArrayView attributeName(attributes[0]);
            // A name a namespace-aware reader would refuse cannot be written back.
            if (ChannelDataBlock::isQualifiedName(attributeName))
                kept.append({attributeName, QByteArrayView(attributes[1])});
        }
        m_builder.startElement(name, kept);
    }
    void endElement() override { m_builder.endElement(); }
    void text(QByteArrayView text, bool cdata) override
    {
        m_builder.text(text, cdata, !cdata && ChannelTreeBuilder::isBlank(text));
    }
    void comment() override { m_builder.comment(); }
    void processingInstruction(QByteArrayView target, QByteArrayView data) override
    {
        m_builder.processingInstruction(target, data);
    }
    bool stopRequested() const override { return m_builder.tooDeep(); }

private:
    ChannelTreeBuilder &m_builder;
};

struct ReadFault
{
    QString text;
    qint64 line = 0;
    qint64 column = 0;
};

// Reads any document Qt's reader takes (any encoding, a document type declaration and its
// entities). False, with the fault, when the document is not well-formed.
bool readWholly(const QByteArray &feed, ChannelTreeBuilder &builder, ReadFault *fault)
{
    // Read through a device: the reader then decodes block by block instead of the whole feed at once.
    QBuffer device;
    // QBuffer ignores setData() while it is open, so the data goes in before open().
    device.setData(feed);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    // Element names are taken as written, prefix included; an undeclared prefix is no error.
    reader.setNamespaceProcessing(false);

    QStringEncoder encoder(QStringEncoder::Utf8);
    QByteArray scratch; // reused, so that a conversion takes no allocation of its own
    // The view returned points into `scratch` and holds only until the next call, so one builder
    // call may use utf8() for one argument at most. Processing instructions and attributes need
    // several texts at once and therefore make their own copies. requiredSpace() is an upper
    // bound; the true length comes from the end pointer.
    const auto utf8 = [&encoder, &scratch](QStringView text) {
        scratch.resize(encoder.requiredSpace(text.size()));
        const char *end = encoder.appendToBuffer(scratch.data(), text);
        return QByteArrayView(scratch.constData(), end - scratch.constData());
    };

    // atEnd() also turns true on an error, so the loop ends on a fault, at the document's end or
    // at the depth limit.
    while (!reader.atEnd() && !builder.tooDeep()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::Characters:
            builder.text(utf8(reader.text()), reader.isCDATA(), reader.isWhitespace());
            break;
        case QXmlStreamReader::EntityReference:
            builder.unresolvedEntity(utf8(reader.name()));
            break;
        case QXmlStreamReader::Comment:
            builder.comment();
            break;
        case QXmlStreamReader::ProcessingInstruction:
            builder.processingInstruction(reader.processingInstructionTarget().toUtf8(),
                                          reader.processingInstructionData().toUtf8());
            break;
        case QXmlStreamReader::StartElement: {
            QByteArrayList texts; // what the views below look at
            const QXmlStreamAttributes attributes = reader.attributes();
            texts.reserve(attributes.size() * 2);
            ChannelDataBlock::AttributeViews kept;
            for (const QXmlStreamAttribute &attribute : attributes) {
                QByteArray attributeName = attribute.qualifiedName().toUtf8();
                if (!ChannelDataBlock::isQualifiedName(attributeName))
                    continue;
                // Names and values lie in `texts` in pairs, the newest at its end: after url="a"
                // and length="5" it holds url, a, length, 5, and the second pair of views takes
                // entries 2 and 3. The list has to live until startElement() below has returned.
                texts << std::move(attributeName) << attribute.value().toUtf8();
                kept.append({texts[texts.size() - 2], texts.last()});
            }
            builder.startElement(utf8(reader.qualifiedName()), kept);
            break;
        }
        case QXmlStreamReader::EndElement:
            builder.endElement();
            break;
        case QXmlStreamReader::EndDocument:
            builder.finish();
            break;
        default: // the declaration and a document type declaration stand before the root
            break;
        }
    }
    // A stop at the depth limit is no reader error and gives true as well, so the caller has to
    // ask tooDeep() before it uses the result.
    if (!reader.hasError())
        return true;
    *fault = {reader.errorString(), reader.lineNumber(), reader.columnNumber()};
    return false;
}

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
            // An empty title element has no child and is passed over: with the titles "A", "B" and
            // an empty one the item becomes "item - B". `titled` is kept apart from `title`
            // because the text itself may be empty.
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
                                   const StatusOutlet &status, int *converted)
{
    tree.clear();
    if (converted)
        *converted = int(FeedConversion::Kind::None);
    // Entities expanded many times over and crowded attributes make the parser take minutes
    // and gigabytes: refused before it starts.
    if (const QString refusal = XmlInputLimits::refusal(feed, sourceName); !refusal.isEmpty()) {
        if (error)
            *error = refusal;
        return false;
    }
    // Atom 1.0 and RSS 1.0 come in converted into an RSS 2.0 channel.
    if (const FeedConversion::Kind kind = FeedConversion::detect(feed); kind != FeedConversion::Kind::None) {
        if (converted)
            *converted = int(kind);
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
        // A converted feed ends here: naming items and attaching namespaces and root attributes,
        // as below, is done only for trees made by the builder.
        return true;
    }
    // Most feeds are UTF-8 without a document type declaration: read quickly, in UTF-8 throughout.
    // Anything the quick reader does not take is read again by Qt's reader, which also says
    // what is wrong with a broken feed.
    std::optional<ChannelTreeBuilder> builder;
    // The builder remembers what it has met so far (depth, rss, channel, declarations); the
    // optional lets a second reading replace it with a fresh one.
    builder.emplace(tree, kMaxDepth);
    // Preset so that a feed takes() declines goes straight to Qt's reader below.
    Utf8XmlReader::Outcome quick = Utf8XmlReader::Outcome::GivenUp;
    if (Utf8XmlReader::takes(feed)) {
        QuickReading reading(*builder);
        quick = Utf8XmlReader::read(feed, reading);
        if (quick == Utf8XmlReader::Outcome::Read)
            builder->finish();
    }
    ReadFault fault;
    bool wellFormed = true;
    if (quick == Utf8XmlReader::Outcome::GivenUp) {
        // Tree and builder start over together: nodes from the part read quickly would otherwise
        // stand in the tree twice.
        tree.clear();
        builder.emplace(tree, kMaxDepth);
        wellFormed = readWholly(feed, *builder, &fault);
    }

    QString message;
    // Depth is asked first because readWholly() returns true after a stop at the limit, and half a
    // tree would pass as a whole one.
    if (builder->tooDeep()) {
        message = tr("%1 is nested more than %2 levels deep and cannot be imported.").arg(sourceName).arg(kMaxDepth);
    } else if (!wellFormed && feed.trimmed().isEmpty()) {
        message = invalidRssMessage();
    } else if (!wellFormed) {
        message = tr("%1 is not well-formed XML: %2 (line %3, column %4).")
                      .arg(sourceName, fault.text)
                      .arg(fault.line)
                      .arg(fault.column);
    } else {
        if (status)
            status(tr("Parsing done, cleaning up"));
        if (!builder->sawRss() || !builder->sawChannel())
            message = invalidRssMessage();
    }
    if (!message.isEmpty()) {
        tree.clear();
        if (error)
            *error = message;
        return false;
    }
    // The details attached below come from the builder, which must be the one of the reading that
    // made this tree; the emplace() before the second reading sees to that.
    nameItems(tree);
    ChannelAttributes::setNamespaces(tree, builder->declarations());
    ChannelAttributes::setFeedRoot(tree, builder->rootAttributes(), builder->instructionsBeforeRoot());
    return true;
}

QString RssImporter::documentPathFor(const QString &sourcePath)
{
    const QFileInfo source(sourcePath);
    // For "/feeds/a,b.news.xml" the name goes from "a,b.news.xml" to "ab.news.xml", then loses its
    // last extension, which gives "/feeds/ab.news.rds". A name without a dot only gains the
    // extension, and a relative path comes back absolute.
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
    // With "feed.rds" and "feed-2.rds" present, n = 3 gives "feed-3.rds". The name is only looked
    // up, not reserved: until a document is written there, the next call gives the same one.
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
    const QString documentPath = chosenPath.isEmpty() ? documentPathFor(sourcePath) : chosenPath;
    ChannelTree tree;
    return importFeed(feed, sourcePath, documentPath, tree, error, status) ? documentPath : QString();
}

bool RssImporter::importFeed(const QByteArray &feed, const QString &sourcePath, const QString &documentPath,
                             ChannelTree &tree, QString *error, const StatusOutlet &status)
{
    int converted = int(FeedConversion::Kind::None);
    // `sourcePath` is not opened here, it only names the feed in messages. Saving comes after a
    // successful build, so a broken feed does not touch the document on disk.
    if (!buildChannelTree(feed, tree, QDir::toNativeSeparators(sourcePath), error, status, &converted))
        return false;
    if (status)
        status(tr("Saving resulting file to disk..."));
    if (!ChannelDocumentFile().SaveTreeToFile(tree, documentPath, error))
        return false;
    if (status) {
        QString done = tr("%1 retrieved and parsed succesfully").arg(QFileInfo(documentPath).fileName());
        if (FeedConversion::Kind(converted) != FeedConversion::Kind::None)
            done += QLatin1Char(' ') + FeedConversion::convertedMessage(FeedConversion::Kind(converted));
        status(done);
    }
    return true;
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
