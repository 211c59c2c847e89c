#include "core/channel/RssWriter.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/channel/ChannelTreeCheck.h"
#include "core/channel/FeedText.h"
#include "core/common/Clock.h"
#include "core/common/Product.h"
#include "core/common/SaveFileCommit.h"
#include "core/common/XmlEscape.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cstdlib>

namespace {

using ChannelText::equalsIgnoringCase;

// A name a namespace-aware reader takes for an element: a qualified name whose prefix is not
// "xmlns" (which only declares).
bool isElementName(const QByteArray &name)
{
    return ChannelDataBlock::isQualifiedName(name) && !name.startsWith("xmlns:");
}

struct ChannelValues
{
    QByteArray title, link, description, language, copyright, managingEditor, webMaster, ttl, docs, rating;
    bool hasImage = false;
    QByteArray imageTitle, imageUrl, imageLink, imageDescription, imageHeight, imageWidth;
};

// A node below an element that is written as a nested element. A node that no reader could
// take for an element (a value such as an address, with nodes below it) is a value.
bool isNestedElement(const ChannelNode &child)
{
    return (child.childCount() > 0 || (child.dataBlock() && ChannelAttributes::isElement(child)))
           && isElementName(child.text());
}

bool hasElementChildren(const ChannelNode &element)
{
    for (int i = 0; i < element.childCount(); ++i) {
        if (isNestedElement(*element.child(i)))
            return true;
    }
    return false;
}

// A channel value whose element has attributes (an atom-style link) or nested elements (markup
// in a description) is more than its text: it is written whole in its place.
bool isMoreThanValue(const ChannelNode *element)
{
    return element
           && ((element->dataBlock() && !ChannelAttributes::attributes(*element).isEmpty())
               || hasElementChildren(*element));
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

QByteArray imageValue(const ChannelNode *image, const QByteArray &name)
{
    for (int i = 0; i < image->childCount(); ++i) {
        const ChannelNode *child = image->child(i);
        if (equalsIgnoringCase(child->text(), name))
            return escapedValue(child);
    }
    return {};
}

// Item element names go out without blanks. RSS's own item elements are spelled as RSS spells
// them whatever their case in the tree ("Pub Date" as pubDate, "GUID" as guid); any other name
// keeps its case, since XML names are case-sensitive (pubDate_friendly is not pubdate_friendly).
QByteArray itemElementName(const QByteArray &text)
{
    static const char *const known[] = {"title",    "link", "description", "author", "category",
                                        "comments", "guid", "pubDate",     "source", "enclosure"};
    const QByteArray name = text.contains(' ') ? QByteArray(text).replace(' ', QByteArray()) : text;
    for (const char *rss : known) {
        if (equalsIgnoringCase(name, rss))
            return name == rss ? name : QByteArray(rss);
    }
    return name; // shared, no copy
}

// Item element names remembered for the handful that a channel's items share, so that each
// item's elements take no new name texts.
class ItemElementNames
{
public:
    QByteArray of(const QByteArray &text)
    {
        for (const auto &[written, name] : m_known) {
            if (written == text)
                return name;
        }
        const QByteArray name = itemElementName(text);
        if (m_known.size() < kMostKnown)
            m_known.emplace_back(text, name);
        return name;
    }

private:
    static constexpr size_t kMostKnown = 32;
    std::vector<std::pair<QByteArray, QByteArray>> m_known;
};

QByteArray prefixOf(const QByteArray &name)
{
    const qsizetype colon = name.indexOf(':');
    return colon > 0 ? name.left(colon) : QByteArray();
}

// True for a prefixed XML name such as "itunes:image"; item captions ("Item - ...") never are.
bool isExtensionName(const QByteArray &name)
{
    return name.contains(':') && isElementName(name);
}

// The channel elements the fixed head lines write; each takes the first top-level node of its
// name, and a second one of a name is written with the channel's further elements.
const char *const kHeadElements[] = {"Title",          "Link",     "ttl",       "rating",
                                     "Description",    "Language", "Copyright", "Webmaster",
                                     "ManagingEditor", "image",    "docs"};

std::vector<const ChannelNode *> headElements(const ChannelTree &tree)
{
    std::vector<const ChannelNode *> taken;
    for (const char *name : kHeadElements) {
        if (const ChannelNode *element = tree.findelement(name))
            taken.push_back(element);
    }
    return taken;
}

bool isTaken(const std::vector<const ChannelNode *> &taken, const ChannelNode *node)
{
    return std::find(taken.begin(), taken.end(), node) != taken.end();
}

// Top-level nodes written as items: items, and item captions a document was saved with
// before opening ("item - ...").
bool isWrittenItem(const ChannelNode &node)
{
    return node.text().contains("Item") && !isExtensionName(node.text());
}

bool isGuidName(const ChannelNode &element)
{
    return !isExtensionName(element.text()) && itemElementName(element.text()) == "guid";
}

// An item element the writer writes as a guid line with a value: such a guid anywhere in the
// channel means no guid is generated.
bool writesGuidLine(const ChannelNode &element)
{
    if (!isGuidName(element) || hasElementChildren(element))
        return false;
    for (int i = 0; i < element.childCount(); ++i) {
        if (!element.child(i)->text().isEmpty())
            return true;
    }
    return false;
}

// An item with a guid element, even an empty one, gets no second, generated one.
bool hasGuidElement(const ChannelNode &item)
{
    for (int i = 0; i < item.childCount(); ++i) {
        if (isGuidName(*item.child(i)))
            return true;
    }
    return false;
}

std::vector<ChannelNode *> writtenItems(const ChannelTree &tree)
{
    const std::vector<const ChannelNode *> taken = headElements(tree);
    std::vector<ChannelNode *> items;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        if (!isTaken(taken, node) && isWrittenItem(*node))
            items.push_back(node);
    }
    return items;
}

// What writing the nodes takes at most, near enough: a name written twice with its markup, or
// a value once. Reserved up front, the feed's buffer is never copied as it grows; pages it does
// not use are never touched.
qsizetype writtenSizeEstimate(const std::vector<const ChannelNode *> &nodes)
{
    qsizetype size = 0;
    std::vector<const ChannelNode *> pending(nodes.begin(), nodes.end());
    while (!pending.empty()) {
        const ChannelNode *next = pending.back();
        pending.pop_back();
        size += 2 * next->text().size() + 24 + (next->dataBlock() ? 2 * next->dataBlock()->size() : 0);
        for (int i = 0; i < next->childCount(); ++i)
            pending.push_back(next->child(i));
    }
    return size;
}

int subtreeSize(const ChannelNode &node)
{
    int count = 0;
    std::vector<const ChannelNode *> pending{&node};
    while (!pending.empty()) {
        const ChannelNode *next = pending.back();
        pending.pop_back();
        ++count;
        for (int i = 0; i < next->childCount(); ++i)
            pending.push_back(next->child(i));
    }
    return count;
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

// A namespace declaration a namespace-aware reader takes: the "xml" and "xmlns" prefixes and
// their namespaces are never declared, and a prefix is never declared empty. Any other
// attribute is written.
bool isWritableDeclaration(const QByteArray &prefix, const QByteArray &uri)
{
    return prefix != "xml" && prefix != "xmlns" && (prefix.isEmpty() || !uri.isEmpty())
           && uri != "http://www.w3.org/XML/1998/namespace" && uri != "http://www.w3.org/2000/xmlns/";
}

bool isWritableDeclaration(const ChannelAttribute &attribute)
{
    if (attribute.name.startsWith("xmlns:"))
        return isWritableDeclaration(attribute.name.mid(6), attribute.value);
    return true;
}

// Writes elements with their attributes and nesting, and notes every prefix used.
class ElementWriter
{
public:
    explicit ElementWriter(FeedText &out) : m_out(&out) {}

    void setTarget(FeedText &out) { m_out = &out; }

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
        *m_out << indent << '<' << name << attributesOf(element, name) << '>';
        m_out->endLine();
        std::vector<Frame> frames{{&element, name, indent, 0}};
        while (!frames.empty()) {
            Frame &frame = frames.back();
            if (frame.next == frame.node->childCount()) {
                *m_out << frame.indent << "</" << frame.name << '>';
                m_out->endLine();
                frames.pop_back();
                endScope();
                continue;
            }
            const ChannelNode *child = frame.node->child(frame.next++);
            const QByteArray inner = frame.indent + "  ";
            if (!ChannelAttributes::isElement(*child) || !isElementName(child->text())) {
                if (!child->text().isEmpty())
                    m_out->line(inner + textOf(*child));
                continue;
            }
            if (!hasElementChildren(*child)) {
                writeFlat(*child, child->text(), inner, nullptr);
                continue;
            }
            *m_out << inner << '<' << child->text() << attributesOf(*child, child->text()) << '>';
            m_out->endLine();
            frames.push_back({child, child->text(), inner, 0});
        }
    }

    // The attributes as written after the element's name (" a=\"b\""); notes their prefixes.
    // Opens the element's scope (the prefixes it declares itself reach its name, its attributes
    // and its content): each call is paired with endScope() once the element is closed.
    QByteArray attributesOf(const ChannelNode &element, const QByteArray &name)
    {
        const QList<ChannelAttribute> attributes =
            element.dataBlock() ? ChannelAttributes::attributes(element) : QList<ChannelAttribute>();
        QByteArrayList declares;
        for (const ChannelAttribute &attribute : attributes) {
            if (attribute.name.startsWith("xmlns:") && isWritableDeclaration(attribute)) {
                const QByteArray prefix = attribute.name.mid(6);
                declares << prefix;
                if (locallyDeclared(prefix).isEmpty())
                    m_declared.append({prefix, attribute.value});
            }
        }
        m_scopes.push_back(std::move(declares));
        note(prefixOf(name));
        QByteArray out;
        for (const ChannelAttribute &attribute : attributes) {
            if (!isWritableDeclaration(attribute))
                continue;
            out += ' ' + attribute.name + "=\"" + XmlEscape::attributeValue(attribute.value) + '"';
            const QByteArray prefix = prefixOf(attribute.name);
            if (prefix != "xmlns")
                note(prefix);
        }
        return out;
    }

    void endScope() { m_scopes.pop_back(); }

    void noteAttributePrefixes(const QList<ChannelAttribute> &attributes)
    {
        for (const ChannelAttribute &attribute : attributes)
            note(prefixOf(attribute.name));
    }

    // The prefixes used where no element of the feed declares them: the root must.
    const QByteArrayList &usedPrefixes() const { return m_used; }
    // The namespace an element of the feed declared the prefix with (first one); empty when none did.
    QByteArray locallyDeclared(const QByteArray &prefix) const
    {
        for (const NamespaceDeclaration &declaration : m_declared) {
            if (declaration.prefix == prefix)
                return declaration.uri;
        }
        return {};
    }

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
            *m_out << indent << '<' << name << attributes << '>' << textOf(*element.child(i)) << "</" << name << '>';
            m_out->endLine();
            wrote = true;
            if (wroteGuid && name == "guid")
                *wroteGuid = true;
        }
        if (!wrote
            && (!attributes.isEmpty() || isExtensionName(name)
                || (element.dataBlock() && ChannelAttributes::block(element).element))) {
            *m_out << indent << '<' << name << attributes << "/>";
            m_out->endLine();
        }
        endScope();
    }

    void note(const QByteArray &prefix)
    {
        if (prefix.isEmpty() || prefix == "xml" || prefix == "xmlns" || m_used.contains(prefix))
            return;
        for (const QByteArrayList &scope : m_scopes) {
            if (scope.contains(prefix))
                return; // declared by an element around it
        }
        m_used << prefix;
    }

    FeedText *m_out;
    QByteArrayList m_used;
    QList<NamespaceDeclaration> m_declared;
    std::vector<QByteArrayList> m_scopes; // the prefixes each open element declares
};

// The bytes of a file of about `size` bytes (a little more or less); empty when it is not there
// or of another size.
QByteArray readIfAbout(const QString &path, qint64 size, qint64 slack)
{
    QFile file(path);
    if (std::abs(file.size() - size) > slack || !file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool writeFile(const QString &path, QByteArrayView head, QByteArrayView body, QString *error)
{
    QSaveFile file(path);
    const bool ok = file.open(QIODevice::WriteOnly) && file.write(head.data(), head.size()) == head.size()
                    && file.write(body.data(), body.size()) == body.size() && commitSaveFile(file);
    if (!ok) {
        if (error)
            *error = QCoreApplication::translate("RssWriter", "Cannot write file %1:\n%2.")
                         .arg(QDir::toNativeSeparators(path), saveFileError(file));
        file.cancelWriting();
    }
    return ok;
}

// The feed in two parts: the lines up to the root element, and the rest. The root line names
// every prefix the rest uses, so it is written last.
struct Feed
{
    FeedText head;
    FeedText body;
};

ChannelValues channelValues(const ChannelTree &tree)
{
    ChannelValues v;
    v.title = escapedValue(tree.findelement("Title"));
    v.link = escapedValue(tree.findelement("Link"));
    v.ttl = escapedValue(tree.findelement("ttl"));
    v.rating = escapedValue(tree.findelement("rating"));
    v.description = escapedValue(tree.findelement("Description"));
    v.language = escapedValue(tree.findelement("Language"));
    v.copyright = escapedValue(tree.findelement("Copyright"));
    v.webMaster = escapedValue(tree.findelement("Webmaster"));
    v.managingEditor = escapedValue(tree.findelement("ManagingEditor"));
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
    }
    v.docs = escapedValue(tree.findelement("docs"));
    return v;
}

// The channel's further elements (those of its feed that the head lines do not cover), in
// tree order, written by `elements`; returns the items to write. The writer stamps pubDate
// itself.
std::vector<const ChannelNode *> writeFurtherElements(const ChannelTree &tree, ElementWriter &elements)
{
    static const char *const written[] = {"pubdate", "generator", "lastbuilddate"};
    const std::vector<const ChannelNode *> taken = headElements(tree);
    std::vector<const ChannelNode *> items;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        const ChannelNode *node = tree.topLevel(row);
        if (isTaken(taken, node))
            continue;
        if (isWrittenItem(*node))
            items.push_back(node);
        if (ChannelText::upperContains(node->text(), "ITEM") && !isExtensionName(node->text()))
            continue;
        const QByteArray name = channelElementName(node->text());
        if (!isElementName(name) || std::any_of(std::begin(written), std::end(written), [&name](const char *known) {
                return equalsIgnoringCase(name, known);
            }))
            continue;
        elements.write(*node, name, "  ");
    }
    return items;
}

// From "<channel>" to the channel's image; `elements` writes into `body` meanwhile and into
// the further elements' text after.
void writeChannelValues(FeedText &body, const ChannelTree &tree, const Clock &clock, ElementWriter &elements,
                        FeedText &extra)
{
    const ChannelValues v = channelValues(tree);
    body.line(" <channel>");
    body.line(" <generator>" + XmlEscape::text(Product::generatorNotice()) + "</generator>");
    body.line(" <lastBuildDate>" + ChannelText::datestamp(clock.now()) + "</lastBuildDate>");
    auto optionalLine = [&body](const char *indent, const char *name, const QByteArray &value) {
        if (!value.isEmpty())
            body.tagLine(indent, name, value);
    };
    // The channel's values; one that is more than its text is written whole.
    elements.setTarget(body);
    auto channelLine = [&](const char *name, const char *treeName, const QByteArray &value, bool optional) {
        if (const ChannelNode *element = tree.findelement(treeName); isMoreThanValue(element))
            elements.write(*element, name, "  ");
        else if (!optional || !value.isEmpty())
            body.tagLine("  ", name, value);
    };
    channelLine("title", "Title", v.title, false);
    channelLine("link", "Link", v.link, false);
    // RSS requires a description: written also when empty, as title and link are.
    channelLine("description", "Description", v.description, false);
    channelLine("language", "Language", v.language, true);
    channelLine("copyright", "Copyright", v.copyright, true);
    channelLine("managingEditor", "ManagingEditor", v.managingEditor, true);
    channelLine("webMaster", "Webmaster", v.webMaster, true);
    channelLine("ttl", "ttl", v.ttl, true);
    channelLine("docs", "docs", v.docs, true);
    channelLine("rating", "rating", v.rating, true);
    elements.setTarget(extra);
    body.line("  <pubDate>" + ChannelText::datestamp(clock.now()) + "</pubDate>");
    if (v.hasImage) {
        const ChannelNode *image = tree.findelement("image");
        if (image->dataBlock()) {
            body.line("  <image" + elements.attributesOf(*image, "image") + '>');
            elements.endScope(); // the lines inside use no prefix
        } else {
            body.line("  <image>");
        }
        optionalLine("    ", "title", v.imageTitle);
        optionalLine("    ", "url", v.imageUrl);
        optionalLine("    ", "link", v.imageLink);
        optionalLine("    ", "description", v.imageDescription);
        body.tagLine("    ", "height", v.imageHeight);
        body.tagLine("    ", "width", v.imageWidth);
        body.line("  </image>");
    }
}

// The items, one progress step each; the last gets a generated guid when no item wrote one.
void writeItems(FeedText &body, const std::vector<const ChannelNode *> &items, ElementWriter &elements,
                const RssWriterOutlets &outlets)
{
    if (outlets.progressMaximum) {
        int nodes = 0;
        for (const ChannelNode *item : items)
            nodes += subtreeSize(*item);
        outlets.progressMaximum(nodes);
    }
    int index = 0;
    bool hasGuid = false;
    ItemElementNames names;
    for (size_t row = 0; row < items.size(); ++row) {
        const ChannelNode *item = items[row];
        if (outlets.progressPosition)
            outlets.progressPosition(index);
        index += 1 + item->childCount();
        if (row > 0)
            body.line("   </item>");
        // The item's own declarations reach its elements.
        body.line("   <item" + elements.attributesOf(*item, "item") + '>');
        for (int i = 0; i < item->childCount(); ++i) {
            const ChannelNode *element = item->child(i);
            if (element->childCount() == 0 && !element->dataBlock() && !isExtensionName(element->text()))
                continue;
            const QByteArray name = isExtensionName(element->text()) ? element->text() : names.of(element->text());
            if (!isElementName(name))
                continue; // a node no reader could take for an element
            elements.write(*element, name, "     ", &hasGuid);
        }
        elements.endScope();
    }
    if (!items.empty()) {
        if (!hasGuid && !hasGuidElement(*items.back()))
            body.line("     <guid isPermaLink=\"false\">" + ChannelText::newid() + "</guid>");
        body.line("   </item>");
    }
}

// The lines up to the root element. Every prefix used is declared on the root: as the
// document declared it, else from the well-known table. A prefix declared nowhere and unknown
// stays undeclared (and is added to `undeclared`, which may be null).
void writeHead(FeedText &head, const ChannelTree &tree, ElementWriter &elements, QByteArrayList *undeclared)
{
    head.line("<?xml version=\"1.0\"?>");
    head.line("<!-- RSS generated with " + Product::generatorNotice() + " -->");
    // What the feed had before and on its root (a style sheet, xml:lang) goes back where it was.
    for (const ProcessingInstruction &instruction : ChannelAttributes::instructionsBeforeRoot(tree))
        head.line("<?" + instruction.target + (instruction.data.isEmpty() ? QByteArray() : ' ' + instruction.data)
                  + "?>");
    QByteArray rootAttributes;
    for (const ChannelAttribute &attribute : ChannelAttributes::rootAttributes(tree))
        rootAttributes += ' ' + attribute.name + "=\"" + XmlEscape::attributeValue(attribute.value) + '"';
    elements.noteAttributePrefixes(ChannelAttributes::rootAttributes(tree));
    head << "<rss version=\"2.0\"" << rootAttributes;
    const QList<NamespaceDeclaration> declared = ChannelAttributes::namespaces(tree);
    for (const NamespaceDeclaration &declaration : declared) {
        if (!isWritableDeclaration(declaration.prefix, declaration.uri))
            continue;
        head << " xmlns" << (declaration.prefix.isEmpty() ? QByteArray() : ':' + declaration.prefix) << "=\""
             << XmlEscape::attributeValue(declaration.uri) << '"';
    }
    for (const QByteArray &prefix : elements.usedPrefixes()) {
        const bool isDeclared =
            std::any_of(declared.cbegin(), declared.cend(), [&prefix](const NamespaceDeclaration &d) {
                return d.prefix == prefix && isWritableDeclaration(d.prefix, d.uri);
            });
        if (isDeclared)
            continue;
        // An element's own declaration reaches only its content; the prefix may be used elsewhere.
        QByteArray uri = ChannelAttributes::wellKnownNamespace(prefix);
        if (uri.isEmpty())
            uri = elements.locallyDeclared(prefix);
        if (uri.isEmpty()) {
            if (undeclared)
                undeclared->append(prefix);
            continue;
        }
        head << " xmlns:" << prefix << "=\"" << XmlEscape::attributeValue(uri) << '"';
    }
    head << '>';
    head.endLine();
}

Feed buildFeed(const ChannelTree &tree, const Clock &clock, const RssWriterOutlets &outlets, QByteArrayList *undeclared,
               bool noteLineEnds)
{
    FeedText extra(noteLineEnds);
    ElementWriter elements(extra);
    const std::vector<const ChannelNode *> items = writeFurtherElements(tree, elements);

    Feed feed{FeedText(noteLineEnds), FeedText(noteLineEnds)};
    FeedText &body = feed.body;
    writeChannelValues(body, tree, clock, elements, extra);
    body.reserve(body.bytes().size() + extra.bytes().size() + writtenSizeEstimate(items) + 256);
    body.append(extra);
    extra = FeedText(noteLineEnds);
    elements.setTarget(body);
    writeItems(body, items, elements, outlets);
    body.line(" </channel>");
    body.line("</rss>");
    // The root line names every prefix the rest uses, so it is written last.
    writeHead(feed.head, tree, elements, undeclared);
    return feed;
}

// The feed a document last wrote, remembered by it so that a later save knows the feed files
// it would replace are its own: a digest of their bytes.
constexpr char kFeedWrittenSetting[] = "feed-written";

QByteArray feedDigest(const FeedText &head, const FeedText &body)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(head.bytes());
    hash.addData(body.bytes());
    return hash.result().toHex();
}

// Empty when the file cannot be read (it is then no file this program wrote).
QByteArray fileDigest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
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

QByteArrayList RssWriter::rssLines(const ChannelTree &tree, const RssWriterOutlets &outlets,
                                   QByteArrayList *undeclared) const
{
    const Feed feed = buildFeed(tree, m_clock, outlets, undeclared, true);
    return feed.head.lines() + feed.body.lines();
}

QString RssWriter::undeclaredPrefixesMessage(const QByteArrayList &prefixes)
{
    return QCoreApplication::translate("RssWriter",
                                       "The feed uses the prefixes %1 without a namespace; readers may refuse it.")
        .arg(QString::fromUtf8(prefixes.join(", ")));
}

ChannelNode *RssWriter::keepGeneratedGuid(ChannelTree &tree)
{
    const std::vector<ChannelNode *> items = writtenItems(tree);
    if (items.empty() || hasGuidElement(*items.back()))
        return nullptr;
    for (const ChannelNode *item : items) {
        for (int i = 0; i < item->childCount(); ++i) {
            if (writesGuidLine(*item->child(i)))
                return nullptr;
        }
    }
    return ChannelAttributes::appendElement(tree, items.back(), "guid", ChannelText::newid(),
                                            {{"isPermaLink", "false"}});
}

bool RssWriter::export_rssfile(ChannelTree &tree, const QString &path, const RssWriterOutlets &outlets,
                               QString *error) const
{
    return writeChannel(tree, false, path, outlets, error);
}

bool RssWriter::saveChannel(ChannelTree &tree, const QString &path, const RssWriterOutlets &outlets,
                            QString *error) const
{
    return writeChannel(tree, true, path, outlets, error);
}

bool RssWriter::writeChannel(ChannelTree &tree, bool remember, const QString &path, const RssWriterOutlets &outlets,
                             QString *error) const
{
    if (outlets.status)
        outlets.status(QCoreApplication::translate("RssWriter", "Exporting and saving RSS file"));
    keepGeneratedGuid(tree);

    QByteArrayList undeclared;
    const Feed feed = buildFeed(tree, m_clock, outlets, &undeclared, false);

    // Nothing is written unless all three files can be: a feed that is not well-formed or a
    // document its reader would refuse stops the save before the first file.
    QString problem = ChannelTreeCheck::feedProblem(tree);
    if (problem.isEmpty())
        problem = ChannelTreeCheck::documentProblem(tree);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return false;
    }
    if (remember)
        ChannelAttributes::setDocumentSetting(tree, kFeedWrittenSetting, feedDigest(feed.head, feed.body));

    const QString rdsPath = withExtension(path, QStringLiteral(".rds"));
    const auto writeFeed = [&](const QString &file) {
        if (m_sameFeed) {
            // Stamps of another length (a day of one digit) make the size differ a little.
            QByteArray next;
            next.reserve(feed.head.bytes().size() + feed.body.bytes().size());
            next.append(feed.head.bytes()).append(feed.body.bytes());
            const QByteArray there = readIfAbout(file, next.size(), 16);
            if (!there.isEmpty() && m_sameFeed(there, next))
                return true;
        }
        return writeFile(file, feed.head.bytes(), feed.body.bytes(), error);
    };
    const auto writeDocument = [&] {
        if (m_sameFeed) {
            QBuffer document;
            document.open(QIODevice::WriteOnly);
            if (ChannelDocumentFile().SaveTreeToStream(tree, &document)
                && readIfAbout(rdsPath, document.size(), 0) == document.data())
                return true;
        }
        return ChannelDocumentFile().SaveTreeToFile(tree, rdsPath, error);
    };
    if (!writeFeed(withExtension(path, QStringLiteral(".rss")))
        || !writeFeed(withExtension(path, QStringLiteral(".xml"))) || !writeDocument()) {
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

QStringList RssWriter::foreignFeedFiles(const ChannelTree &tree, const QString &path)
{
    const std::optional<QByteArray> written = ChannelAttributes::documentSetting(tree, kFeedWrittenSetting);
    QStringList foreign;
    for (const QString &extension : {QStringLiteral(".rss"), QStringLiteral(".xml")}) {
        const QString file = withExtension(path, extension);
        const QFileInfo info(file);
        if (!info.exists() && !info.isSymLink())
            continue;
        if (!written || fileDigest(file) != *written)
            foreign << file;
    }
    return foreign;
}

QString RssWriter::foreignFileQuestion(const QString &file)
{
    return QCoreApplication::translate("RssWriter",
                                       "%1 already exists and was not written by this program. Replace it?")
        .arg(QFileInfo(file).fileName());
}
