#include "core/blog/EntryPageReferences.h"

#include "core/blog/BlogReferencedFiles.h"
#include "core/blog/HtmlTree.h"

namespace {

enum class Place { Text, Markup };

// Can the value stand in the page as plain text, like its stand-in? Texts made of blanks only
// are refused too: HTML treats them apart from other text (in tables, around frames).
bool takesStandIn(const QString &value, Place place)
{
    if (value.isEmpty())
        return true;
    bool visible = false;
    const QChar *data = value.constData();
    const qsizetype size = value.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c > u' ')
            visible = true;
        if (c == u'{' && i + 1 < size && data[i + 1] == u'$')
            return false; // the five-fold replacement would put other values into it
        if (place == Place::Text && (c == u'<' || c == u'>' || c == u'"' || c == u'\''))
            return false;
    }
    return visible;
}

} // namespace

EntryPageReferences::EntryPageReferences(PageBuilder buildPage) : m_buildPage(std::move(buildPage)) {}

bool EntryPageReferences::standInFor(const TBlogEntry &entry, StandIn &standIn)
{
    // The entry's text is HTML by design; the other values land in text and attribute values.
    const std::pair<QString TBlogEntry::*, Place> fields[] = {
        {&TBlogEntry::title, Place::Text}, {&TBlogEntry::author, Place::Text},    {&TBlogEntry::date, Place::Text},
        {&TBlogEntry::time, Place::Text},  {&TBlogEntry::link, Place::Text},      {&TBlogEntry::linkdes, Place::Text},
        {&TBlogEntry::guid, Place::Text},  {&TBlogEntry::blogtext, Place::Markup}};
    standIn.shape = 0;
    quint32 bit = 1;
    for (const auto &[field, place] : fields) {
        const QString &value = entry.*field;
        if (!takesStandIn(value, place))
            return false;
        if (value.isEmpty())
            standIn.shape |= bit;
        else
            standIn.entry.*field = QStringLiteral("x");
        bit <<= 1;
    }
    return true;
}

const EntryPageReferences::StandInScan &EntryPageReferences::scanOf(const StandIn &standIn)
{
    const auto known = m_scans.constFind(standIn.shape);
    if (known != m_scans.cend())
        return known.value();
    StandInScan scan;
    const QByteArray page = m_buildPage(standIn.entry);
    scan.hints = BlogReferencedFiles::referenceHints(page);
    // A template the reader refuses lists nothing; the real pages are then judged one by one.
    scan.usable = !HtmlTree::refuses(page);
    scan.values = BlogReferencedFiles::process_images(page);
    return m_scans.insert(standIn.shape, scan).value();
}

QStringList EntryPageReferences::process_images(const TBlogEntry &entry, const QByteArray &page)
{
    StandIn standIn;
    if (!standInFor(entry, standIn))
        return BlogReferencedFiles::process_images(page);
    const StandInScan &scan = scanOf(standIn);
    // The stand-in "x" holds no part of a hint, so every hint of the stand-in page is one of
    // this page too; one more means a value holds or completes a hint.
    if (!scan.usable || BlogReferencedFiles::referenceHints(page) != scan.hints)
        return BlogReferencedFiles::process_images(page);
    // The entry's text may still make the page one the reader refuses, where nothing is listed.
    if (scan.values.isEmpty() || HtmlTree::refuses(page))
        return QStringList();
    return scan.values;
}
