/*
 * Assembles a new entry record from a draft: the draft's texts are copied over, the short text is
 * cut from the body's plain text and a fresh guid is drawn. Callers that hold only HTML have it
 * turned into plain text first and then share the same cut.
 */
#include "core/blog/EntryDrafting.h"

#include "core/blog/BlogText.h"
#include "core/blog/TBlogDatabase.h"

QString EntryDrafting::shortText(const QString &bodyPlainText)
{
    QString text = bodyPlainText;
    text.remove(QChar::ObjectReplacementCharacter);
    if (text.size() <= kShortTextLength)
        return text;
    // With a surrogate pair at positions 199 and 200 the cut moves back to 199 units.
    qsizetype length = kShortTextLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

QString EntryDrafting::shortTextOfHtml(const QString &bodyHtml)
{
    return shortText(BlogText::plainTextOfHtml(bodyHtml));
}

TBlogEntry EntryDrafting::newEntry(const EntryDraft &draft, const QString &bodyPlainText)
{
    TBlogEntry entry;
    entry.author = draft.author;
    entry.title = draft.title;
    entry.category = draft.category;
    entry.link = draft.link;
    entry.linkdes = draft.linkdes;
    entry.blogtext = draft.bodyHtml;
    entry.shortblogtext = shortText(bodyPlainText);
    entry.guid = TBlogDatabase::new_entry_guid();
    return entry;
}

TBlogEntry EntryDrafting::newEntry(const EntryDraft &draft)
{
    return newEntry(draft, BlogText::plainTextOfHtml(draft.bodyHtml));
}
