#pragma once

#include "core/blog/TBlogEntry.h"

#include <QString>

// What the writer of a new entry gives; the rest of the record is made by EntryDrafting and
// the database.
struct EntryDraft
{
    QString author;
    QString title;
    QString category;
    QString link;
    QString linkdes;
    QString bodyHtml;
};

// Putting a blog entry together, the same way for the blog tool, the command line and the
// copy of a feed into the blog: above all the one rule for an entry's short text.
class EntryDrafting
{
public:
    // How many characters of the body's plain text are kept as an entry's short text.
    static constexpr int kShortTextLength = 200;

    // The short text of a body whose plain text is `bodyPlainText`: its first 200 characters
    // (never splitting a surrogate pair), or all of it; object replacement marks (U+FFFC, where
    // a rich-text view had pictures) are left out.
    static QString shortText(const QString &bodyPlainText);
    // The same for a body of which only the HTML is known (BlogText::plainTextOfHtml).
    static QString shortTextOfHtml(const QString &bodyHtml);

    // An entry with the draft's texts, the short text of `bodyPlainText` and a new guid
    // (TBlogDatabase::new_entry_guid); dates, id and key are the database's to set.
    static TBlogEntry newEntry(const EntryDraft &draft, const QString &bodyPlainText);
    // The same, the plain text read from the body's HTML.
    static TBlogEntry newEntry(const EntryDraft &draft);
};
