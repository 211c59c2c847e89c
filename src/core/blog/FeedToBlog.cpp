/*
 * Turns the items of a channel tree into blog entries. A tree copy is reduced to its item nodes,
 * the wanted child elements of one item are read into optional values, and complete values become
 * an entry that is appended to the database. The article list points at nodes of the reduced copy,
 * so its pointers are good only while those nodes exist.
 */
#include "core/blog/FeedToBlog.h"

#include "core/blog/EntryDrafting.h"
#include "core/blog/HtmlCleaner.h"
#include "core/blog/TBlogDatabase.h"
#include "core/channel/ChannelText.h"
#include "core/channel/ChannelTree.h"

QList<FeedToBlog::Article> FeedToBlog::buildArticleList(ChannelTree &copy)
{
    QList<Article> articles;
    int number = 0;
    for (int row = copy.topLevelCount() - 1; row >= 0; --row) {
        ChannelNode *node = copy.topLevel(row);
        if (ChannelText::upperContains(node->text(), "ITEM")) {
            Article article;
            // Only listed nodes are counted: with two items after a title node, the last item gets
            // 1 and the one before it 2.
            article.number = ++number;
            // The prefix is cut as bytes before decoding: "Item - News" gives "News", and a text
            // of seven bytes or fewer gives an empty title.
            article.title = QString::fromUtf8(node->text().mid(kTitlePrefixLength));
            article.item = node;
            articles.append(article);
        } else {
            // Removing the last rows first keeps the rows still to be visited in place.
            copy.removeNode(node);
        }
    }
    return articles;
}

FeedToBlog::ItemValues FeedToBlog::readItem(const ChannelNode &item)
{
    ItemValues values;
    // Each row refers to a member of values, so the assignment in the loop fills the result
    // directly although the table is const.
    const struct
    {
        const char *name;
        std::optional<QByteArray> &value;
    } elements[] = {
        {"title", values.title},
        {"link", values.link},
        {"description", values.description},
        {"author", values.author},
    };
    for (int i = 0; i < item.childCount(); ++i) {
        const ChannelNode *child = item.child(i);
        for (const auto &element : elements) {
            if (!element.value && ChannelText::equalsIgnoringCase(child->text(), element.name))
                element.value = ChannelTree::elementvalue(child);
        }
    }
    return values;
}

TBlogEntry FeedToBlog::entryFor(const ItemValues &values)
{
    EntryDraft draft;
    draft.title = QString::fromUtf8(values.title.value_or(QByteArray()));
    draft.link = QString::fromUtf8(values.link.value_or(QByteArray()));
    draft.linkdes = draft.title;
    // The description comes from someone else's feed and is published as HTML on the blog.
    draft.bodyHtml = HtmlCleaner::clean(QString::fromUtf8(values.description.value_or(QByteArray())));
    // Only an absent author becomes "Unknown"; one that is present but empty stays empty.
    draft.author = values.author ? QString::fromUtf8(*values.author) : QStringLiteral("Unknown");
    draft.category = QStringLiteral("Feed");
    // The short text follows the rule of every new entry, read from the cleaned description.
    TBlogEntry entry = EntryDrafting::newEntry(draft);
    // Entries copied from a feed keep a guid of the channel's own kind.
    entry.guid = QString::fromLatin1(ChannelText::newid());
    return entry;
}

FeedToBlog::Outcome FeedToBlog::addtotable(TBlogDatabase &database, const ItemValues &values, QString *databaseError)
{
    bool added = false;
    int newId = 0;
    // Complete means present, not filled: an empty title still passes, and a missing author does
    // not matter. For an incomplete item databaseError is left untouched, which tells that case
    // from a failed append.
    if (values.isComplete()) {
        const std::optional<int> id = database.append_entry(entryFor(values));
        if (id) {
            added = true;
            newId = *id;
        } else if (databaseError) {
            *databaseError = database.lastError();
        }
    }
    return outcome(added, newId);
}

FeedToBlog::Outcome FeedToBlog::outcome(bool added, int id)
{
    Outcome outcome;
    outcome.added = added;
    // An id passed along with a false flag is dropped.
    outcome.id = added ? id : 0;
    if (outcome.added) {
        outcome.status = tr("Ok");
        outcome.message = tr("Succesfully added to blog database");
        outcome.statusBarText = tr("Succesfully added to blog database");
    } else {
        outcome.status = tr("Error");
        outcome.message = tr("Entry could be missing in feed.");
        outcome.statusBarText = tr("Not added to blog database");
    }
    return outcome;
}
