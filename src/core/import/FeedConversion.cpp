/*
 * Turns an Atom or RSS 1.0 feed into the nodes of an RSS 2.0 channel tree. detect() names the
 * format from the root element alone, and convert() takes that kind, reads the whole feed into a
 * flat vector of nodes and lets Converter walk it from the root at index 0. Both formats are first
 * brought into the same Item form, so a single method decides how items are written. The target
 * tree is cleared before the feed is read, so its former content is gone even when the conversion
 * fails.
 */
#include "core/import/FeedConversion.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"
#include "core/common/XmlEscape.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QXmlStreamReader>

#include <vector>

namespace {

// Elements are matched by namespace address and local name, so the prefixes a feed chooses do not
// matter. The comparison is exact, down to the closing "#" or "/".
constexpr QStringView kAtom = u"http://www.w3.org/2005/Atom";
constexpr QStringView kRdf = u"http://www.w3.org/1999/02/22-rdf-syntax-ns#";
constexpr QStringView kRss1 = u"http://purl.org/rss/1.0/";
constexpr QStringView kDc = u"http://purl.org/dc/elements/1.1/";
constexpr QStringView kContent = u"http://purl.org/rss/1.0/modules/content/";

// The feed as a small element tree (nodes in one vector, children by index), read without
// recursion. Texts are each element's own character data; for XHTML content the text of
// every element below it is joined.
struct Node
{
    QString ns;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    // Indexes into the node vector; pointers would dangle when the vector grows during reading.
    std::vector<int> children;
};

// Fills `nodes` in document order, so a parent stands before its children and the root is first.
// `open` holds the indexes of the elements not yet closed, and its last one is the parent of
// whatever comes next. `error` must not be null here; convert() passes a local string.
bool readTree(const QByteArray &feed, int maxDepth, std::vector<Node> &nodes, QString *error)
{
    QXmlStreamReader reader(feed);
    std::vector<int> open;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            // Tested before the element is added: with a limit of 2 the root and its children fit,
            // while a grandchild finds two open elements and ends the read.
            if (int(open.size()) >= maxDepth) {
                *error = QStringLiteral("nested more than %1 levels deep").arg(maxDepth);
                return false;
            }
            nodes.push_back({reader.namespaceUri().toString(), reader.name().toString(), reader.attributes(), {}, {}});
            if (!open.empty())
                nodes[size_t(open.back())].children.push_back(int(nodes.size()) - 1);
            open.push_back(int(nodes.size()) - 1);
            break;
        case QXmlStreamReader::EndElement:
            open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (open.empty())
                break;
            // Appended, not assigned, because child elements and comments split an element's text
            // into several pieces.
            nodes[size_t(open.back())].text += reader.text();
            // Inside XHTML content every text counts for the content element too.
            for (size_t k = open.size() - 1; k-- > 0;) {
                // The search starts at the parent of the innermost element, whose own text was
                // added above, and stops at the nearest match. With feed, entry, content, div and
                // b open, a text in b goes to b and, if content has the type "xhtml", to content,
                // but not to div.
                Node &outer = nodes[size_t(open[k])];
                if (outer.ns == kAtom && outer.attributes.value(QLatin1String("type")) == u"xhtml") {
                    outer.text += reader.text();
                    break;
                }
            }
            break;
        default:
            break;
        }
    }
    // A syntax error or a feed that breaks off also ends the loop, so it has to be told apart from
    // a proper end. The nodes read so far are then not converted.
    if (reader.hasError()) {
        *error = QStringLiteral("%1 (line %2, column %3)")
                     .arg(reader.errorString())
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber());
        return false;
    }
    return !nodes.empty();
}

// Trims the text and turns each run of white space into one blank, so "  A\n  B " becomes "A B".
// Qt counts the no-break space as white space too.
QByteArray folded(const QString &text)
{
    return text.simplified().toUtf8();
}

// Writes the node vector into the tree. It keeps references to both, so they must outlive it, and
// the vector must not change while it works, since nodes are passed around by reference and
// pointer.
class Converter
{
public:
    Converter(const std::vector<Node> &nodes, ChannelTree &tree) : m_nodes(nodes), m_tree(tree) {}

    // The channel and its items, whichever format they came from.
    void atom(const Node &feed)
    {
        channel(textOf(feed, kAtom, u"title"), alternateLink(feed), textOf(feed, kAtom, u"subtitle"));
        for (int index : feed.children) {
            const Node &entry = m_nodes[size_t(index)];
            if (entry.ns == kAtom && entry.name == u"entry")
                item(atomItem(entry));
        }
    }

    void rdf(const Node &root)
    {
        // In RSS 1.0 the items stand beside the channel element, not inside it, so the loop below
        // goes over the root's children. Items are converted even when no channel element is
        // found.
        if (const Node *found = child(root, kRss1, u"channel"))
            channel(textOf(*found, kRss1, u"title"), textOf(*found, kRss1, u"link"),
                    textOf(*found, kRss1, u"description"));
        for (int index : root.children) {
            const Node &entry = m_nodes[size_t(index)];
            if (entry.ns == kRss1 && entry.name == u"item")
                item(rdfItem(entry));
        }
    }

private:
    // Looks at direct children only and returns the first match, or nullptr. An entry's title is
    // therefore not confused with one deeper down.
    const Node *child(const Node &parent, QStringView ns, QStringView name) const
    {
        for (int index : parent.children) {
            const Node &node = m_nodes[size_t(index)];
            if (node.ns == ns && node.name == name)
                return &node;
        }
        return nullptr;
    }

    QByteArray textOf(const Node &parent, QStringView ns, QStringView name) const
    {
        const Node *node = child(parent, ns, name);
        return node ? folded(node->text) : QByteArray();
    }

    void element(ChannelNode *parent, const QByteArray &name, const QByteArray &value,
                 const QList<ChannelAttribute> &attributes = {})
    {
        // Callers can pass on a text the feed did not have without testing it first: with no
        // attributes either, no node is made. An enclosure has no value but does have attributes,
        // so it is kept.
        if (value.isEmpty() && attributes.isEmpty())
            return;
        ChannelNode *node = m_tree.appendNode(parent, name);
        if (!value.isEmpty()) {
            // The value becomes a child of the node that carries the name, so the literal mark
            // belongs to the text node and the attributes to the element node.
            ChannelNode *text = m_tree.appendNode(node, value);
            // As in an RSS import: a text that reads like a reference is written as it is.
            if (XmlEscape::hasReference(value)) {
                ChannelDataBlock literal;
                literal.literal = true;
                m_tree.setData(text, literal.encode());
            }
        }
        if (!attributes.isEmpty())
            ChannelAttributes::setAttributes(m_tree, node, attributes);
    }

    // An item's RSS 2.0 elements as read from either format; `more` holds its categories and
    // enclosures in the order the feed gave them.
    struct Element
    {
        QByteArray name;
        QByteArray value;
        QList<ChannelAttribute> attributes;
    };
    struct Item
    {
        QByteArray title;
        QByteArray link;
        QByteArray description;
        QByteArray date;
        QByteArray guid;
        QByteArray author;
        QList<Element> more;
    };

    // The texts passed in are already folded, so a summary made of blanks alone counts as empty
    // and the content is used instead.
    static QByteArray firstOf(const QByteArray &text, const QByteArray &otherwise)
    {
        return text.isEmpty() ? otherwise : text;
    }

    Item atomItem(const Node &entry) const
    {
        // The values are matched to Item's fields by position; a change to the order of the fields
        // has to be repeated here and in rdfItem().
        Item item{textOf(entry, kAtom, u"title"),
                  alternateLink(entry),
                  firstOf(textOf(entry, kAtom, u"summary"), textOf(entry, kAtom, u"content")),
                  firstOf(textOf(entry, kAtom, u"published"), textOf(entry, kAtom, u"updated")),
                  textOf(entry, kAtom, u"id"),
                  {},
                  {}};
        if (const Node *author = child(entry, kAtom, u"author")) {
            const QByteArray name = textOf(*author, kAtom, u"name");
            const QByteArray email = textOf(*author, kAtom, u"email");
            // With both parts the author reads as the email followed by the name in parentheses;
            // with one part it is that part alone.
            item.author = email.isEmpty() ? name : name.isEmpty() ? email : email + " (" + name + ')';
        }
        // One pass over the children, not one for each kind, keeps categories and enclosures in
        // the feed's order.
        for (int i : entry.children) {
            const Node &part = m_nodes[size_t(i)];
            if (part.ns != kAtom)
                continue;
            const QXmlStreamAttributes &given = part.attributes;
            if (part.name == u"category")
                item.more.append({"category", folded(given.value(QLatin1String("term")).toString()), {}});
            if (part.name == u"link" && given.value(QLatin1String("rel")) == u"enclosure") {
                // The length is written in any case, as "0" when the link gives none, while the
                // type is written only when the link has one.
                QList<ChannelAttribute> attributes{{"url", given.value(QLatin1String("href")).toUtf8()}};
                attributes.append({"length", given.hasAttribute(QLatin1String("length"))
                                                 ? given.value(QLatin1String("length")).toUtf8()
                                                 : QByteArray("0")});
                if (given.hasAttribute(QLatin1String("type")))
                    attributes.append({"type", given.value(QLatin1String("type")).toUtf8()});
                item.more.append({"enclosure", {}, attributes});
            }
        }
        return item;
    }

    Item rdfItem(const Node &entry) const
    {
        // The guid comes from the item's "about" attribute, which is looked up with the RDF
        // namespace because it is written with a prefix. Atom's attributes have none and are
        // looked up by name alone.
        Item item{textOf(entry, kRss1, u"title"),
                  textOf(entry, kRss1, u"link"),
                  firstOf(textOf(entry, kRss1, u"description"), textOf(entry, kContent, u"encoded")),
                  textOf(entry, kDc, u"date"),
                  folded(entry.attributes.value(kRdf.toString(), QStringLiteral("about")).toString()),
                  textOf(entry, kDc, u"creator"),
                  {}};
        for (int i : entry.children) {
            const Node &part = m_nodes[size_t(i)];
            if (part.ns == kDc && part.name == u"subject")
                item.more.append({"category", folded(part.text), {}});
        }
        return item;
    }

    void channel(const QByteArray &title, const QByteArray &link, const QByteArray &description)
    {
        // A null parent places the node at the top level of the tree, where the items go as well.
        element(nullptr, "title", title);
        element(nullptr, "link", link);
        element(nullptr, "description", description);
    }

    void item(const Item &item)
    {
        // The title is stored twice, in the item's own node and as a child element: "News" gives a
        // node "item - News" with a title below it. Without a title the node is just "item".
        ChannelNode *node =
            m_tree.appendNode(nullptr, item.title.isEmpty() ? QByteArray("item") : "item - " + item.title);
        element(node, "title", item.title);
        element(node, "link", item.link);
        element(node, "description", item.description);
        element(node, "pubDate", rfc822(item.date));
        // RSS 2.0 takes a guid without isPermaLink for a web address, which an Atom id need not
        // be.
        element(node, "guid", item.guid, {{"isPermaLink", "false"}});
        element(node, "author", item.author);
        for (const Element &more : item.more)
            element(node, more.name, more.value, more.attributes);
    }

    QByteArray alternateLink(const Node &parent) const
    {
        for (int index : parent.children) {
            const Node &node = m_nodes[size_t(index)];
            // In Atom a link without "rel" means the same as "alternate", so both are accepted and
            // the first one wins. Links such as "self" or "enclosure" are passed over.
            const QStringView rel = node.attributes.value(QLatin1String("rel"));
            if (node.ns == kAtom && node.name == u"link" && (rel.isEmpty() || rel == u"alternate"))
                return folded(node.attributes.value(QLatin1String("href")).toString());
        }
        return {};
    }

    // An ISO 8601 date as RSS writes dates; a text that is no such date stays as it is.
    static QByteArray rfc822(const QByteArray &date)
    {
        // The format accepts seconds with or without a fraction. An empty text is not a valid date
        // and comes back empty, so element() writes no pubDate.
        const QDateTime moment = QDateTime::fromString(QString::fromUtf8(date), Qt::ISODateWithMs);
        return moment.isValid() ? ChannelText::datestamp(moment) : date;
    }

    const std::vector<Node> &m_nodes;
    ChannelTree &m_tree;
};

} // namespace

FeedConversion::Kind FeedConversion::detect(const QByteArray &feed)
{
    // Read through a device: given the bytes themselves, the reader would decode the whole
    // feed before looking at its first element.
    QBuffer device;
    // The data has to be set before the buffer is opened, as QBuffer ignores setData() while open.
    device.setData(feed);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    while (!reader.atEnd()) {
        // The first element settles the answer, whatever it is; nothing after it is read.
        if (reader.readNext() == QXmlStreamReader::StartElement) {
            if (reader.namespaceUri() == kAtom && reader.name() == u"feed")
                return Kind::Atom;
            if (reader.namespaceUri() == kRdf && reader.name() == u"RDF")
                return Kind::Rdf;
            return Kind::None;
        }
    }
    // Reached when the input ends or breaks before any element.
    return Kind::None;
}

bool FeedConversion::convert(const QByteArray &feed, Kind kind, ChannelTree &tree, int maxDepth, QString *error)
{
    tree.clear();
    std::vector<Node> nodes;
    QString reason;
    // For Kind::None nothing is read and the reason stays empty, so a caller's error text is
    // emptied too. On success the caller's text is left untouched.
    if (kind == Kind::None || !readTree(feed, maxDepth, nodes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    Converter converter(nodes, tree);
    // front() is valid because readTree() succeeds only with at least one node. The root is not
    // compared with `kind` again, so the kind should be the one detect() gave for this feed.
    if (kind == Kind::Atom)
        converter.atom(nodes.front());
    else
        converter.rdf(nodes.front());
    return true;
}

QString FeedConversion::convertedMessage(Kind kind)
{
    // The context is spelled out because this is no translated class of its own; translations are
    // looked up under "RssImporter". Any kind but Atom is reported as RSS 1.0.
    return QCoreApplication::translate("RssImporter", "Converted from %1 into an RSS 2.0 channel.")
        .arg(kind == Kind::Atom ? QStringLiteral("Atom 1.0") : QStringLiteral("RSS 1.0"));
}
