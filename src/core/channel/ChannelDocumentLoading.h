#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class ChannelTree;

// What opening a channel document puts into the channel window's boxes. A field is set only
// when the document has a top-level element of that name; with several, the last one wins.
struct ChannelBoxValues
{
    std::optional<QByteArray> title;
    std::optional<QByteArray> link;
    std::optional<QByteArray> description;
    std::optional<QByteArray> webmaster;
    std::optional<QByteArray> managingeditor;
    std::optional<QByteArray> copyright;
    std::optional<QByteArray> language;
    std::optional<QByteArray> pubDate;
};

namespace ChannelDocumentLoading {

// Reads the document at `path` into `tree`, tidies its top-level nodes (see normalise) and
// gathers the values for the channel boxes. On failure the tree is empty, `values` stays
// untouched and `error` holds the document reader's message naming the file.
bool parserssfile(ChannelTree &tree, const QString &path, ChannelBoxValues &values, QString *error = nullptr);

// As parserssfile() for a channel already in memory (the one an import has just written):
// tidies `opened` and moves it into `tree`.
void takeOpened(ChannelTree &tree, ChannelTree &opened, ChannelBoxValues &values);

// For every top-level node: the first character upper-cased (ASCII letters only), icon 1,
// or icon 2 when the text, upper-cased, contains "ITEM -". Returns the box values.
ChannelBoxValues normalise(ChannelTree &tree);

// What opening shows in the box of the top-level elements named `name` (letter case aside):
// the last such element's box text; nothing when there is none.
std::optional<QByteArray> shownValue(const ChannelTree &tree, const QByteArray &name);

} // namespace ChannelDocumentLoading
