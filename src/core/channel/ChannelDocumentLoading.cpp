#include "core/channel/ChannelDocumentLoading.h"

#include "core/channel/ChannelAttributes.h"
#include "core/channel/ChannelDocumentFile.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"

namespace {

QByteArray firstLetterUpper(QByteArray text)
{
    if (!text.isEmpty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = char(text[0] - 'a' + 'A');
    return text;
}

std::optional<QByteArray> *boxFor(ChannelBoxValues &values, const QByteArray &upperName)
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
    };
    for (const auto &entry : boxes) {
        if (upperName == entry.name)
            return &(values.*entry.box);
    }
    return nullptr;
}

} // namespace

ChannelBoxValues ChannelDocumentLoading::normalise(ChannelTree &tree)
{
    ChannelBoxValues values;
    for (int row = 0; row < tree.topLevelCount(); ++row) {
        ChannelNode *node = tree.topLevel(row);
        const QByteArray text = firstLetterUpper(node->text());
        if (text != node->text())
            tree.setText(node, text);
        const QByteArray upper = ChannelText::asciiUpper(text);
        tree.setImageIndex(node, upper.contains("ITEM -") ? 2 : 1);
        if (std::optional<QByteArray> *box = boxFor(values, upper))
            *box = ChannelAttributes::boxText(*node);
    }
    return values;
}

std::optional<QByteArray> ChannelDocumentLoading::shownValue(const ChannelTree &tree, const QByteArray &name)
{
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
    values = normalise(loaded);
    tree.takeFrom(loaded);
    return true;
}
