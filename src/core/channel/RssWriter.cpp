#include "RssWriter.h"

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

namespace {

using ChannelText::equalsIgnoringCase;

struct ChannelValues
{
    QByteArray title, link, description, language, copyright, managingEditor, webMaster, ttl, docs, rating;
    bool hasImage = false;
    QByteArray imageTitle, imageUrl, imageLink, imageDescription, imageHeight, imageWidth;
};

// Takes a channel element's value from the tree and drops the element from the scratch copy.
QByteArray takeChannelValue(const ChannelTree &tree, ChannelTree &scratch, const QByteArray &name)
{
    const ChannelNode *element = tree.findelement(name);
    if (!element)
        return {};
    if (ChannelNode *copy = scratch.findelement(name))
        scratch.removeNode(copy);
    return ChannelTree::elementvalue(element);
}

QByteArray imageValue(const ChannelNode *image, const QByteArray &name)
{
    for (int i = 0; i < image->childCount(); ++i) {
        const ChannelNode *child = image->child(i);
        if (equalsIgnoringCase(child->text(), name))
            return ChannelTree::elementvalue(child);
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

QByteArray tagLine(const char *indent, const QByteArray &name, const QByteArray &value)
{
    return indent + ('<' + name + '>') + XmlEscape::text(value) + ("</" + name + '>');
}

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

QByteArrayList RssWriter::rssLines(const ChannelTree &tree, ChannelTree &scratch, const RssWriterOutlets &outlets) const
{
    scratch.copyFrom(tree);

    ChannelValues v;
    v.title = takeChannelValue(tree, scratch, "Title");
    v.link = takeChannelValue(tree, scratch, "Link");
    v.ttl = takeChannelValue(tree, scratch, "ttl");
    v.rating = takeChannelValue(tree, scratch, "rating");
    v.description = takeChannelValue(tree, scratch, "Description");
    v.language = takeChannelValue(tree, scratch, "Language");
    v.copyright = takeChannelValue(tree, scratch, "Copyright");
    v.webMaster = takeChannelValue(tree, scratch, "Webmaster");
    v.managingEditor = takeChannelValue(tree, scratch, "ManagingEditor");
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
    v.docs = takeChannelValue(tree, scratch, "docs");

    // Only the items survive in the scratch copy.
    if (outlets.progressMaximum)
        outlets.progressMaximum(scratch.nodeCount());
    scratch.removeTopLevelNodes([](const ChannelNode &node) { return !node.text().contains("Item"); },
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
          << " <lastBuildDate>" + ChannelText::datestamp(m_clock.now()) + "</lastBuildDate>"
          << tagLine("  ", "title", v.title) << tagLine("  ", "link", v.link);
    auto optionalLine = [&lines](const char *indent, const char *name, const QByteArray &value) {
        if (!value.isEmpty())
            lines << tagLine(indent, name, value);
    };
    optionalLine("  ", "description", v.description);
    optionalLine("  ", "language", v.language);
    optionalLine("  ", "copyright", v.copyright);
    optionalLine("  ", "managingEditor", v.managingEditor);
    optionalLine("  ", "webMaster", v.webMaster);
    optionalLine("  ", "ttl", v.ttl);
    optionalLine("  ", "docs", v.docs);
    optionalLine("  ", "rating", v.rating);
    lines << "  <pubDate>" + ChannelText::datestamp(m_clock.now()) + "</pubDate>";
    if (v.hasImage) {
        lines << "  <image>";
        optionalLine("    ", "title", v.imageTitle);
        optionalLine("    ", "url", v.imageUrl);
        optionalLine("    ", "link", v.imageLink);
        optionalLine("    ", "description", v.imageDescription);
        lines << tagLine("    ", "height", v.imageHeight) << tagLine("    ", "width", v.imageWidth);
        lines << "  </image>";
    }

    if (outlets.progressMaximum)
        outlets.progressMaximum(scratch.nodeCount());
    int index = 0;
    bool hasGuid = false;
    scratch.forEachNode([&](ChannelNode &node, int level) {
        if (outlets.progressPosition)
            outlets.progressPosition(index);
        if (level == 0 && ChannelText::upperContains(node.text(), "ITEM")) {
            if (index > 0)
                lines << "   </item>";
            lines << "   <item>";
        } else if (level == 1 && node.childCount() > 0) {
            const QByteArray name = itemElementName(node.text());
            for (int i = 0; i < node.childCount(); ++i) {
                const QByteArray &value = node.child(i)->text();
                if (value.isEmpty())
                    continue;
                lines << tagLine("     ", name, value);
                if (name == "guid")
                    hasGuid = true;
            }
        }
        ++index;
    });
    if (!scratch.isEmpty()) {
        if (!hasGuid)
            lines << "     <guid isPermaLink=\"false\">" + ChannelText::newid() + "</guid>";
        lines << "   </item>";
    }
    lines << " </channel>"
          << "</rss>";
    return lines;
}

bool RssWriter::export_rssfile(const ChannelTree &tree, ChannelTree &scratch, const QString &path,
                               const RssWriterOutlets &outlets, QString *error) const
{
    if (outlets.status)
        outlets.status(QCoreApplication::translate("RssWriter", "Exporting and saving RSS file"));

    const QByteArrayList lines = rssLines(tree, scratch, outlets);

    const QString rdsPath = withExtension(path, QStringLiteral(".rds"));
    if (!writeLines(lines, withExtension(path, QStringLiteral(".rss")), error)
        || !writeLines(lines, withExtension(path, QStringLiteral(".xml")), error)
        || !ChannelDocumentFile().SaveTreeToFile(tree, rdsPath, error)) {
        return false;
    }

    if (outlets.progressPosition)
        outlets.progressPosition(0);
    if (outlets.status)
        outlets.status(
            QCoreApplication::translate("RssWriter", "File %1 succesfully exported to RSS format, Data has been saved.")
                .arg(QFileInfo(rdsPath).fileName()));
    return true;
}
