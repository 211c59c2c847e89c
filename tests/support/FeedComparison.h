#pragma once

// A feed as a namespace-aware reader sees it, for comparing a source feed with the feed the
// program saved from it (scripts/feed-roundtrip.py compares the same way, through the command
// line). The writer's own elements and its documented liberties are left out of the
// comparison: the channel's generator, lastBuildDate and pubDate, the image's default size and
// the order of its parts, empty RSS elements, and the guid it generates in the last item of a
// channel without guids.

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace FeedComparison {

// An element: "{namespace}local" names, attributes sorted, its text, children in order. A text
// value keeps its white space but at its ends (a summary's paragraph breaks count); the text
// between nested elements has its white space folded (the writer indents them).
struct Element
{
    QString name;
    QStringList attributes;
    QString text;
    QList<Element> children;

    QString canonical() const
    {
        QString out = name + QLatin1Char('(') + attributes.join(QLatin1Char(' ')) + QLatin1String(")\"") + text
                      + QLatin1Char('"');
        for (const Element &child : children)
            out += QLatin1Char('[') + child.canonical() + QLatin1Char(']');
        return out;
    }
};

// A parsed feed: its root and the processing instructions before the root.
struct Feed
{
    Element root;
    QStringList instructionsBeforeRoot;
};

inline QString folded(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]+"));
    return QString(text).replace(blanks, QStringLiteral(" ")).trimmed();
}

inline QString trimmedXmlSpace(const QString &text)
{
    qsizetype start = 0, end = text.size();
    const auto isSpace = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (start < end && isSpace(text.at(start)))
        ++start;
    while (end > start && isSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

inline QString qualified(QStringView namespaceUri, QStringView name)
{
    return namespaceUri.isEmpty() ? name.toString()
                                  : QLatin1Char('{') + namespaceUri.toString() + QLatin1Char('}') + name.toString();
}

inline bool parse(const QByteArray &xml, Feed *feed, QString *error)
{
    QXmlStreamReader reader(xml);
    std::vector<Element> open;
    bool sawRoot = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::ProcessingInstruction:
            if (!sawRoot)
                feed->instructionsBeforeRoot << reader.processingInstructionTarget().toString() + QLatin1Char(' ')
                                                    + reader.processingInstructionData().toString();
            break;
        case QXmlStreamReader::StartElement: {
            sawRoot = true;
            Element element;
            element.name = qualified(reader.namespaceUri(), reader.name());
            for (const QXmlStreamAttribute &attribute : reader.attributes())
                element.attributes << qualified(attribute.namespaceUri(), attribute.name()) + QLatin1Char('=')
                                          + attribute.value().toString();
            element.attributes.sort();
            open.push_back(element);
            break;
        }
        case QXmlStreamReader::Characters:
            if (!open.empty())
                open.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            Element done = std::move(open.back());
            open.pop_back();
            done.text = done.children.isEmpty() ? trimmedXmlSpace(done.text) : folded(done.text);
            if (open.empty())
                feed->root = std::move(done);
            else
                open.back().children.append(std::move(done));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError())
        *error = reader.errorString() + QStringLiteral(" at line %1").arg(reader.lineNumber());
    return !reader.hasError();
}

// Compares the elements of RSS's own namespace, which is the rss element's (none, in most feeds).
class RssView
{
public:
    explicit RssView(const Element &root) : m_rss(root.name.chopped(3)) {}

    bool isRss(const QString &name, const char *local) const { return name == m_rss + QLatin1String(local); }

    const Element *child(const Element &parent, const char *local) const
    {
        for (const Element &c : parent.children) {
            if (isRss(c.name, local))
                return &c;
        }
        return nullptr;
    }

    // An RSS element without attributes, text or children: the writer leaves out empty values,
    // and a reader sees no value either way.
    bool emptyCore(const Element &e) const
    {
        return e.name.startsWith(m_rss) && !e.name.mid(m_rss.size()).contains(QLatin1Char('}'))
               && e.attributes.isEmpty() && e.text.isEmpty() && e.children.isEmpty();
    }

    // The channel's elements in any order, without the writer's own and the items; the first
    // image with the RSS defaults of its size filled in.
    QStringList channelElements(const Element &channel, bool source) const
    {
        QStringList out;
        bool firstImage = true;
        for (Element e : channel.children) {
            if (isRss(e.name, "item") || isRss(e.name, "generator") || isRss(e.name, "lastBuildDate")
                || isRss(e.name, "pubDate") || emptyCore(e))
                continue;
            if (isRss(e.name, "image") && firstImage) {
                firstImage = false;
                for (const char *size : {"height", "width"}) {
                    if (source && !child(e, size))
                        e.children.append(Element{m_rss + QLatin1String(size),
                                                  {},
                                                  QLatin1String(qstrcmp(size, "height") == 0 ? "31" : "88"),
                                                  {}});
                }
                static const QStringList order{QStringLiteral("title"),  QStringLiteral("url"),
                                               QStringLiteral("link"),   QStringLiteral("description"),
                                               QStringLiteral("height"), QStringLiteral("width")};
                const auto rank = [this](const Element &x) { return order.indexOf(x.name.mid(m_rss.size())); };
                std::stable_sort(e.children.begin(), e.children.end(),
                                 [&rank](const Element &a, const Element &b) { return rank(a) < rank(b); });
            }
            out << e.canonical();
        }
        out.sort();
        return out;
    }

    // Each item: its attributes, then its elements in order.
    QList<QStringList> itemElements(const Element &channel) const
    {
        QList<QStringList> items;
        for (const Element &item : channel.children) {
            if (!isRss(item.name, "item"))
                continue;
            QStringList elements{item.attributes.join(QLatin1Char(' '))};
            for (const Element &e : item.children) {
                if (!emptyCore(e))
                    elements << e.canonical();
            }
            items << elements;
        }
        return items;
    }

    bool anyGuid(const QList<QStringList> &items) const
    {
        return std::any_of(items.cbegin(), items.cend(), [this](const QStringList &item) {
            return std::any_of(item.cbegin(), item.cend(),
                               [this](const QString &e) { return e.startsWith(m_rss + QLatin1String("guid(")); });
        });
    }

    // The guid the writer generates for a channel without guids, left out of the last item.
    void dropGeneratedGuid(QList<QStringList> &items) const
    {
        if (!items.isEmpty())
            items.last().removeIf([this](const QString &e) {
                return e.startsWith(m_rss + QLatin1String("guid(isPermaLink=false)\"JX"));
            });
    }

    // The elements named `local` of RSS's namespace, left out of `item`; returns them.
    QStringList take(QStringList &item, const char *local) const
    {
        QStringList taken;
        const QString prefix = m_rss + QLatin1String(local) + QLatin1Char('(');
        item.removeIf([&](const QString &e) {
            if (!e.startsWith(prefix))
                return false;
            taken << e;
            return true;
        });
        return taken;
    }

private:
    QString m_rss;
};

} // namespace FeedComparison
