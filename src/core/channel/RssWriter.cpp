#include "RssWriter.h"

#include "ChannelAttributes.h"
#include "ChannelDocumentFile.h"
#include "ChannelText.h"
#include "ChannelTree.h"
#include "common/Clock.h"
#include "common/Product.h"
#include "common/SaveFileCommit.h"
#include "common/XmlEscape.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

using ChannelText::equalsIgnoringCase;

struct ChannelValues
{
    QByteArray title, link, description, language, copyright, managingEditor, webMaster, ttl, docs, rating;
    bool hasImage = false;
    QByteArray imageTitle, imageUrl, imageLink, imageDescription, imageHeight, imageWidth;
    // Those of the values above whose element has attributes or nested elements (an atom-style
    // link, markup in a description), by written name: written whole in their place.
    QList<std::pair<QByteArray, const ChannelNode *>> whole;
};

bool hasElementChildren(const ChannelNode &element)
{
    for (int i = 0; i < element.childCount(); ++i) {
        const ChannelNode *child = element.child(i);
        if (child->childCount() > 0 || (child->dataBlock() && ChannelAttributes::isElement(*child)))
            return true;
    }
    return false;
}

// An element's value escaped for the feed: a text an import marked as literal is escaped
// whole, a value from the editor keeps the references typed into it.
QByteArray escapedValue(const ChannelNode *element)
{
    const ChannelNode *value = element ? element->firstChild() : nullptr;
    if (!value)
        return {};
    if (value->dataBlock() && ChannelAttributes::block(*value).literal)
        return XmlEscape::all(value->text());
    return XmlEscape::text(value->text());
}

// Takes a channel element's value (escaped) from the tree and drops the element from the
// scratch copy. An element that is more than a value is noted in `values.whole` instead.
QByteArray takeChannelValue(const ChannelTree &tree, ChannelTree &scratch, const QByteArray &name,
                            ChannelValues &values)
{
    const ChannelNode *element = tree.findelement(name);
    if (!element)
        return {};
    if (ChannelNode *copy = scratch.findelement(name))
        scratch.removeNode(copy);
    if ((element->dataBlock() && !ChannelAttributes::attributes(*element).isEmpty()) || hasElementChildren(*element))
        values.whole.append({name, element});
    return escapedValue(element);
}

QByteArray imageValue(const ChannelNode *image, const QByteArray &name)
{
    for (int i = 0; i < image->childCount(); ++i) {
        const ChannelNode *child = image->child(i);
        if (equalsIgnoringCase(child->text(), name))
            return escapedValue(child);
    }
    return {};
}

// Item element names go out lower-cased without blanks; any spelling of "pubdate" as pubDate.
QByteArray itemElementName(const QByteArray &text)
{
    QByteArray name = ChannelText::asciiLower(text);
    name.replace(' ', QByteArray());
    if (name == "pubdate")
        return "pubDate";
    return name;
}

// `value` is already escaped.
QByteArray tagLine(const char *indent, const QByteArray &name, const QByteArray &value)
{
    return indent + ('<' + name + '>') + value + ("</" + name + '>');
}

// Attribute values are the feed's text with its references resolved: every special character
// is escaped, and the white space an XML reader would fold is kept as references.
QByteArray attributeValue(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size() + 8);
    for (const char c : value) {
        switch (c) {
        case '&':
            out.append("&amp;");
            break;
        case '<':
            out.append("&lt;");
            break;
        case '>':
            out.append("&gt;");
            break;
        case '"':
            out.append("&quot;");
            break;
        case '\t':
            out.append("&#9;");
            break;
        case '\n':
            out.append("&#10;");
            break;
        case '\r':
            out.append("&#13;");
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QByteArray prefixOf(const QByteArray &name)
{
    const qsizetype colon = name.indexOf(':');
    return colon > 0 ? name.left(colon) : QByteArray();
}

// True for a prefixed XML name such as "itunes:image"; item captions ("Item - ...") never are.
bool isExtensionName(const QByteArray &name)
{
    return name.contains(':') && ChannelDataBlock::isQualifiedName(name);
}

// Level-0 names had their first letter upper-cased when the document was opened; RSS and
// its extensions spell them with a small first letter.
QByteArray channelElementName(const QByteArray &text)
{
    static const char *const known[] = {"category", "cloud", "textInput", "skipHours", "skipDays", "webMaster"};
    for (const char *name : known) {
        if (equalsIgnoringCase(text, name))
            return name;
    }
    QByteArray name = text;
    if (!name.isEmpty() && name[0] >= 'A' && name[0] <= 'Z')
        name[0] = char(name[0] - 'A' + 'a');
    return name;
}

// Writes elements with their attributes and nesting, and notes every prefix used.
class ElementWriter
{
public:
    explicit ElementWriter(QByteArrayList &lines) : m_lines(&lines) {}

    void setTarget(QByteArrayList &lines) { m_lines = &lines; }

    // `name` as it is to be written; nested elements keep their names as written.
    void write(const ChannelNode &element, const QByteArray &name, const QByteArray &indent, bool *wroteGuid = nullptr)
    {
        if (!hasElementChildren(element)) {
            writeFlat(element, name, indent, wroteGuid);
            return;
        }
        struct Frame
        {
            const ChannelNode *node;
            QByteArray name;
            QByteArray indent;
            int next;
        };
        *m_lines << indent + '<' + name + attributesOf(element, name) + '>';
        std::vector<Frame> frames{{&element, name, indent, 0}};
        while (!frames.empty()) {
            Frame &frame = frames.back();
            if (frame.next == frame.node->childCount()) {
                *m_lines << frame.indent + "</" + frame.name + '>';
                frames.pop_back();
                continue;
            }
            const ChannelNode *child = frame.node->child(frame.next++);
            const QByteArray inner = frame.indent + "  ";
            if (!ChannelAttributes::isElement(*child)) {
                if (!child->text().isEmpty())
                    *m_lines << inner + textOf(*child);
                continue;
            }
            if (!ChannelDataBlock::isQualifiedName(child->text()))
                continue; // a node no reader could take for an element
            if (!hasElementChildren(*child)) {
                writeFlat(*child, child->text(), inner, nullptr);
                continue;
            }
            *m_lines << inner + '<' + child->text() + attributesOf(*child, child->text()) + '>';
            frames.push_back({child, child->text(), inner, 0});
        }
    }

    // The attributes as written after the element's name (" a=\"b\""); notes their prefixes.
    QByteArray attributesOf(const ChannelNode &element, const QByteArray &name)
    {
        note(prefixOf(name));
        if (!element.dataBlock())
            return {};
        QByteArray out;
        for (const ChannelAttribute &attribute : ChannelAttributes::attributes(element)) {
            out += ' ' + attribute.name + "=\"" + attributeValue(attribute.value) + '"';
            const QByteArray prefix = prefixOf(attribute.name);
            if (prefix == "xmlns") {
                const QByteArray declared = attribute.name.mid(6);
                if (!m_declared.contains(declared))
                    m_declared << declared;
            } else if (!prefix.isEmpty()) {
                note(prefix);
            }
        }
        return out;
    }

    const QByteArrayList &usedPrefixes() const { return m_used; }
    const QByteArrayList &locallyDeclared() const { return m_declared; }

private:
    // A value typed in the editor may hold references written by hand, which are kept; a text
    // an import marked as literal is the feed's text itself and is escaped whole.
    static QByteArray textOf(const ChannelNode &value)
    {
        if (value.dataBlock() && ChannelAttributes::block(value).literal)
            return XmlEscape::all(value.text());
        return XmlEscape::text(value.text());
    }

    // An element with text only: a line per value (none for an empty one), or an empty-element
    // tag when it has no text but attributes or was an empty element in its feed.
    void writeFlat(const ChannelNode &element, const QByteArray &name, const QByteArray &indent, bool *wroteGuid)
    {
        const QByteArray attributes = attributesOf(element, name);
        bool wrote = false;
        for (int i = 0; i < element.childCount(); ++i) {
            const QByteArray &value = element.child(i)->text();
            if (value.isEmpty())
                continue;
            *m_lines << indent + '<' + name + attributes + '>' + textOf(*element.child(i)) + "</" + name + '>';
            wrote = true;
            if (wroteGuid && name == "guid")
                *wroteGuid = true;
        }
        if (!wrote
            && (!attributes.isEmpty() || isExtensionName(name)
                || (element.dataBlock() && ChannelAttributes::block(element).element)))
            *m_lines << indent + '<' + name + attributes + "/>";
    }

    void note(const QByteArray &prefix)
    {
        if (!prefix.isEmpty() && prefix != "xml" && prefix != "xmlns" && !m_used.contains(prefix))
            m_used << prefix;
    }

    QByteArrayList *m_lines;
    QByteArrayList m_used;
    QByteArrayList m_declared;
};

bool writeLines(const QByteArrayList &lines, const QString &path, QString *error)
{
    QSaveFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    if (ok) {
        QByteArray content;
        qsizetype size = 0;
        for (const QByteArray &line : lines)
            size += line.size() + 2;
        content.reserve(size);
        for (const QByteArray &line : lines) {
            content.append(line);
            content.append("\r\n");
        }
        ok = file.write(content) == content.size() && commitSaveFile(file);
    }
    if (!ok) {
        if (error)
            *error = QCoreApplication::translate("RssWriter", "Cannot write file %1:\n%2.")
                         .arg(QDir::toNativeSeparators(path), saveFileError(file));
        file.cancelWriting();
    }
    return ok;
}

} // namespace

RssWriter::RssWriter(const Clock &clock) : m_clock(clock) {}

QString RssWriter::withExtension(const QString &path, const QString &extension)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString folder = path.left(path.size() - name.size());
    return folder + base + extension;
}

QByteArrayList RssWriter::rssLines(const ChannelTree &tree, ChannelTree &scratch, const RssWriterOutlets &outlets,
                                   QByteArrayList *undeclared) const
{
    scratch.copyFrom(tree);

    ChannelValues v;
    v.title = takeChannelValue(tree, scratch, "title", v);
    v.link = takeChannelValue(tree, scratch, "link", v);
    v.ttl = takeChannelValue(tree, scratch, "ttl", v);
    v.rating = takeChannelValue(tree, scratch, "rating", v);
    v.description = takeChannelValue(tree, scratch, "description", v);
    v.language = takeChannelValue(tree, scratch, "language", v);
    v.copyright = takeChannelValue(tree, scratch, "copyright", v);
    v.webMaster = takeChannelValue(tree, scratch, "webMaster", v);
    v.managingEditor = takeChannelValue(tree, scratch, "managingEditor", v);
    if (const ChannelNode *image = tree.findelement("image")) {
        v.hasImage = true;
        v.imageTitle = imageValue(image, "title");
        v.imageUrl = imageValue(image, "url");
        v.imageLink = imageValue(image, "link");
        v.imageDescription = imageValue(image, "description");
        v.imageHeight = imageValue(image, "height");
        v.imageWidth = imageValue(image, "width");
        if (v.imageHeight.isEmpty())
            v.imageHeight = "31";
        if (v.imageWidth.isEmpty())
            v.imageWidth = "88";
        if (ChannelNode *copy = scratch.findelement("image"))
            scratch.removeNode(copy);
    }
    v.docs = takeChannelValue(tree, scratch, "docs", v);

    // The channel's further elements (those of its feed that the lines above do not cover),
    // in tree order. The writer stamps pubDate itself.
    // (The elements taken above are gone from the scratch copy; a second one of a name stays.)
    static const char *const written[] = {"pubdate", "generator", "lastbuilddate"};
    QByteArrayList extraLines;
    ElementWriter elements(extraLines);
    for (int row = 0; row < scratch.topLevelCount(); ++row) {
        const ChannelNode *node = scratch.topLevel(row);
        // Items, and item captions a document was saved with before opening ("item - ...").
        if (ChannelText::upperContains(node->text(), "ITEM") && !isExtensionName(node->text()))
            continue;
        const QByteArray name = channelElementName(node->text());
        if (!ChannelDataBlock::isQualifiedName(name)
            || std::any_of(std::begin(written), std::end(written),
                           [&name](const char *known) { return equalsIgnoringCase(name, known); }))
            continue;
        elements.write(*node, name, "  ");
    }

    // Only the items survive in the scratch copy.
    if (outlets.progressMaximum)
        outlets.progressMaximum(scratch.nodeCount());
    scratch.removeTopLevelNodes(
        [](const ChannelNode &node) { return !node.text().contains("Item") || isExtensionName(node.text()); },
        [&outlets](int remaining) {
            if (outlets.progressPosition)
                outlets.progressPosition(remaining);
            if (outlets.handlePendingMessages)
                outlets.handlePendingMessages();
        });

    const QByteArray notice = Product::generatorNotice();
    QByteArrayList lines;
    lines << "<?xml version=\"1.0\"?>"
          << "<!-- RSS generated with " + notice + " -->"
          << "<rss version=\"2.0\">"
          << " <channel>"
          << " <generator>" + XmlEscape::text(notice) + "</generator>"
          << " <lastBuildDate>" + ChannelText::datestamp(m_clock.now()) + "</lastBuildDate>";
    // The channel's values; one with attributes or nested elements is written whole.
    auto channelLine = [&](const char *name, const QByteArray &value, bool optional) {
        for (const auto &[wholeName, element] : v.whole) {
            if (wholeName == name) {
                elements.setTarget(lines);
                elements.write(*element, name, "  ");
                return;
            }
        }
        if (!optional || !value.isEmpty())
            lines << tagLine("  ", name, value);
    };
    auto optionalLine = [&lines](const char *indent, const char *name, const QByteArray &value) {
        if (!value.isEmpty())
            lines << tagLine(indent, name, value);
    };
    channelLine("title", v.title, false);
    channelLine("link", v.link, false);
    channelLine("description", v.description, true);
    channelLine("language", v.language, true);
    channelLine("copyright", v.copyright, true);
    channelLine("managingEditor", v.managingEditor, true);
    channelLine("webMaster", v.webMaster, true);
    channelLine("ttl", v.ttl, true);
    channelLine("docs", v.docs, true);
    channelLine("rating", v.rating, true);
    lines << "  <pubDate>" + ChannelText::datestamp(m_clock.now()) + "</pubDate>";
    if (v.hasImage) {
        const ChannelNode *image = tree.findelement("image");
        lines << (image->dataBlock() ? "  <image" + elements.attributesOf(*image, "image") + '>'
                                     : QByteArray("  <image>"));
        optionalLine("    ", "title", v.imageTitle);
        optionalLine("    ", "url", v.imageUrl);
        optionalLine("    ", "link", v.imageLink);
        optionalLine("    ", "description", v.imageDescription);
        lines << tagLine("    ", "height", v.imageHeight) << tagLine("    ", "width", v.imageWidth);
        lines << "  </image>";
    }

    lines << extraLines;
    elements.setTarget(lines);

    if (outlets.progressMaximum)
        outlets.progressMaximum(scratch.nodeCount());
    int index = 0;
    bool hasGuid = false;
    for (int row = 0; row < scratch.topLevelCount(); ++row) {
        const ChannelNode *item = scratch.topLevel(row);
        if (outlets.progressPosition)
            outlets.progressPosition(index);
        index += 1 + item->childCount();
        if (row > 0)
            lines << "   </item>";
        lines << (item->dataBlock() ? "   <item" + elements.attributesOf(*item, "item") + '>'
                                    : QByteArray("   <item>"));
        for (int i = 0; i < item->childCount(); ++i) {
            const ChannelNode *element = item->child(i);
            if (element->childCount() == 0 && !element->dataBlock() && !isExtensionName(element->text()))
                continue;
            const QByteArray name =
                isExtensionName(element->text()) ? element->text() : itemElementName(element->text());
            elements.write(*element, name, "     ", &hasGuid);
        }
    }
    if (!scratch.isEmpty()) {
        if (!hasGuid)
            lines << "     <guid isPermaLink=\"false\">" + ChannelText::newid() + "</guid>";
        lines << "   </item>";
    }
    lines << " </channel>"
          << "</rss>";

    // Every prefix used is declared on the root: as the document declared it, else from the
    // well-known table. A prefix declared nowhere and unknown stays undeclared.
    QByteArray root = "<rss version=\"2.0\"";
    const QList<NamespaceDeclaration> declared = ChannelAttributes::namespaces(tree);
    for (const NamespaceDeclaration &declaration : declared)
        root += " xmlns" + (declaration.prefix.isEmpty() ? QByteArray() : ':' + declaration.prefix) + "=\""
                + attributeValue(declaration.uri) + '"';
    for (const QByteArray &prefix : elements.usedPrefixes()) {
        const bool isDeclared = elements.locallyDeclared().contains(prefix)
                                || std::any_of(declared.cbegin(), declared.cend(),
                                               [&prefix](const NamespaceDeclaration &d) { return d.prefix == prefix; });
        if (isDeclared)
            continue;
        const QByteArray uri = ChannelAttributes::wellKnownNamespace(prefix);
        if (uri.isEmpty()) {
            if (undeclared)
                undeclared->append(prefix);
            continue;
        }
        root += " xmlns:" + prefix + "=\"" + attributeValue(uri) + '"';
    }
    lines[2] = root + '>';
    return lines;
}

QString RssWriter::undeclaredPrefixesMessage(const QByteArrayList &prefixes)
{
    return QCoreApplication::translate("RssWriter",
                                       "The feed uses the prefixes %1 without a namespace; readers may refuse it.")
        .arg(QString::fromUtf8(prefixes.join(", ")));
}

bool RssWriter::export_rssfile(const ChannelTree &tree, ChannelTree &scratch, const QString &path,
                               const RssWriterOutlets &outlets, QString *error) const
{
    if (outlets.status)
        outlets.status(QCoreApplication::translate("RssWriter", "Exporting and saving RSS file"));

    QByteArrayList undeclared;
    const QByteArrayList lines = rssLines(tree, scratch, outlets, &undeclared);

    const QString rdsPath = withExtension(path, QStringLiteral(".rds"));
    if (!writeLines(lines, withExtension(path, QStringLiteral(".rss")), error)
        || !writeLines(lines, withExtension(path, QStringLiteral(".xml")), error)
        || !ChannelDocumentFile().SaveTreeToFile(tree, rdsPath, error)) {
        return false;
    }

    if (outlets.progressPosition)
        outlets.progressPosition(0);
    if (outlets.status) {
        QString text =
            QCoreApplication::translate("RssWriter", "File %1 succesfully exported to RSS format, Data has been saved.")
                .arg(QFileInfo(rdsPath).fileName());
        if (!undeclared.isEmpty())
            text += QLatin1Char(' ') + undeclaredPrefixesMessage(undeclared);
        outlets.status(text);
    }
    return true;
}
