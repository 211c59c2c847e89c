/*
 * Walks a channel tree and turns the first fault found into a translated message; an empty string
 * means no fault. RssWriter calls feedProblem() and, if that is empty, documentProblem(), both
 * before its first file is written, so a refused channel leaves the files on disk as they were.
 * valueProblem() applies the feed's character rule to a single value instead of a tree. The checks
 * keep no state and change no node.
 */
#include "core/channel/ChannelTreeCheck.h"

#include "core/channel/ChannelDataBlock.h"
#include "core/channel/ChannelTree.h"
#include "core/common/XmlNames.h"

#include <QStringList>

#include <limits>

namespace {

// A node's text as a message shows it: characters that cannot be shown replaced, long texts cut.
QString shown(const QByteArray &text)
{
    constexpr qsizetype kMostShown = 40;
    QString out = QString::fromUtf8(text);
    for (QChar &c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF)
            c = QChar::ReplacementCharacter;
    }
    // Counts UTF-16 units, so a text of 41 units becomes its first 40 and an ellipsis.
    if (out.size() > kMostShown)
        out = out.left(kMostShown) + QChar(0x2026);
    return out;
}

// The node whose value a text is: a text node is named by its element.
QString describeText(const ChannelNode &node)
{
    if (node.childCount() == 0 && node.parent())
        return ChannelTreeCheck::tr("the text of %1").arg(ChannelTreeCheck::describe(*node.parent()));
    return ChannelTreeCheck::describe(node);
}

QString cannotSave(const QString &reason)
{
    return ChannelTreeCheck::tr("The channel cannot be saved: %1").arg(reason);
}

} // namespace

QString ChannelTreeCheck::describe(const ChannelNode &node)
{
    QStringList steps;
    for (const ChannelNode *at = &node; at; at = at->parent())
        steps.prepend(shown(at->text()));
    // A path thousands of levels deep is named by its ends.
    constexpr qsizetype kMostSteps = 6;
    // Eight levels a to h come out as "a / b / … / f / g / h"; a path of up to six steps stays
    // whole.
    if (steps.size() > kMostSteps)
        steps = steps.first(2) + QStringList{QString(QChar(0x2026))} + steps.last(3);
    return QLatin1Char('"') + steps.join(QLatin1String(" / ")) + QLatin1Char('"');
}

QString ChannelTreeCheck::documentProblem(const ChannelTree &tree)
{
    constexpr qsizetype kMostStored = std::numeric_limits<qint32>::max();
    QString problem;
    // The reader refuses a node with children below the deepest level it reads.
    tree.forEachNode([&](ChannelNode &node, int level) {
        // The walk cannot be stopped from here, so later visits return at once and the first
        // problem in tree order is kept.
        if (!problem.isEmpty())
            return;
        // Levels count from 0: a node at level 512 is on the 513th level and may exist, but its
        // children may not. The message names the first child, hence the + 1.
        if (level >= kMaxDocumentDepth && node.childCount() > 0) {
            problem = cannotSave(tr("%1 is nested more than %2 levels deep, more than a channel document holds.")
                                     .arg(describe(*node.child(0)))
                                     .arg(kMaxDocumentDepth + 1));
        } else if (node.text().size() > kMostStored || (node.dataBlock() && node.dataBlock()->size() > kMostStored)) {
            problem = cannotSave(tr("%1 is too large for a channel document.").arg(describe(node)));
        } else if (node.dataBlock()
                   && ChannelDataBlock::decode(*node.dataBlock(), nullptr) == ChannelDataBlock::Kind::Damaged) {
            problem = cannotSave(tr("the attributes of %1 are damaged.").arg(describe(node)));
        }
    });
    return problem;
}

QString ChannelTreeCheck::feedProblem(const ChannelTree &tree)
{
    QString problem;
    tree.forEachNode([&](ChannelNode &node, int) {
        if (!problem.isEmpty())
            return;
        if (const std::optional<qint32> bad = XmlNames::firstBadCharacter(node.text())) {
            problem = cannotSave(tr("%1 holds %2, which a feed cannot carry.")
                                     .arg(describeText(node), XmlNames::describeBadCharacter(*bad)));
        }
    });
    return problem;
}

QString ChannelTreeCheck::valueProblem(const QString &field, QByteArrayView value)
{
    const std::optional<qint32> bad = XmlNames::firstBadCharacter(value);
    if (!bad)
        return QString();
    // Lacks the "cannot be saved" lead of the tree checks, as the value is not in a tree yet.
    return tr("%1 holds %2, which a feed cannot carry.").arg(field, XmlNames::describeBadCharacter(*bad));
}

QString ChannelTreeCheck::valuesProblem(const QList<std::pair<QString, QByteArray>> &fields)
{
    // The order of the list decides which field is reported.
    for (const auto &[field, value] : fields) {
        if (const QString problem = valueProblem(field, value); !problem.isEmpty())
            return problem;
    }
    return QString();
}
