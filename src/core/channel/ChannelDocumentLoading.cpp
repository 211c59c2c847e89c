/*
 * Turns a loaded channel tree into what the channel window shows. parserssfile reads a document
 * into a separate tree and hands it to takeOpened, which lets normalise tidy the top-level nodes
 * and collect the box values before the content moves into the caller's tree. shownValue answers
 * for one name on a tree already in place, by the same rule that the last matching element counts.
 */
#include "core/channel/ChannelDocumentLoading.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"

namespace {

// Shares the text (no copy) unless it changes.
QByteArray firstLetterUpper(const QByteArray &text)
{
    const char first = text.isEmpty() ? '\0' : text.at(0);
    // Bytes of multi-byte characters fall outside this range whether char is signed or not, so
    // such text passes through unchanged.
    if (first < 'a' || first > 'z')
        return text;
    QByteArray changed = text;
    changed[0] = char(first - 'a' + 'A');
    return changed;
}

// The pointer leads into `values` and is good only as long as that object lives; null means the
// name belongs to no box.
std::optional<QByteArray> *boxFor(ChannelBoxValues &values, const QByteArray &name)
{
    const struct
    {
        const char *name;
        std::optional<QByteArray> ChannelBoxValues::*box;
    } boxes[] = {
        {"TITLE", &ChannelBoxValues::title},
        {"LINK", &ChannelBoxValues::link},
        {"DESCRIPTION", &ChannelBoxValues::description},
        {"WEBMASTER", &ChannelBoxValues::webmaster},
        {"MANAGINGEDITOR", &ChannelBoxValues::managingeditor},
        {"COPYRIGHT", &ChannelBoxValues::copyright},
        {"LANGUAGE", &ChannelBoxValues::language},
        {"PUBDATE", &ChannelBoxValues::pubDate},
    };
    for (const auto &entry : boxes) {
        if (ChannelText::equalsIgnoringCase(name, entry.name))
            return &(values.*entry.box);
    }
    return nullptr;
}

} // namespace

ChannelBoxValues ChannelDocumentLoading::normalise(ChannelTree &tree)
{
    static const QByteArray itemCaption("ITEM -");
    ChannelBoxValues values;
    // Rows run upwards, so a later element of the same name overwrites the earlier one's value.
    // For example "title" becomes "Title", gets icon 1 and fills the title box, while "item -
    // News" becomes "Item - News" with icon 2 and fills none.
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        const QByteArray text = firstLetterUpper(node->text());
        if (text != node->text())
            tree.setText(node, text);
        tree.setImageIndex(node, ChannelText::upperContains(text, itemCaption) ? 2 : 1);
        if (std::optional<QByteArray> *box = boxFor(values, text))
            *box = ChannelAttributes::boxText(*node);
    }
    return values;
}

std::optional<QByteArray> ChannelDocumentLoading::shownValue(const ChannelTree &tree, const QByteArray &name)
{
    // Searching from the end makes the first match the last element, which agrees with normalise.
    for (int row = tree.topLevelCount() - 1; row >= 0; --row) {
        const ChannelNode *node = tree.topLevel(row);
        if (ChannelText::equalsIgnoringCase(node->text(), name))
            return ChannelAttributes::boxText(*node);
    }
    return std::nullopt;
}

bool ChannelDocumentLoading::parserssfile(ChannelTree &tree, const QString &path, ChannelBoxValues &values,
                                          QString *error)
{
    // Read and tidied apart from `tree`, so that a view on it sees one reset.
    ChannelTree loaded;
    if (!ChannelDocumentFile().LoadTreeFromFile(loaded, path, error)) {
        tree.clear();
        return false;
    }
    takeOpened(tree, loaded, values);
    return true;
}

void ChannelDocumentLoading::takeOpened(ChannelTree &tree, ChannelTree &opened, ChannelBoxValues &values)
{
    // The values must be gathered while `opened` still holds the nodes.
    values = normalise(opened);
    tree.takeFrom(opened);
}
