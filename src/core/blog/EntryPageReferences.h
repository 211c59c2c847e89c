#pragma once

#include "core/blog/TBlogEntry.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>

#include <functional>

// Lists the files entry pages reference (BlogReferencedFiles::process_images), one page after
// another in a publishing run, without reading every page with the HTML tokenizer.
//
// Every entry page is the same template filled with one entry's values. When those values are
// plain text that cannot name a file (no "src", "background" or ".css" in or across them) and
// cannot leave their place in the page (no "<", ">", quotes or placeholders in the short values,
// no placeholder in the text), the page references exactly what the page filled with stand-in
// values references; that page is read once per run. Any other page is read in full.
class EntryPageReferences
{
public:
    // Builds the entry page of an entry, as the run writes it.
    using PageBuilder = std::function<QByteArray(const TBlogEntry &entry)>;

    explicit EntryPageReferences(PageBuilder buildPage);

    // The referenced-file list of `page`, the page built from `entry`.
    QStringList process_images(const TBlogEntry &entry, const QByteArray &page);

private:
    struct StandIn
    {
        TBlogEntry entry;
        quint32 shape = 0; // which values are empty
    };
    struct StandInScan
    {
        qsizetype hints = 0; // BlogReferencedFiles::referenceHints of the stand-in page
        bool usable = false;
        QStringList values;
    };

    // The stand-in for an entry whose values the shortcut may take; false when the page must be
    // read in full.
    static bool standInFor(const TBlogEntry &entry, StandIn &standIn);
    const StandInScan &scanOf(const StandIn &standIn);

    PageBuilder m_buildPage;
    QHash<quint32, StandInScan> m_scans; // by shape
};
